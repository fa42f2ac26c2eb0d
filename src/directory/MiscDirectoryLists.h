// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Session;
class clsCountyHunter;

// The five small lists of the shared directory tables that the misc lists screen shows and
// edits: the holders of one award, the big rigs, the YLs, the silent keys and the teams. Each
// add, change and delete is one transaction with bound values and ISO dates; the directory
// entries of the station follow it at once, so the entry screens see the change before the next
// sign-in. Awards dated on or before the last master update are the master's: they are never
// added, changed or deleted here. Refusals and completed edits are told through the prompt with
// the texts the screen shows; a failing statement throws and leaves tables and directory as
// they were. The books that read a mark or award follow it (CountyHunters::RepostStationBooks):
// the user's log's in the same transaction, the team mate's log's in its own right after.
class MiscDirectoryLists
{
public:
    enum class List { Awards, BigRigs, YLs, SilentKeys, Teams };

    // What an edit came to.
    enum class Outcome {
        Done,
        AlreadyThere, // the station already holds the award or stands in the list
        Protected,    // on or before the last master update
        InvalidDate,
        NotFound,     // the call is not in the directory
        InTeam,       // a call of the pair is in a team already
        OtherNumber,  // the call holds the award under another number
    };

    struct AwardChoice
    {
        qint64 id = 0;
        QString name;
    };

    // createAwardBooks makes the award books the user's own awards call for (the books sit
    // above the directory); it runs after an award is added to the user's own station.
    explicit MiscDirectoryLists(Session& session, std::function<void()> createAwardBooks = {});

    // The awards, by name.
    QList<AwardChoice> AwardNames() const;
    // The USA - CW awards, whose lists hold only certificates of all counties.
    static bool IsCwAward(qint64 awardId) { return awardId >= 61 && awardId <= 69; }

    // The rows of a list as the grid shows them, in the list's order:
    // Awards: call, number, date, date key "yyyy/MM/dd", number key "00000" (largest first);
    // Big Rigs: call, "Yes" or "No" (active); YLs: call; Silent Keys: call, date or "Unknown",
    // date key ("1900/01/01" for the unknown date); Teams: call 1, call 2.
    QList<QStringList> Rows(List list, qint64 awardId = 0) const;

    // The date of the last master update (null when the shared database has none).
    QDate LastMasterUpdate() const;
    // An award of that date belongs to the master.
    bool IsProtected(const QDate& awardDate) const;
    // The box of a chosen award row that is the master's.
    QString ProtectedRowText() const;
    // One more than the award's largest certificate number below 9999; 1 for none.
    int NextCertificateNumber(qint64 awardId) const;

    // The station of a call (GetCallInfo): its Call ID, or -1 for a call the directory lacks.
    qint64 CallIdOf(const QString& call) const;
    // The station's first name; empty for a call the directory lacks.
    QString FirstNameOf(const QString& call) const;

    // Stores the award with the next certificate number (read in the same transaction) and
    // tells the number assigned; assignedNumber takes it.
    Outcome AddAward(qint64 awardId, const QString& awardName, const QString& call, const QString& dateText, int* assignedNumber = nullptr);
    // Gives certificate "number" of the award to the call, dated as given.
    Outcome ChangeAward(qint64 awardId, const QString& awardName, int number, const QString& call, const QString& dateText);
    // Deletes certificate "number" of the award, held by the call.
    Outcome DeleteAward(qint64 awardId, int number, const QString& call);

    Outcome AddBigRig(const QString& call);
    Outcome DeleteBigRig(const QString& call);
    Outcome SetBigRigActive(const QString& call, bool active);
    Outcome AddYL(const QString& call);
    Outcome DeleteYL(const QString& call);
    Outcome AddSilentKey(const QString& call, const QString& dateText);
    Outcome ChangeSilentKey(const QString& call, const QString& dateText);
    Outcome DeleteSilentKey(const QString& call);
    Outcome AddTeam(const QString& call1, const QString& call2);
    Outcome DeleteTeam(const QString& call1, const QString& call2);

    // The texts the screen and the edits show.
    static QString NotFoundText(const QString& call);
    static QString InvalidDateText(const QString& date);
    static QString DeletedText(const QString& call);

private:
    void tell(const QString& text, bool exclamation = true) const;
    // The Call ID of a call the directory holds; false, after telling so, for one it lacks.
    bool knownCall(const QString& call, qint64& callId) const;
    QString masterDateText() const;
    // Runs change on every directory entry of the station (its own call, previous calls) and
    // on the user's own record when it is the user's station.
    void updateEntries(qint64 callId, const std::function<void(clsCountyHunter&)>& change) const;
    Outcome addFlagRow(const QString& table, const QString& kind, const QString& call, const std::function<void(clsCountyHunter&)>& change);
    Outcome deleteFlagRow(const QString& table, const QString& call, const std::function<void(clsCountyHunter&)>& change);

    Session& m_session;
    std::function<void()> m_createAwardBooks;
};
