// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class MobileRunGrid;
class Session;

// Post To Log of a mobile run without its widgets: asks once, adds the unknown calls of every
// row to the directory before any QSO is stored, then posts row by row — each call at his county
// and his county line, for my county and then my county line, and the same in the team mate's
// log for rows marked for him — crediting each QSO to the books and recording each new call
// once as a problem. One Post To Log is one transaction over both logs: a failure stores
// nothing, keeps every row and names the failing one; the current call is the user's again
// after every team-mate pass. In Test Mode the work is traced to "Mobile Log File.txt".
class MobileRunPosting
{
public:
    // The station fields, the same for every row of the run.
    struct Station
    {
        // County IDs of the chosen my-county and my-county-line entries.
        std::optional<qint64> myCounty;
        std::optional<qint64> myCountyLine;
        // The my-county list entry as shown (for the trace).
        QString myCountyText;
        QString band;
        QString mode;
        QString subMode;
        QString frequency;
        QString operationMine;
        // The start date: the contact date of the directory look-ups.
        QDate contactDate;
        // The team mate's call; rows marked for him need it.
        QString teamMateCall;
    };

    enum class Outcome {
        Posted,
        // Answered No; every row stays.
        Declined,
        // A posting is under way, or the grid holds no row; nothing happened.
        Ignored,
        // Nothing was stored; the error was reported and every row stays.
        Failed
    };

    struct Result
    {
        Outcome outcome = Outcome::Ignored;
        int storedMine = 0;
        int storedTeamMate = 0;
        // In the rare failure that leaves his QSOs in his log (his commit went through, mine
        // failed and taking his out failed too), storedTeamMate counts them and no row is
        // marked for him any more. The row (index from 0) being posted when the posting
        // failed; -1 otherwise.
        int failedRow = -1;
    };

    static constexpr const char* Question = "Do you want to post the grid contacts ?";
    static constexpr const char* ProblemSource = "Mobile Run";
    static constexpr const char* TraceFileName = "Mobile Log File.txt";

    explicit MobileRunPosting(Session& session);

    // Posts every row; on success the grid is emptied. askFirst: the question comes first
    // (false when the user has already said to post).
    Result PostToLog(MobileRunGrid& grid, const Station& station, bool askFirst = true);
    // True while PostToLog runs (the screen's timers and a second press do nothing meanwhile).
    bool isPosting() const { return m_posting; }

private:
    Session& m_session;
    bool m_posting = false;
};
