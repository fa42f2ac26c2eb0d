// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class SqliteDatabase;

// SQLite's full integrity check of one database of a connection, and the rebuilding of its
// indexes when they are all that is wrong. The quick check the program runs before it writes
// reads every page but compares no index with its table, so an index that lost rows passes it;
// the full check finds that, and REINDEX builds every index again from its table.
namespace IndexRepair {

struct Result
{
    enum class Verdict {
        Sound,          // the check found nothing
        IndexesRebuilt, // only indexes were damaged; they have been rebuilt and the file checks clean
        Damaged,        // other damage (or damage REINDEX did not mend): nothing was changed
    };
    Verdict verdict = Verdict::Sound;
    QStringList findings; // what the first check reported, at most ten lines
};

// Whether a line of the full check speaks only of an index ("row 267 missing from index ...",
// "wrong # of entries in index ...").
bool isIndexFinding(const QString& line);

// Checks the database ("main" or an attached schema) and rebuilds its indexes when they alone
// are damaged. Throws SqliteError when a statement fails.
Result checkAndRepair(SqliteDatabase& db, const QString& schema = QStringLiteral("main"));

} // namespace IndexRepair
