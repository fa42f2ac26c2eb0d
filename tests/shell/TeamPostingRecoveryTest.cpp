// SPDX-License-Identifier: GPL-3.0-or-later
// A posting for the team mate is committed in his log, then in mine. What a crash between the
// two commits leaves is put right at the next sign-in: taken back when my side never committed,
// kept when it did, and the records of it cleared either way.
#include "logging/FixedPostingFixture.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "qso/TeamPostingBookRows.h"
#include "qso/TeamPostingRecovery.h"
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"
#include "platform/SqliteKeyWatch.h"
#include "platform/SqliteStatement.h"
#include "shell/StartupContext.h"
#include "shell/StartupHooks.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <sqlite3.h>

namespace team_posting_recovery_test {

namespace {

using Outcome = FixedEntryPosting::Outcome;
const QString Pending = QLatin1String(TeamPostingRecovery::TableName);
const QString Me = QStringLiteral("K1ABC");

// Every row of every table of a log but its scratch tables, through a connection of its own:
// what the log holds, table by table.
QMap<QString, QStringList> contents(const QString& path)
{
    QMap<QString, QStringList> tables;
    SqliteDatabase db(path);
    for (const QString& table : db.tableNames()) {
        if (table.startsWith(QLatin1String("Temp - ")) || table.startsWith(QLatin1String("sqlite_")))
            continue;
        QStringList rows;
        SqliteStatement stmt = db.prepare(QStringLiteral("SELECT * FROM main.%1").arg(SqliteDatabase::quoteIdentifier(table)));
        while (stmt.step()) {
            QStringList values;
            for (int c = 0; c < stmt.columnCount(); ++c)
                values << (stmt.value(c).isNull() ? QStringLiteral("<null>") : stmt.value(c).toString());
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        tables.insert(table, rows);
    }
    return tables;
}

// The tables whose rows differ, so a failure names them.
QStringList differing(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList names = a.keys() + b.keys();
    names.removeDuplicates();
    QStringList found;
    for (const QString& name : std::as_const(names)) {
        if (a.value(name) != b.value(name))
            found << name;
    }
    return found;
}

// Lets the team mate's commit through and refuses the next commit of my log: with the taking
// back failing too, his QSOs stay as a kill between the two commits leaves them.
struct CutBetweenCommits
{
    bool hisCommitted = false;
    bool mineRefused = false;
    static int his(void* self)
    {
        static_cast<CutBetweenCommits*>(self)->hisCommitted = true;
        return 0;
    }
    static int mine(void* self)
    {
        auto* cut = static_cast<CutBetweenCommits*>(self);
        if (!cut->hisCommitted || cut->mineRefused)
            return 0;
        cut->mineRefused = true;
        return 1;
    }
};

} // namespace

class TeamPostingRecoveryTest : public FixedPostingFixture
{
protected:
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        giveTeamMate();
        // As sign-in does: the series windows of both calls decide the series books' credits.
        LoadNthTimeWindows(session());
        LoggingState::of(session()).setBookPosting(&probe);
    }
    void TearDown() override { LoggingState::of(session()).setBookPosting(&clsBook::of(session())); }

    QString myPath() { return session().logPath(Me); }
    QString matePath() { return session().logPath(QLatin1String(Mate)); }

    FixedEntryPosting::Result post(const FixedEntryPosting::Entry& e) { return FixedEntryPosting(session(), nullptr).PostEntries({e}, {}); }

    // W2DEF and the new call W9NEW at Arlington and its line, from O'Brien and its line, QRP
    // and big rig: QSOs, book credits, problems and flags in both logs.
    static FixedEntryPosting::Entry fullEntry(bool forMe, bool forTeamMate)
    {
        FixedEntryPosting::Entry e = entry(QStringLiteral("W2DEF"), QStringLiteral("W9NEW"), QStringLiteral("Bob / New Call"));
        e.secondKeyCall.clear();
        e.hisCountyLine = Ids::VaFairfax;
        e.myCountyLine = Ids::IaOsceola;
        e.qrp = true;
        e.bigRig = true;
        e.forMe = forMe;
        e.forTeamMate = forTeamMate;
        e.teamMateCall = QLatin1String(Mate);
        return e;
    }

