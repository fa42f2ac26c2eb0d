// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/DataFolderLogs.h"
#include "directory/clsCountyHunter.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Session;

// The edits of the directory tables, each one transaction, with the in-memory directory changed
// only after the tables were. Stations the user adds get Call IDs from 100000 up.
namespace CountyHunters {

// The Call ID the next added station gets: above every Call ID ever given, at least 100000.
qint64 GetNextCallID(Session& session);

// Adds the record's station (its CurrentCall must not be in the directory yet) with its YL and
// big-rig rows and files it in the directory. A Call ID of 0 asks for the next one; the Call ID
// used is written back and returned. Throws std::invalid_argument for a missing, malformed
// (CallSignCheck) or known call, a text longer than its field or a phone number that is no
// number, and on a failed statement (nothing is then written).
qint64 AddNew(Session& session, clsCountyHunter& record, qint64& callId, bool yl, bool bigRig);

// What Change does with the phones and e-mail address: writes them from the record, or leaves
// the stored ones (a screen that does not show them).
enum class ContactFields { Write, Keep };

// Writes the record's names, address, phones and e-mail to the row of its CallID (a "Private"
// phone or e-mail is left as stored, a blank cell or work phone leaves its row), sets the YL and big-rig
// rows, reads the station's current call back into the record and updates its directory entry.
// With ContactFields::Keep the stored phones and e-mail stay, in the table and in the entry.
// A text longer than its field throws std::invalid_argument before anything is written.
void Change(Session& session, clsCountyHunter& record, bool yl, bool bigRig, ContactFields contact = ContactFields::Write);

// After a change of the station's marks (YL, big rig) or awards: the books of the user's log and
// the team mate's follow, each log in a transaction of its own (the other logs' books are their
// owners'): the station's QSOs are posted again to every book they can touch or, in the log of
// the station itself, every book is made as Recalculate makes it (his own marks and awards move
// whole books). Nothing without books. A failure is thrown, naming the log.
void RepostStationBooks(Session& session, qint64 callId);
// The same in two steps, for a change written to the shared database through the user's log: the
// user's log inside the caller's transaction on it, the one that writes the change, so that the
// change and the books are stored together or not at all (a failure is thrown back; after the
// rollback the caller calls StationBooksRolledBack), the station's QSOs in the team mate's log
// noted there first (StationQsoBooks::NoteStationQsos); then, once it is committed, the books
// of what the team mate's log has noted, in a transaction of its own (a failure is thrown, naming
// the log, and leaves the note to the next sign-in).
void RepostStationBooksInUserLog(Session& session, qint64 callId);
void RepostStationBooksInMateLog(Session& session);
void StationBooksRolledBack(Session& session);

// The station's entries in memory (each of its calls) and the user's own record when it is his,
// as they are, so that a change of its marks rolled back can put them back. The books read the
// marks from the entries: these change before the books are posted, inside the transaction.
class StationEntriesKept
{
public:
    StationEntriesKept(Session& session, qint64 callId);
    void putBack();

private:
    Session& m_session;
    std::vector<std::pair<int, clsCountyHunter>> m_entries;
    std::optional<clsCountyHunter> m_own;
};

// Removes the station with its own marks (YL, big-rig and phone rows), and every directory
// entry of that Call ID. An added station that anything but its name and own marks holds
// (StationHolds::heldEvenByHand, or a log of the folder cannot be read) is refused with
// std::invalid_argument; the placeholder cannot be removed.
void DeleteCall(Session& session, qint64 callId);

// Takes every entry of the station out of the in-memory directory: its own and its previous
// calls'. For the caller that deleted the station's row.
void RemoveEntries(Session& session, qint64 callId);

// An added call turned out to be a master call: the QSOs of the old Call ID, in every log of the
// data folder, move to the new Call ID and call; the old station, its new-call problem rows and
// its entry go; YL and team rows move to the new Call ID. The books of every log follow their
// QSOs (StationQsoBooks): the user's log and the team mate's through this session's books, any
// other log's as its owner (the station its file is named after) would post them; a log whose
// owner the directory does not know keeps its books and the user is told to Recalculate it. The
// user's log changes first, together with the shared database, then each other log in a
// transaction of its own. A log of the folder that cannot be opened, written or read soundly is
// left out: the others still change and the old station stays. A failure while a log changes is
// thrown, naming the log: that log and those after it are as they were, the old station stays,
// and making the replacement again finishes it. The logs left out and the other logs' kept books
// are told in one message; the left-out logs' "file: cause" lines are returned.
QStringList ReplaceNewCall(Session& session, const QString& newCall, const QString& oldCall, qint64 newCallId, qint64 oldCallId);
using ::LogsOfDataFolder;

// The message naming the logs that ReplaceNewCall left out and those whose books it kept.
QString ReplacedLogsText(const QString& newCall, const QString& oldCall, const QStringList& skipped, const QStringList& booksKept);

} // namespace CountyHunters
