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
    m_qsos.reserve(m_qsos.size() + qsizetype(ids.size()));
    for (qint64 id : ids) {
        // An ID seen for the first time is filed as not found until the log gives its QSO.
        const qsizetype known = m_qsos.size();
        m_qsos[id];
        if (m_qsos.size() != known)
            wanted.push_back(id);
    }
    if (wanted.empty())
        return;
    // Lowest first, so the look-ups walk the log's index in its order.
    std::sort(wanted.begin(), wanted.end());
    // A QSO mostly sits at the row number of its ID, which is found without the ID's index; the
    // ID is unique, so the row whose ID it is there is the QSO. The others go by the index.
    const auto read = [this, &log](const QString& sql, const QByteArray& list) {
        SqliteStatement rows = log.prepare(sql);
        rows.bindUtf8(1, list);
        while (rows.step()) {
            const auto it = m_qsos.find(rows.integer(0));
            if (it != m_qsos.end() && !it->found)
                *it = Entry{Qso{rows.text(1), rows.text(2)}, true};
        }
    };
    read(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                        " CROSS JOIN main.[QSO - Master] AS q ON q.rowid = j.value AND +q.[QSO ID] = j.value"),
         jsonList(wanted));
    std::vector<qint64> rest;
    for (qint64 id : wanted) {
        if (!m_qsos.value(id).found)
            rest.push_back(id);
    }
    if (!rest.empty())
        read(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Mode] FROM json_each(?) AS j"
                            " CROSS JOIN main.[QSO - Master] AS q ON q.[QSO ID] = j.value"),
             jsonList(rest));
}

const CreditedQsos::Qso* CreditedQsos::find(qint64 id) const
{
    const auto it = m_qsos.constFind(id);
    return it == m_qsos.constEnd() || !it->found ? nullptr : &it->qso;
}
