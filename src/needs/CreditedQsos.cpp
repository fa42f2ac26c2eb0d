// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/CreditedQsos.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <algorithm>
#include <iterator>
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
    std::vector<qint64> asked(ids);
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    // Lowest first, so the look-ups walk the log's index in its order.
    std::vector<qint64> wanted;
    wanted.reserve(asked.size());
    std::set_difference(asked.begin(), asked.end(), m_ids.begin(), m_ids.end(), std::back_inserter(wanted));
    if (wanted.empty())
        return;
    std::vector<Entry> read(wanted.size());
    // A QSO mostly sits at the row number of its ID, which is found without the ID's index; the
    // ID is unique, so the row whose ID it is there is the QSO. The others go by the index.
    const auto readInto = [this, &log, &wanted, &read](const QString& sql, const QByteArray& list) {
        SqliteStatement rows = log.prepare(sql);
        rows.bindUtf8(1, list);
        sqlite3_stmt* h = rows.handle();
        while (rows.step()) {
            const qint64 id = sqlite3_column_int64(h, 0);
            const auto at = std::lower_bound(wanted.begin(), wanted.end(), id);
            if (at == wanted.end() || *at != id)
                continue;
            Entry& entry = read[size_t(at - wanted.begin())];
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
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!read[i].found)
            rest.push_back(wanted[i]);
    }
    if (!rest.empty())
        readInto(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                                " CROSS JOIN main.[QSO - Master] AS q ON q.[QSO ID] = j.value"),
                 jsonList(rest));

    // The IDs read join those known, in order.
    std::vector<qint64> mergedIds;
    std::vector<Entry> mergedEntries;
    mergedIds.reserve(m_ids.size() + wanted.size());
    mergedEntries.reserve(m_ids.size() + wanted.size());
    size_t a = 0, b = 0;
    while (a < m_ids.size() || b < wanted.size()) {
        if (b == wanted.size() || (a < m_ids.size() && m_ids[a] < wanted[b])) {
            mergedIds.push_back(m_ids[a]);
            mergedEntries.push_back(std::move(m_entries[a++]));
        } else {
            mergedIds.push_back(wanted[b]);
            mergedEntries.push_back(std::move(read[b++]));
        }
    }
    m_ids = std::move(mergedIds);
    m_entries = std::move(mergedEntries);
}

const CreditedQsos::Qso* CreditedQsos::find(qint64 id) const
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || *at != id)
        return nullptr;
    const Entry& entry = m_entries[size_t(at - m_ids.begin())];
    return entry.found ? &entry.qso : nullptr;
}
