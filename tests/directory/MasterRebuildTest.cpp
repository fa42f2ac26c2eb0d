// SPDX-License-Identifier: GPL-3.0-or-later
#include "MasterUpdateFixture.h"
#include "core/Session.h"
#include "directory/MasterRebuild.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TableText.h"
#include "support/TestSession.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace master_rebuild_test {

namespace {

// Runs the rebuild of the master database from a source database against real SQLite files, and
// checks which tables, columns and rows reach the master. The fixture copies the installed master
// to make the source, then changes both so that they differ. A test queues the message it expects,
// calls rebuild(), and compares the result, the lines collected in `listed` and the two databases
// read through master() and source(). The tests cover a full run, a table that has to be skipped,
// a cancel part way and a source that is not there.
const QString SourceFile = QStringLiteral("County Hunters.MDB");

// The small installation with a source database made from its master; the source then differs
// from the master in every table the tests look at, so a table that was not rebuilt shows.
class MasterRebuildTest : public ::testing::Test
{
protected:
    TestSession t;
    NullProgressReporter progress;
    // The lines the last run passed to its callback; rebuild() empties it first, so two runs in
    // one test do not add up.
    QStringList listed;

    void SetUp() override
    {
        // The installation has to exist first: the next line copies its master file, and
        // QFile::copy fails if the target is already there. A failed ASSERT in SetUp keeps the
        // test body from running.
        FixtureBuilder(t).installSmall();
        ASSERT_TRUE(QFile::copy(t.session().masterPath(), t.filePath(SourceFile)));
        SqliteDatabase src(t.filePath(SourceFile));
        // The club's working column: a sounds-like alias for every station.
        src.exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = 'ALIAS' || [Call ID]"));
        // Inserted after the UPDATE, so this row keeps 'A15' instead of 'ALIAS4000'. Station 4000
        // is only in the source, and its alias must not follow it into the master.
        src.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Sounds Like Alias]) "
                                "VALUES (4000, 'AB5XY', 'Eve', 'A15')"));
        src.exec(QStringLiteral("INSERT INTO [Family] ([Call ID], [Relationship], [Name]) VALUES (4000, 'Wife', 'Eve')"));
        src.exec(QStringLiteral("INSERT INTO [County Lines] ([County ID], [County Line ID]) VALUES (595, 596)"));
        // Award Names is rebuilt before County Hunters, so the cancel test looks for this row to
        // see that finished tables keep their new content.
        src.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (9000, 'Source Award')"));
        // A station the club withdrew: the master still lists it until the rebuild.
        master().exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name]) VALUES (4100, 'K0OLD', 'Old')"));
    }

    SqliteDatabase& master()
    {
        if (!m_master)
            m_master = std::make_unique<SqliteDatabase>(t.session().masterPath());
        return *m_master;
    }
    // Opened at the first call, not in SetUp, so the test that removes the source file does so
    // without this connection being open.
    SqliteDatabase& source()
    {
        if (!m_source)
            m_source = std::make_unique<SqliteDatabase>(t.filePath(SourceFile));
        return *m_source;
    }

    // The callback appends to the fixture's list through `this`; the MasterRebuild object lives
    // only until the call returns.
    MasterRebuild::Result rebuild(ProgressReporter& reporter)
    {
        listed.clear();
        return MasterRebuild(t.session(), reporter, [this](const QString& line) { listed << line; }).RebuildMasterTables();
    }
    MasterRebuild::Result rebuild() { return rebuild(progress); }

    QStringList rows(SqliteDatabase& db, const QString& sql) { return QueryRows(db, sql); }
    // Leaves the alias column out, because the two databases are meant to differ there. Sorting by
    // Call ID makes the comparison independent of the order in which rows were copied.
    QStringList stations(SqliteDatabase& db)
    {
        return rows(db, QStringLiteral("SELECT [Call ID], [Current Call], [First Name] FROM [County Hunters] ORDER BY [Call ID]"));
    }
    QStringList countyLines(SqliteDatabase& db)
    {
        return rows(db, QStringLiteral("SELECT * FROM [County Lines] ORDER BY 1, 2"));
    }

private:
    // Declared after the test session, and members are destroyed in reverse order, so both
    // connections go before the session they took their paths from.
    std::unique_ptr<SqliteDatabase> m_master;
    std::unique_ptr<SqliteDatabase> m_source;
};

