// SPDX-License-Identifier: GPL-3.0-or-later
// A statement-reuse scope held from one piece of work to the next keeps the statements of the
// connection it was last held for, and of that connection alone.
#include "platform/KeptStatementReuse.h"
#include "support/PreparedStatements.h"
#include "platform/SqliteDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace kept_statement_reuse_test {

namespace {

std::unique_ptr<SqliteDatabase> openLog(const QTemporaryDir& dir, const char* name)
{
    auto db = std::make_unique<SqliteDatabase>(dir.filePath(QLatin1String(name)), SqliteDatabase::Mode::ReadWriteCreate);
    db->execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS t ([K] INTEGER PRIMARY KEY, [V] TEXT); INSERT OR IGNORE INTO t VALUES (1, 'a');"));
    return db;
}

// One piece of work: the same read as every time.
QString readOn(SqliteDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT [V] FROM t WHERE [K] = ?"), {1}).toString();
}

TEST(KeptStatementReuse, TheStatementsOfTheConnectionLastHeldForAreKeptAndNoOthers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<SqliteDatabase> first = openLog(dir, "first.db");
    std::unique_ptr<SqliteDatabase> second = openLog(dir, "second.db");
    KeptStatementReuse kept;
    EXPECT_FALSE(kept.keeps(*first));

    kept.keepFor(*first);
    EXPECT_TRUE(kept.keeps(*first));
    EXPECT_FALSE(kept.keeps(*second));
    for (int work = 0; work < 3; ++work) {
        kept.keepFor(*first);
        EXPECT_EQ(readOn(*first), QStringLiteral("a"));
        EXPECT_EQ(PreparedStatementCount(*first), 1) << "the read is parsed once for every piece of work";
    }
    EXPECT_EQ(readOn(*second), QStringLiteral("a"));
    EXPECT_EQ(PreparedStatementCount(*second), 0);

    // Held for the other connection, it lets the first one's statements go.
    kept.keepFor(*second);
    EXPECT_EQ(PreparedStatementCount(*first), 0);
    EXPECT_TRUE(kept.keeps(*second));
    EXPECT_FALSE(kept.keeps(*first));
    readOn(*second);
    readOn(*first);
    EXPECT_EQ(PreparedStatementCount(*second), 1);
    EXPECT_EQ(PreparedStatementCount(*first), 0);

    // The connection it keeps ends; one opened on the same file later is another connection.
    second.reset();
    second = openLog(dir, "second.db");
    EXPECT_FALSE(kept.keeps(*second));
    kept.keepFor(*second);
    readOn(*second);
    EXPECT_EQ(PreparedStatementCount(*second), 1);

    kept.release();
    EXPECT_FALSE(kept.keeps(*second));
    EXPECT_EQ(PreparedStatementCount(*second), 0);
}

} // namespace

} // namespace kept_statement_reuse_test
