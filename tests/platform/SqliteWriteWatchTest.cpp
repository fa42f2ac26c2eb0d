// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteWriteWatch.h"
#include "platform/Transaction.h"
#include "support/TestParamName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace sqlite_write_watch_test {

namespace {

// What is done to a log with a shared file attached while it is watched, and whether the
// watched tables (the log's [Log Rows] and the shared [Shared Rows]) then read as untouched.
struct WriteCase
{
    // Free text with spaces; TestParamName turns it into the test's name when the suite is
    // instantiated.
    const char* name;
    // The answer expected of untouchedSince. True is a promise that no watched row changed; false
    // only says that one may have, so some cases expect false although both watched tables still
    // hold the same rows.
    bool untouched;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the two paths
    // are handed in for the cases that write through another connection.
    void (*act)(SqliteDatabase& log, const QString& logPath, const QString& sharedPath);
};

// Writes to the file without the watched connection taking part. The second connection is local,
// so it is closed again before the watch is asked.
void inOtherConnection(const QString& path, const char* sql)
{
    SqliteDatabase other(path);
    other.execScript(QLatin1String(sql));
}

// The false cases after the two plain row changes cover what cannot be followed row by row.
// SQLite's update hook is not called for a DELETE without WHERE that empties a table at once, so
// even emptying [Other Rows] must count as a possible change. The same goes for a changed schema,
// a write by another connection to either file, and a detached file.
const WriteCase writeCases[] = {
    {"nothing", true, [](SqliteDatabase&, const QString&, const QString&) {}},
    {"reads of both files", true,
     [](SqliteDatabase& log, const QString&, const QString&) {
         log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Log Rows]"));
         log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Shared Rows]"));
     }},
    {"an update that finds no row", true,
     [](SqliteDatabase& log, const QString&, const QString&) { log.exec(QStringLiteral("UPDATE [Shared Rows] SET n = 2 WHERE n = 99")); }},
    {"rows of another table", true,
     [](SqliteDatabase& log, const QString&, const QString&) {
         // Ordinary row changes that name their table: these can be told apart from changes to the
         // watched tables, so the answer stays true.
         log.exec(QStringLiteral("INSERT INTO [Other Rows] VALUES (2)"));
         log.exec(QStringLiteral("UPDATE [Other Rows] SET n = 3"));
     }},
    {"a table made and rolled back", true,
     [](SqliteDatabase& log, const QString&, const QString&) {
         // Not committed, so the end of the lambda rolls the new table back before the watch is
         // asked.
         Transaction tx(log);
         log.execScript(QStringLiteral("CREATE TABLE main.[Gone] (n INTEGER);"));
     }},
    {"a row of a watched table of the log", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.exec(QStringLiteral("INSERT INTO [log rows] VALUES (2)")); }},
    {"a row of a watched table of the shared file", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.exec(QStringLiteral("DELETE FROM [Shared Rows] WHERE n = 1")); }},
    {"a watched table emptied at once", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.exec(QStringLiteral("DELETE FROM [Shared Rows]")); }},
    {"another table emptied at once", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.exec(QStringLiteral("DELETE FROM [Other Rows]")); }},
    {"a table dropped", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.execScript(QStringLiteral("DROP TABLE main.[Other Rows];")); }},
    {"an index made", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.execScript(QStringLiteral("CREATE INDEX main.[Other n] ON [Other Rows] (n);")); }},
    {"a row of another table by another connection", false,
     [](SqliteDatabase&, const QString& logPath, const QString&) { inOtherConnection(logPath, "INSERT INTO [Other Rows] VALUES (3);"); }},
    {"a table of the shared file made by another connection", false,
     [](SqliteDatabase&, const QString&, const QString& sharedPath) { inOtherConnection(sharedPath, "CREATE TABLE [New] (n INTEGER);"); }},
    {"the shared file detached", false,
     [](SqliteDatabase& log, const QString&, const QString&) { log.detach(QStringLiteral("common")); }},
};