TEST_F(MasterRebuildTest, OnlyTheListedColumnsReachTheMasterAndASecondRunGivesTheSameMaster)
{
    t.prompt().expectTell(QStringLiteral("The master rebuild is complete."));
    const MasterRebuild::Result first = rebuild();
    t.prompt().verify();

    // Compares the order too: the tables are reported in the order of Tables().
    EXPECT_EQ(first.rebuilt, MasterRebuild::Tables());
    EXPECT_TRUE(first.skipped.isEmpty());
    // The heading, an empty line, then each table as it starts.
    QStringList expectedList{QStringLiteral("The following tables are being updated: "), QString()};
    expectedList << MasterRebuild::Tables();
    EXPECT_EQ(listed, expectedList);

    // Station 4000 must have arrived and 4100 must be gone for the two lists to match.
    EXPECT_EQ(stations(master()), stations(source()));
    EXPECT_FALSE(stations(master()).join(QLatin1Char('\n')).contains(QStringLiteral("K0OLD")));
    // Every station in the source has an alias, so a count of 0 shows that the column was left
    // behind and not that there was nothing to copy.
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Sounds Like Alias] IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(rows(master(), QStringLiteral("SELECT * FROM [Family]")), QStringList{"4000|Wife|Eve"});
    EXPECT_EQ(countyLines(master()), countyLines(source()));
    EXPECT_FALSE(progress.running()); // the clock stopped
    EXPECT_EQ(progress.taskCaption(), QStringLiteral("Updating Table:"));
    // The task text stays at the last table of the run, with the row count of the source: 12 rows
    // would read "Modes - Sub - 12 Records".
    EXPECT_EQ(progress.task(), QStringLiteral("Modes - Sub - %1 Records").arg(source().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes - Sub]")).toInt()));

    // Taken after the first run, so the second run is measured against a rebuilt master and must
    // leave the same dump.
    const QStringList after = DumpTables(master(), {});
    t.prompt().expectTell(QStringLiteral("The master rebuild is complete."));
    rebuild();
    EXPECT_EQ(DumpTables(master(), {}), after);
}

// One way to make a single table fail. setUp changes the source or the master before the run, and
// the expected message is put together from the other two fields, as in "Family - does not exist
// in 'Master'".
struct SkipCase {
    const char* name;
    std::function<void(SqliteDatabase& source, SqliteDatabase& master)> setUp;
    const char* table;
    const char* reason;
};

class MasterRebuildSkips : public MasterRebuildTest, public ::testing::WithParamInterface<SkipCase>
{
};

// A table that cannot be copied is named and left as it was; every other table is rebuilt.
TEST_P(MasterRebuildSkips, TheTableIsNamedAndLeftAsItWasAndTheRestIsRebuilt)
{
    const SkipCase& c = GetParam();
    c.setUp(source(), master());
    const QString table = QLatin1String(c.table);
    // Stays empty when the case dropped the table from the master, since there would be nothing to
    // select from; the check after the run asks tableExists() again for the same reason.
    QStringList tableBefore;
    if (master().tableExists(table))
        tableBefore = rows(master(), QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(table));

    t.prompt().expectTell(table + QStringLiteral(" - ") + QLatin1String(c.reason));
    const MasterRebuild::Result result = rebuild();
    t.prompt().verify();

    // Fatal on failure, because the next line reads the first entry.
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().table, table);
    // One table is skipped and 23 are rebuilt, so this number has to change whenever a table joins
    // or leaves Tables().
    EXPECT_EQ(result.rebuilt.size(), 23);
    EXPECT_FALSE(result.rebuilt.contains(table));
    EXPECT_TRUE(listed.contains(table)); // named as it started
    if (master().tableExists(table)) {
        EXPECT_EQ(rows(master(), QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(table)), tableBefore);
    }
    // The tables after it were rebuilt all the same.
    EXPECT_EQ(countyLines(master()), countyLines(source()));
    EXPECT_EQ(rows(master(), QStringLiteral("SELECT COUNT(*) FROM [Modes]")), rows(source(), QStringLiteral("SELECT COUNT(*) FROM [Modes]")));
}

