// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class Session;
class clsContestCounty;
class clsLogGrid;

// To Log of the club contest screen without its widgets. One QSO for every call of the entry
// (one, or two joined by "/"), his county and county line, my county and county line, and the
// team mate's log as well when asked, each marked as a contest QSO, credited to the books and
// with a problem record for a new call. New calls are asked about, then added to the directory
// before any QSO. The whole To Log is one transaction over both logs and the directory: a
// failure stores nothing and adds no call. Once stored, the user's QSOs go to the top of the
// contest grid and are counted, and every QSO's county is marked worked on the county list.
class ContestPosting
{
public:
    struct Entry
    {
        QString calls;
        // The contact's date and time; in Running Clock Mode the UTC time of the press instead.
        QDate date;
        QString time;
        bool runningClock = false;
        QDateTime pressedAt;
        QString frequency;
        QString mode;
        QString band;
        QString rstHis;
        QString rstMine;
        QString operationHis;
        // The Operation option: Mobile stores "M", Fixed "F".
        bool mobile = false;
        bool bigRig = false;
        std::optional<qint64> hisCounty;
        std::optional<qint64> hisCountyLine;
        std::optional<qint64> myCounty;
        std::optional<qint64> myCountyLine;
        bool forTeamMate = false;
        QString teamMateCall;
    };

    enum class Outcome { Posted, MyRstRefused, HisRstRefused, Declined, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int storedMine = 0;
        int storedTeamMate = 0;
        QDate date;
        QString time;
    };

    static constexpr const char* ScreenTitle = "Log Entry - ZELOR Contest";

    // Posted rows go to grid (none without one); QSOs dated in contestYear are counted.
    ContestPosting(Session& session, clsContestCounty& contest, clsLogGrid* grid, int contestYear);

    // To Log is offered only for an entry that passes: a call, his county and my county chosen,
    // both reports valid for the mode.
    static bool CanPost(const Entry& entry);

    Result PostToLog(const Entry& entry);

private:
    Session& m_session;
    clsContestCounty& m_contest;
    clsLogGrid* m_grid;
    int m_contestYear;
};
