// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/CreditedQsos.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <algorithm>

namespace {

QByteArray jsonList(const std::vector<qint64>& ids)
{
    QByteArray list = "[";
    for (qint64 id : ids) {
        if (list.size() > 1)
            list += ',';
        list += QByteArray::number(id);
    }
    return list + ']';
}

} // namespace

void CreditedQsos::fetch(SqliteDatabase& log, const std::vector<qint64>& ids)
{
    std::vector<qint64> wanted;
    wanted.reserve(ids.size());
    m_asked.reserve(m_asked.size() + qsizetype(ids.size()));
    for (qint64 id : ids) {
        if (!m_asked.contains(id)) {
            m_asked.insert(id);
            wanted.push_back(id);
        }
    }
    if (wanted.empty())
        return;
    m_found.reserve(m_found.size() + qsizetype(wanted.size()));
    // Lowest first, so the look-ups walk the log's index in its order.
    std::sort(wanted.begin(), wanted.end());
    // A QSO mostly sits at the row number of its ID, which is found without the ID's index; the
    // ID is unique, so the row whose ID it is there is the QSO. The others go by the index.
    const auto read = [this, &log](const QString& sql, const QByteArray& list) {
        SqliteStatement rows = log.prepare(sql);
        rows.bindUtf8(1, list);
        while (rows.step()) {
            const qint64 id = rows.integer(0);
            if (!m_found.contains(id))
                m_found.insert(id, Qso{rows.text(1), rows.text(2)});
        }
    };
    read(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                        " CROSS JOIN main.[QSO - Master] AS q ON q.rowid = j.value AND +q.[QSO ID] = j.value"),
         jsonList(wanted));
    std::vector<qint64> rest;
    for (qint64 id : wanted) {
        if (!m_found.contains(id))
            rest.push_back(id);
    }
    if (!rest.empty())
        read(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                            " CROSS JOIN main.[QSO - Master] AS q ON q.[QSO ID] = j.value"),
             jsonList(rest));
}

const CreditedQsos::Qso* CreditedQsos::find(qint64 id) const
{
    const auto it = m_found.constFind(id);
    return it == m_found.constEnd() ? nullptr : &*it;
}
