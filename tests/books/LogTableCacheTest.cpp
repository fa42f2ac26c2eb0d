// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/LogTableCache.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace log_table_cache_test {

namespace {

// Checks that table lookups stay right while the schema changes under them. Each test starts from
// a new SQLite file in a temporary directory, changes it with plain SQL and asks LogTableCache
// again, inside a RunScope or outside one. The cases cover tables created or dropped around a run,
// a rollback, and an attached database.
class LogTableCacheTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay after dir: members are built in order and destroyed in reverse, so the directory
    // exists before the file is opened and outlives the connection.
    SqliteDatabase db{dir.filePath(QStringLiteral("log.db")), SqliteDatabase::Mode::ReadWriteCreate};

    void create(const QString& table) { db.exec(QStringLiteral("CREATE TABLE [%1] ([County ID] INTEGER)").arg(table)); }
};

TEST_F(LogTableCacheTest, ATableMadeOrDroppedWithinARunOrBetweenRunsIsSeen)
{
    create(QStringLiteral("Book - Big Rig"));
    {
        const LogTableCache::RunScope run;
        EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("book - BIG rig")));
        EXPECT_TRUE(LogTableCache::tableListed(db, QStringLiteral("Book - Big Rig")));
        // Asked before the table is created in this same run, so a "no" remembered here would make
        // the lookups below fail.
        EXPECT_FALSE(LogTableCache::exists(db, QStringLiteral("Book - USA - QRP")));
        // Made by the run itself after the run's first look.
        create(QStringLiteral("Book - USA - QRP"));
        EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("Book - USA - QRP")));
        EXPECT_TRUE(LogTableCache::tableListed(db, QStringLiteral("book - usa - qrp")));
    }
    // Dropped between runs, and outside a run.
    db.exec(QStringLiteral("DROP TABLE [Book - Big Rig]"));
    EXPECT_FALSE(LogTableCache::exists(db, QStringLiteral("Book - Big Rig")));
    {
        const LogTableCache::RunScope run;
        EXPECT_FALSE(LogTableCache::tableListed(db, QStringLiteral("Book - Big Rig")));
    }
    db.exec(QStringLiteral("CREATE VIEW [Book - View] AS SELECT 1"));
    EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("Book - View")));
    // A view satisfies exists but not tableListed, so the two calls are not interchangeable.
    EXPECT_FALSE(LogTableCache::tableListed(db, QStringLiteral("Book - View")));
}

TEST_F(LogTableCacheTest, ATableOfAFailedRunIsGoneAfterItsRollback)
{
    try {
        Transaction tx(db);
        // Declared after the transaction, so the throw ends the run first and the rollback follows
        // it.
        const LogTableCache::RunScope run;
        create(QStringLiteral("Book - Work"));
        EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("Book - Work")));
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    // Another table made at once takes the schema version the rolled-back one had.
    create(QStringLiteral("Book - Other"));
    const LogTableCache::RunScope run;
    // An answer kept from the failed run and matched by schema version alone would still be true
    // here.
    EXPECT_FALSE(LogTableCache::exists(db, QStringLiteral("Book - Work")));
    EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("Book - Other")));
}

TEST_F(LogTableCacheTest, AnAttachedSchemaIsKeptApartFromTheLog)
{
    SqliteDatabase common{dir.filePath(QStringLiteral("common.db")), SqliteDatabase::Mode::ReadWriteCreate};
    common.exec(QStringLiteral("CREATE TABLE [List of Counties - US Presidents] ([County ID] INTEGER)"));
    db.attach(dir.filePath(QStringLiteral("common.db")), QStringLiteral("common"));
    const LogTableCache::RunScope run;
    // Without a schema name, a table found only in the attached database must not count.
    EXPECT_FALSE(LogTableCache::exists(db, QStringLiteral("List of Counties - US Presidents")));
    EXPECT_TRUE(LogTableCache::exists(db, QStringLiteral("List of Counties - US Presidents"), QStringLiteral("common")));
}

} // namespace

} // namespace log_table_cache_test
