#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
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
// is reported.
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
        // when my log failed after his was committed and his QSOs could not be taken out again.
        int storedMine = 0;
        int storedTeamMate = 0;
    };

    static constexpr const char* ProblemSource = "Fixed Log";
    static constexpr const char* ProblemType = "New Call";

    // Rows of the user's QSOs go to the grid once the posting is stored; without a grid none.
    FixedEntryPosting(Session& session, RecentQsoGrid* recent);

    Result PostToLog(const Entry& entry);

    // The message refusing a report for the mode, or empty.
    static QString RstRefusal(const QString& which, const QString& report, const QString& mode);

private:
    struct Run;
    bool askQuestions(const Entry& entry);
    void addUnknownCalls(const Entry& entry, Run& run);
    void postQSOs(const Entry& entry, qint64 myCountyId, bool userPass, Run& run);
    void storeQSO(Run& run, bool userPass);
    void fillCurrentQSO(const Entry& entry, clsQSO& qso) const;
    void undoTeamMate(Run& run, const QString& mateCall);
    void markHandedSpot(qint64 hisCountyId);
    void report(const std::exception& error, const Run& run, const QString& mateCall);

    Session& m_session;
    RecentQsoGrid* m_recent;
};
