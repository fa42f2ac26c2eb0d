// SPDX-License-Identifier: GPL-3.0-or-later
// A posting for the team mate commits his log, then mine, then clears its records in each. With
// both logs in one folder a commit may leave the folder's sync to the next commit there, which
// syncs the folder as it makes its journal, before it writes: a power cut then never keeps a
// later commit without the earlier one, and the posting ends with the folder synced. A log in a
// folder of its own gets a synced commit each time.
#include "logging/FixedPostingFixture.h"
#include "support/FileDeleteWatch.h"
#include "support/FolderSyncRecorder.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Outcome = FixedEntryPosting::Outcome;

// Made before the fixture opens its first connection and ended after its last is closed, so
// every journal of the test's logs is watched.
struct WatchedFirst
{
    FileDeleteWatch watch;
};

struct SyncCase
{
    const char* name;
    // The team mate's log lies in a folder of its own (the data folder names it through a link).
    bool hisFolderApart;
    // Whether each commit's journal was deleted with the folder synced: his posting, mine, his
    // clearing, mine.
    QList<bool> synced;
};
inline void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class TeamPostingSyncTest : protected WatchedFirst, public FixedPostingFixture, public ::testing::WithParamInterface<SyncCase>
{
protected:
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        if (GetParam().hisFolderApart) {
            // The template log, moved to a folder of its own and named from the data folder.
            const QString named = session().logPath(QLatin1String(Mate));
            FixtureBuilder(t).createLog(QLatin1String(Mate));
            ASSERT_TRUE(QDir(session().dataFolder()).mkpath(QStringLiteral("apart")));
            hisFile = QDir(session().dataFolder()).filePath(QStringLiteral("apart/") + QFileInfo(named).fileName());
            ASSERT_TRUE(QFile::rename(named, hisFile));
            ASSERT_TRUE(QFile::link(hisFile, named));
            addBookTables(mateLog());
            own().setTeamMateCall(QLatin1String(Mate));
            own().setTeamMateID(Ids::DaveCallId);
            session().setTeamMateCall(QLatin1String(Mate));
        } else {
            giveTeamMate();
            hisFile = session().logPath(QLatin1String(Mate));
        }
        myFile = session().logPath(QStringLiteral("K1ABC"));
    }
    void TearDown() override
    {
        FixedPostingFixture::TearDown();
        session().closeAll();
    }

    FixedEntryPosting::Result post(const FixedEntryPosting::Entry& e) { return FixedEntryPosting(session(), nullptr).PostEntries({e}, {}); }

    // The journals of the two logs deleted since the watch was cleared, in order: which log's,
    // and whether the folder was synced after the delete.
    void journals(QStringList& whose, QList<bool>& synced) const
    {
        const auto journalOf = [](const QString& log) { return QFileInfo(QFileInfo(log).canonicalFilePath()).absoluteFilePath() + QStringLiteral("-journal"); };
        for (const FileDeleteWatch::Deleted& d : watch.deleted()) {
            const QString path = QFileInfo(d.path).absoluteFilePath();
            if (path == journalOf(hisFile))
                whose << QStringLiteral("his");
            else if (path == journalOf(myFile))
                whose << QStringLiteral("mine");
            else
                continue;
            synced << d.folderSynced;
        }
    }

    QString hisFile;
    QString myFile;
};

TEST_P(TeamPostingSyncTest, EachCommitLastsOnceTheNextBeginsAndThePostingEndsSynced)
{
    const SyncCase& c = GetParam();
    FixedEntryPosting::Entry e = entry();
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    watch.clear();
    FolderSyncRecorder folderSyncs;
    ASSERT_EQ(post(e).outcome, Outcome::Posted);

    QStringList whose;
    QList<bool> synced;
    journals(whose, synced);
    EXPECT_EQ(whose, (QStringList{QStringLiteral("his"), QStringLiteral("mine"), QStringLiteral("his"), QStringLiteral("mine")}));
    EXPECT_EQ(synced, c.synced);
    // A commit that left the folder unsynced is followed by a commit in the same folder.
    for (qsizetype i = 0; i < synced.size(); ++i) {
        if (!synced.at(i)) {
            ASSERT_LT(i + 1, whose.size()) << "the last commit left the folder unsynced";
            EXPECT_TRUE(!c.hisFolderApart || whose.at(i + 1) == whose.at(i)) << "commit " << i << " is followed in another folder";
        }
    }
    // The levels are the house's again.
    for (SqliteDatabase* log : {&db(), &mateLog()})
        EXPECT_EQ(log->scalar(QStringLiteral("PRAGMA main.synchronous")).toInt(), 3);
    // Both records went: the clearing synced the folder itself, with nothing left to sync apart.
    EXPECT_TRUE(folderSyncs.folders.isEmpty()) << folderSyncs.folders.join(QLatin1Char(' ')).toStdString();
}

TEST_P(TeamPostingSyncTest, APostingThatStoresNothingForHimStillEndsWithMyFolderSynced)
{
    const SyncCase& c = GetParam();
    // His own call: the team mate's pass stores no QSO with himself, so there are no records to
    // clear after my commit.
    FixedEntryPosting::Entry e = entry(QLatin1String(Mate));
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    watch.clear();
    FolderSyncRecorder folderSyncs;
    const FixedEntryPosting::Result result = post(e);
    ASSERT_EQ(result.outcome, Outcome::Posted);
    ASSERT_EQ(result.storedMine, 1);
    ASSERT_EQ(result.storedTeamMate, 0);

    QStringList whose;
    QList<bool> synced;
    journals(whose, synced);
    ASSERT_FALSE(whose.isEmpty());
    EXPECT_EQ(whose.last(), QStringLiteral("mine"));
    const bool mineSynced = synced.last() || folderSyncs.folders.contains(QFileInfo(QFileInfo(myFile).absolutePath()).canonicalFilePath());
    EXPECT_TRUE(mineSynced) << "my commit's journal may come back after a power cut";
    EXPECT_EQ(synced.last(), c.hisFolderApart);
}

INSTANTIATE_TEST_SUITE_P(Logs, TeamPostingSyncTest,
                         ::testing::Values(SyncCase{"in_one_folder", false, {false, false, false, true}},
                                           SyncCase{"in_two_folders", true, {true, true, true, true}}),
                         [](const ::testing::TestParamInfo<SyncCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

} // namespace
