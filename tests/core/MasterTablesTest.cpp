// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MasterTables.h"
#include "core/RecordRunners.h"
#include "core/SchemaEdits.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace master_tables_test {

namespace {

const QString Main = QStringLiteral("main");
const QString Common = QStringLiteral("common");

struct Field
{
    const char* name;
    const char* type;
    QVariant size;
};

// A definition of one field that is refused, and what the message says about it.
struct Refusal
{
    const char* table;
    const char* database;
    Field field;
    const char* message;
};

class MasterTablesTest : public ::testing::Test
{
protected:
    TestSession ts;
    int nextTableId = 1;

    MasterTablesTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        LinkCommonTables(session());
    }

    Session& session() { return ts.session(); }
    SqliteDatabase& log() { return session().logDb(); }

    // A definition as Update From Master leaves it in the shared database.
    void define(const QString& table, const QString& database, const QList<Field>& fields)
    {
        const int id = nextTableId++;
        log().exec(QStringLiteral("INSERT INTO [Tables - New] ([Table ID], [Name], [Implemented Version], [Database]) VALUES (?, ?, '1.0', ?)"),
                   {id, table, database});
        for (const Field& f : fields)
            log().exec(QStringLiteral("INSERT INTO [Tables - Fields] ([Table ID], [Field Name], [Field Type], [Field Size]) VALUES (?, ?, ?, ?)"),
                       {id, QLatin1String(f.name), QLatin1String(f.type), f.size});
    }

    // The texts told so far; each refusal is told once, naming its table.
    QStringList toldTexts()
    {
        QStringList told;
        for (const auto& shown : ts.prompt().shown())
            told << shown.text;
        return told;
    }
    static void expectRefusedOnce(const QStringList& told, const Refusal& r)
    {
        const QString table = QStringLiteral("The table '%1' that the master defines was not made").arg(QLatin1String(r.table));
        EXPECT_EQ(told.filter(table).filter(QLatin1String(r.message)).size(), 1) << r.table;
    }

    QStringList schemaDump()
    {
        QStringList lines;
        for (const QString& schema : {Main, Common}) {
            RecordSet rs = log().query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master ORDER BY name").arg(schema));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                lines << rs.text(QStringLiteral("name")) + QLatin1Char('|') + rs.text(QStringLiteral("sql"));
        }
        return lines;
    }
};

TEST_F(MasterTablesTest, EmptyDefinitionsMakeNothing)
{
    const QStringList before = schemaDump();
    CreateNewTablesFromMaster(session());
    EXPECT_EQ(schemaDump(), before);
}

TEST_F(MasterTablesTest, AUserTableWithAQsoIdGoesWithItsQso)
{
    define(QStringLiteral("QSO - Notes"), QStringLiteral("User"), {{"QSO ID", "Long", 4}, {"Note", "text", 50}});
    CreateNewTablesFromMaster(session());

    ASSERT_TRUE(log().tableExists(QStringLiteral("QSO - Notes"), Main));
    EXPECT_FALSE(log().tableExists(QStringLiteral("QSO - Notes"), Common));
    EXPECT_EQ(SchemaEdits::declaredType(log(), Main, QStringLiteral("QSO - Notes"), QStringLiteral("Note")), QStringLiteral("TEXT(50)"));
    const auto indexes = SchemaEdits::indexesOf(log(), Main, QStringLiteral("QSO - Notes"));
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes.first().name, QStringLiteral("QSO - Notes.QSO_ID"));
    EXPECT_TRUE(indexes.first().unique);

    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call]) VALUES (1, 'W2DEF'), (2, 'N3GHI')"));
    log().exec(QStringLiteral("INSERT INTO [QSO - Notes] ([QSO ID], [Note]) VALUES (1, 'first'), (2, 'second')"));
    // One row per QSO, and only for QSOs that exist.
    EXPECT_THROW(log().exec(QStringLiteral("INSERT INTO [QSO - Notes] ([QSO ID], [Note]) VALUES (1, 'again')")), SqliteError);
    EXPECT_THROW(log().exec(QStringLiteral("INSERT INTO [QSO - Notes] ([QSO ID], [Note]) VALUES (77, 'none')")), SqliteError);
    log().exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [QSO ID] = 1"));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Notes]")).toInt(), 1);

    const QStringList once = schemaDump();
    CreateNewTablesFromMaster(session());
    EXPECT_EQ(schemaDump(), once);
}

