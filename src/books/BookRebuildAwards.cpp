// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookRebuildAwards.h"
#include "platform/SqliteDatabase.h"

#include <QStringList>

// Reads the earliest day each station earned each requested award in one grouped query; the
// lookups then use only that nested hash, so awards logged after construction go unseen. An award
// that was not asked for answers like one nobody holds.
BookRebuildAwards::BookRebuildAwards(SqliteDatabase& log, const QList<int>& awardIds)
{
    if (awardIds.isEmpty())
        return;
    QStringList marks;
    QVariantList values;
    // One mark and one value per id, in step: ids 3 and 7 give "IN (?, ?)".
    for (int id : awardIds) {
        marks << QStringLiteral("?");
        values << id;
        m_dates.insert(id, {});
    }
    // Award dates are ISO text; date() reads one with a time part as its day and drops one
    // that is no date at all.
    SqliteStatement st = log.prepare(QStringLiteral("SELECT [Award ID], [Call ID], MIN(day_of([Award Date])) FROM [Worked all Counties] "
                                                    "WHERE [Award ID] IN (%1) AND day_of([Award Date]) IS NOT NULL GROUP BY [Award ID], [Call ID]")
                                         .arg(marks.join(QStringLiteral(", "))));
    st.bindAll(values);
    while (st.step())
        m_dates[st.value(0).toInt()].insert(st.value(1).toLongLong(), QDate::fromString(st.value(2).toString(), Qt::ISODate));
}

QDate BookRebuildAwards::awardDate(qint64 callId, int awardId) const
{
    const auto award = m_dates.constFind(awardId);
    return award == m_dates.constEnd() ? QDate() : award->value(callId);
}

bool BookRebuildAwards::holds(qint64 callId, int awardId, const QDate& day) const
{
    const QDate earned = awardDate(callId, awardId);
    // An invalid QDate sorts before valid ones, so without the check a station lacking the award
    // would pass.
    return earned.isValid() && day.isValid() && earned <= day;
}

QList<qint64> BookRebuildAwards::holders(int awardId) const
{
    // Hash order: sort where order matters.
    return m_dates.value(awardId).keys();
}
