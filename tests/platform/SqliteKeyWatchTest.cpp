// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteKeyWatch.h"
#include "platform/Transaction.h"
#include "support/TestParamName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace sqlite_key_watch_test {

namespace {

// What is written while the two tables [Book - A] (key [County ID], the second column) and
// [Book - B] (key first) are watched, the keys then reported, and whether the watch is complete.
struct KeyCase
{
    const char* name;
    const char* sql;
    QList<qint64> keysOfA;
    QList<qint64> keysOfB;
    bool complete;

    // A friend defined in the struct is found through its argument, so Google Test prints the case
    // by name.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Keys are collected as a set from the row before and after each write: changing 10 to 30 gives
// both, while an update that leaves 11 in place gives it once. A NULL key is skipped and the watch
// stays complete, but a text key or a new index makes it incomplete. The DELETE without WHERE
// matters because SQLite can empty a table without visiting its rows, which would hide 10 and 11.
const KeyCase keyCases[] = {
    {"Nothing", "SELECT 1;", {}, {}, true},
    {"AnInsert", "INSERT INTO [Book - A] VALUES (7, 12);", {12}, {}, true},
    {"AnUpdateGivesTheKeyBeforeAndAfter", "UPDATE [Book - A] SET [County ID] = 30 WHERE [County ID] = 10;", {10, 30}, {}, true},
    {"AnUpdateOfAnotherColumn", "UPDATE [Book - A] SET [QSO ID] = 5 WHERE [County ID] = 11;", {11}, {}, true},
    {"ADelete", "DELETE FROM [Book - B] WHERE k = 2;", {}, {2}, true},
    {"ATableEmptiedAtOnceIsSeenRowByRow", "DELETE FROM [Book - A];", {10, 11}, {}, true},
    {"ANullKeyIsLeftOut", "INSERT INTO [Book - A] VALUES (8, NULL);", {}, {}, true},
    {"TheTableNameInAnotherCase", "INSERT INTO [BOOK - b] VALUES (9);", {}, {9}, true},
    {"AnotherTableIsCountedButNotKeyed", "INSERT INTO [Other] VALUES (4);", {}, {}, true},
    {"ATextKeyIsNoCounty", "INSERT INTO [Book - B] VALUES ('x');", {}, {}, false},
    {"ATableWithoutRowidIsSeenToo", "INSERT INTO [No Rowid] VALUES (1);", {}, {}, true},
    {"AnIndexMade", "CREATE INDEX [Other n] ON [Other] (n);", {}, {}, false},
    {"ATriggerWrite", "CREATE TEMP TRIGGER t AFTER INSERT ON [Other] BEGIN INSERT INTO [Book - B] VALUES (new.n); END;"
                      "INSERT INTO [Other] VALUES (6);",
     {}, {6}, true},
};

// Every test starts with the same rows: keys 10 and 11 in [Book - A], 2 and 3 in [Book - B]. The
// expected keys of the cases rest on them.
class SqliteKeyWatchTest : public ::testing::TestWithParam<KeyCase>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so db is not used while null.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<SqliteDatabase>(dir.filePath(QStringLiteral("log.db")), SqliteDatabase::Mode::ReadWriteCreate);
        db->execScript(QStringLiteral("CREATE TABLE [Book - A] ([QSO ID] INTEGER, [County ID] INTEGER);"
                                      "CREATE TABLE [Book - B] (k);"
                                      "CREATE TABLE [Other] (n INTEGER);"
                                      "CREATE TABLE [No Rowid] (n INTEGER PRIMARY KEY) WITHOUT ROWID;"
                                      "INSERT INTO [Book - A] VALUES (1, 10), (2, 11);"
                                      "INSERT INTO [Book - B] VALUES (2), (3);"));
    }
    // Table names are given in lower case and columns counted from zero, so 1 is [County ID]. The
    // same lower-case names are the keys of the result.
    static QHash<QByteArray, int> keyColumns() { return {{"book - a", 1}, {"book - b", 0}}; }

    // Declared before db so that it is destroyed after it: the database closes before its folder
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<SqliteDatabase> db;
};

// A QSet has no fixed order, so the keys are sorted before they are compared with a list.
QList<qint64> sorted(const QSet<qint64>& keys)
{
    QList<qint64> list(keys.cbegin(), keys.cend());
    std::sort(list.begin(), list.end());
    return list;
}

TEST_P(SqliteKeyWatchTest, ReportsTheKeysWrittenAndWhetherAnyWriteEscapedIt)
{
    const KeyCase& c = GetParam();
    // Has to exist before the script runs, and after SetUp has inserted its rows, which are
    // therefore not reported.
    SqliteKeyWatch watch(*db, keyColumns());
    db->execScript(QLatin1String(c.sql));
    // value gives an empty set for a table with no entry, so an empty list in the case covers a
    // table that was never written.
    EXPECT_EQ(sorted(watch.keys().value("book - a")), c.keysOfA);
    EXPECT_EQ(sorted(watch.keys().value("book - b")), c.keysOfB);
    EXPECT_EQ(watch.complete(), c.complete);
}

INSTANTIATE_TEST_SUITE_P(Writes, SqliteKeyWatchTest, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A plain TEST_F can use the parameterized fixture as long as neither it nor SetUp calls GetParam.
TEST_F(SqliteKeyWatchTest, RowsRolledBackAreStillReportedAndTheWatchEndsWithItsScope)
{
    {
        SqliteKeyWatch watch(*db, keyColumns());
        {
            // Rolled back at the end of the block. Key 10 is reported all the same, so a reported
            // key means that a row was touched, not that it changed for good.
            Transaction tx(*db);
            db->exec(QStringLiteral("DELETE FROM [Book - A] WHERE [County ID] = 10"));
        }
        EXPECT_EQ(sorted(watch.keys().value("book - a")), QList<qint64>{10});
        EXPECT_TRUE(watch.complete());
    }
    // A second watch starts afresh.
    SqliteKeyWatch again(*db, keyColumns());
    db->exec(QStringLiteral("INSERT INTO [Book - A] VALUES (3, 13)"));
    // Only 13: the 10 seen by the first watch is not carried over.
    EXPECT_EQ(sorted(again.keys().value("book - a")), QList<qint64>{13});
    EXPECT_TRUE(again.complete());
}

TEST_F(SqliteKeyWatchTest, ATableWatchedWithoutAKeyIsReportedWrittenWithNone)
{
    // A column of -1 asks only whether the table was written, without a key.
    SqliteKeyWatch watch(*db, {{"other", -1}});
    EXPECT_FALSE(watch.keys().contains("other"));
    db->exec(QStringLiteral("INSERT INTO [Other] VALUES (5)"));
    // The entry itself is the answer here: it is missing before the insert and present with an
    // empty set after it, so contains has to be asked and not value.
    ASSERT_TRUE(watch.keys().contains("other"));
    EXPECT_TRUE(watch.keys().value("other").isEmpty());
    EXPECT_TRUE(watch.complete());
}

} // namespace

} // namespace sqlite_key_watch_test