    // Both logs already hold W2DEF at Arlington a day after the posting to come, so the posting
    // takes book credits from those QSOs and taking it back must give them back.
    void giveLaterHistory()
    {
        FixedEntryPosting::Entry e = entry();
        e.date = QDate(2026, 12, 13);
        e.forTeamMate = true;
        e.teamMateCall = QLatin1String(Mate);
        ASSERT_EQ(post(e).outcome, Outcome::Posted);
        ASSERT_GT(count(mateLog(), QStringLiteral("Book -  20 Meters")), 0);
    }

    // The full entry, cut between the two commits.
    void postCutShort()
    {
        CutBetweenCommits cut;
        sqlite3_commit_hook(mateLog().handle(), &CutBetweenCommits::his, &cut);
        sqlite3_commit_hook(db().handle(), &CutBetweenCommits::mine, &cut);
        probe.failDelete = true;
        t.prompt().expectTell(QStringLiteral("they are taken out at the next sign-in"));
        const FixedEntryPosting::Result result = post(fullEntry(true, true));
        probe.failDelete = false;
        sqlite3_commit_hook(mateLog().handle(), nullptr, nullptr);
        sqlite3_commit_hook(db().handle(), nullptr, nullptr);
        ASSERT_TRUE(cut.mineRefused);
        ASSERT_EQ(result.outcome, Outcome::Failed);
        ASSERT_EQ(result.storedTeamMate, 8) << "his QSOs stay, as after a kill";
        ASSERT_EQ(count(mateLog(), Pending), 8);
        ASSERT_EQ(count(db(), Pending), 0);
        t.prompt().verify();
    }

    // The next sign-in of a call in a session of its own on the same folder, as far as the
    // recovery step (books, directory, own record, series windows, book lists, then the step
    // itself).
    void signInNext(const QString& call, qint64 callId, const QString& mate = {}, qint64 mateId = 0)
    {
        Session next(t.settings(), t.prompt(), t.clock());
        clsBook::Open(next);
        next.setDataFolder(t.folder());
        next.setCurrentCall(call);
        next.setUserCall(call);
        next.setCurrentCallId(callId);
        CountyHunters::GetAll(next);
        clsCountyHunter& nextOwn = CountyHunterDirectory::of(next).own();
        CountyHunters::GetCallInfo(next, nextOwn, call);
        nextOwn.setTeamMateCall(mate);
        nextOwn.setTeamMateID(mateId);
        next.setTeamMateCall(mate);
        LoadNthTimeWindows(next);
        BookLists::LoadSessionBookLists(next);
        StartupSteps::RecoverTeamPostings(next);
        next.closeAll();
    }
    void signInNextAsMe() { signInNext(Me, Ids::AliceCallId, QLatin1String(Mate), Ids::DaveCallId); }
    void signInNextAsMate() { signInNext(QLatin1String(Mate), Ids::DaveCallId); }

    ProbeBooks probe{session()};
};

struct CutShortCase
{
    const char* name;
    bool mateSignsIn;
};
inline void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

class CutShortPostingTest : public TeamPostingRecoveryTest, public ::testing::WithParamInterface<CutShortCase>
{
};

TEST_P(CutShortPostingTest, IsTakenBackAtTheNextSignInOfEitherCall)
{
    ASSERT_NO_FATAL_FAILURE(giveLaterHistory());
    const auto mineBefore = contents(myPath());
    const auto hisBefore = contents(matePath());

    ASSERT_NO_FATAL_FAILURE(postCutShort());
    ASSERT_NE(contents(matePath()), hisBefore);

    GetParam().mateSignsIn ? signInNextAsMate() : signInNextAsMe();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
    EXPECT_EQ(differing(contents(myPath()), mineBefore), QStringList());
    EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toInt(), 0);

    // The next sign-in after that finds nothing left to do.
    signInNextAsMe();
    signInNextAsMate();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
}

// His books need not be what posting his log afresh would make (a book kept by hand, or made by
// an earlier version): taking the posting back gives back the rows as they were, not as posting
// the rest of his log would make them.
TEST_P(CutShortPostingTest, TakingItBackGivesHisBookRowsBackAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(giveLaterHistory());
    // His later W2DEF QSO at Arlington earns the 20 m row; here the row is not there.
    mateLog().exec(QStringLiteral("DELETE FROM [Book -  20 Meters]"));
    const auto hisBefore = contents(matePath());

    ASSERT_NO_FATAL_FAILURE(postCutShort());
    ASSERT_GT(count(mateLog(), QStringLiteral("Book -  20 Meters")), 0);

    GetParam().mateSignsIn ? signInNextAsMate() : signInNextAsMe();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
    EXPECT_EQ(count(mateLog(), QStringLiteral("Book -  20 Meters")), 0);
    EXPECT_EQ(count(mateLog(), QLatin1String(TeamPostingRecovery::BookRowsTableName)), 0);
}

