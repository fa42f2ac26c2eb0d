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

// Called between two units of work, when no transaction is open.
using BoundaryListener = std::function<void()>;

// Runs the operation on a session signed in on the folder (see signIn). A unit is what one commit
// of the operation saves: with a listener, it is told at each boundary between units (before each
// book of a rebuild, after each commit of an Update From Master; a change of QSOs is one unit).
// Returns an empty text on success, else what failed.
QString run(Operation op, Session& session, const BoundaryListener& atBoundary);

// What a sign-in leaves in memory for the operations: the user's call and record, the
// team mate, the directory, book lists, filters and the book engine.
void signIn(Session& session);

} // namespace CrashOperations
