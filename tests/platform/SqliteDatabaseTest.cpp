// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"
#include "support/FileDeleteWatch.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace sqlite_database_test {

namespace {

// Google Test builds a new fixture for every test, so each one gets its own empty temporary folder
// and the tests can all use the name a.mdb without meeting each other's data. The databases are
// locals of the test bodies, so they are closed before the fixture's QTemporaryDir removes the
// folder.
class SqliteDatabaseTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Joins the name to the folder without touching the disk, so a path can also stand for a file
    // that must not exist.
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(SqliteDatabaseTest, NewFileIsOwnerOnlyAndMissingFileIsNotCreated)
{
    // The creating mode has to be asked for; the constructor call further down gives no mode and
    // must refuse a missing file.
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    const auto perms = QFileInfo(path(QStringLiteral("a.mdb"))).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    // The mask is tested as a whole, so a single group or other bit for reading or writing makes
    // this fail.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    EXPECT_THROW(SqliteDatabase(path(QStringLiteral("missing.mdb"))), SqliteError);
    // The throw alone would not show whether an empty file was left behind, so the disk is checked
    // after each refused open.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.mdb"))));
    // This connection was opened in the creating mode, and SQLite's ATTACH can create a file on
    // such a connection. The refusal shows that the mode does not carry over to attached files.
    EXPECT_THROW(db.attach(path(QStringLiteral("missing.mdb")), QStringLiteral("other")), SqliteError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.mdb"))));
}

TEST_F(SqliteDatabaseTest, BoundValuesRoundTripAndRecordSetNavigates)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    // NOCASE on [Last Name] is what lets the query below find O'Brien by o'brien. [Date] is TEXT,
    // so the bound QDate is read back as ISO text, 2019-03-05.
    db.execScript(QStringLiteral("CREATE TABLE [County Hunters] ([Call ID] INTEGER, [Last Name] TEXT COLLATE NOCASE, [Date] TEXT, [YL] INTEGER);"));
    // The apostrophe needs no doubling because the name is bound and never becomes part of the SQL
    // text. The bool is read back as the number 1.
    db.exec(QStringLiteral("INSERT INTO [County Hunters] VALUES (?, ?, ?, ?)"), {1, QStringLiteral("O'Brien"), QDate(2019, 3, 5), true});
    // An invalid QVariant is bound as NULL, which isNull reports for this row's [Date] below.
    db.exec(QStringLiteral("INSERT INTO [County Hunters] VALUES (?, ?, ?, ?)"), {2, QStringLiteral("Smith"), QVariant(), false});

    // The first row matches by name and the second by [Call ID], and ORDER BY fixes which comes
    // first, as the moves below depend on it.
    RecordSet rs = db.query(QStringLiteral("SELECT * FROM [County Hunters] WHERE [Last Name] = ? OR [Call ID] = 2 ORDER BY [Call ID]"),
                            {QStringLiteral("o'brien")});
    ASSERT_EQ(rs.recordCount(), 2);
    // Field names are looked up without regard to case: last name finds [Last Name].
    EXPECT_EQ(rs.text(QStringLiteral("last name")), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs.text(QStringLiteral("Date")), QStringLiteral("2019-03-05"));
    EXPECT_EQ(rs.number(QStringLiteral("YL")), 1);
    // The moves walk off both ends of the two rows: from index 1 to the end, back to index 1, then
    // to index 0 where [Call ID] is 1, then before the first row. One step back from the end lands
    // on the last row, not on the one before it.
    rs.moveLast();
    EXPECT_TRUE(rs.isNull(QStringLiteral("Date")));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(rs.number(QStringLiteral("Call ID")), 1);
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    // Before the first row there is no current row, so reading a field throws rather than giving
    // an empty value.
    EXPECT_THROW(rs.value(QStringLiteral("Call ID")), SqliteError);
}

TEST_F(SqliteDatabaseTest, AFailedStatementsTextStaysOutOfItsMessage)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    try {
        // The new database has no tables, so SQLite refuses the statement while preparing it.
        db.query(QStringLiteral("SELECT [Call] FROM [QSO - Master] WHERE [County ID] = ?"), {7});
        // FAIL returns from the test without throwing by default, so the handler below only sees
        // errors of the query.
        FAIL() << "the statement ran";
    } catch (const SqliteError& error) {
        const QString shown = QString::fromUtf8(error.what());
        EXPECT_TRUE(shown.contains(QLatin1String("no such table"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1String("SELECT"))) << shown.toStdString();
        // what() and message() carry the same text, with SQLite's reason but not the statement.
        // Code that needs the statement has to ask sql() for it.
        EXPECT_EQ(error.message(), shown);
        EXPECT_TRUE(error.sql().contains(QLatin1String("WHERE [County ID] = ?")));
    }
}

TEST_F(SqliteDatabaseTest, AddNewAppendsToTheSourceTable)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral("CREATE TABLE [Bands] ([Band] TEXT, [Sort Code] INTEGER);"));
    // [Band] is selected under the alias B, so adding a row has to map the result's field name
    // back to the column of the source table.
    RecordSet rs = db.query(QStringLiteral("SELECT [Band] AS B, [Sort Code] FROM [Bands]"));
    EXPECT_EQ(rs.recordCount(), 0);
    // A result of no rows still knows its columns and its table, so a row can be added to it.
    // Values are set between addNew and update, and the row is written by update.
    rs.addNew();
    rs.setValue(QStringLiteral("B"), QStringLiteral("20"));
    rs.setValue(QStringLiteral("Sort Code"), 7);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 1);
    // Asks the database and not the record set, and by the real column name, which proves that the
    // value set through B reached [Band].
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Sort Code] FROM [Bands] WHERE [Band] = '20'")).toInt(), 7);
}