// The rows his records keep for a take-back are exactly those the posting changed in his
// books: every row it took away or changed, as it was, and every row it added or changed, as it
// left it; no other.
TEST_F(TeamPostingRecoveryTest, HisRecordsKeepEveryBookRowThePostingChangedAndNoOther)
{
    ASSERT_NO_FATAL_FAILURE(giveLaterHistory());
    const auto hisBefore = contents(matePath());
    ASSERT_NO_FATAL_FAILURE(postCutShort());
    const auto hisAfter = contents(matePath());

    const std::optional<QSet<QString>> bookTables = clsBook::of(session()).BookTables();
    ASSERT_TRUE(bookTables.has_value());
    // Each book table's rows gone and come, as the lines contents() gives.
    QMap<QString, QStringList> gone;
    QMap<QString, QStringList> come;
    for (const QString& table : hisAfter.keys() + hisBefore.keys()) {
        if (!bookTables->contains(table.toLower()) || gone.contains(table))
            continue;
        QStringList was = hisBefore.value(table);
        QStringList is = hisAfter.value(table);
        for (const QString& row : hisAfter.value(table))
            was.removeOne(row);
        for (const QString& row : hisBefore.value(table))
            is.removeOne(row);
        gone.insert(table, was);
        come.insert(table, is);
    }
    ASSERT_FALSE(come.value(QStringLiteral("Book -  20 Meters")).isEmpty());
    ASSERT_FALSE(gone.value(QStringLiteral("Book -  20 Meters")).isEmpty()) << "the posting takes credits from his later QSOs";

    const TeamPostingBookRows::Saved saved = TeamPostingBookRows::read(
        {{QString(), mateLog().scalar(QStringLiteral("SELECT [Row] FROM [Team Posting - Book Rows] WHERE [Book Table] = ''")).toString()}});
    ASSERT_TRUE(saved.changes);
    const auto lines = [&](const QList<QsoBookPosting::SavedRow>& rows) {
        QMap<QString, QStringList> byTable;
        for (const QString& name : gone.keys())
            byTable.insert(name, {});
        for (const QsoBookPosting::SavedRow& row : rows) {
            // The columns in the table's own order, as contents() reads them.
            EXPECT_EQ(row.columns, mateLog().columnNames(row.table)) << row.table.toStdString();
            QStringList values;
            for (const QVariant& v : row.values)
                values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            byTable[row.table] << values.join(QLatin1Char('|'));
        }
        for (QStringList& rowsOfTable : byTable)
            rowsOfTable.sort();
        return byTable;
    };
    for (QStringList& rows : gone)
        rows.sort();
    for (QStringList& rows : come)
        rows.sort();
    EXPECT_EQ(lines(saved.before), gone);
    EXPECT_EQ(lines(saved.after), come);
}

// A write to his log that the watch of his book rows did not see (another watch took the log's
// hook for a while) would leave a row out of a take-back: nothing of the contact is stored.
TEST_F(TeamPostingRecoveryTest, APostingWhoseBookRowsEscapedTheWatchStoresNothing)
{
    const auto mineBefore = contents(myPath());
    const auto hisBefore = contents(matePath());
    std::optional<SqliteKeyWatch> other;
    FixedEntryPosting::RunOptions options;
    options.stored = [&](const clsQSO&, bool userPass) {
        if (!userPass && !other)
            other.emplace(mateLog(), QHash<QByteArray, int>{});
    };
    t.prompt().expectTell(QStringLiteral("could not all be kept"));
    const FixedEntryPosting::Result result = FixedEntryPosting(session(), nullptr).PostEntries({fullEntry(true, true)}, options);
    other.reset();
    t.prompt().verify();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.storedMine, 0);
    EXPECT_EQ(result.storedTeamMate, 0);
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
    EXPECT_EQ(differing(contents(myPath()), mineBefore), QStringList());
}

