// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

class SqliteDatabase;

// Which tables a log (or a database attached to it) holds, for the book rules that ask before
// every statement. The names are read once and kept while the file's schema version stays the
// same. Within a posting run the version is read once, and again on a name not found, so a table
// made by the run itself is seen; outside a run every question reads it. One per thread.
namespace LogTableCache {

// A table or view of that name (case-blind, like SQLite's NOCASE) is in the schema.
bool exists(SqliteDatabase& db, const QString& table, const QString& schema = QStringLiteral("main"));
// A table (no view) of that name, compared in lower case.
bool tableListed(SqliteDatabase& db, const QString& table);
// The same for a name already in lower case.
bool tableListedLower(SqliteDatabase& db, const QString& lowerTable);

// Marks a posting run: while one is open, a schema version read once is trusted for the run.
class RunScope
{
public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    int m_exceptions;
};

} // namespace LogTableCache
