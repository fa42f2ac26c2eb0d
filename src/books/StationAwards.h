// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>

class SqliteDatabase;

// The awards of a range of award IDs that every station holds, read once for a rebuild so that
// no QSO asks the directory again.
class StationAwards
{
public:
    // Awards firstId to lastId (both included) with a readable date.
    StationAwards(SqliteDatabase& db, int firstId, int lastId);

    // The station's awards of the range, in ascending award ID.
    const QList<QPair<int, QDate>>& held(qint64 callId) const { return awardsOf(callId); }
    // How many of its awards up to maxId it held on the date.
    int countBy(qint64 callId, const QDate& date, int maxId) const;
    // The highest award ID held on the date; 0 for none.
    int highestBy(qint64 callId, const QDate& date) const;
    // The station holds this award (at any date).
    bool holds(qint64 callId, int awardId) const;

private:
    const QList<QPair<int, QDate>>& awardsOf(qint64 callId) const;

    QHash<qint64, QList<QPair<int, QDate>>> m_awards;
};