INSTANTIATE_TEST_SUITE_P(NextSignIn, CutShortPostingTest,
                         ::testing::Values(CutShortCase{"the poster signs in", false}, CutShortCase{"the team mate signs in", true}),
                         [](const ::testing::TestParamInfo<CutShortCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// A call change of the import problems screen reaches his log too, committed before mine: a
// crash between the two commits leaves his QSOs, problems and books changed and mine not. The
// next sign-in of either call gives him his rows back as they were.
class CutShortCallChangeTest : public CutShortPostingTest
{
};

TEST_P(CutShortCallChangeTest, IsTakenBackAtTheNextSignInOfEitherCall)
{
    ASSERT_NO_FATAL_FAILURE(giveLaterHistory());
    for (SqliteDatabase* log : {&db(), &mateLog()})
        log->exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data]) "
                                 "SELECT [QSO ID], 'New Call', 'W2DEF' FROM [QSO - Master] WHERE [Call] = 'W2DEF'"));
    const qint64 first = db().scalar(QStringLiteral("SELECT MIN([QSO ID]) FROM [QSO - Master] WHERE [Call] = 'W2DEF'")).toLongLong();
    const auto mineBefore = contents(myPath());
    const auto hisBefore = contents(matePath());

    CutBetweenCommits cut;
    sqlite3_commit_hook(mateLog().handle(), &CutBetweenCommits::his, &cut);
    sqlite3_commit_hook(db().handle(), &CutBetweenCommits::mine, &cut);
    const ImportProblemFixes::Result result = ImportProblemFixes(session()).ChangeCall({ImportProblems::NewCall, QStringLiteral("W2DEF"), 1, first},
                                                                                       QStringLiteral("W2DEF"), QStringLiteral("N3GHI"));
    sqlite3_commit_hook(mateLog().handle(), nullptr, nullptr);
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    ASSERT_TRUE(cut.mineRefused);
    ASSERT_FALSE(result.ok());
    ASSERT_NE(differing(contents(matePath()), hisBefore), QStringList()) << "his side stays committed, as a kill between the commits leaves it";
    ASSERT_EQ(differing(contents(myPath()), mineBefore), QStringList());

    GetParam().mateSignsIn ? signInNextAsMate() : signInNextAsMe();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
    EXPECT_EQ(differing(contents(myPath()), mineBefore), QStringList());
}

