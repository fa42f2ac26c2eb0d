// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;

// Tables the club adds through the master's definition tables ([Tables - New] with
// [Tables - Fields], copied into the shared database by Update From Master). Each defined table
// that does not exist yet is made in the shared database ("Common") or in the current call's log
// ("User"); a table with a [QSO ID] field gets the unique index QSO_ID and, in the log, a
// foreign key to [QSO - Master] that deletes its row with the QSO.
//
// Definitions come from outside and are checked before anything is made: the names must be
// fit to be names (no "sqlite_" name, none that an index, view or trigger of the database has),
// each field's type must be Text (with a size of 1 to 255), Single, Long or Integer, the
// database Common or User, and a table must not take the name of one in the other database (it
// would hide it). A definition that fails, or that the database refuses when the table is made,
// is refused with a message naming the table and why; the other tables are made. Each table is
// made in one transaction. Errors of the file itself (read-only, full, damaged) pass to the
// caller, with the tables made before them in place.
void CreateNewTablesFromMaster(Session& session);

namespace MasterTables {
// The refusal text for one table.
QString refusalText(const QString& table, const QString& reason);
} // namespace MasterTables
