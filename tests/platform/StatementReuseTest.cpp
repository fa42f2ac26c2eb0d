// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "support/PreparedStatements.h"
#include "platform/SqliteError.h"
#include "platform/StatementPool.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace statement_reuse_test {

namespace {

class StatementReuseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_unique<SqliteDatabase>(dir.filePath(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        db->execScript(QStringLiteral("CREATE TABLE t ([K] INTEGER PRIMARY KEY, [V] TEXT);"));
    }
    qint64 count() { return db->scalar(QStringLiteral("SELECT count(*) FROM t")).toLongLong(); }

    QTemporaryDir dir;
    std::unique_ptr<SqliteDatabase> db;
};

TEST_F(StatementReuseTest, StatementsAreKeptOnlyWhileAScopeIsOpen)
{
    for (int k = 1; k <= 3; ++k)
        db->exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {k, QStringLiteral("x")});
    EXPECT_EQ(PreparedStatementCount(*db), 0);
    {
        SqliteDatabase::StatementReuse reuse(*db);
        {
            SqliteDatabase::StatementReuse inner(*db);
            for (int k = 4; k <= 100; ++k)
                db->exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {k, QStringLiteral("y")});
        }
        // One statement parsed for 97 rows, kept across the inner scope's end.
        EXPECT_EQ(PreparedStatementCount(*db), 1);
        EXPECT_EQ(count(), 100);
        EXPECT_EQ(PreparedStatementCount(*db), 2);
    }
    EXPECT_EQ(PreparedStatementCount(*db), 0);
}

TEST_F(StatementReuseTest, AKeptStatementAnswersLikeAFreshOne)
{
    db->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, NULL)"));
    SqliteDatabase::StatementReuse reuse(*db);
    const QString byKey = QStringLiteral("SELECT [V] FROM t WHERE [K] = ?");
    // Values bound before do not stay; a read stopped after its first row starts afresh.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [V] FROM t ORDER BY [K]")).toString(), QStringLiteral("a"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [V] FROM t ORDER BY [K]")).toString(), QStringLiteral("a"));
    for (int k : {2, 1, 3, 4, 2}) {
        const QVariant v = db->scalar(byKey, {k});
        EXPECT_EQ(v, k == 1 ? QVariant(QStringLiteral("a")) : k == 2 ? QVariant(QStringLiteral("b")) : QVariant()) << k;
    }
    EXPECT_EQ(db->query(byKey, {2}).text(QStringLiteral("V")), QStringLiteral("b"));

    // Two statements of one text at once each get their own.
    SqliteStatement first = db->prepare(byKey);
    SqliteStatement second = db->prepare(byKey);
    first.bindAll({1});
    second.bindAll({2});
    ASSERT_TRUE(first.step());
    ASSERT_TRUE(second.step());
    EXPECT_EQ(first.value(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(second.value(0).toString(), QStringLiteral("b"));
}

TEST_F(StatementReuseTest, AFailureOrAChangeOfTheTablesLeavesTheKeptStatementUsable)
{
    SqliteDatabase::StatementReuse reuse(*db);
    const QString insert = QStringLiteral("INSERT INTO t VALUES (?, ?)");
    db->exec(insert, {1, QStringLiteral("a")});
    EXPECT_THROW(db->exec(insert, {1, QStringLiteral("again")}), SqliteError);
    db->exec(insert, {2, QStringLiteral("b")});
    EXPECT_EQ(count(), 2);
    {
        Transaction tx(*db);
        db->exec(insert, {3, QStringLiteral("c")});
    } // rolled back
    EXPECT_EQ(count(), 2);

    // A table made again lives elsewhere in the file: the kept statement must write there.
    db->execScript(QStringLiteral("CREATE TABLE u ([X] TEXT); INSERT INTO u VALUES ('u'); DROP TABLE t; "
                                  "CREATE TABLE t ([K] INTEGER PRIMARY KEY, [V] TEXT);"));
    db->exec(insert, {1, QStringLiteral("a")});
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [X] FROM u")).toString(), QStringLiteral("u"));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    db->execScript(QStringLiteral("DROP TABLE t;"));
    EXPECT_THROW(db->exec(insert, {1, QStringLiteral("a")}), SqliteError);
}

TEST_F(StatementReuseTest, StatementsMayOutliveTheScopeAndTheConnection)
{
    std::unique_ptr<SqliteStatement> held;
    {
        SqliteDatabase::StatementReuse reuse(*db);
        held = std::make_unique<SqliteStatement>(db->prepare(QStringLiteral("SELECT count(*) FROM t")));
    }
    ASSERT_TRUE(held->step());
    EXPECT_EQ(held->value(0).toLongLong(), 0);
    {
        SqliteDatabase::StatementReuse reuse(*db);
        db->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
        db.reset();
    }
    held.reset();
}

// A session meets more texts than the pool keeps (statements built from data among them): the
// statements of the work at hand are kept still, and the pool stays within its bounds.
TEST_F(StatementReuseTest, TheStatementsInUseAreKeptAfterMoreTextsThanThePoolHolds)
{
    SqliteDatabase::StatementReuse reuse(*db);
    const QString atHand = QStringLiteral("SELECT [V] FROM t WHERE [K] = ?");
    // Whether the next statement of the text is one kept from a run before.
    auto keptRun = [&] {
        SqliteStatement st = db->prepare(atHand);
        const bool kept = sqlite3_stmt_status(st.handle(), SQLITE_STMTSTATUS_RUN, 0) > 0;
        st.bindAll({1});
        st.step();
        return kept;
    };
    // The text is first met after all those.
    for (qsizetype n = 0; n < 2 * StatementPool::MaxKept; ++n)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1").arg(n)).toLongLong(), n);
    EXPECT_LE(PreparedStatementCount(*db), StatementPool::MaxKept);
    EXPECT_FALSE(keptRun());
    EXPECT_TRUE(keptRun());
    // A text used all along stays among those kept.
    for (qsizetype n = 0; n < 2 * StatementPool::MaxKept; ++n) {
        db->scalar(QStringLiteral("SELECT -%1").arg(n));
        if (n % 100 == 0) {
            ASSERT_TRUE(keptRun()) << n;
        }
    }
    EXPECT_LE(PreparedStatementCount(*db), StatementPool::MaxKept);
}

// A scope may be held for longer than the connection lives (an engine that keeps its statements
// for the session): the connection's end must still let go of the file.
TEST_F(StatementReuseTest, TheConnectionsEndLetsGoOfItsFileWhileAScopeIsStillOpen)
{
    const QString path = QFileInfo(db->path()).canonicalFilePath();
    auto descriptorsOnFile = [&] {
        int n = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            n += fd.symLinkTarget() == path ? 1 : 0;
        return n;
    };
    auto reuse = std::make_unique<SqliteDatabase::StatementReuse>(*db);
    db->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(PreparedStatementCount(*db), 2);
    ASSERT_EQ(descriptorsOnFile(), 1);
    db.reset();
    EXPECT_EQ(descriptorsOnFile(), 0);
    reuse.reset();
    EXPECT_EQ(descriptorsOnFile(), 0);
}

} // namespace

} // namespace statement_reuse_test