class SqliteWriteWatchTest : public ::testing::TestWithParam<WriteCase>
{
protected:
    // Declared before the two paths because their initializers use it. Tests keep their
    // connections in local variables, which are closed before the fixture removes the directory.
    QTemporaryDir dir;
    QString logPath = dir.filePath(QStringLiteral("log.mdb"));
    QString sharedPath = dir.filePath(QStringLiteral("shared.mdb"));

    // Makes both files with one row in every table and returns the log with the shared file
    // attached. The caller owns the connection and can close it in the middle of a test.
    std::unique_ptr<SqliteDatabase> openLog()
    {
        {
            // The inner block closes this connection before the log attaches the file, leaving the
            // log's connection as the only one open on it.
            SqliteDatabase shared(sharedPath, SqliteDatabase::Mode::ReadWriteCreate);
            shared.execScript(QStringLiteral("CREATE TABLE [Shared Rows] (n INTEGER); INSERT INTO [Shared Rows] VALUES (1);"));
        }
        auto log = std::make_unique<SqliteDatabase>(logPath, SqliteDatabase::Mode::ReadWriteCreate);
        log->execScript(QStringLiteral("CREATE TABLE [Log Rows] (n INTEGER); CREATE TABLE [Other Rows] (n INTEGER); "
                                       "INSERT INTO [Log Rows] VALUES (1); INSERT INTO [Other Rows] VALUES (1);"));
        // The case that detaches the file uses this schema name. [Shared Rows] needs no prefix in
        // the cases, since the log has no table of that name itself.
        log->attach(sharedPath, QStringLiteral("common"));
        return log;
    }
};

TEST_P(SqliteWriteWatchTest, TellsWhetherTheWatchedTablesCanHaveChanged)
{
    const std::unique_ptr<SqliteDatabase> log = openLog();
    // Built after openLog, so the rows written while setting up do not count as changes.
    SqliteWriteWatch watch(*log);
    GetParam().act(*log, logPath, sharedPath);
    // "shared rows" differs in case from the table's name, as [log rows] does in one of the cases:
    // names must match as SQLite matches them, ignoring case.
    EXPECT_EQ(watch.untouchedSince(*log, {QStringLiteral("Log Rows"), QStringLiteral("shared rows")}), GetParam().untouched);
}

INSTANTIATE_TEST_SUITE_P(Writes, SqliteWriteWatchTest, ::testing::ValuesIn(writeCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return TestParamName(QString::fromLatin1(info.param.name)); });

TEST_F(SqliteWriteWatchTest, AnotherOrAClosedConnectionIsNeverUntouched)
{
    std::unique_ptr<SqliteDatabase> log = openLog();
    SqliteWriteWatch watch(*log);
    // Opened on the same file with nothing written in between, yet the answer must be false: a
    // watch speaks only for the connection it was made on.
    const SqliteDatabase other(logPath);
    EXPECT_FALSE(watch.untouchedSince(other, {QStringLiteral("Log Rows")}));
    const SqliteDatabase* const closed = log.get();
    log.reset();
    EXPECT_FALSE(watch.untouchedSince(*closed, {QStringLiteral("Log Rows")}));
}

TEST_F(SqliteWriteWatchTest, AWatchThatEndedHearsNothingMore)
{
    std::unique_ptr<SqliteDatabase> log = openLog();
    auto first = std::make_unique<SqliteWriteWatch>(*log);
    first.reset();
    log->exec(QStringLiteral("INSERT INTO [Log Rows] VALUES (2)"));
    // Starts after the write to [Log Rows], on the connection the first watch has already let go.
    // Only the row of [Other Rows] falls within its time, so the answer is true.
    SqliteWriteWatch second(*log);
    log->exec(QStringLiteral("INSERT INTO [Other Rows] VALUES (2)"));
    EXPECT_TRUE(second.untouchedSince(*log, {QStringLiteral("Log Rows")}));
}

} // namespace

} // namespace sqlite_write_watch_test
