// SPDX-License-Identifier: GPL-3.0-or-later
// The hashes the crash runs compare states by: the same rows in any order hash alike, any other
// rows apart, and a reader that keeps what it read of unchanged files hashes as a fresh reading.
#include "StateDigest.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace state_digest_test {

// A folder with one file and one table, filled by the statements given.
StateDigest digestOf(const QStringList& fill)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    {
        SqliteDatabase db(QDir(dir.path()).filePath(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE t (a, b)"));
        for (const QString& sql : fill)
            db.exec(sql);
    }
    return StateDigest::ofFolder(dir.path());
}

TEST(StateDigest, TheSameRowsInAnyOrderHashAlike)
{
    const StateDigest one = digestOf({QStringLiteral("INSERT INTO t VALUES (1, 'x'), (2, NULL), (3, 2.5)")});
    const StateDigest other = digestOf({QStringLiteral("INSERT INTO t VALUES (3, 2.5)"), QStringLiteral("INSERT INTO t VALUES (2, NULL), (1, 'x')")});
    EXPECT_EQ(one, other);
    EXPECT_EQ(one.tables().size(), 2); // the file and its table
}

// Each row of the table is the one of the case; every case must hash apart from every other.
TEST(StateDigest, ValuesThatDifferInTypeOrInAnyByteHashApart)
{
    const QStringList rows = {
        QStringLiteral("(1, NULL)"),
        QStringLiteral("(1.0, NULL)"),
        QStringLiteral("('1', NULL)"),
        QStringLiteral("(x'31', NULL)"),
        QStringLiteral("(NULL, NULL)"),
        QStringLiteral("('', NULL)"),
        QStringLiteral("(x'', NULL)"),
        QStringLiteral("(0.1, NULL)"),
        QStringLiteral("(0.1 + 0.2, NULL)"),
        QStringLiteral("(0.3, NULL)"),
        // Bytes that are no UTF-8 text, each its own.
        QStringLiteral("(CAST(x'ff' AS TEXT), NULL)"),
        QStringLiteral("(CAST(x'fe' AS TEXT), NULL)"),
        // Where one value ends and the next begins.
        QStringLiteral("('ab', 'c')"),
        QStringLiteral("('a', 'bc')"),
        QStringLiteral("(9223372036854775807, NULL)"),
        QStringLiteral("(-1, NULL)"),
    };
    QList<StateDigest> digests;
    for (const QString& row : rows)
        digests << digestOf({QStringLiteral("INSERT INTO t VALUES ") + row});
    for (qsizetype i = 0; i < digests.size(); ++i) {
        for (qsizetype j = i + 1; j < digests.size(); ++j)
            EXPECT_NE(digests.at(i), digests.at(j)) << rows.at(i).toStdString() << " and " << rows.at(j).toStdString();
    }
    // Two rows are not one row holding both.
    EXPECT_NE(digestOf({QStringLiteral("INSERT INTO t VALUES ('a', 'b'), ('c', 'd')")}),
              digestOf({QStringLiteral("INSERT INTO t VALUES ('a', 'b'), ('c', 'd'), ('c', 'd')")}));
}

// The reader reads again each file a commit has changed, and only those.
TEST(StateDigest, AReaderHashesAsAFreshReadingAfterEveryCommit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SqliteDatabase a(QDir(dir.path()).filePath(QStringLiteral("a.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    SqliteDatabase b(QDir(dir.path()).filePath(QStringLiteral("b.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    a.exec(QStringLiteral("CREATE TABLE t (v)"));
    b.exec(QStringLiteral("CREATE TABLE u (v)"));
    StateDigest::Reader reader;
    QList<StateDigest> seen;
    const auto step = [&](SqliteDatabase& db, const QString& sql) {
        if (!sql.isEmpty())
            db.exec(sql);
        const StateDigest fresh = StateDigest::ofFolder(dir.path());
        const StateDigest kept = reader.ofFolder(dir.path());
        EXPECT_EQ(kept, fresh) << sql.toStdString() << ": " << kept.differingTables(fresh).join(QLatin1String(", ")).toStdString();
        seen << kept;
    };
    step(a, {});
    step(a, QStringLiteral("INSERT INTO t VALUES (1)"));
    step(b, QStringLiteral("INSERT INTO u VALUES (1)"));
    // The same size, the same page: only the value differs.
    step(a, QStringLiteral("UPDATE t SET v = 2"));
    step(a, QStringLiteral("UPDATE t SET v = 3"));
    step(b, QStringLiteral("CREATE TABLE w (v)"));
    step(b, QStringLiteral("DROP TABLE w"));
    step(a, QStringLiteral("UPDATE t SET v = 1"));
    EXPECT_NE(seen.at(0), seen.at(1));
    EXPECT_NE(seen.at(2), seen.at(3));
    EXPECT_NE(seen.at(3), seen.at(4));
    EXPECT_NE(seen.at(4), seen.at(5));
    EXPECT_EQ(seen.at(4), seen.at(6));
    EXPECT_EQ(seen.at(2), seen.at(7));
    // A file put in place of another, as a restore puts it.
    {
        SqliteDatabase c(QDir(dir.path()).filePath(QStringLiteral("c.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
        c.exec(QStringLiteral("CREATE TABLE u (v)"));
        c.exec(QStringLiteral("INSERT INTO u VALUES (2)"));
    }
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("b.mdb"))));
    ASSERT_TRUE(QFile::rename(QDir(dir.path()).filePath(QStringLiteral("c.mdb")), QDir(dir.path()).filePath(QStringLiteral("b.mdb"))));
    EXPECT_EQ(reader.ofFolder(dir.path()), StateDigest::ofFolder(dir.path()));
    EXPECT_NE(reader.ofFolder(dir.path()), seen.at(7));
}

} // namespace state_digest_test
