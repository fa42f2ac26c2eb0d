// SPDX-License-Identifier: GPL-3.0-or-later
// Every connection the session opens, and every file attached to one, runs with a rollback
// journal, EXTRA sync (the folder synced after the journal is deleted) and the busy time-out, whatever mode the file was left in before.
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace connection_settings_test {

namespace {

// What the connection reports for one of its files.
struct FileSettings
{
    QString journal;
    qint64 synchronous = -1;
};

FileSettings settingsOf(SqliteDatabase& db, const QString& schema)
{
    const QString quoted = SqliteDatabase::quoteIdentifier(schema);
    return {db.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(quoted)).toString(),
            db.scalar(QStringLiteral("PRAGMA %1.synchronous").arg(quoted)).toLongLong()};
}

void expectRollbackJournalAndExtraSync(SqliteDatabase& db, const QString& schema)
{
    const FileSettings s = settingsOf(db, schema);
    EXPECT_EQ(s.journal, QStringLiteral("delete")) << schema.toStdString();
    EXPECT_EQ(s.synchronous, 3) << schema.toStdString() << " (3 is EXTRA)";
}

// Leaves a file in write-ahead mode with sync off, the settings furthest from ours; the journal
// mode stays with the file after it is closed.
void leaveInWalModeWithSyncOff(const QString& path)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; CREATE TABLE IF NOT EXISTS t (x);", nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK);
}

class ConnectionSettingsTest : public ::testing::Test
{
protected:
    TestSession t;
    Session& session() { return t.session(); }
};

TEST_F(ConnectionSettingsTest, LogAndItsAttachedSharedDatabaseReportRollbackJournalExtraSyncAndBusyTimeOut)
{
    FixtureBuilder fixtures(t);
    fixtures.installSmall();
    fixtures.signIn(QStringLiteral("K1ABC"));
    // Files left in another mode by an earlier program are switched back when opened.
    leaveInWalModeWithSyncOff(session().logPath());
    leaveInWalModeWithSyncOff(session().commonPath());

    SqliteDatabase& log = session().logDb();
    ASSERT_TRUE(log.isAttached(QLatin1String(Session::CommonSchema)));
    for (const QString& schema : {QStringLiteral("main"), QString::fromLatin1(Session::CommonSchema)})
        expectRollbackJournalAndExtraSync(log, schema);
    EXPECT_EQ(log.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), SqliteDatabase::BusyTimeoutMs);
    EXPECT_GT(SqliteDatabase::BusyTimeoutMs, 0);

    // The team mate's log attached to the user's (as Update From Master does), and the shared
    // database and master on connections of their own.
    const QString mateLog = fixtures.createLog(QStringLiteral("W2DEF"));
    leaveInWalModeWithSyncOff(mateLog);
    log.attach(mateLog, QStringLiteral("mate"));
    expectRollbackJournalAndExtraSync(log, QStringLiteral("mate"));
    log.detach(QStringLiteral("mate"));

    for (SqliteDatabase* db : {&session().masterDb(), &session().database(mateLog)}) {
        expectRollbackJournalAndExtraSync(*db, QStringLiteral("main"));
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), SqliteDatabase::BusyTimeoutMs);
    }
}

TEST_F(ConnectionSettingsTest, FileOpenedToReadIsNotSwitchedOrWrittenTo)
{
    const QString path = t.createDatabase(QStringLiteral("read.mdb"), QStringLiteral("CREATE TABLE t (x);"));
    {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        EXPECT_EQ(settingsOf(db, QStringLiteral("main")).journal, QStringLiteral("delete"));
        EXPECT_EQ(settingsOf(db, QStringLiteral("main")).synchronous, 3);
        EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")), SqliteError);
    }
    // A file in another mode stays in it when it is only looked at.
    leaveInWalModeWithSyncOff(path);
    EXPECT_NO_THROW(SqliteDatabase(path, SqliteDatabase::Mode::ReadOnly));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

TEST_F(ConnectionSettingsTest, FileThatCannotLeaveWriteAheadModeIsRefusedAndNotLeftAttached)
{
    // Another connection reading the file keeps it in write-ahead mode.
    const QString path = t.createDatabase(QStringLiteral("held.mdb"), QStringLiteral("CREATE TABLE t (x);"));
    leaveInWalModeWithSyncOff(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN; SELECT * FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);

    const QString own = t.createDatabase(QStringLiteral("own.mdb"));
    {
        SqliteDatabase db(own);
        EXPECT_THROW(db.attach(path, QStringLiteral("held")), SqliteError);
        EXPECT_FALSE(db.isAttached(QStringLiteral("held")));
    }
    EXPECT_THROW(SqliteDatabase{path}, SqliteError);
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SqliteDatabase db(path);
    EXPECT_EQ(settingsOf(db, QStringLiteral("main")).journal, QStringLiteral("delete"));
}

} // namespace

} // namespace connection_settings_test
