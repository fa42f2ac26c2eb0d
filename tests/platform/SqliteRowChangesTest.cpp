// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteRowChanges.h"
#include "platform/SqliteStatement.h"
#include "support/TestParamName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace sqlite_row_changes_test {

namespace {

// What is written while the tables whose names begin with "Book - " are watched, the changes then reported (one
// line each: table, the row before, the row after; "-" for none) and whether the watch is
// complete.
struct ChangeCase
{
    const char* name;
    const char* sql;
    QStringList changes;
    bool complete;

    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// Writes to one row are merged into its first state and its last, and dropped when the two agree,
// as when a is set to y and back. A row is followed through a change of its rowid, 1 to 50. But a
// row deleted and another inserted at rowid 2 stay two changes, not one update. A table without
// rowid and a changed schema still yield lines here, yet the watch then counts as incomplete.
const ChangeCase changeCases[] = {
    {"Nothing", "SELECT 1;", {}, true},
    {"AnInsertHasNothingBefore", "INSERT INTO [Book - A] VALUES (7, 12, 'x');", {"Book - A: - / 7,12,x"}, true},
    {"ADeleteHasNothingAfter", "DELETE FROM [Book - B] WHERE k = 2;", {"Book - B: 2 / -"}, true},
    {"AnUpdateHasBoth", "UPDATE [Book - A] SET [Call] = 'y' WHERE [County ID] = 10;", {"Book - A: 1,10,a / 1,10,y"}, true},
    {"TwoUpdatesKeepTheFirstBefore",
     "UPDATE [Book - A] SET [Call] = 'y' WHERE [County ID] = 10; UPDATE [Book - A] SET [QSO ID] = 5 WHERE [County ID] = 10;",
     {"Book - A: 1,10,a / 5,10,y"},
     true},
    {"AnUpdateOfTheRowid", "UPDATE [Book - A] SET rowid = 50 WHERE [County ID] = 10; UPDATE [Book - A] SET [Call] = 'z' WHERE rowid = 50;",
     {"Book - A: 1,10,a / 1,10,z"},
     true},
    {"AnUpdateToTheSameValuesIsNoChange", "UPDATE [Book - A] SET [Call] = [Call];", {}, true},
    {"AnUpdateUndoneIsNoChange", "UPDATE [Book - A] SET [Call] = 'y' WHERE [County ID] = 10; UPDATE [Book - A] SET [Call] = 'a' WHERE [County ID] = 10;",
     {},
     true},
    {"AnInsertDeletedAgainIsNoChange", "INSERT INTO [Book - A] VALUES (7, 12, 'x'); DELETE FROM [Book - A] WHERE [QSO ID] = 7;", {}, true},
    {"ARowDeletedAndItsRowidTakenAgain",
     "DELETE FROM [Book - A] WHERE [County ID] = 11; INSERT INTO [Book - A] (rowid, [QSO ID], [County ID], [Call]) VALUES (2, 8, 13, 'n');",
     {"Book - A: 2,11,b / -", "Book - A: - / 8,13,n"},
     true},
    {"ATableEmptiedAtOnceIsSeenRowByRow", "DELETE FROM [Book - B];", {"Book - B: 2 / -", "Book - B: 3 / -"}, true},
    {"EachValueKeepsItsClass", "UPDATE [Book - B] SET k = 2.5 WHERE k = 2; UPDATE [Book - B] SET k = NULL WHERE k = 3;",
     {"Book - B: 2 / 2.5", "Book - B: 3 / <null>"},
     true},
    {"TheTableNameInAnotherCase", "INSERT INTO [BOOK - b] VALUES (9);", {"Book - B: - / 9"}, true},
    {"AnotherTableIsCountedButNotKept", "INSERT INTO [Other] VALUES (4);", {}, true},
    {"ATableWithoutRowidIsNotFollowed", "INSERT INTO [Book - No Rowid] VALUES (1);", {"Book - No Rowid: - / 1"}, false},
    {"AnIndexMade", "CREATE INDEX [Other n] ON [Other] (n);", {}, false},
    {"AColumnAdded", "ALTER TABLE [Book - B] ADD COLUMN m; UPDATE [Book - B] SET m = 1 WHERE k = 2;", {"Book - B: 2,<null> / 2,1"}, false},
    {"ATriggerWrite",
     "CREATE TEMP TRIGGER t AFTER INSERT ON [Other] BEGIN INSERT INTO [Book - B] VALUES (new.n); END; INSERT INTO [Other] VALUES (6);",
     {"Book - B: - / 6"},
     true},
};

// Each test starts with two rows in each of [Book - A] and [Book - B]. They were inserted without
// a rowid, so SQLite numbers them 1 and 2, which the cases that name a rowid rely on.
class SqliteRowChangesTest : public ::testing::TestWithParam<ChangeCase>
{
protected:
    void SetUp() override
    {
        // Stops the test before its body if there is no folder, as db would still be null there.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<SqliteDatabase>(dir.filePath(QStringLiteral("log.db")), SqliteDatabase::Mode::ReadWriteCreate);
        // Only three of the four tables begin with the watched prefix; [Other] is there for writes
        // that must not be reported.
        db->execScript(QStringLiteral("CREATE TABLE [Book - A] ([QSO ID] INTEGER, [County ID] INTEGER, [Call] TEXT);"
                                      "CREATE TABLE [Book - B] (k);"
                                      "CREATE TABLE [Other] (n INTEGER);"
                                      "CREATE TABLE [Book - No Rowid] (n INTEGER PRIMARY KEY) WITHOUT ROWID;"
                                      "INSERT INTO [Book - A] VALUES (1, 10, 'a'), (2, 11, 'b');"
                                      "INSERT INTO [Book - B] VALUES (2), (3);"));
    }
    // Ignores case, so the table is watched however a statement spells its name. It is static so
    // that its address can be given to the watch as a plain function.
    static bool watched(const QString& table) { return table.startsWith(QLatin1String("book - "), Qt::CaseInsensitive); }

