// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IndexRepair.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace index_repair_test {

namespace {

using Verdict = IndexRepair::Result::Verdict;

// A log-like table with an index on its call; damageIndex leaves the index holding other values
// than its table, as a file whose index pages were not all written does.
class IndexRepairTest : public ::testing::Test
{
protected:
    // The framework builds a new fixture for each test, so each gets its own folder and database,
    // and damage done in one test can't reach another.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("log.mdb")); }

    // Fills the file through a connection local to this method; the tests and damageIndex then
    // open it anew by path.
    void SetUp() override
    {
        SqliteDatabase db(path(), SqliteDatabase::Mode::ReadWriteCreate);
        db.execScript(QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT, [Band] TEXT);"
                                     "CREATE INDEX [Call] ON [QSO - Master] ([Call]);"));
        // One transaction holds all 300 inserts, so they are not committed one by one; the rows
        // last only through the commit below.
        Transaction rows(db);
        for (int n = 1; n <= 300; ++n)
            db.exec(QStringLiteral("INSERT INTO [QSO - Master] VALUES (?, ?, ?)"), {n, QStringLiteral("K%1ABC").arg(n), QStringLiteral("20")});
        rows.commit();
    }
    void damageIndex()
    {
        SqliteDatabase db(path());
        // The index entries stay those of [Call]; the schema now says they are of [Band].
        db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        // Only the schema text changes: no entry is rewritten, so the index still holds K1ABC to
        // K300ABC where the table's band is 20 in every row. The connection opened afterwards
        // reads the new text.
        db.exec(QStringLiteral("UPDATE sqlite_schema SET sql = 'CREATE INDEX [Call] ON [QSO - Master] ([Band])' WHERE name = 'Call'"));
    }
};

TEST_F(IndexRepairTest, ASoundFileIsLeftAlone)
{
    SqliteDatabase db(path());
    const IndexRepair::Result r = IndexRepair::checkAndRepair(db);
    EXPECT_EQ(r.verdict, Verdict::Sound);
    EXPECT_TRUE(r.findings.isEmpty());
}

TEST_F(IndexRepairTest, AnIndexMissingRowsPassesTheQuickCheckAndIsRebuilt)
{
    damageIndex();
    SqliteDatabase db(path());
    // SQLite's quick check skips comparing index content with the table, so it answers ok despite
    // the damage; the repair has to look further.
    ASSERT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    const IndexRepair::Result r = IndexRepair::checkAndRepair(db);
    EXPECT_EQ(r.verdict, Verdict::IndexesRebuilt);
    ASSERT_FALSE(r.findings.isEmpty());
    EXPECT_TRUE(r.findings.first().contains(QLatin1String("missing from index"))) << r.findings.first().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // INDEXED BY forces the read through the index, so the 300 hits come from the rebuilt entries
    // rather than a table scan.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] INDEXED BY [Call] WHERE [Band] = '20'")).toInt(), 300);
}

TEST(IndexFindings, OnlyIndexLinesCount)
{
    EXPECT_TRUE(IndexRepair::isIndexFinding(QStringLiteral("row 267 missing from index Call")));
    EXPECT_TRUE(IndexRepair::isIndexFinding(QStringLiteral("wrong # of entries in index sqlite_autoindex_x_1")));
    EXPECT_FALSE(IndexRepair::isIndexFinding(QStringLiteral("*** in database main ***\nPage 5: btreeInitPage() returns error code 11")));
    // The text names Call, as the index does, yet concerns a column of the table, so a matching
    // name alone must not count.
    EXPECT_FALSE(IndexRepair::isIndexFinding(QStringLiteral("NULL value in [QSO - Master].[Call]")));
}

} // namespace

} // namespace index_repair_test
