#pragma once
#include <QString>

class Session;
class SqliteDatabase;

// What the imports that replace the log share: emptying the log's QSOs with everything keyed by
// them, and bringing the directory and needs in memory back in line with the databases.
namespace ImportedLog {

// Empties [QSO - Master] and every other table keyed by QSO ID (problems, cards, flags, contest
// rows), the card status table and every book table, so no row is left to match a reused QSO
// ID. The staging table stays. Runs inside the caller's transaction.
void EmptyQsoTables(SqliteDatabase& db);

// Loads the directory and the needs of the user and of the team mate again; a failure is told
// under the title.
void ReloadDirectoryAndNeeds(Session& session, const QString& title);

} // namespace ImportedLog
