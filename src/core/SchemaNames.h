// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SqliteDatabase;

// The one gate through which a name becomes an SQL identifier outside the platform layer: table
// and column names built from data (award names, book names, tables that the master defines),
// the names of indexes found in a file, and the schema names of a connection.
namespace SchemaNames {

// Longest name accepted; the limit of the file format the logs came from.
constexpr int MaxLength = 64;

// Empty when the name may become an identifier, else why not: it must not be blank, hold "]",
// a double quote or a control character, be longer than MaxLength, or begin with "sqlite_"
// (SQLite keeps those names for itself).
QString validationError(const QString& name);
inline bool isValidName(const QString& name) { return validationError(name).isEmpty(); }

// Empty when a new table may take the name in the schema, else why not: the name must pass
// validationError, and no index, view or trigger of the schema may have it (SQLite keeps one
// name space for them all, without regard to case). A table of that name is the caller's
// business: the callers make a table only when it is missing.
QString newTableError(SqliteDatabase& db, const QString& schema, const QString& name);

// The name as a quoted SQLite identifier. Throws SqliteError naming the bad name and the reason
// when validationError() is not empty, so nothing is ever run with it.
QString QuoteTableName(const QString& name);
QString QuoteColumnName(const QString& name);
// Index names are "<table>.<index>", so they may be as long as two names and the period.
QString QuoteIndexName(const QString& name);
// The schema names of a connection ("main", "common", the logs attached for a change of call):
// plain words of letters, digits and "_" only.
QString QuoteSchemaName(const QString& schema);

} // namespace SchemaNames