    // Keeps three things apart that could look alike: a row that is not there is a dash, a NULL is
    // written <null>, and an empty text stays empty.
    static QString text(bool there, const QVariantList& values)
    {
        if (!there)
            return QStringLiteral("-");
        QStringList parts;
        for (const QVariant& v : values)
            parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return parts.join(QLatin1Char(','));
    }
    // Writes a change in the form the cases use: an update of k from 2 to 2.5 becomes Book - B: 2
    // / 2.5. The order of the changes is kept, so the cases also check that.
    static QStringList lines(const QList<SqliteRowChanges::Change>& changes)
    {
        QStringList found;
        for (const SqliteRowChanges::Change& c : changes)
            found << c.table + QStringLiteral(": ") + text(c.before, c.beforeValues) + QStringLiteral(" / ") + text(c.after, c.afterValues);
        return found;
    }

    // Comes before db so that the database is closed before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<SqliteDatabase> db;
};

TEST_P(SqliteRowChangesTest, KeepsEachRowAsItWasAndAsItIsAndTellsWhetherAnyWriteEscapedIt)
{
    // Asked before a watch is made; where the library lacks the support, the test is skipped and
    // does not fail.
    if (!SqliteRowChanges::available())
        GTEST_SKIP() << "the SQLite library cannot show rows before they change";
    const ChangeCase& c = GetParam();
    // Made after SetUp, so the rows inserted there count as the state before and not as changes.
    SqliteRowChanges watch(*db, &SqliteRowChangesTest::watched);
    db->execScript(QLatin1String(c.sql));
    // Checked apart from the changes because an incomplete watch can still have some to report, as
    // with the added column.
    EXPECT_EQ(watch.complete(), c.complete);
    // The table named as the log's schema names it.
    EXPECT_EQ(lines(watch.changes()), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Writes, SqliteRowChangesTest, ::testing::ValuesIn(changeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The columns of each change are the table's, in order, and the values are those a statement
// reads from it.
TEST_F(SqliteRowChangesTest, GivesTheColumnsAndValuesAsAStatementReadsThem)
{
    if (!SqliteRowChanges::available())
        GTEST_SKIP() << "the SQLite library cannot show rows before they change";
    SqliteRowChanges watch(*db, &SqliteRowChangesTest::watched);
    // 4.5 cannot become an integer without loss, so the INTEGER column stores it as a real.
    // Together with the NULL this gives one update whose values change their class.
    db->exec(QStringLiteral("UPDATE [Book - A] SET [QSO ID] = 4.5, [Call] = NULL WHERE [County ID] = 11"));
    const QList<SqliteRowChanges::Change> changes = watch.changes();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).columns, (QStringList{QStringLiteral("QSO ID"), QStringLiteral("County ID"), QStringLiteral("Call")}));
    // [County ID] was left alone by the update, so 11 still finds the same row.
    SqliteStatement now = db->prepare(QStringLiteral("SELECT [QSO ID], [County ID], [Call] FROM [Book - A] WHERE [County ID] = 11"));
    ASSERT_TRUE(now.step());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changes.at(0).afterValues.at(i), now.value(i)) << i;
        // Equal values are not enough, since QVariant can compare numbers across types; the type
        // must be the one a statement gives as well.
        EXPECT_EQ(changes.at(0).afterValues.at(i).typeId(), now.value(i).typeId()) << i;
    }
    // The old row keeps its own types: 2 is still an integer here, though the same column now
    // holds a real.
    EXPECT_EQ(changes.at(0).beforeValues, (QVariantList{qint64(2), qint64(11), QStringLiteral("b")}));
}

// Another hook put on the connection takes the rows from the watch: it knows it is not complete.
TEST_F(SqliteRowChangesTest, IsNotCompleteOnceAnotherWatchTookTheConnection)
{
    if (!SqliteRowChanges::available())
        GTEST_SKIP() << "the SQLite library cannot show rows before they change";
    SqliteRowChanges watch(*db, &SqliteRowChangesTest::watched);
    db->exec(QStringLiteral("INSERT INTO [Book - B] VALUES (4)"));
    // Shows that the watch was complete until the second one came, so the result at the end is due
    // to that one alone.
    EXPECT_TRUE(watch.complete());
    {
        // Gone again at the end of the block, but the first watch does not become complete after
        // that: the insert of 5 went past it.
        SqliteRowChanges other(*db, &SqliteRowChangesTest::watched);
        db->exec(QStringLiteral("INSERT INTO [Book - B] VALUES (5)"));
    }
    EXPECT_FALSE(watch.complete());
}

} // namespace

} // namespace sqlite_row_changes_test
