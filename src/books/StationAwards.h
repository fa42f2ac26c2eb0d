// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QtGlobal>
#include <span>
#include <utility>
#include <vector>

class SqliteDatabase;

// The awards of a range of award IDs that every station holds, read once for a rebuild so that
// no QSO asks the directory again.
class StationAwards
{
public:
    // Awards firstId to lastId (both included) with a readable date.
    StationAwards(SqliteDatabase& db, int firstId, int lastId);

    // The station's awards of the range, in ascending award ID.
    std::span<const std::pair<int, QDate>> held(qint64 callId) const { return awardsOf(callId); }
    // How many of its awards up to maxId it held on the date.
    int countBy(qint64 callId, const QDate& date, int maxId) const;
    // The highest award ID held on the date; 0 for none.
    int highestBy(qint64 callId, const QDate& date) const;
    // The station holds this award (at any date).
    bool holds(qint64 callId, int awardId) const;

private:
    std::span<const std::pair<int, QDate>> awardsOf(qint64 callId) const;

    // Every station's awards side by side, station after station in the order of their Call IDs.
    std::vector<std::pair<int, QDate>> m_awards;
    // Where each station's awards start in m_awards, one more place closing the last: by Call ID
    // itself while the IDs are few and small (m_ids empty), else beside the sorted IDs in m_ids.
    std::vector<quint32> m_starts;
    std::vector<qint64> m_ids;
};
