// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Schema.h"

#include <QString>

class Session;
class SqliteDatabase;

// The award book tables of a log ("Book - " + book name, report twins "Temp - Book - " + book
// name) and their rows of [Book List]. The shapes are the schema catalogue's; every table name
// goes through SchemaNames before it becomes an identifier; every create is one transaction and
// does nothing when the table exists.

// Order groups of [Book List].[Sort Code].
namespace BookSortCode {
constexpr int Standard = 1;
constexpr int NthTime = 2;
constexpr int Band70Cm = 8;
constexpr int Band125M = 9;
constexpr int Featured = 10; // Master Gold, Master Platinum, County Challenge, 5 Mode, the "Call" books, ...
constexpr int CallBook = 11;
constexpr int StarXX = 100;
} // namespace BookSortCode

// The name a book table is listed under: what follows the first "-" of the table name and the
// one character after it ("Book -  70 CM" gives " 70 CM").
QString BookListName(const QString& tableName);

// Makes a county book (a DXCC book when the name holds "DXCC") and, for a name that begins
// with "Book", its tracked [Book List] row (" 70 CM" code 8, "1.25 Meters" code 9, else 1).
// "Book - " alone makes nothing. Returns true when the table was made now.
bool CreateBookTable(SqliteDatabase& logDb, const QString& tableName);

// Makes a call book and its tracked [Book List] row with code 11. Returns true when made now.
bool CreateCallBookTable(SqliteDatabase& logDb, const QString& tableName);

// Makes a book table of one of the catalogue's shapes (the report twins, the copies made empty
// from other books, Star XX, 5 Mode, ...) without touching [Book List]. Returns true when made now.
bool CreateBookTableOfShape(SqliteDatabase& logDb, const QString& tableName, Schema::BookShape shape);

// Adds the tracked row (name without any "Book - ", sortCode) to [Book List] unless a row of
// that name exists, compared without regard to case. Works on the current call's log.
void AddBookListRow(Session& session, const QString& name, int sortCode);
void AddBookListRow(SqliteDatabase& logDb, const QString& name, int sortCode);
