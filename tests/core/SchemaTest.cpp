// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestParamName.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace schema_test {

namespace {

using Schema::DatabaseKind;
using ColumnList = Schema::ColumnList;

// The columns of all tables are read and one entry is picked. A table that is absent gives QMap's
// default, an empty list, so a comparison fails with an empty text on one side instead of stopping
// the test.
ColumnList pragmaColumns(SqliteDatabase& db, const QString& table)
{
    return Schema::databaseColumns(db).value(table);
}

// Readable forms for the failure messages.
QString kindName(DatabaseKind kind)
{
    // There is no default label, so that a compiler with switch warnings on can point out a newly
    // added kind. The texts also go into the names of the parameterised tests below and must
    // therefore differ from each other.
    switch (kind) {
    case DatabaseKind::TemplateLog:
        return QStringLiteral("TemplateLog");
    case DatabaseKind::Common:
        return QStringLiteral("Common");
    case DatabaseKind::Master:
        return QStringLiteral("Master");
    }
    return QStringLiteral("Unknown");
}

// Joins the columns in the order given, for example "Band TEXT(4), Sort Code INTEGER". Comparing
// two such texts therefore checks order, spelling and declared type at once, and a failure prints
// both lists in full.
std::string describe(const ColumnList& columns)
{
    QStringList parts;
    for (const auto& c : columns)
        parts << c.first + QLatin1Char(' ') + c.second;
    return parts.join(QStringLiteral(", ")).toStdString();
}

// Gives one line per table, such as "[Bands] Band TEXT(4), Sort Code INTEGER". QMap walks its keys
// in sorted order, so the order in which the tables were created does not affect a comparison.
std::string describe(const QMap<QString, ColumnList>& tables)
{
    std::string text;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        text += "[" + it.key().toStdString() + "] " + describe(it.value()) + "\n";
    return text;
}

// Gives each test a database file of its own in a temporary directory. Nothing is opened until
// create() is called, so tests that look only at the catalogue can use the fixture without making
// a file.
class FreshDatabase : public ::testing::Test
{
protected:
    // The file name is fixed, so a second call in the same test would open the file already filled
    // by the first. A test that needs two databases opens the other one itself. The reference
    // returned is valid until the next call or the end of the test.
    SqliteDatabase& create(DatabaseKind kind)
    {
        m_db = std::make_unique<SqliteDatabase>(m_dir.filePath(QStringLiteral("fresh.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        Schema::createDatabase(*m_db, kind);
        return *m_db;
    }

    // Must stay declared before m_db: members are destroyed in reverse order, so the database is
    // closed before its directory is removed. An open file can keep the directory from being
    // deleted on Windows.
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteDatabase> m_db;
};

class EveryKind : public FreshDatabase, public ::testing::WithParamInterface<DatabaseKind>
{
};

// Compares what SQLite reports for the new file with what the catalogue declares. As whole maps
// are compared, a table too many fails just as a missing one does.
TEST_P(EveryKind, HasExactlyTheCatalogueTablesAndColumns)
{
    SqliteDatabase& db = create(GetParam());
    EXPECT_EQ(describe(Schema::databaseColumns(db)), describe(Schema::catalogueColumns(GetParam())));
}

// Runs createDatabase() again on a database that is already complete, with the same connection,
// and expects neither the columns nor any row to be touched.
TEST_P(EveryKind, SecondRunChangesNothing)
{
    SqliteDatabase& db = create(GetParam());
    const auto before = Schema::databaseColumns(db);
    // total_changes() counts the rows inserted, updated or deleted since this connection was
    // opened. It would also reveal a row that was deleted and written back unchanged, which
    // comparing contents would miss. Both readings must come from the same connection.
    const QVariant changes = db.scalar(QStringLiteral("SELECT total_changes()"));
    Schema::createDatabase(db, GetParam());
    EXPECT_EQ(describe(Schema::databaseColumns(db)), describe(before));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT total_changes()")), changes);
}

TEST_P(EveryKind, EveryCatalogueIndexExists)
{
    SqliteDatabase& db = create(GetParam());
    for (const Schema::Table& table : Schema::tables(GetParam())) {
        for (const Schema::Index& index : table.indexes) {
            RecordSet rs = db.query(QStringLiteral("SELECT [unique] FROM pragma_index_list(?) WHERE name = ?"),
                                    {table.name, Schema::indexSqlName(table.name, index.name)});
            // An ASSERT, since the next line reads a field of this row. It ends the whole test, so
            // indexes after the first missing one are not reported in that run.
            ASSERT_EQ(rs.recordCount(), 1) << qPrintable(table.name) << " / " << qPrintable(index.name);
            EXPECT_EQ(rs.number(QStringLiteral("unique")) != 0, index.unique) << qPrintable(table.name) << " / " << qPrintable(index.name);
        }
    }
}

// Runs every EveryKind test once per kind. A kind added to the enumeration is not covered until it
// is added to this list too.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Values(DatabaseKind::TemplateLog, DatabaseKind::Common, DatabaseKind::Master),
                         [](const ::testing::TestParamInfo<DatabaseKind>& info) { return TestParamName(kindName(info.param)); });

// The columns that other parts of the program read and write by name, with the declared types
// the upgrade checks later.
struct ExpectedTable
{
    // Selects which kind of database the test creates before it looks for the table.
    DatabaseKind kind;
    const char* table;
    // Listed in the order the table declares them, because the test compares the joined texts and
    // not sets of columns.
    ColumnList columns;
};

class ImportantTables : public FreshDatabase, public ::testing::WithParamInterface<ExpectedTable>
{
};

// Each table of kExpected is a test of its own with a fresh database, so one wrong table does not
// hide the others.
TEST_P(ImportantTables, ColumnsAndTypesAreThoseExpected)
{
    SqliteDatabase& db = create(GetParam().kind);
    EXPECT_EQ(describe(pragmaColumns(db, QLatin1String(GetParam().table))), describe(GetParam().columns)) << GetParam().table;
}

QPair<QString, QString> col(const char* name, const char* type)
{
    return {QLatin1String(name), QLatin1String(type)};
}

// Written out by hand and not taken from the catalogue. EveryKind compares the database with the
// catalogue it was made from, so a column renamed or retyped in the catalogue would pass there and
// fails only here. A deliberate change to one of these tables has to be made in both places.
const ExpectedTable kExpected[] = {
    {DatabaseKind::TemplateLog,
     "QSO - Master",
     {col("QSO ID", "INTEGER"), col("Call", "TEXT(30)"), col("Call ID", "INTEGER"), col("County ID", "INTEGER"),
      col("County ID - Mine", "INTEGER"), col("Date", "TEXT"), col("Time", "TEXT"), col("Frequency", "REAL"), col("Mode", "TEXT(10)"),
      col("Sub Mode", "TEXT(20)"), col("Band", "TEXT(4)"), col("RST - His", "INTEGER"), col("RST - Mine", "INTEGER"),
      col("Operation - His", "TEXT(1)"), col("Operation - Mine", "TEXT(1)")}},
    {DatabaseKind::TemplateLog, "QSO - Big Rig", {col("QSO ID", "INTEGER")}},
    {DatabaseKind::TemplateLog, "QSO - QRP", {col("QSO ID", "INTEGER")}},
    {DatabaseKind::TemplateLog,
     "QSO - Problems",
     {col("QSO ID", "INTEGER"), col("Problem Type", "TEXT(20)"), col("Problem Data", "TEXT(255)"), col("Source", "TEXT(255)")}},
    {DatabaseKind::TemplateLog, "MRC - Data", {col("MRC ID", "INTEGER"), col("QSO ID", "INTEGER")}},
    {DatabaseKind::TemplateLog,
     "MRC - Status",
     {col("MRC ID", "INTEGER"), col("MRC Sent Date", "TEXT"), col("MRC Returned Date", "TEXT"), col("Sent Via", "TEXT(3)")}},
    {DatabaseKind::TemplateLog, "Book List", {col("Book Name", "TEXT(50)"), col("Tracking", "INTEGER"), col("Sort Code", "INTEGER")}},
    {DatabaseKind::TemplateLog, "Version - Template", {col("Template", "TEXT(50)")}},
    {DatabaseKind::TemplateLog,
     "Last County",
     {col("State ID", "TEXT(2)"), col("QSO ID", "INTEGER"), col("Book", "TEXT(50)"), col("Last County Sent Date", "TEXT")}},
    {DatabaseKind::TemplateLog, "Book - 5 Star",
     {col("County ID", "INTEGER"), col("QSO ID - 1", "INTEGER"), col("QSO ID - 2", "INTEGER"), col("QSO ID - 3", "INTEGER"),
      col("QSO ID - 4", "INTEGER"), col("QSO ID - 5", "INTEGER")}},
    {DatabaseKind::Common,
     "County Hunters",
     {col("Call ID", "INTEGER"), col("Current Call", "TEXT(15)"), col("First Name", "TEXT(30)"), col("Middle Initial", "TEXT(5)"),
      col("Last Name", "TEXT(50)"), col("Address", "TEXT(100)"), col("City", "TEXT(50)"), col("State", "TEXT(2)"), col("Zip", "TEXT(15)"),
      col("Address DX", "TEXT(100)"), col("Home County", "TEXT(50)"), col("ZELOR Prefix", "TEXT(10)"), col("ZELOR A", "TEXT(10)"),
      col("ZELOR Expiration Date", "TEXT"), col("Phone Number", "INTEGER"), col("E Mail Address", "TEXT(100)"),
      col("ZELOR Number", "INTEGER"), col("Date of Last Update", "TEXT"), col("Birthday", "TEXT"), col("Private Phone", "INTEGER"),
      col("Private Email", "INTEGER"), col("Sounds Like Alias", "TEXT(15)"), col("Pathlark", "TEXT(1)")}},
    {DatabaseKind::Common, "Calls - Previous", {col("Call ID", "INTEGER"), col("Old Call", "TEXT(15)")}},
    {DatabaseKind::Common, "Calls - Reassigned", {col("Call ID", "INTEGER"), col("Reassigned Call ID", "INTEGER"), col("Starting Date", "TEXT")}},
    {DatabaseKind::Common, "Big Rigs", {col("Call ID", "INTEGER"), col("Inactive", "INTEGER")}},
    {DatabaseKind::Common, "YLs", {col("Call ID", "INTEGER")}},
    {DatabaseKind::Common, "Silent Keys", {col("Call ID", "INTEGER"), col("Silent Key Date", "TEXT")}},
    {DatabaseKind::Common,
     "Teams",
     {col("Call 1", "TEXT(15)"), col("Call 2", "TEXT(15)"), col("Team Member 1 ID", "INTEGER"), col("Team Member 2 ID", "INTEGER")}},
    {DatabaseKind::Common, "Additional Phones", {col("Call ID", "INTEGER"), col("Phone Number", "INTEGER"), col("Phone Type", "TEXT(10)")}},
    {DatabaseKind::Common,
     "Worked all Counties",
     {col("Call ID", "INTEGER"), col("Award ID", "INTEGER"), col("Award Date", "TEXT"), col("To Call", "TEXT(15)"),
      col("Counties", "INTEGER"), col("Certificate Number", "INTEGER"), col("State", "TEXT(2)")}},
    {DatabaseKind::Common, "Award Names", {col("Award ID", "INTEGER"), col("Award Name", "TEXT(25)")}},
    {DatabaseKind::Common,
     "List of Counties",
     {col("County ID", "INTEGER"), col("State ID", "TEXT(2)"), col("County", "TEXT(50)"), col("Abbreviation - 3 Character", "TEXT(3)"),
      col("Abbreviation - 4 Character", "TEXT(4)"), col("Abbreviation - 5 Character", "TEXT(5)")}},
    {DatabaseKind::Common,
     "List of Counties - Renamed",
     {col("County ID", "INTEGER"), col("Old County Name", "TEXT(50)"), col("Date Changed", "TEXT")}},
    {DatabaseKind::Common, "List of Counties - US Presidents", {col("County ID", "INTEGER"), col("Etymology", "TEXT(100)")}},
    {DatabaseKind::Common,
     "States",
     {col("State ID", "TEXT(2)"), col("State", "TEXT(50)"), col("County Count", "INTEGER"), col("County Count - Native American", "INTEGER"),
      col("County Count - US Presidents", "INTEGER")}},
    {DatabaseKind::Common, "Bands", {col("Band", "TEXT(4)"), col("Sort Code", "INTEGER")}},
    {DatabaseKind::Common, "Modes", {col("Mode ID", "INTEGER"), col("Mode", "TEXT(10)"), col("Type", "TEXT(10)")}},
    {DatabaseKind::Common, "Modes - Sub", {col("Mode ID", "INTEGER"), col("Sub Mode", "TEXT(20)"), col("Sort Code", "INTEGER")}},
    {DatabaseKind::Common,
     "County Misspellings",
     {col("County ID", "INTEGER"), col("State", "TEXT(2)"), col("County Name", "TEXT(50)"), col("Possible Misspelling", "TEXT(50)")}},
    {DatabaseKind::Common, "Versions - ZELOR Vurida", {col("Item", "TEXT(50)"), col("Version", "TEXT(50)")}},
    {DatabaseKind::Common,
     "Tables - Fields",
     {col("Table ID", "INTEGER"), col("Field Name", "TEXT(64)"), col("Field Type", "TEXT(10)"), col("Field Size", "INTEGER")}},
    {DatabaseKind::Master,
     "Call IDs - To Be Deleted",
     {col("Call ID", "INTEGER"), col("Call", "TEXT(15)"), col("New Call ID", "INTEGER")}},
    {DatabaseKind::Master, "County Lines - To Be Deleted", {col("County ID", "INTEGER"), col("County Line ID", "INTEGER")}},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, ImportantTables, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<ExpectedTable>& info) {
                             // The kind is put before the table to keep the names apart if two
                             // databases hold a table of the same name, as gtest requires unique
                             // names. It also allows only letters, digits and underscores, hence
                             // TestParamName for texts with spaces and dashes.
                             return TestParamName(kindName(info.param.kind) + QLatin1Char(' ') + QString::fromUtf8(info.param.table));
                         });

// Works on the two catalogues alone and creates no database. Tables known to belong to the shared
// database only are struck out first, the remaining shared ones are taken out of the master's map,
// and what is left must be the master's own.
TEST_F(FreshDatabase, MasterIsTheSharedDatabasePlusItsOwnTables)
{
    auto master = Schema::catalogueColumns(DatabaseKind::Master);
    auto common = Schema::catalogueColumns(DatabaseKind::Common);
    // The shared database's template version and Call IDs given are its own: the master's
    // update has no rule for them.
    for (const QString& own : {QStringLiteral("Version - Common"), QStringLiteral("Call IDs - Given")}) {
        EXPECT_FALSE(master.contains(own)) << qPrintable(own);
        common.remove(own);
    }
    // take() removes the entry as it returns it, which is what leaves only the master's own tables
    // for the last check. For a table the master lacks it returns an empty list, so the comparison
    // fails and names the table.
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        EXPECT_EQ(describe(master.take(it.key())), describe(it.value())) << qPrintable(it.key());
    EXPECT_EQ(QSet<QString>(master.keyBegin(), master.keyEnd()),
              (QSet<QString>{QStringLiteral("Call IDs - To Be Deleted"), QStringLiteral("Call IDs - To Be Deleted - SK"),
                             QStringLiteral("County Lines - To Be Deleted")}));
}

TEST_F(FreshDatabase, LogAndSharedDatabaseShareNoTableName)
{
    // The shared database is attached to every log; a log table of the same name would hide it.
    const auto log = Schema::catalogueColumns(DatabaseKind::TemplateLog);
    for (const Schema::Table& table : Schema::tables(DatabaseKind::Common))
        EXPECT_FALSE(log.contains(table.name)) << qPrintable(table.name);
    // The map above comes from the catalogue of a fresh log, so tables that are made only on
    // condition need this pass of their own.
    for (const Schema::Table& table : Schema::conditionalLogTables())
        EXPECT_EQ(Schema::findCommonTable(table.name), nullptr) << qPrintable(table.name);
}

// The names are spelt out so that moving one of these tables into the set made at creation is
// noticed, whatever the catalogue says.
TEST_F(FreshDatabase, TablesMadeLaterAreNotInAFreshDatabase)
{
    SqliteDatabase& log = create(DatabaseKind::TemplateLog);
    for (const char* name : {"Date Stamp", "Temp - Star XX", "Book - Star XX", "Temp - Mobile Diamond", "Book - Master Gold",
                             "Net Control - Runs", "DXCC - QSL Status", "QSO - Master - DXCC", "Book - DXCC"})
        EXPECT_FALSE(log.tableExists(QLatin1String(name))) << name;
    // A separate directory and connection, because create() would replace the log that this test
    // already holds. The directory is declared first so that the database closes before it is
    // removed.
    QTemporaryDir dir;
    SqliteDatabase common(dir.filePath(QStringLiteral("common.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    Schema::createDatabase(common, DatabaseKind::Common);
    for (const char* name : {"Date Stamp - Common", "DXCC - Entities", "DXCC - Zones"})
        EXPECT_FALSE(common.tableExists(QLatin1String(name))) << name;
}

// Makes each conditional table in a new log and reads its columns back. The expected list is built
// from the same catalogue entry, so this checks createTable() and not the catalogue's content.
TEST_F(FreshDatabase, TablesMadeLaterAreCreatedFromTheCatalogue)
{
    SqliteDatabase& log = create(DatabaseKind::TemplateLog);
    for (const Schema::Table& table : Schema::conditionalLogTables()) {
        Schema::createTable(log, table);
        ColumnList expected;
        for (const Schema::Column& c : table.columns)
            expected << qMakePair(c.name, c.declaredType());
        EXPECT_EQ(describe(pragmaColumns(log, table.name)), describe(expected)) << qPrintable(table.name);
        // Compares addresses: the look-up has to return the very entry that conditionalLogTables()
        // lists. It would fail if either of them handed out copies.
        EXPECT_EQ(Schema::findLogTable(table.name), &table);
    }
    // One table is also checked against a list written by hand, since the loop would accept any
    // mistake that the catalogue itself contains.
    const ColumnList dateStamp{col("Date Stamp", "TEXT")};
    EXPECT_EQ(describe(pragmaColumns(log, QStringLiteral("Date Stamp"))), describe(dateStamp));
}

TEST_F(FreshDatabase, TextComparesWithoutRegardToCase)
{
    SqliteDatabase& db = create(DatabaseKind::Common);
    // The doubled apostrophe is SQL's way of writing one inside a text, so the stored county is
    // O'Brien.
    db.exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (595, 'IA', 'O''Brien')"));
    // The query names no collation, so "o'brien" and "ia" can find the row only through the way
    // the columns are declared. Both a name and a state code are tried.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [County] = ? AND [State ID] = ?"),
                        {QStringLiteral("o'brien"), QStringLiteral("ia")})
                  .toInt(),
              595);
    // Looks up a row that the schema writes itself. The search ignores case, but the value comes
    // back as it was stored.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Current Call] = 'newcall'")).toString(),
              QStringLiteral("NewCall"));
}

TEST_F(FreshDatabase, YesNoFieldsHoldNoUnlessSet)
{
    SqliteDatabase& db = create(DatabaseKind::Common);
    // Only the Call ID is given, so the value of [Inactive] read below is what the table supplies
    // by itself.
    db.exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID]) VALUES (1500)"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Inactive] FROM [Big Rigs]")).toInt(), 0);
}

