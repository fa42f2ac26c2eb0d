// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqliteDatabase;

// The catalogue of the local databases: every table of the template log, the shared database
// ("County Hunters - Common.mdb") and the master, with its columns and indexes, the rows that
// the schema itself writes, and the functions that create a fresh database from it. The
// fresh definition and the sign-in upgrade share this one catalogue, so a new file and an
// upgraded one end with the same tables.
namespace Schema {

// The kinds of field the logs have always used, and how each is declared in SQLite.
enum class FieldType {
    Long,    // 32-bit whole number                    INTEGER
    Integer, // 16-bit whole number                    INTEGER
    BigInt,  // whole number beyond 32 bits (phones)   INTEGER
    Single,  // floating point                         REAL
    Date,    // date, time or both as ISO-8601 text    TEXT
    YesNo,   // 0 or 1                                 INTEGER
    Text,    // text of at most size characters        TEXT(size)
    Memo,    // text without a size                    TEXT
};

struct Column
{
    QString name;
    FieldType type = FieldType::Long;
    int size = 0; // characters, for Text only
    // The field accepts an empty text. Recorded for the upgrade's checks; SQLite itself does
    // not refuse empty texts.
    bool zeroLength = false;

    // The declared type as PRAGMA table_info reports it: "INTEGER", "REAL", "TEXT", "TEXT(50)".
    QString declaredType() const;
    bool isText() const { return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Date; }
    // The column as it appears in CREATE TABLE / ADD COLUMN; text columns compare without
    // regard to case, as every comparison of calls, names and places in the logs does.
    QString definitionSql(bool notNull = false) const;
};

// An index as the logs name it: its name is per table, so the SQLite index name is built from
// the table's name and this one (see indexSqlName). Required means the fields may not be Null.
struct Index
{
    QString name;
    QStringList columns;
    bool unique = false;
    bool required = false;
};

struct Table
{
    QString name;
    QList<Column> columns;
    QList<Index> indexes;

    const Column* column(const QString& name) const; // without regard to case
    bool hasColumn(const QString& name) const { return column(name) != nullptr; }
    QStringList columnNames() const;
    // Whether a required index covers the column (it is then declared NOT NULL).
    bool isRequired(const QString& column) const;

    // CREATE TABLE IF NOT EXISTS, then CREATE INDEX IF NOT EXISTS for each index.
    QString createTableSql(const QString& schema = QStringLiteral("main")) const;
    QStringList createIndexSql(const QString& schema = QStringLiteral("main")) const;
};

// Rows that the schema writes into a fresh database (version rows, the directory's placeholder
// station, the book list of the template's books, ...).
struct SeedRows
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

enum class DatabaseKind {
    TemplateLog, // "County Hunter - Vurida.mdb", the log of a new installation
    Common,      // "County Hunters - Common.mdb"
    Master,      // "CountyHuntersMaster.mdb": the shared tables plus the master's own
};

// SQLite keeps index names per file, the logs per table: "<table>.<index>" (no table name holds a period).
QString indexSqlName(const QString& table, const QString& index);

// The tables of a fresh database of the kind, in creation order.
const QList<Table>& tables(DatabaseKind kind);
// The table of that name in a fresh database of the kind, or nullptr (without regard to case).
const Table* findTable(DatabaseKind kind, const QString& name);

// Tables made in a log only for some calls or awards (net control, the maintainer's DXCC
// tables, Star XX, Mobile Diamond) and shared tables made only for the maintainer (DXCC).
// They are not part of a fresh database.
const QList<Table>& conditionalLogTables();
const QList<Table>& conditionalCommonTables();
// Any table the system may make in a log (fresh or conditional, book tables of the template
// included), resp. in the shared database; nullptr when none has the name.
const Table* findLogTable(const QString& name);
const Table* findCommonTable(const QString& name);

// The rows the schema writes into a fresh database of the kind.
const QList<SeedRows>& seedRows(DatabaseKind kind);

// The catalogue as data: table name -> (column name, declared type) in column order.
using ColumnList = QList<QPair<QString, QString>>;
QMap<QString, ColumnList> catalogueColumns(DatabaseKind kind);
// The same read back from a database with PRAGMA table_info (sqlite_ tables left out).
QMap<QString, ColumnList> databaseColumns(SqliteDatabase& db, const QString& schema = QStringLiteral("main"));

// Creates one table with its indexes when missing; leaves an existing table as it is.
void createTable(SqliteDatabase& db, const Table& table, const QString& schema = QStringLiteral("main"));

// Creates every table of the kind that is missing and writes the seed rows of the tables it
// created, all in one transaction. Running it again changes nothing.
void createDatabase(SqliteDatabase& db, DatabaseKind kind);

// Book table shapes. The names are those the book engine uses; the book "1.25 Meters" lives in
// "Book - 125 Meters". Every shape with a [QSO ID] column has it indexed (required, Not Null, in
// County and Call alone): a QSO changed or deleted finds its entries by it.
enum class BookShape {
    County,           // [County ID], [QSO ID]; [Country ID] in place of [County ID] when the name holds "DXCC"
    CountyRepeated,   // the same, a county on many rows: [County ID] indexed, not uniquely (Xmitted Counties, - MD, - MG)
    CountyOneIndex,   // [County ID] the one required index (Native American / US Presidents Counties)
    Call,             // [Call ID], [QSO ID], both uniquely indexed
    FiveSlot,         // [County ID], [QSO ID - 1] .. [QSO ID - 5] (5 Star, 5 Band)
    FiveSlotCopy,     // the same, its [County ID] index not unique (BINGO - Cinco, made as an empty copy of 5 Star
                      // without one: older logs may hold a county on two rows)
    FourSlot,         // [County ID], [QSO ID - 1] .. [QSO ID - 4] (USA-PA)
    TwoSlot,          // [County ID], [QSO ID - 1], [QSO ID - 2] (YL/OM)
    FiveMode,         // [County ID], [QSO ID - Mode 1] .. [QSO ID - Mode 5]
    StarXX,           // [County ID], [QSO ID - Star 1] .. [QSO ID - Star 20]
    XmittedMD,        // CountyRepeated + [Master Platinum Holder] Yes/No
    XmittedDD,        // CountyRepeated + [Mobile Diamond Holder] Yes/No
};
Table bookTable(const QString& tableName, BookShape shape);

// Book tables of the template log with their list names and sort codes.
struct TemplateBook
{
    QString tableName;
    BookShape shape;
    QString listName; // empty: no [Book List] row (report twins "Temp - Book - ...")
    int sortCode;
};
const QList<TemplateBook>& templateBooks();

} // namespace Schema