TEST_F(MasterTablesTest, ACommonTableIsMadeInTheSharedDatabaseAndSeenFromTheLog)
{
    define(QStringLiteral("Club Nets"), QStringLiteral("Common"),
           {{"Net ID", "Long", 4}, {"Name", "Text", 40}, {"Hours", "Single", 4}, {"Day", "Integer", 2}});
    define(QStringLiteral("Club Awards"), QStringLiteral("common"), {{"QSO ID", "Long", 4}});
    CreateNewTablesFromMaster(session());
    EXPECT_TRUE(log().tableExists(QStringLiteral("Club Nets"), Common));
    EXPECT_FALSE(log().tableExists(QStringLiteral("Club Nets"), Main));
    EXPECT_EQ(log().columnNames(QStringLiteral("Club Nets"), Common),
              (QStringList{QStringLiteral("Net ID"), QStringLiteral("Name"), QStringLiteral("Hours"), QStringLiteral("Day")}));
    // Reached from the log by its name alone.
    log().exec(QStringLiteral("INSERT INTO [Club Nets] ([Net ID], [Name]) VALUES (1, 'Evening')"));
    // A shared table with a QSO ID keeps its key; no tie to a QSO of one log is possible.
    EXPECT_EQ(SchemaEdits::indexesOf(log(), Common, QStringLiteral("Club Awards")).size(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list('Club Awards', 'common')")).toInt(), 0);
}

TEST_F(MasterTablesTest, ABadDefinitionIsRefusedWithAMessageAndTheOthersAreMade)
{
    const Refusal bad[] = {
        {"Bad Type", "User", {"Amount", "Currency", 8}, "unknown type 'Currency'"},
        {"Bad Size", "User", {"Note", "Text", 0}, "the text field 'Note' has the size '0'"},
        {"Bad Size Text", "User", {"Note", "Text", QStringLiteral("wide")}, "has the size 'wide'"},
        {"Too Wide", "User", {"Note", "Text", 300}, "has the size '300'"},
        {"Bad]Name", "User", {"Note", "Long", 4}, "the name cannot be used"},
        {"Bad Field", "Common", {"Note\"x", "Long", 4}, "the field name 'Note\"x' cannot be used"},
        {"Bad Database", "Elsewhere", {"Note", "Long", 4}, "neither Common nor User"},
        {"County Hunters", "User", {"Note", "Long", 4}, "exists in the other database"},
    };
    for (const auto& b : bad)
        define(QLatin1String(b.table), QLatin1String(b.database), {b.field});
    define(QStringLiteral("Good One"), QStringLiteral("User"), {{"Note", "Text", 20}});
    // Duplicate field names within one definition.
    define(QStringLiteral("Twice"), QStringLiteral("User"), {{"Note", "Long", 4}, {"note", "Long", 4}});
    // The refusals come in the order of database and name.
    ts.prompt().allowAnyTell();
    CreateNewTablesFromMaster(session());

    const QStringList told = toldTexts();
    ASSERT_EQ(told.size(), int(std::size(bad)) + 1);
    for (const Refusal& b : bad)
        expectRefusedOnce(told, b);
    EXPECT_EQ(told.filter(QStringLiteral("the field 'note' is defined twice")).size(), 1);

    EXPECT_TRUE(log().tableExists(QStringLiteral("Good One"), Main));
    for (const char* table : {"Bad Type", "Bad Size", "Bad Size Text", "Too Wide", "Bad Field", "Bad Database", "Twice"}) {
        EXPECT_FALSE(log().tableExists(QLatin1String(table), Main)) << table;
        EXPECT_FALSE(log().tableExists(QLatin1String(table), Common)) << table;
    }
    // The directory was not hidden behind an empty log table.
    EXPECT_FALSE(log().tableExists(QStringLiteral("County Hunters"), Main));
}

// Names that SQLite keeps or that an index already has, and a definition the database itself
// refuses (a unique key that the log's QSOs break): each is reported by its name, nothing of it
// is left behind, and the tables after it are still made.
TEST_F(MasterTablesTest, ATableTheDatabaseCannotMakeIsReportedByNameAndTheOthersAreMade)
{
    // A log whose QSO IDs repeat cannot take the key that a QSO's row in a new table needs.
    log().exec(QStringLiteral("DROP INDEX main.\"QSO - Master.QSO ID\""));
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call]) VALUES (5, 'W2DEF'), (5, 'N3GHI')"));
    const Refusal bad[] = {
        {"sqlite_notes", "Common", {"Note", "Long", 4}, "kept for the database itself"},
        {"SQLITE_Stat9", "User", {"Note", "Long", 4}, "kept for the database itself"},
        {"Book - BINGO.County ID", "User", {"Note", "Long", 4}, "has an index of that name"},
        {"Club Awards.county id", "User", {"Note", "Long", 4}, "has an index of that name"},
        {"A QSO Notes", "User", {"QSO ID", "Long", 4}, "UNIQUE"},
    };
    log().exec(QStringLiteral("CREATE INDEX main.[Club Awards.County ID] ON [QSO - Master] ([County ID])"));
    for (const auto& b : bad)
        define(QLatin1String(b.table), QLatin1String(b.database), {b.field});
    define(QStringLiteral("Zulu Common"), QStringLiteral("Common"), {{"Note", "Text", 20}});
    define(QStringLiteral("Zulu User"), QStringLiteral("User"), {{"Note", "Text", 20}});
    const QStringList before = schemaDump();
    ts.prompt().allowAnyTell();

    ASSERT_NO_THROW(CreateNewTablesFromMaster(session()));

    const QStringList told = toldTexts();
    EXPECT_EQ(told.size(), int(std::size(bad)));
    for (const Refusal& b : bad)
        expectRefusedOnce(told, b);
    EXPECT_TRUE(log().tableExists(QStringLiteral("Zulu Common"), Common));
    EXPECT_TRUE(log().tableExists(QStringLiteral("Zulu User"), Main));
    // Only the two good tables were added.
    QStringList added = schemaDump();
    for (const QString& line : before)
        added.removeOne(line);
    EXPECT_EQ(added.size(), 2) << qPrintable(added.join(QLatin1Char('\n')));
}

} // namespace

} // namespace master_tables_test