// Each stored kind comes back as its own type, whether read by field or as a row, in every row:
// texts a column repeats, texts of a column of more distinct values than it shares, and the
// same text in two columns.
TEST_F(SqliteDatabaseTest, RecordSetValuesKeepTheirTypeByFieldAndByRow)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    // The columns have no declared type and so no affinity: SQLite stores each value in the class
    // it was bound with. With a REAL or TEXT column some values would be converted before the test
    // could read them.
    db.execScript(QStringLiteral("CREATE TABLE t (n, r, s, u, b, z, m);"));
    // 600 rows let the one-byte blobs take all 256 values, the zero byte among them, while the
    // integers run from -300 to 299 and column u holds 600 distinct texts against the 3 of column
    // s.
    constexpr int Rows = 600;
    {
        // One transaction around the inserts saves a commit to disk for each of the 600 rows.
        Transaction tx(db);
        for (int i = 0; i < Rows; ++i) {
            // Column m alternates between text in even rows and integers in odd ones, so a type
            // cannot be settled once for a column. Its text, band 1, also occurs in column s
            // wherever i % 3 is 1.
            db.exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {qlonglong(i) - 300, 0.5 * i, QStringLiteral("band %1").arg(i % 3), QStringLiteral("call %1 é").arg(i),
                     QByteArray(1, char(i % 256)), QVariant(), i % 2 ? QVariant(qlonglong(i)) : QVariant(QStringLiteral("band 1"))});
        }
        tx.commit();
    }
    RecordSet rs = db.query(QStringLiteral("SELECT * FROM t ORDER BY rowid"));
    ASSERT_EQ(rs.recordCount(), Rows);
    // The current row moves in step with i, so rs.value(c) reads by position and rs.row(i) by
    // index, and both must give the same row.
    for (int i = 0; i < Rows; ++i, rs.moveNext()) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(rs.eof());
        const QVariant expected[] = {QVariant(qlonglong(i) - 300),
                                     QVariant(0.5 * i),
                                     QVariant(QStringLiteral("band %1").arg(i % 3)),
                                     QVariant(QStringLiteral("call %1 é").arg(i)),
                                     QVariant(QByteArray(1, char(i % 256))),
                                     QVariant(),
                                     i % 2 ? QVariant(qlonglong(i)) : QVariant(QStringLiteral("band 1"))};
        const QVector<QVariant>& row = rs.row(i);
        ASSERT_EQ(row.size(), 7);
        for (int c = 0; c < 7; ++c) {
            // The types are compared apart from the values because QVariant can call numbers of
            // different types equal: in row 2 the real 1.0 would pass for an integer 1.
            EXPECT_EQ(rs.value(c).metaType(), expected[c].metaType()) << c;
            EXPECT_EQ(rs.value(c), expected[c]) << c;
            EXPECT_EQ(row.at(c).metaType(), expected[c].metaType()) << c;
            EXPECT_EQ(row.at(c), expected[c]) << c;
        }
    }
    EXPECT_TRUE(rs.eof());
}