// Two kinds of book have opposite rules: a band book holds a county once and may repeat a QSO,
// while the Polaris book, keyed by Call ID, holds a QSO once.
TEST_F(FreshDatabase, BookIndexesKeepOneRowPerCountyButAllowARepeatedQso)
{
    SqliteDatabase& db = create(DatabaseKind::TemplateLog);
    // The two spaces before 20 are part of the table's name; with one space the statement would
    // name a different table.
    db.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) VALUES (595, 7)"));
    db.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) VALUES (596, 7)"));
    // The QSO differs from the two stored above, so only the repeated county 595 can be the cause
    // of the error.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) VALUES (595, 8)")), SqliteError);
    // A unique index alone would accept this row, since SQLite treats Nulls in such an index as
    // different from each other. The column has to refuse Null itself.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) VALUES (NULL, 9)")), SqliteError);
    db.exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) VALUES (1500, 7)"));
    // The Call ID is new, so the error can come only from QSO 7 being used a second time.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) VALUES (1501, 7)")), SqliteError);
    // The transmitted-county book holds a county once per date, band and mode.
    db.exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties] ([County ID], [QSO ID]) VALUES (595, 1), (595, 2)"));
}

TEST_F(FreshDatabase, TemplateListsEveryBookItHolds)
{
    SqliteDatabase& db = create(DatabaseKind::TemplateLog);
    // For each book the catalogue names, the table must exist and the list must hold exactly one
    // row, tracked and with the catalogue's sort code. Both a table name and a list name are kept
    // because the two can differ by more than the prefix.
    for (const Schema::TemplateBook& book : Schema::templateBooks()) {
        ASSERT_TRUE(db.tableExists(book.tableName)) << qPrintable(book.tableName);
        RecordSet rs = db.query(QStringLiteral("SELECT [Tracking], [Sort Code] FROM [Book List] WHERE [Book Name] = ?"), {book.listName});
        ASSERT_EQ(rs.recordCount(), 1) << qPrintable(book.listName);
        EXPECT_EQ(rs.number(QStringLiteral("Tracking")), 1);
        EXPECT_EQ(rs.number(QStringLiteral("Sort Code")), book.sortCode) << qPrintable(book.listName);
    }
    // Names and codes written by hand, so that a wrong code in the catalogue is found; the loop
    // above would compare it with itself.
    struct Listed
    {
        const char* name;
        int sortCode;
    };
    for (const Listed& listed : {Listed{" 70 CM", 8}, Listed{"1.25 Meters", 9}, Listed{"5 Mode", 10}, Listed{"County Challenge", 10},
                                 Listed{"(Wkd 2 Stars) - Gemini", 11}, Listed{"Call Combo - 2x3", 10}, Listed{"  6 Meters", 1},
                                 Listed{"Xmitted Counties", 1}}) {
        // A name that is not listed gives Null, which toInt() turns into 0. No expected code is 0,
        // so a missing row fails too. Leading spaces, as in "  6 Meters", belong to the stored
        // name.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Sort Code] FROM [Book List] WHERE [Book Name] = ?"), {QLatin1String(listed.name)}).toInt(),
                  listed.sortCode)
            << listed.name;
    }
    // The list spells this band "1.25 Meters", with the point, so the spelling without it must not
    // appear as a row.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = '125 Meters'")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Template] FROM [Version - Template]")).toString(), QStringLiteral("4/11/2007"));
}

