// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/CreditedQsos.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

QByteArray jsonList(const std::vector<qint64>& ids)
{
    QByteArray list = "[";
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    for (qint64 id : ids) {
        if (list.size() > 1)
            list += ',';
        list += QByteArray::number(id);
    }
    return list + ']';
}

} // namespace

int CreditedQsos::entryOf(qint64 id) const
{
    if (id >= 0 && id < DenseLimit)
        return size_t(id) < m_dense.size() ? m_dense[size_t(id)] - 1 : -1;
    return m_sparse.value(id, -1);
}

QString CreditedQsos::modeOf(const char* utf8, int bytes)
{
    if (!utf8)
        return {};
    const QByteArrayView text(utf8, bytes);
    for (const auto& [kept, mode] : m_modes) {
        if (kept == text)
            return mode;
    }
    QString mode = QString::fromUtf8(text);
    // A log of unusual modes keeps its first few; the rest are made as they come.
    if (m_modes.size() < 16)
        m_modes.emplace_back(text.toByteArray(), mode);
    return mode;
}

void CreditedQsos::fetch(SqliteDatabase& log, const std::vector<qint64>& ids)
{
    // Each ID not asked for yet gets its entry, not found until the log gives its QSO.
    const size_t firstNew = m_entries.size();
    qint64 lowest = DenseLimit, highest = -1;
    std::vector<qint64> sparse;
    for (qint64 id : ids) {
        if (entryOf(id) >= 0)
            continue;
        const qint32 at = qint32(m_entries.size());
        m_entries.emplace_back();
        if (id >= 0 && id < DenseLimit) {
            if (size_t(id) >= m_dense.size())
                m_dense.resize(std::min<size_t>(DenseLimit, std::max<size_t>(size_t(id) + 1, m_dense.size() * 2)));
            m_dense[size_t(id)] = at + 1;
            lowest = std::min(lowest, id);
            highest = std::max(highest, id);
        } else {
            m_sparse.insert(id, at);
            sparse.push_back(id);
        }
    }
    if (m_entries.size() == firstNew)
        return;
    // Lowest first, so the look-ups walk the log in its order: the new IDs below the limit are
    // those whose entries are new, read off by position; the few above it are sorted.
    std::vector<qint64> wanted;
    wanted.reserve(m_entries.size() - firstNew);
    for (qint64 id = lowest; id <= highest; ++id) {
        if (size_t(m_dense[size_t(id)]) > firstNew)
            wanted.push_back(id);
    }
    std::sort(sparse.begin(), sparse.end());
    wanted.insert(wanted.end(), sparse.begin(), sparse.end());

    // A QSO mostly sits at the row number of its ID, which is found without the ID's index; the
    // ID is unique, so the row whose ID it is there is the QSO. The others go by the index.
    const auto readInto = [this, &log, firstNew](const QString& sql, const QByteArray& list) {
        SqliteStatement rows = log.prepare(sql);
        rows.bindUtf8(1, list);
        sqlite3_stmt* h = rows.handle();
        while (rows.step()) {
            const int at = entryOf(sqlite3_column_int64(h, 0));
            if (at < 0 || size_t(at) < firstNew)
                continue;
            Entry& entry = m_entries[size_t(at)];
            if (entry.found)
                continue;
            entry.qso.call = rows.text(1);
            const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(h, 2));
            entry.qso.mode = modeOf(mode, sqlite3_column_bytes(h, 2));
            entry.found = true;
        }
    };
    readInto(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                            " CROSS JOIN main.[QSO - Master] AS q ON q.rowid = j.value AND +q.[QSO ID] = j.value"),
             jsonList(wanted));
    std::vector<qint64> rest;
    for (qint64 id : wanted) {
        if (!m_entries[size_t(entryOf(id))].found)
            rest.push_back(id);
    }
    if (!rest.empty())
        readInto(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                                " CROSS JOIN main.[QSO - Master] AS q ON q.[QSO ID] = j.value"),
                 jsonList(rest));
}

const CreditedQsos::Qso* CreditedQsos::find(qint64 id) const
{
    const int at = entryOf(id);
    return at < 0 || !m_entries[size_t(at)].found ? nullptr : &m_entries[size_t(at)].qso;
}
