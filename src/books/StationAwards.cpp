// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/StationAwards.h"
#include "platform/SqliteDatabase.h"

StationAwards::StationAwards(SqliteDatabase& db, int firstId, int lastId)
{
    SqliteStatement st = db.prepare(QStringLiteral("SELECT [Call ID], [Award ID], day_of([Award Date]) FROM [Worked all Counties] "
                                                   "WHERE [Award ID] BETWEEN ? AND ? AND day_of([Award Date]) IS NOT NULL ORDER BY [Call ID], [Award ID]"));
    st.bindAll({firstId, lastId});
    while (st.step())
        m_awards[st.value(0).toLongLong()].append({st.value(1).toInt(), QDate::fromString(st.value(2).toString(), Qt::ISODate)});
}

const QList<QPair<int, QDate>>& StationAwards::awardsOf(qint64 callId) const
{
    // Asked for every QSO of a rebuild: the station's list is read where it is kept, not copied.
    static const QList<QPair<int, QDate>> none;
    const auto it = m_awards.constFind(callId);
    return it == m_awards.constEnd() ? none : *it;
}

int StationAwards::countBy(qint64 callId, const QDate& date, int maxId) const
{
    int n = 0;
    for (const auto& a : awardsOf(callId))
        n += a.first <= maxId && a.second <= date;
    return n;
}

int StationAwards::highestBy(qint64 callId, const QDate& date) const
{
    int best = 0;
    for (const auto& a : awardsOf(callId)) {
        if (a.second <= date)
            best = qMax(best, a.first);
    }
    return best;
}

bool StationAwards::holds(qint64 callId, int awardId) const
{
    for (const auto& a : awardsOf(callId)) {
        if (a.first == awardId)
            return true;
    }
    return false;
}