TEST_F(FreshDatabase, SharedDatabaseCarriesTheRowsTheSchemaWrites)
{
    SqliteDatabase& db = create(DatabaseKind::Common);
    RecordSet hunter = db.query(QStringLiteral("SELECT [Current Call], [First Name] FROM [County Hunters] WHERE [Call ID] = -1"));
    ASSERT_EQ(hunter.recordCount(), 1);
    EXPECT_EQ(hunter.text(QStringLiteral("Current Call")), QStringLiteral("NewCall"));
    EXPECT_EQ(hunter.text(QStringLiteral("First Name")), QStringLiteral("New Call"));
    // The inner query sorts by Award ID before the rows are joined, so the text does not depend on
    // the order of insertion. One comparison then covers the number, the names and the absence of
    // further awards.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT GROUP_CONCAT([Award ID] || '=' || [Award Name], ';') FROM "
                                       "(SELECT * FROM [Award Names] ORDER BY [Award ID])"))
                  .toString(),
              QStringLiteral("69=BINGO - Cinco;301=USA - No Star;2002=USA - No Star II"));
    // Read without a condition, so the count of 1 also shows that the table holds no other row.
    RecordSet renamed = db.query(QStringLiteral("SELECT * FROM [List of Counties - Renamed]"));
    ASSERT_EQ(renamed.recordCount(), 1);
    EXPECT_EQ(renamed.number(QStringLiteral("County ID")), 2390);
    EXPECT_EQ(renamed.text(QStringLiteral("Old County Name")), QStringLiteral("Shannon"));
    EXPECT_EQ(renamed.text(QStringLiteral("Date Changed")), QStringLiteral("2015-05-01"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master'")).toInt(), 1);
}

TEST_F(FreshDatabase, MasterCarriesOnlyTheRowsTheSchemaWritesThere)
{
    SqliteDatabase& db = create(DatabaseKind::Master);
    // The result "69" shows that this is the only award here, while the shared database starts
    // with three. With a single row no sorting is needed.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT GROUP_CONCAT([Award ID]) FROM [Award Names]")).toString(), QStringLiteral("69"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master'")).toInt(), 1);
}

// Rows that the schema supplies are written only along with a new table. Were they written
// whenever missing, a later run would bring back rows that had been deleted on purpose.
TEST_F(FreshDatabase, AnExistingTableKeepsItsRows)
{
    SqliteDatabase& db = create(DatabaseKind::Common);
    // Leaves one table present but empty and removes another, so that a single run shows both
    // cases: [Bands] is made again and [Award Names] stays empty.
    db.exec(QStringLiteral("DELETE FROM [Award Names]"));
    db.exec(QStringLiteral("DROP TABLE [Bands]"));
    Schema::createDatabase(db, DatabaseKind::Common);
    EXPECT_TRUE(db.tableExists(QStringLiteral("Bands")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names]")).toInt(), 0);
}

TEST(SchemaNames, RefusesNamesThatCannotBeSafeIdentifiers)
{
    // In order: a null string, blanks only, a closing bracket, a double quote, a line break, a
    // control character and a name one character over the limit.
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("Book - a]b"), QStringLiteral("Book - \"x\""),
                               QStringLiteral("Book - a\nb"), QStringLiteral("Book - \x01"), QString(SchemaNames::MaxLength + 1, QLatin1Char('x'))}) {
        EXPECT_FALSE(SchemaNames::isValidName(bad)) << qPrintable(bad);
        // The test function answers false where the quoting function throws, so both are checked
        // to draw the line at the same names.
        EXPECT_THROW(SchemaNames::QuoteTableName(bad), SqliteError) << qPrintable(bad);
    }
}

