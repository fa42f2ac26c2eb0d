// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QHash>
#include <QList>

class SqliteDatabase;

// The award dates of [Worked all Counties] for a few awards, read once so that a rebuild asks
// "did this station hold award n on day d" of memory instead of the database for every QSO.
class BookRebuildAwards
{
public:
    // Reads the earliest date of each of the awards for every station that holds one.
    BookRebuildAwards(SqliteDatabase& log, const QList<int>& awardIds);

    // The day the station earned the award; invalid when it does not hold it.
    QDate awardDate(qint64 callId, int awardId) const;
    // The station held the award on the day (earned on or before it).
    bool holds(qint64 callId, int awardId, const QDate& day) const;
    // Every station that holds the award, at whatever date.
    QList<qint64> holders(int awardId) const;

private:
    QHash<int, QHash<qint64, QDate>> m_dates; // award -> station -> earliest date
};
