// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/TeamPostingRecovery.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class RecentQsoGrid;
class Session;
class clsQSO;

// Post To Log of the fixed-station screen without its widgets: checks both reports, asks about a
// previous call and an unknown second call, adds unknown calls to the directory before any QSO is
// stored, then stores one QSO per call and per worked county for my county, my county line and
// the same two for the team mate (in his log, under his call), posting each to the books and
// recording new calls as problems. The whole Post To Log is one transaction over both logs and
// the directory: a failure stores nothing, the current call is the user's again, and the error
// is reported. His log is committed just before mine; should a crash come between the two, the
// records kept by TeamPostingRecovery let the next sign-in take his QSOs out again.
class FixedEntryPosting
{
public:
    // What the screen holds when Post To Log is pressed.
    struct Entry
    {
        // As the call look-up left them: the calls as logged and their directory keys.
        QString firstLogCall;
        QString firstKeyCall;
        QString secondLogCall;
        QString secondKeyCall;
        // The names line under the calls ("Alice / New Call").
        QString names;
        // The County IDs of the chosen list entries; none when no entry is chosen.
        std::optional<qint64> hisCounty;
        std::optional<qint64> hisCountyLine;
        std::optional<qint64> myCounty;
        std::optional<qint64> myCountyLine;
        // Running Clock Mode: the QSO gets the UTC date and time of the press instead, as the
        // screen read it (the clock is read here when the caller gives none).
        bool runningClock = false;
        QDateTime pressedAt;
        QDate date;
        QString time;
        QString frequency;
        QString mode;
        QString subMode;
        QString band;
        QString rstHis;
        QString rstMine;
        QString operationHis;
        QString operationMine;
        bool qrp = false;
        bool bigRig = false;
        // The boxes with my call and the team mate's call.
        bool forMe = true;
        bool forTeamMate = false;
        QString teamMateCall;
    };

    enum class Outcome {
        Posted,
        // A report was refused (the message was shown); the field to correct.
        MyRstRefused,
        HisRstRefused,
        // The user answered No to a question; nothing stored.
        Declined,
        // Nothing could be stored; the error was reported.
        Failed
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        // The date and time the QSOs carry (the UTC time of the press in Running Clock Mode).
        QDate date;
        QString time;
        // QSOs stored, in my log and in the team mate's log. A failed posting stores none, except
        // when my log failed after his was committed and his QSOs could not be taken out again (the
        // next sign-in takes them out).
        int storedMine = 0;
        int storedTeamMate = 0;
        // The entry (index in the list posted) being worked on when the posting failed; -1 when
        // it failed outside any one entry (at the commit) or did not fail.
        int failedEntry = -1;
    };

    // Points in a posting at which its caller may trace the work.
    enum class Step {
        // An entry's passes begin.
        EntryStart,
        // Before a QSO with the call at his county, and at his county line.
        HisCounty,
        HisCountyLine,
        // Before the team mate's passes of an entry.
        TeamMate
    };

    // How PostEntries stores a list of entries.
    struct RunOptions
    {
        QString problemSource = QLatin1String(ProblemSource);
        // A new call gets its problem once, against its first QSO, rather than in every pass.
        bool problemOncePerCall = false;
        // A new call gets no problem record at all.
        bool recordProblems = true;
        // The closing words of a failure's report, given the failed entry (-1 for none).
        std::function<QString(int failedEntry)> keptText;
        // Told of each step with the entry's index and, for the county steps, the worked call.
        std::function<void(Step step, int entryIndex, const QString& call)> trace;
        // A further write for each QSO just stored (in the log of the call it was stored for,
        // inside the posting's transaction), before it goes to the books; userPass is false for
        // the team mate's QSOs. A throw fails the whole posting.
        std::function<void(const clsQSO& qso, bool userPass)> stored;
    };

    static constexpr const char* ProblemSource = "Fixed Log";
    static constexpr const char* ProblemType = "New Call";

    // Rows of the user's QSOs go to the grid once the posting is stored; without a grid none.
    FixedEntryPosting(Session& session, RecentQsoGrid* recent);

    Result PostToLog(const Entry& entry);

    // The storing part of Post To Log for a list of entries, one after the other, without the
    // reports' check and the questions: unknown calls of every entry join the directory before
    // any QSO is stored; each entry stores my passes, then the team mate's (the current call is
    // the user's again after each); all of it is one transaction over both logs.
    Result PostEntries(const QList<Entry>& entries, const RunOptions& options);

    // The message refusing a report for the mode, or empty.
    static QString RstRefusal(const QString& which, const QString& report, const QString& mode);

    // Running Clock Mode: the entry takes the UTC date and time of the press (the clock's now when
    // no press time is given).
    static void StampPress(Session& session, Entry& entry, const QDateTime& pressedAt);

    // The logged calls, their directory keys and the names line of the typed calls, as of a date.
    static void LookUpCalls(Session& session, Entry& entry, const QString& calls, const QDate& asOf);

    // Asks, call by call, whether to go on with a call the directory does not know; false as soon
    // as one is declined.
    static bool ConfirmNewCalls(Session& session, const Entry& entry, const QString& title);

private:
    struct Run;
    bool askQuestions(const Entry& entry);
    void addUnknownCalls(const Entry& entry, Run& run);
    void postQSOs(const Entry& entry, qint64 myCountyId, bool userPass, Run& run);
    void recordProblem(Run& run);
    void storeQSO(Run& run, bool userPass);
    void fillCurrentQSO(const Entry& entry, clsQSO& qso) const;
    void undoTeamMate(Run& run, const QString& mateCall);
    void clearRecords(const TeamPostingRecovery::Posting& record, const QString& mateCall);
    void markHandedSpot(qint64 hisCountyId);
    void report(const std::exception& error, const Run& run, const QString& mateCall);

    Session& m_session;
    RecentQsoGrid* m_recent;
};
