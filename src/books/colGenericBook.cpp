// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/colGenericBook.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

// Collects one QSO ID per key in memory, then writes them all to a database table. Keys from 0 to
// 65535 live in two parallel vectors indexed by key, while negative and larger keys go to an
// ordered map; Add, contains and Item pick the store by the same range test. The first entry of a
// key stays, so a repeated Add returns false and leaves the count alone.
bool colGenericBook::Add(qint64 key, qint64 qsoId)
{
    if (key >= 0 && key < DenseKeys) {
        const size_t at = size_t(key);
        if (at >= m_held.size()) {
            // Both vectors grow together to key + 1, so the size of m_held bounds both. Key 5 in
            // an empty book makes six places, and only place 5 becomes held.
            m_held.resize(at + 1, false);
            m_dense.resize(at + 1, 0);
        } else if (m_held[at]) {
            return false;
        }
        m_held[at] = true;
        m_dense[at] = qsoId;
    } else if (!m_other.emplace(key, qsoId).second) {
        return false;
    }
    ++m_count;
    return true;
}

bool colGenericBook::contains(qint64 key) const
{
    if (key >= 0 && key < DenseKeys)
        return size_t(key) < m_held.size() && m_held[size_t(key)];
    return m_other.count(key) > 0;
}

qint64 colGenericBook::Item(qint64 key) const
{
    // 0 stands for no entry; contains tells that apart from an entry whose QSO ID is 0.
    if (key >= 0 && key < DenseKeys)
        return contains(key) ? m_dense[size_t(key)] : 0;
    const auto it = m_other.find(key);
    return it == m_other.end() ? 0 : it->second;
}

void colGenericBook::GenericBookStoreQSOs(SqliteDatabase& log, const QString& table, const QString& keyColumn) const
{
    SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO %1 (%2, [QSO ID]) VALUES (?, ?)")
                                             .arg(SchemaNames::QuoteTableName(table), SchemaNames::QuoteColumnName(keyColumn)));
    auto write = [&](qint64 key, qint64 qsoId) {
        insert.bindInteger(1, key);
        insert.bindInteger(2, qsoId);
        insert.run();
    };
    // In key order: the keys below the table's, the table's, then those above it.
    const auto firstAbove = m_other.lower_bound(0);
    // The map holds no key from 0 to 65535, so firstAbove is its first key of 65536 or more, or
    // the end.
    for (auto it = m_other.begin(); it != firstAbove; ++it)
        write(it->first, it->second);
    for (size_t key = 0; key < m_held.size(); ++key) {
        if (m_held[key])
            write(qint64(key), m_dense[key]);
    }
    for (auto it = firstAbove; it != m_other.end(); ++it)
        write(it->first, it->second);
}