TEST_F(SqliteDatabaseTest, AnAddedRowReadsAsTheRowsBeforeIt)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral("CREATE TABLE [Bands] ([Band] TEXT, [Sort Code] INTEGER); INSERT INTO [Bands] VALUES ('40', 3);"));
    RecordSet rs = db.query(QStringLiteral("SELECT [Band], [Sort Code] FROM [Bands]"));
    // Row 0 is read before the add as well as after it, so a row handed out earlier must not
    // change what later reads give.
    ASSERT_EQ(rs.row(0), (QVector<QVariant>{QStringLiteral("40"), qlonglong(3)}));
    rs.addNew();
    rs.setValue(QStringLiteral("Band"), QStringLiteral("20"));
    rs.update();
    ASSERT_EQ(rs.recordCount(), 2);
    // After update the added row is the current one: index 1, behind the single row that the query
    // found.
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Band")), QStringLiteral("20"));
    // A field not set between addNew and update is NULL in the new row.
    EXPECT_TRUE(rs.isNull(QStringLiteral("Sort Code")));
    EXPECT_EQ(rs.row(1).at(0), QVariant(QStringLiteral("20")));
    EXPECT_EQ(rs.row(0), (QVector<QVariant>{QStringLiteral("40"), qlonglong(3)}));
    // The added row is also the last, so one step on reaches the end, and moveFirst still finds
    // the row that came from the query.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_EQ(rs.number(QStringLiteral("Sort Code")), 3);
}

TEST_F(SqliteDatabaseTest, AddingToARecordSetWhoseDatabaseClosedIsRefused)
{
    // Declared outside the block so that it outlives the database it was filled from.
    RecordSet rs;
    {
        SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        db.execScript(QStringLiteral("CREATE TABLE [Bands] ([Band] TEXT);"));
        rs = db.query(QStringLiteral("SELECT [Band] FROM [Bands]"));
    }
    // Starting a row and setting its fields needs no connection. Only update has to write, and it
    // must throw an error once the database is gone.
    rs.addNew();
    rs.setValue(QStringLiteral("Band"), QStringLiteral("20"));
    EXPECT_THROW(rs.update(), SqliteError);
}

TEST_F(SqliteDatabaseTest, TransactionsRollBackUnlessCommittedAndNest)
{
    SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral("CREATE TABLE t (v INTEGER);"));
    {
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        {
            // A transaction inside another can be undone by itself: leaving this block without a
            // commit takes back the 2 but leaves the 1 for the outer commit.
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        } // inner rolled back
        outer.commit();
    }
    {
        // Never committed, so its destructor rolls the 3 back.
        Transaction dropped(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    }
    // Of the three inserts only the 1 is left. A surviving 2 or 3 would show up in the joined
    // text.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(v) FROM t")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(db.inTransaction());
}

// How a commit ends its journal: whether the folder is synced once the journal is deleted.
struct FolderSyncCase
{
    const char* name;
    bool leftOut;           // a FolderSyncLeftOut lives around the commit
    bool insideTransaction; // ... made inside an outer transaction, whose commit is the one seen
    // Expected for the first commit of the case; the later one is always expected to be synced.
    bool folderSynced;
};
// Makes Google Test print the case's name where it would otherwise dump the bytes of the struct.
inline void PrintTo(const FolderSyncCase& c, std::ostream* os) { *os << c.name; }

class FolderSyncTest : public SqliteDatabaseTest, public ::testing::WithParamInterface<FolderSyncCase>
{
};

