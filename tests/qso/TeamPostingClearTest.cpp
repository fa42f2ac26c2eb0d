// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing the records of a posting for the team mate once both logs are committed: his go
// first, and a power failure must never leave his pending rows without my mark, so his commit
// may leave the folder's sync only to mine, and only when mine syncs the folder his log is in.
#include "qso/TeamPostingRecovery.h"
#include "platform/SqliteDatabase.h"
#include "support/FileDeleteWatch.h"
#include "support/FolderSyncRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ClearCase
{
    const char* name;
    bool sharedFolder;
    // Whether the commit of his clear syncs the folder once its journal is deleted.
    bool hisFolderSynced;
};
inline void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class TeamPostingClearTest : public ::testing::TestWithParam<ClearCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(TeamPostingClearTest, HisRecordsGoFirstAndMineEndWithTheFolderSynced)
{
    const ClearCase& c = GetParam();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("his")));
    const QString hisPath = dir.filePath(c.sharedFolder ? QStringLiteral("County Hunter - W1A.mdb") : QStringLiteral("his/County Hunter - W1A.mdb"));
    const QString myPath = dir.filePath(QStringLiteral("County Hunter - K1ABC.mdb"));
    TeamPostingRecovery::Posting posting;
    posting.token = QStringLiteral("token");
    posting.postedBy = QStringLiteral("K1ABC");
    posting.postedFor = QStringLiteral("W1A");
    posting.qsos = {{7, 1204}, {8, 1205}};
    posting.bookCounties = {1204, 1205};
    posting.booksSaved = true;

    FileDeleteWatch watch;
    QList<FileDeleteWatch::Deleted> deleted;
    {
        SqliteDatabase his(hisPath, SqliteDatabase::Mode::ReadWriteCreate);
        SqliteDatabase mine(myPath, SqliteDatabase::Mode::ReadWriteCreate);
        TeamPostingRecovery::WritePending(his, posting);
        TeamPostingRecovery::WriteMark(mine, posting);
        watch.clear();

        TeamPostingRecovery::ClearWritten(his, mine, posting);
        deleted = watch.deleted();
        for (SqliteDatabase* log : {&his, &mine}) {
            EXPECT_EQ(log->scalar(QStringLiteral("SELECT COUNT(*) FROM [Team Posting - Pending]")).toInt(), 0);
            EXPECT_EQ(log->scalar(QStringLiteral("PRAGMA main.synchronous")).toInt(), 3) << "EXTRA again afterwards";
        }
        EXPECT_EQ(his.scalar(QStringLiteral("SELECT COUNT(*) FROM [Team Posting - Book Rows]")).toInt(), 0);
    }
    const auto journalOf = [](const QString& log) { return QFileInfo(log).absoluteFilePath() + QStringLiteral("-journal"); };
    QStringList order;
    QList<bool> synced;
    for (const FileDeleteWatch::Deleted& d : deleted) {
        const QString path = QFileInfo(d.path).absoluteFilePath();
        if (path == journalOf(hisPath))
            order << QStringLiteral("his");
        else if (path == journalOf(myPath))
            order << QStringLiteral("mine");
        else
            continue;
        synced << d.folderSynced;
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("his"), QStringLiteral("mine")}));
    EXPECT_EQ(synced, (QList<bool>{c.hisFolderSynced, true}));
}

// A commit of my log just before the clearing may have left the folder's sync to it: with no
// records left to clear (no commit to sync the folder), the folder is synced all the same.
TEST(TeamPostingClear, EndsWithMyFolderSyncedWhenNothingIsLeftToClear)
{
    QTemporaryDir dir;
    TeamPostingRecovery::Posting posting;
    posting.token = QStringLiteral("token");
    posting.postedBy = QStringLiteral("K1ABC");
    posting.postedFor = QStringLiteral("W1A");
    posting.qsos = {{7, 1204}};
    posting.booksSaved = true;
    SqliteDatabase his(dir.filePath(QStringLiteral("County Hunter - W1A.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    SqliteDatabase mine(dir.filePath(QStringLiteral("County Hunter - K1ABC.mdb")), SqliteDatabase::Mode::ReadWriteCreate);
    TeamPostingRecovery::WritePending(his, posting);
    TeamPostingRecovery::WriteMark(mine, posting);
    TeamPostingRecovery::Clear(his, posting.token);
    TeamPostingRecovery::Clear(mine, posting.token);

    FolderSyncRecorder syncs;
    TeamPostingRecovery::ClearWritten(his, mine, posting);
    EXPECT_EQ(syncs.folders, QStringList{QFileInfo(dir.path()).canonicalFilePath()});
}

INSTANTIATE_TEST_SUITE_P(Logs, TeamPostingClearTest,
                         ::testing::Values(ClearCase{"in_one_folder", true, false}, ClearCase{"in_two_folders", false, true}),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

} // namespace
