// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "StateDigest.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Session;

// The operations the crash runs kill part-way, the generated installation they work on, and
// the child side of a run: a session signed in as the generated user, one operation, and
// (when asked) the states of the data folder at the boundaries between the operation's units
// of work.
namespace CrashOperations {

enum class Operation {
    PostToLog,
    NewImport,
    RebuildBooks,
    EditQsos,
    UpdateFromMaster,
    DeleteQsos,
    AppendImport,
    BackupCompact,
    DxccUpdate,
    NetControl,
    SettingsRules,
    StartupCleanUps,
    FixCall,
    KwikLogImport,
    StationMarks,
};

QList<Operation> all();
QString nameOf(Operation op);
std::optional<Operation> fromName(const QString& name);

// Builds the installation every run starts from into an empty folder: a generated log with
// every book half filled, the team mate's log, a 5,000-QSO ADIF file, a KwikLog folder (QSO file
// and state files), and a master one release newer than the shared database. Throws on failure.
void buildTemplate(const QString& folder);

// The user's and the team mate's call in a template folder.
QString userCall();
QString mateCall(const QString& folder);

// Puts the copy of the template an operation starts from into the state the operation needs:
// the rebuild of every book starts from books that lost the credits of every odd county (a
// rebuild that makes them again then changes every book), the start-up's clean-ups from a log
// that holds the flag of a QSO that is gone. The same for every run of it; the template itself
// holds no row that disagrees (KilledFolderChecks::disagreements finds none).
void prepare(Operation op, const QString& folder);

// The most commits one unit of the operation makes, as the operation is written: a unit that
// makes more fails the run (a second commit inside a unit leaves a state no whole unit leaves).
int commitsPerUnit(Operation op);

// A fault planted on purpose in a child, to show the checks find it: the program's own code is
// never changed for it. "split-delete" deletes each QSO's book rows (and its flags and problems)
// in one transaction and its QSO row in the next; "split-append" commits the first half of the
// Append import's QSO rows apart from the rest; "unnoted-marks" keeps what the team mate's books
// owe after a change of a station's marks in memory instead of in his log, and makes them after
// the change is committed, as before any note was kept (a test double of the books).
QStringList plants();

// Called between two units of work, when no transaction is open.
using BoundaryListener = std::function<void()>;

// Runs the operation on a session signed in on the folder (see signIn). The units are the
// operation's own: with a listener, it is told at each boundary between units as the operation
// says it passes one (after each deleted QSO, each net-control run and each start-up clean-up,
// before each book of a rebuild); a change of QSOs, an import, a DXCC update and the settings'
// books are one unit each; Update From Master tells a unit per table (with the team mate's
// books that follow it), then the tables the master defines and its version; the changes of
// stations' marks and awards a unit each. With a plant (see plants) the
// operation runs with that fault. Returns an empty text on success, else what failed.
QString run(Operation op, Session& session, const BoundaryListener& atBoundary, const QString& plant = {});

// What a sign-in leaves in memory for the operations: the user's call and record, the
// team mate, the directory, book lists, filters, the book engine, and the books of the awards
// held and the windows of the series of both logs.
void signIn(Session& session);

// The same as the team mate signs in on his own log (no team mate of his own).
void signInAsMate(Session& session);

} // namespace CrashOperations
