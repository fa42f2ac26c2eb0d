// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqliteDatabase;

// Changes to the shape of an existing table, in any schema of a connection ("main", or "common"
// for the shared database attached to a log). Every table and column name goes through
// SchemaNames. Widths are only declared in SQLite, so a column "has the wrong size" when its
// declared type says so; a change of declared type rebuilds the table with its rows and indexes.
namespace SchemaEdits {

struct IndexInfo
{
    QString name;
    bool unique = false;
    QStringList columns;
};

// The declared type of the column as PRAGMA table_info reports it, or an empty text when the
// table has no such column (compared without regard to case).
QString declaredType(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column);
bool hasColumn(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column);

// The width n of a declared "TEXT(n)", "CHAR(n)" or "VARCHAR(n)"; 0 for any other type.
int declaredSize(const QString& declaredType);

// Whether the column's declared type already gives what the definition asks: the same width for
// a text of a size, else the same declared type.
bool hasDeclaredShape(const QString& declaredType, const Schema::Column& wanted);

// Adds the column when the table lacks it; true when added.
bool addColumnIfMissing(SqliteDatabase& db, const QString& schema, const QString& table, const Schema::Column& column);

// Drops the column when the table has it; true when dropped.
bool dropColumnIfPresent(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column);

// Gives each column the declared shape of its definition: a missing column is added, a column
// of another shape is changed by one rebuild of the table that keeps its rows, its other
// columns and its indexes. Returns true when anything changed. The rebuild runs in a
// transaction of its own (nested when the caller holds one); a table that other tables refer
// to by foreign key can only be rebuilt outside any transaction, since the references must not
// act while the old table is dropped.
bool ensureColumns(SqliteDatabase& db, const QString& schema, const QString& table, const QList<Schema::Column>& columns);

// The indexes made on the table (not those SQLite makes for constraints), their columns in order.
QList<IndexInfo> indexesOf(SqliteDatabase& db, const QString& schema, const QString& table);
// The statement that makes the index again, as indexesOf describes it.
QString indexSql(const QString& schema, const QString& table, const IndexInfo& index);

// Renames the table; its indexes named after it ("<table>.<index>") follow the new name.
void renameTable(SqliteDatabase& db, const QString& schema, const QString& from, const QString& to);

// Drops the table when present; true when dropped.
bool dropTableIfExists(SqliteDatabase& db, const QString& schema, const QString& table);

} // namespace SchemaEdits