// The lambdas take the source first and the master second. The last argument turns the case name
// into part of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MasterRebuildSkips,
    ::testing::Values(
        SkipCase{"MasterWithoutFamily", [](SqliteDatabase&, SqliteDatabase& m) { m.exec(QStringLiteral("DROP TABLE [Family]")); },
                 "Family", "does not exist in 'Master'"},
        SkipCase{"SourceWithoutBoroughs", [](SqliteDatabase& s, SqliteDatabase&) { s.exec(QStringLiteral("DROP TABLE [Boroughs]")); },
                 "Boroughs", "does not exist in 'County Hunters.MDB'"},
        // Every column of an ordinary table is taken, so a new one must be in the master too.
        SkipCase{"SourceColumnTheMasterLacks",
                 [](SqliteDatabase& s, SqliteDatabase&) { s.exec(QStringLiteral("ALTER TABLE [Award Names] ADD COLUMN [Notes] TEXT")); },
                 "Award Names", "'Master' has no column [Notes]"},
        SkipCase{"ListedColumnTheSourceLacks",
                 [](SqliteDatabase& s, SqliteDatabase&) { s.exec(QStringLiteral("ALTER TABLE [ZELOR Officers] RENAME COLUMN [Position] TO [Office]")); },
                 "ZELOR Officers", "'County Hunters.MDB' has no column [Position]"},
        // The master keeps one row per Call ID: the duplicate stops the table part way, and
        // what it had copied goes back.
        SkipCase{"RowTheMasterRefuses",
                 [](SqliteDatabase& s, SqliteDatabase&) {
                     // The source has no such rule.
                     for (const QString& index : QueryRows(s, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                                                "tbl_name = 'County Hunters' AND sql IS NOT NULL")))
                         s.exec(QStringLiteral("DROP INDEX %1").arg(SqliteDatabase::quoteIdentifier(index)));
                     // SetUp already added 4000, so the source now holds it twice, as AB5XY and
                     // AB5XZ. The query above passes over indexes without SQL text: SQLite makes
                     // those for a constraint and does not let them be dropped.
                     s.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call]) VALUES (4000, 'AB5XZ')"));
                 },
                 "County Hunters", "'Master' refused row"}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(MasterRebuildTest, CancelInTheEighthTableLeavesItAsItWasAndStops)
{
    // Index 7 is the eighth table. The expectation of seven rebuilt tables below rests on this
    // position, so a changed order stops the test here.
    ASSERT_EQ(MasterRebuild::Tables().indexOf(QStringLiteral("County Hunters")), 7);
    const QStringList stationsBefore = stations(master());
    const QStringList linesBefore = countyLines(master());
    CancelAtTable cancel(QStringLiteral("County Hunters"));

    t.prompt().expectTell(QStringLiteral("canceled in 'County Hunters'"));
    const MasterRebuild::Result result = rebuild(cancel);
    t.prompt().verify();

    EXPECT_EQ(result.canceledAt, QStringLiteral("County Hunters"));
    EXPECT_EQ(result.rebuilt, MasterRebuild::Tables().mid(0, 7));
    EXPECT_EQ(stations(master()), stationsBefore);
    EXPECT_EQ(countyLines(master()), linesBefore); // a later table never started
    EXPECT_EQ(listed.last(), QStringLiteral("County Hunters"));
    EXPECT_EQ(rows(master(), QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 9000")), QStringList{"Source Award"});
}

TEST_F(MasterRebuildTest, WithoutTheSourceNothingIsWrittenAndNoFileIsMade)
{
    ASSERT_TRUE(QFile::remove(t.filePath(SourceFile)));
    // Hashes the bytes of the file instead of comparing rows, so a write that leaves every row the
    // same is noticed as well.
    QFile file(t.session().masterPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    file.close();

    t.prompt().expectTell(QStringLiteral("'County Hunters.MDB' was not found"));
    const MasterRebuild::Result result = rebuild();
    t.prompt().verify();

    EXPECT_FALSE(result.started);
    EXPECT_TRUE(listed.isEmpty());
    // SQLite by default creates a missing file when it opens one, so a rebuild that opened the
    // source before looking for it could leave an empty database here.
    EXPECT_FALSE(QFileInfo::exists(t.filePath(SourceFile)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
}

} // namespace

} // namespace master_rebuild_test