TEST(SchemaNames, QuotesTheNamesTheLogsUse)
{
    // Parentheses, slashes and apostrophes mean nothing special between double quotes, so such
    // names are wrapped without being altered. Names containing a double quote are refused, which
    // is why no escaping is expected.
    EXPECT_EQ(SchemaNames::QuoteTableName(QStringLiteral("Book - (Wkd 1 Star) - Polaris")), QStringLiteral("\"Book - (Wkd 1 Star) - Polaris\""));
    EXPECT_EQ(SchemaNames::QuoteTableName(QStringLiteral("Book - YL/OM")), QStringLiteral("\"Book - YL/OM\""));
    EXPECT_EQ(SchemaNames::QuoteTableName(QStringLiteral("Book - O'Brien's")), QStringLiteral("\"Book - O'Brien's\""));
    // The limit is inclusive and applies to the name without its quotes: MaxLength characters are
    // accepted and the result is two longer.
    EXPECT_EQ(SchemaNames::QuoteColumnName(QString(SchemaNames::MaxLength, QLatin1Char('x'))),
              QLatin1Char('"') + QString(SchemaNames::MaxLength, QLatin1Char('x')) + QLatin1Char('"'));
}

TEST(SchemaNames, SchemaNamesArePlainWordsAndIndexNamesHoldTwoNames)
{
    for (const char* schema : {"main", "common", "other_log_12"})
        EXPECT_EQ(SchemaNames::QuoteSchemaName(QLatin1String(schema)), QLatin1Char('"') + QLatin1String(schema) + QLatin1Char('"'));
    // The rule is narrower than for tables: no spaces, dots or quotes, no digit in front, and a
    // limit on length. "main\n" matters if the check is a regular expression, where a final $ can
    // also match just before a closing line break.
    for (const char* bad : {"", "main.x", "main\" ; x", "1st", "other log", "main\n", "_1234567890123456789012345678901234567890123456789012345678901234"})
        EXPECT_THROW(SchemaNames::QuoteSchemaName(QLatin1String(bad)), SqliteError) << bad;

    // Index names have the form table, point, index, as in "Book - USA - SSB.County ID". They may
    // thus be as long as two full names plus the point, which is 2 * MaxLength + 1 characters; one
    // more is refused below.
    const QString longest = QString(SchemaNames::MaxLength, QLatin1Char('t')) + QLatin1Char('.') + QString(SchemaNames::MaxLength, QLatin1Char('i'));
    EXPECT_NO_THROW(SchemaNames::QuoteIndexName(longest));
    for (const QString& bad : {longest + QLatin1Char('i'), QStringLiteral("sqlite_autoindex_x_1"), QStringLiteral("Book - a\"b.County ID")})
        EXPECT_THROW(SchemaNames::QuoteIndexName(bad), SqliteError) << qPrintable(bad);
    // SQLite keeps names beginning with "sqlite_" for itself and ignores case in doing so, hence
    // the three spellings.
    for (const char* kept : {"sqlite_master", "SQLITE_stat1", "Sqlite_x"})
        EXPECT_FALSE(SchemaNames::isValidName(QLatin1String(kept))) << kept;
}

} // namespace

} // namespace schema_test