INSTANTIATE_TEST_SUITE_P(NextSignIn, CutShortCallChangeTest,
                         ::testing::Values(CutShortCase{"the poster signs in", false}, CutShortCase{"the team mate signs in", true}),
                         [](const ::testing::TestParamInfo<CutShortCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(TeamPostingRecoveryTest, PendingQsosWaitWhileThePostersLogIsNotInTheFolder)
{
    const auto hisBefore = contents(matePath());
    ASSERT_NO_FATAL_FAILURE(postCutShort());
    const auto hisCutShort = contents(matePath());
    session().closeAll();
    const QString away = t.filePath(QStringLiteral("elsewhere.mdb"));
    ASSERT_TRUE(QFile::rename(myPath(), away));

    signInNextAsMate();
    EXPECT_EQ(differing(contents(matePath()), hisCutShort), QStringList()) << "without the poster's log nothing tells whether it was whole";

    ASSERT_TRUE(QFile::rename(away, myPath()));
    signInNextAsMate();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
}

// Pending rows whose poster's log cannot be read are named at sign-in and left for a later one;
// a poster that is no call never leads outside the data folder.
struct UnreadablePosterCase
{
    const char* name;
    const char* poster;
    const char* told;
};
inline void PrintTo(const UnreadablePosterCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePosterTest : public TeamPostingRecoveryTest, public ::testing::WithParamInterface<UnreadablePosterCase>
{
};

TEST_P(UnreadablePosterTest, LeavesThePendingQsosAndSaysWhy)
{
    const UnreadablePosterCase& c = GetParam();
    const QString poster = QLatin1String(c.poster);
    QFile damaged(t.filePath(QStringLiteral("County Hunter - W2DEF.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    // What "County Hunter - x/../K1XYZ.mdb" would reach: a log without the poster's mark.
    QDir().mkpath(t.filePath(QStringLiteral("County Hunter - x")));
    QFile::copy(myPath(), t.filePath(QStringLiteral("K1XYZ.mdb")));

    FixedEntryPosting::Entry e = entry();
    e.forMe = false;
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    TeamPostingRecovery::Posting posting{QStringLiteral("unreadable"), poster, QLatin1String(Mate), {}};
    posting.qsos << qMakePair(mateLog().scalar(QStringLiteral("SELECT MAX([QSO ID]) FROM [QSO - Master]")).toLongLong(), qint64(Ids::VaArlington));
    TeamPostingRecovery::WritePending(mateLog(), posting);
    const auto hisBefore = contents(matePath());

    t.prompt().expectTell(QLatin1String(c.told));
    signInNextAsMate();
    t.prompt().verify();
    EXPECT_EQ(differing(contents(matePath()), hisBefore), QStringList());
    EXPECT_EQ(damaged.size(), 8192);
}

INSTANTIATE_TEST_SUITE_P(
    Posters, UnreadablePosterTest,
    ::testing::Values(UnreadablePosterCase{"a damaged log", "W2DEF", "County Hunter - W2DEF.mdb' cannot be used"},
                      UnreadablePosterCase{"a path", "x/../K1XYZ", "'x/../K1XYZ' is not a call"}),
    [](const ::testing::TestParamInfo<UnreadablePosterCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// A whole posting whose records were not yet cleared when the crash came.
struct LeftoverCase
{
    const char* name;
    bool pendingLeft;
    bool markLeft;
    bool mateSignsIn;
};
inline void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class WholePostingTest : public TeamPostingRecoveryTest, public ::testing::WithParamInterface<LeftoverCase>
{
};

TEST_P(WholePostingTest, IsKeptAndItsLeftoverRecordsCleared)
{
    const LeftoverCase& c = GetParam();
    ASSERT_EQ(post(fullEntry(true, true)).outcome, Outcome::Posted);
    const auto mineAfter = contents(myPath());
    const auto hisAfter = contents(matePath());
    EXPECT_EQ(count(db(), Pending), 0);
    EXPECT_EQ(count(mateLog(), Pending), 0);

    TeamPostingRecovery::Posting posting{QStringLiteral("leftover"), Me, QLatin1String(Mate), {}};
    RecordSet rs = mateLog().query(QStringLiteral("SELECT [QSO ID], [County ID] FROM [QSO - Master] ORDER BY [QSO ID]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        posting.qsos << qMakePair(rs.number(QStringLiteral("QSO ID")), rs.number(QStringLiteral("County ID")));
    ASSERT_EQ(posting.qsos.size(), 8);
    if (c.pendingLeft)
        TeamPostingRecovery::WritePending(mateLog(), posting);
    if (c.markLeft)
        TeamPostingRecovery::WriteMark(db(), posting);

    c.mateSignsIn ? signInNextAsMate() : signInNextAsMe();
    EXPECT_EQ(differing(contents(myPath()), mineAfter), QStringList());
    EXPECT_EQ(differing(contents(matePath()), hisAfter), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, WholePostingTest,
    ::testing::Values(LeftoverCase{"pending rows and mark, the poster signs in", true, true, false},
                      LeftoverCase{"pending rows and mark, the team mate signs in", true, true, true},
                      LeftoverCase{"the mark alone, the poster signs in", false, true, false}),
    [](const ::testing::TestParamInfo<LeftoverCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// The records are written only for QSOs stored in the team mate's log, in the posting's own
// transactions, and cleared once both logs are committed.
struct RecordsCase
{
    const char* name;
    bool forMe;
    bool forTeamMate;
    bool hisLogLacksTheTable;
    int marksWritten;
    int pendingWritten;
};
inline void PrintTo(const RecordsCase& c, std::ostream* os) { *os << c.name; }

class PostingRecordsTest : public TeamPostingRecoveryTest, public ::testing::WithParamInterface<RecordsCase>
{
protected:
    struct Writes
    {
        int inserted = 0;
        int deleted = 0;
        // The book rows saved for a take-back.
        int savedInserted = 0;
        int savedDeleted = 0;
        static void hook(void* self, int op, const char*, const char* table, sqlite3_int64)
        {
            auto* w = static_cast<Writes*>(self);
            const QString name = QString::fromUtf8(table);
            if (name == Pending)
                (op == SQLITE_INSERT ? w->inserted : w->deleted) += 1;
            else if (name == QLatin1String(TeamPostingRecovery::BookRowsTableName))
                (op == SQLITE_INSERT ? w->savedInserted : w->savedDeleted) += 1;
        }
    };
};

TEST_P(PostingRecordsTest, AreWrittenForTheTeamMatesQsosOnlyAndClearedOnceBothAreCommitted)
{
    const RecordsCase& c = GetParam();
    if (c.hisLogLacksTheTable)
        mateLog().exec(QStringLiteral("DROP TABLE main.[Team Posting - Pending]"));
    Writes mine;
    Writes his;
    sqlite3_update_hook(db().handle(), &Writes::hook, &mine);
    sqlite3_update_hook(mateLog().handle(), &Writes::hook, &his);
    const FixedEntryPosting::Result result = post(fullEntry(c.forMe, c.forTeamMate));
    sqlite3_update_hook(db().handle(), nullptr, nullptr);
    sqlite3_update_hook(mateLog().handle(), nullptr, nullptr);

    ASSERT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(mine.inserted, c.marksWritten);
    EXPECT_EQ(his.inserted, c.pendingWritten);
    EXPECT_EQ(mine.deleted, c.marksWritten);
    EXPECT_EQ(his.deleted, c.pendingWritten);
    EXPECT_EQ(count(db(), Pending), 0);
    EXPECT_EQ(count(mateLog(), Pending), 0);
    // His book rows are saved with his QSOs and go with the records; my log saves none.
    EXPECT_EQ(his.savedInserted > 0, c.pendingWritten > 0);
    EXPECT_EQ(his.savedDeleted, his.savedInserted);
    EXPECT_EQ(mine.savedInserted, 0);
    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        if (log->tableExists(QLatin1String(TeamPostingRecovery::BookRowsTableName)))
            EXPECT_EQ(count(*log, QLatin1String(TeamPostingRecovery::BookRowsTableName)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Postings, PostingRecordsTest,
                         ::testing::Values(RecordsCase{"for me alone", true, false, false, 0, 0},
                                           RecordsCase{"for me and the team mate", true, true, false, 1, 8},
                                           RecordsCase{"for the team mate alone", false, true, false, 1, 8},
                                           RecordsCase{"his log not yet upgraded", true, true, true, 1, 8}),
                         [](const ::testing::TestParamInfo<RecordsCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// The start-up sequence runs the recovery: W1A was K1ABC's team mate, and K1ABC's log says
// whether that posting was whole.
class SignInRecoveryTest : public ::testing::TestWithParam<bool>
{
protected:
    TestSession t;
};

TEST_P(SignInRecoveryTest, TheStartUpFinishesOrTakesBackAPostingReceivedFromTheTeamMate)
{
    const bool posterCommitted = GetParam();
    FixtureBuilder fixtures(t);
    fixtures.installSmall();
    const QString poster = fixtures.createLog(Me);
    const QString mine = fixtures.createLog(QStringLiteral("W1A"));
    const TeamPostingRecovery::Posting posting{QStringLiteral("received"), Me, QStringLiteral("W1A"),
                                               {{7, FixtureBuilder::Ids::VaArlington}}};
    {
        SqliteDatabase log(mine);
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                "[Mode], [Band]) VALUES (7, 'W2DEF', ?, ?, ?, '2026-12-12', '15:00:00', 'SSB', '20')"),
                 {FixtureBuilder::Ids::BobCallId, FixtureBuilder::Ids::VaArlington, FixtureBuilder::Ids::IaOBrien});
        log.exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (7)"));
        TeamPostingRecovery::WritePending(log, posting);
    }
    if (posterCommitted) {
        SqliteDatabase log(poster);
        TeamPostingRecovery::WriteMark(log, posting);
    }

    StartupHooks hooks;
    hooks.pause = [](int) {};
    StartupContext ctx(t.session(), hooks);
    ctx.call = QStringLiteral("W1A");
    ASSERT_EQ(StartupSequence().run(ctx), StartupSequence::Outcome::Completed);
    t.session().closeAll();

    SqliteDatabase log(mine);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), posterCommitted ? 1 : 0);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - QRP]")).toInt(), posterCommitted ? 1 : 0);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Team Posting - Pending]")).toInt(), 0);
    EXPECT_EQ(SqliteDatabase(poster).scalar(QStringLiteral("SELECT COUNT(*) FROM [Team Posting - Pending]")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Poster, SignInRecoveryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "committed" : "never_committed");
                         });

} // namespace team_posting_recovery_test