TEST_P(FolderSyncTest, OnlyACommitMadeWhileItIsLeftOutSkipsTheFolderSyncOfItsMainFile)
{
    const FolderSyncCase& c = GetParam();
    // Made before the databases and destroyed after them, so it is there for every journal they
    // delete.
    FileDeleteWatch watch;
    {
        SqliteDatabase db(path(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        // A temporary that creates the file and closes it at the end of the statement, because
        // attach refuses a missing file.
        SqliteDatabase(path(QStringLiteral("b.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        db.attach(path(QStringLiteral("b.mdb")), QStringLiteral("other"));
        db.execScript(QStringLiteral("CREATE TABLE t (v INTEGER);"));
        const auto level = [&](const char* schema) {
            return db.scalar(QStringLiteral("PRAGMA %1.synchronous").arg(QLatin1String(schema))).toInt();
        };
        // Forgets what was deleted while the tables were set up, so that only the commits below
        // are counted.
        watch.clear();
        {
            // The optional lets one body serve all the cases. The outer transaction is declared
            // outside the inner block and so is still open when leftOut and tx have been
            // destroyed.
            std::optional<Transaction> outer;
            if (c.insideTransaction)
                outer.emplace(db);
            {
                std::optional<SqliteDatabase::FolderSyncLeftOut> leftOut;
                if (c.leftOut)
                    leftOut.emplace(db);
                // 2 is FULL, 3 EXTRA; an attached file keeps its own level.
                EXPECT_EQ(level("main"), c.leftOut && !c.insideTransaction ? 2 : 3);
                EXPECT_EQ(level("other"), 3);
                // With an outer transaction this commit is only a nested one and deletes no
                // journal; otherwise it is the commit that the case is about.
                Transaction tx(db);
                db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
                tx.commit();
            }
            // By now leftOut is gone, which is why the case inside a transaction expects its
            // folder to be synced.
            if (outer)
                outer->commit();
        }
        // The level is back at 3 once the scope of leftOut has ended, whether or not it had been
        // lowered.
        EXPECT_EQ(level("main"), 3);
        // The next commit is synced as any.
        db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
    }
    // The watch may also hold files other than the main journal, so only deletions of this path
    // are kept. Both sides are made absolute to compare equal.
    const QString journal = QFileInfo(path(QStringLiteral("a.mdb"))).absoluteFilePath() + QStringLiteral("-journal");
    QList<bool> synced;
    for (const FileDeleteWatch::Deleted& d : watch.deleted()) {
        if (QFileInfo(d.path).absoluteFilePath() == journal)
            synced << d.folderSynced;
    }
    // One entry for the transaction and one for the single insert after it: left_out gives false,
    // true and the other two cases true, true. The exact length also shows that a nested commit
    // deleted no journal of its own.
    EXPECT_EQ(synced, (QList<bool>{c.folderSynced, true}));
}

INSTANTIATE_TEST_SUITE_P(Commits, FolderSyncTest,
                         ::testing::Values(FolderSyncCase{"as_the_house_has_it", false, false, true},
                                           FolderSyncCase{"left_out", true, false, false},
                                           FolderSyncCase{"left_out_inside_a_transaction", true, true, true}),
                         [](const ::testing::TestParamInfo<FolderSyncCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteDatabaseTest, AttachedTablesResolveUnqualified)
{
    {
        // Closed at the end of the block, so the log attaches a finished file that no other
        // connection holds open.
        SqliteDatabase common(path(QStringLiteral("County Hunters - Common.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        common.execScript(QStringLiteral("CREATE TABLE [States] ([State ID] TEXT); INSERT INTO [States] VALUES ('IA');"));
    }
    SqliteDatabase log(path(QStringLiteral("County Hunter - K1ABC.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    log.attach(path(QStringLiteral("County Hunters - Common.mdb")), QStringLiteral("common"));
    EXPECT_TRUE(log.isAttached(QStringLiteral("common")));
    // The log has no [States] of its own, so SQLite goes on to the attached database for the bare
    // name.
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT [State ID] FROM [States]")).toString(), QStringLiteral("IA"));
}

// The version of tables moves with every change that can reach their rows as an unqualified
// name finds them, and stays with every other change; it cannot tell (empty) for a view or rows
// written in a transaction still open.
TEST_F(SqliteDatabaseTest, TheVersionOfTablesMovesWithEveryChangeThatCanReachTheirRows)
{
    const QString commonPath = path(QStringLiteral("County Hunters - Common.mdb"));
    struct Case
    {
        const char* what;
        // log has the common file attached; other is a second connection opened on that file
        // directly.
        std::function<void(SqliteDatabase& log, SqliteDatabase& other)> change;
        bool moves;
        // A default, so that only a case needing other tables in the log has to name them.
        QString logTables = QStringLiteral("CREATE TABLE [Other] (x INTEGER);"); // the log's own
    };
    // Here the log's own [States] hides the attached one from the start. The temporary table must
    // still move the version, since SQLite looks in temp before main.
    const QString logStates = QStringLiteral("CREATE TABLE [Other] (x INTEGER); CREATE TABLE [States] ([State ID] TEXT);");
    const Case cases[] = {
        {"nothing written, the rows read", [](SqliteDatabase& log, SqliteDatabase&) { log.scalar(QStringLiteral("SELECT COUNT(*) FROM [States]")); }, false},
        {"a row of a table of the log written", [](SqliteDatabase& log, SqliteDatabase&) { log.exec(QStringLiteral("INSERT INTO [Other] VALUES (1)")); }, false},
        {"a row written by this connection", [](SqliteDatabase& log, SqliteDatabase&) { log.exec(QStringLiteral("UPDATE [Counties] SET [County] = 'Polk'")); }, true},
        {"a row written in a transaction, committed",
         [](SqliteDatabase& log, SqliteDatabase&) {
             Transaction tx(log);
             log.exec(QStringLiteral("UPDATE [States] SET [State ID] = 'IL'"));
             tx.commit();
         },
         true},
        {"a row written by another connection", [](SqliteDatabase&, SqliteDatabase& other) { other.exec(QStringLiteral("UPDATE [States] SET [State ID] = 'IL'")); }, true},
        {"a table of the name made in the log", [](SqliteDatabase& log, SqliteDatabase&) { log.exec(QStringLiteral("CREATE TABLE main.[states] ([State ID] TEXT)")); }, true},
        {"a temporary table of the name made", [](SqliteDatabase& log, SqliteDatabase&) { log.exec(QStringLiteral("CREATE TEMP TABLE [Counties] ([County] TEXT)")); }, true},
        {"a temporary table of a name the log holds too, made",
         [](SqliteDatabase& log, SqliteDatabase&) { log.exec(QStringLiteral("CREATE TEMP TABLE [States] ([State ID] TEXT)")); }, true, logStates},
        {"the file attached again after another connection wrote it",
         [&commonPath](SqliteDatabase& log, SqliteDatabase& other) {
             // The write happens while the log is detached, so the version must differ across the
             // two attachments and not only within one.
             log.detach(QStringLiteral("common"));
             other.exec(QStringLiteral("UPDATE [Counties] SET [County] = 'Polk'"));
             log.attach(commonPath, QStringLiteral("common"));
         },
         true},
    };
    // The second name is in lower case on purpose: it has to find [Counties].
    const QStringList tables{QStringLiteral("States"), QStringLiteral("counties")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from new files. The connections of the case before were closed at the
        // end of its pass, and for the first case there is simply nothing to remove.
        QFile::remove(commonPath);
        QFile::remove(path(QStringLiteral("log.mdb")));
        {
            SqliteDatabase common(commonPath, SqliteDatabase::Mode::ReadWriteCreate);
            common.execScript(QStringLiteral("CREATE TABLE [States] ([State ID] TEXT); INSERT INTO [States] VALUES ('IA');"
                                             "CREATE TABLE [Counties] ([County] TEXT); INSERT INTO [Counties] VALUES ('Story');"));
        }
        SqliteDatabase log(path(QStringLiteral("log.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        log.execScript(c.logTables);
        log.attach(commonPath, QStringLiteral("common"));
        SqliteDatabase other(commonPath);
        const QByteArray before = log.versionOfTables(tables);
        // Two empty versions would compare equal and look like no change, so both must be
        // non-empty before they are compared.
        ASSERT_FALSE(before.isEmpty());
        c.change(log, other);
        const QByteArray after = log.versionOfTables(tables);
        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(after != before, c.moves);
        EXPECT_EQ(log.versionOfTables(tables), after) << "asked again with no change between";
    }

    // Reopens the files left by the last case, so no mode is needed.
    SqliteDatabase log(path(QStringLiteral("log.mdb")));
    log.attach(commonPath, QStringLiteral("common"));
    {
        // Left without a commit: the update is rolled back at the end of the block, after which
        // the version can be told again.
        Transaction tx(log);
        log.exec(QStringLiteral("UPDATE [States] SET [State ID] = 'MN'"));
        EXPECT_TRUE(log.versionOfTables(tables).isEmpty()) << "rows written, not yet committed";
    }
    EXPECT_FALSE(log.versionOfTables(tables).isEmpty());
    // The temporary view comes before the attached table when the bare name is looked up, so
    // [States] now means a view.
    log.exec(QStringLiteral("CREATE TEMP VIEW [States] AS SELECT 'WI' AS [State ID]"));
    EXPECT_TRUE(log.versionOfTables(tables).isEmpty()) << "a view";
}

} // namespace

} // namespace sqlite_database_test
