// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/SchemaEdits.h"

#include <QList>
#include <QString>
#include <functional>

class Session;
class SqliteDatabase;

// What the imports that replace the log share: emptying the log's QSOs with everything keyed by
// them, and bringing the directory and needs in memory back in line with the databases.
namespace ImportedLog {

// Empties [QSO - Master] and every other table keyed by QSO ID (problems, cards, flags, contest
// rows), the card status table and every book table, so no row is left to match a reused QSO
// ID. The staging table stays. Runs inside the caller's transaction.
void EmptyQsoTables(SqliteDatabase& db);

// Into an empty log the QSOs go in faster without the look-up indexes of [QSO - Master] kept
// up row by row: SetMasterIndexesAside drops them when the table is empty (an empty list when it
// is not) and RemakeMasterIndexes makes them again, whole, once the rows are in, calling
// `between` after each. Both run inside the import's transaction, so a failure brings the
// indexes back. The unique QSO ID index stays, since the card and flag tables refer to it.
QList<SchemaEdits::IndexInfo> SetMasterIndexesAside(SqliteDatabase& db);
void RemakeMasterIndexes(SqliteDatabase& db, const QList<SchemaEdits::IndexInfo>& indexes, const std::function<void()>& between = {});

// Loads the directory and the needs of the user and of the team mate again; a failure is told
// under the title. directoryCurrent: the directory in memory holds what the database does (it was
// read after the import's last write to it and that write is committed, or the import wrote
// nothing to it), so the needs alone are loaded.
void ReloadDirectoryAndNeeds(Session& session, const QString& title, bool directoryCurrent = false);

} // namespace ImportedLog
