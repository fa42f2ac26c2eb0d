// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedPostingFixture.h"
#include "books/SavedQsoList.h"
#include "logging/RecentQsoGrid.h"
#include "needs/NeedBank.h"
#include "needs/colBookNeeds.h"
#include "support/TestParamName.h"

#include <QFileInfo>
#include <QList>
#include <sqlite3.h>

namespace fixed_entry_posting_test {

namespace {
using Outcome = FixedEntryPosting::Outcome;
// IDs from the fixture's database, shortened to keep the expected rows below readable. A plain
// entry() is logged from OBrien with the other station in Arlington; Osceola and Fairfax serve as
// the two county lines.
constexpr qint64 Bob = FixtureBuilder::Ids::BobCallId;
constexpr qint64 Carol = FixtureBuilder::Ids::CarolCallId;
constexpr qint64 Dave = FixtureBuilder::Ids::DaveCallId;
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;
constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 OBrien = FixtureBuilder::Ids::IaOBrien;
constexpr qint64 Osceola = FixtureBuilder::Ids::IaOsceola;
} // namespace

// Drives the posting class directly, without a screen. The probe stands where the session's books
// would be, so that tests can count the posted QSOs or make one fail.
class FixedEntryPostingTest : public FixedPostingFixture
{
protected:
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        recent.LoadRecentQSOs();
        LoggingState::of(session()).setBookPosting(&probe);
    }
    // The session holds a bare pointer to the probe, which is a member of this object. The real
    // books are put back before the probe is destroyed.
    void TearDown() override { LoggingState::of(session()).setBookPosting(&clsBook::of(session())); }

    // Makes a new posting object for each call. What carries over from one press to the next lies
    // in the session, the grid and the probe.
    FixedEntryPosting::Result post(const FixedEntryPosting::Entry& e) { return FixedEntryPosting(session(), &recent).PostToLog(e); }
    // Keeps the heading line of each listed QSO, cut before the date: "K1ABC QSO With W2DEF On
    // 12/12/26 At 15:07:30" becomes "K1ABC QSO With W2DEF". The cast is to a reference, so a list
    // of another type would throw and not give null.
    QStringList savedHeaders()
    {
        QStringList headers;
        for (const QString& line : dynamic_cast<SavedQsoList&>(clsBook::of(session()).savedQso()).lines()) {
            if (line.contains(QLatin1String(" QSO With ")))
                headers << line.section(QLatin1String(" On "), 0, 0);
        }
        return headers;
    }

    // Members are built together with the test object, before SetUp() runs. session() therefore
    // has to be usable by then, and loading the grid is left to SetUp().
    RecentQsoGrid recent{session()};
    ProbeBooks probe{session()};
};

// Passes: my county, my county line, then the same for the team mate; in each, every call at his
// county and his county line, leaving out the logging station itself.
struct PassCase
{
    const char* name;
    const char* first;
    // Empty when one call is worked.
    const char* second;
    bool hisLine;
    bool myLine;
    bool forMe;
    bool forTeamMate;
    // The expected rows in order, as the lists are compared element by element: his county before
    // his line for each call, and all of my county before my line.
    QList<StoredQso> mine;
    QList<StoredQso> mates;
};

class FixedEntryPassesTest : public FixedEntryPostingTest, public ::testing::WithParamInterface<PassCase>
{
};

TEST_P(FixedEntryPassesTest, StoreOneQsoPerCallAndCountyInEachLog)
{
    const PassCase& c = GetParam();
    giveTeamMate();
    FixedEntryPosting::Entry e = entry(QLatin1String(c.first), QLatin1String(c.second));
    if (c.hisLine)
        e.hisCountyLine = Fairfax;
    if (c.myLine)
        e.myCountyLine = Osceola;
    e.forMe = c.forMe;
    e.forTeamMate = c.forTeamMate;
    e.teamMateCall = QLatin1String(Mate);

    const FixedEntryPosting::Result result = post(e);
    EXPECT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(stored(db()), c.mine);
    EXPECT_EQ(stored(mateLog()), c.mates);
    EXPECT_EQ(result.storedMine, c.mine.size());
    EXPECT_EQ(result.storedTeamMate, c.mates.size());
    EXPECT_EQ(recent.rowCount(), c.mine.size()) << "only my QSOs join the recent grid";
    // Posting for the team mate must not leave the session under his call, or what follows would
    // be done in his name.
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    // Every QSO was credited and listed by the book engine under the log it went to.
    EXPECT_EQ(probe.posted, c.mine.size() + c.mates.size());
    // A heading starts with the call of the log the QSO went to. That lets one shared list be
    // split into mine and his by its first words.
    const QStringList headers = savedHeaders();
    EXPECT_EQ(headers.filter(QStringLiteral("K1ABC QSO With ")).size(), c.mine.size());
    EXPECT_EQ(headers.filter(QStringLiteral("KD4XYZ QSO With ")).size(), c.mates.size());
}

// The rows follow from multiplying. Two calls, two counties of his and two of mine give 8 QSOs in
// each log. Where the team mate himself is worked, my log gets 2 calls at 2 counties of mine, 4 in
// all, while his log gets 2, since he is left out of his own. GoogleTest does not take spaces in
// test names, so they pass through TestParamName.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedEntryPassesTest,
    ::testing::Values(
        PassCase{"his county line", "W2DEF", "", true, false, true, false,
                 {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}}, {}},
        PassCase{"two calls, both lines, team mate", "W2DEF", "N3GHI", true, true, true, true,
                 {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}, {"N3GHI", Carol, Arlington, OBrien},
                  {"N3GHI", Carol, Fairfax, OBrien}, {"W2DEF", Bob, Arlington, Osceola}, {"W2DEF", Bob, Fairfax, Osceola},
                  {"N3GHI", Carol, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, Osceola}},
                 {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}, {"N3GHI", Carol, Arlington, OBrien},
                  {"N3GHI", Carol, Fairfax, OBrien}, {"W2DEF", Bob, Arlington, Osceola}, {"W2DEF", Bob, Fairfax, Osceola},
                  {"N3GHI", Carol, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, Osceola}}},
        // The team mate handled last still gets the other call at my county line.
        PassCase{"the team mate is worked", "W2DEF", "KD4XYZ", false, true, true, true,
                 {{"W2DEF", Bob, Arlington, OBrien}, {"KD4XYZ", Dave, Arlington, OBrien}, {"W2DEF", Bob, Arlington, Osceola},
                  {"KD4XYZ", Dave, Arlington, Osceola}},
                 {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Arlington, Osceola}}},
        PassCase{"team mate only", "N3GHI", "", false, false, false, true, {}, {{"N3GHI", Carol, Arlington, OBrien}}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(FixedEntryPostingTest, UnknownSecondCallAnsweredYesJoinsTheDirectoryBeforeAnyQso)
{
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!\nDo you want to continue??"), Prompt::Yes);
    // The probe notes at every posted QSO whether this call is in the directory yet. Two calls at
    // two counties make the four notes checked below.
    probe.watchedCall = QStringLiteral("W9NEW");
    FixedEntryPosting::Entry e = entry(QStringLiteral("W2DEF"), QStringLiteral("W9NEW"), QStringLiteral("Bob / New Call"));
    e.secondKeyCall.clear(); // the look-up found no station
    e.hisCountyLine = Fairfax;
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    t.prompt().verify();

    const colCountyHunters::Record added = directory().find(QStringLiteral("W9NEW"));
    ASSERT_NE(added, nullptr);
    // A call added while posting gets an ID from 100000 up.
    EXPECT_GE(added->CallID(), 100000);
    // The record in memory and the row in the table have to carry the same ID, as the stored QSOs
    // refer to the station by it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toLongLong(),
              added->CallID());
    EXPECT_EQ(probe.watchedCallKnown, QList<bool>({true, true, true, true})) << "known from the first QSO on";
    EXPECT_EQ(stored(db()), (QList<StoredQso>{{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien},
                                               {"W9NEW", added->CallID(), Arlington, OBrien}, {"W9NEW", added->CallID(), Fairfax, OBrien}}));
    RecordSet problems = db().query(QStringLiteral("SELECT p.[Problem Type], p.[Problem Data], p.[Source], q.[County ID] FROM [QSO - Problems] AS p "
                                                   "JOIN [QSO - Master] AS q ON q.[QSO ID] = p.[QSO ID]"));
    // W9NEW has two QSOs here, but one problem row is expected. The join to the QSO shows that it
    // belongs to the one at Arlington and not to the one at the county line.
    ASSERT_EQ(problems.recordCount(), 1) << "the new call's QSO at his county";
    problems.moveFirst();
    EXPECT_EQ(problems.text(QStringLiteral("Problem Type")), QStringLiteral("New Call"));
    EXPECT_EQ(problems.text(QStringLiteral("Problem Data")), QStringLiteral("W9NEW"));
    EXPECT_EQ(problems.text(QStringLiteral("Source")), QStringLiteral("Fixed Log"));
    EXPECT_EQ(problems.number(QStringLiteral("County ID")), Arlington);
}

TEST_F(FixedEntryPostingTest, QuestionsAnsweredNoStoreNothing)
{
    // A previous call of Bob's, and an unknown second call.
    auto previous = std::make_shared<clsCountyHunter>(*directory().find(QStringLiteral("W2DEF")));
    // Adds a copy of Bob's record under a second key. Looking up K9OLD_1 then leads to a station
    // whose current call is still W2DEF, which is what makes K9OLD a previous call.
    directory().Add(previous, QStringLiteral("K9OLD_1"));
    const struct {
        const char* first;
        const char* firstKey;
        const char* second;
        const char* question;
    } cases[] = {{"W2DEF", "W2DEF", "W9NEW", "Call: W9NEW is a new call!"},
                 {"K9OLD", "K9OLD_1", "", "Call: K9OLD is a previous call of W2DEF!\nDo you want to continue??"}};
    for (const auto& c : cases) {
        t.prompt().expectAsk(QLatin1String(c.question), Prompt::No);
        FixedEntryPosting::Entry e = entry(QLatin1String(c.first), QLatin1String(c.second));
        e.firstKeyCall = QLatin1String(c.firstKey);
        e.secondKeyCall.clear();
        EXPECT_EQ(post(e).outcome, Outcome::Declined) << c.first;
        t.prompt().verify();
    }
    // Looked at after both rounds, so it covers both questions. The new call must not have been
    // added to the directory either, and the books must have seen no QSO.
    EXPECT_TRUE(stored(db()).isEmpty());
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(probe.posted, 0);
}

TEST_F(FixedEntryPostingTest, PreviousCallAnsweredYesIsNotAskedAboutTheSecondCall)
{
    auto previous = std::make_shared<clsCountyHunter>(*directory().find(QStringLiteral("W2DEF")));
    directory().Add(previous, QStringLiteral("K9OLD_1"));
    // The only question queued. The second call is unknown as well, yet it is added to the
    // directory without a question of its own.
    t.prompt().expectAsk(QStringLiteral("Call: K9OLD is a previous call of W2DEF!"), Prompt::Yes);
    FixedEntryPosting::Entry e = entry(QStringLiteral("K9OLD"), QStringLiteral("W9NEW"), QStringLiteral("Bob / New Call"));
    // The key finds the station, while the call as typed goes into the log. The row below
    // therefore has K9OLD as its call together with Bob's ID.
    e.firstKeyCall = QStringLiteral("K9OLD_1");
    e.secondKeyCall.clear();
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    t.prompt().verify();
    const QList<StoredQso> qsos = stored(db());
    ASSERT_EQ(qsos.size(), 2);
    EXPECT_EQ(qsos[0], (StoredQso{"K9OLD", Bob, Arlington, OBrien})) << "logged as typed, credited to the station";
    EXPECT_EQ(qsos[1].call, QStringLiteral("W9NEW"));
    EXPECT_GE(qsos[1].callId, 100000);
}

// One Post To Log is one transaction over both logs and the directory, whichever QSO fails: in
// my pass, at the first of the team mate's, or at the last.
class FixedEntryFailureTest : public FixedEntryPostingTest, public ::testing::WithParamInterface<int>
{
};

// The parameter is the number of the QSO at which the books fail, counted through both logs.
TEST_P(FixedEntryFailureTest, StoresNothingInEitherLog)
{
    giveTeamMate();
    probe.failAt = GetParam();
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Module Name: PostToLog"));
    FixedEntryPosting::Entry e = entry(QStringLiteral("W2DEF"), QStringLiteral("W9NEW"), QStringLiteral("Bob / New Call"));
    e.secondKeyCall.clear();
    // With both lines and the team mate the entry makes 16 QSOs: two calls, two counties of his
    // and two of mine in each of two logs.
    e.hisCountyLine = Fairfax;
    e.myCountyLine = Osceola;
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);

    const FixedEntryPosting::Result result = post(e);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    t.prompt().verify();
    const QString told = t.prompt().shown().last().text;
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Critical) << "a contact not stored is an error";
    EXPECT_TRUE(told.contains(QLatin1String("disk I/O error"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Nothing of this contact was stored"))) << told.toStdString();

    // Goes through both logs, since a failure in his pass also has to undo what was already
    // written to mine.
    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        EXPECT_EQ(count(*log, QStringLiteral("QSO - Master")), 0);
        EXPECT_EQ(count(*log, QStringLiteral("QSO - Problems")), 0);
        EXPECT_EQ(count(*log, QStringLiteral("Book -  20 Meters")), 0);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toInt(), 0);
    // The new call has to leave the directory in memory as well as the table. If it stayed, the
    // next try would not ask about it and would use an ID that no row has.
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(recent.rowCount(), 0);
    EXPECT_EQ(probe.rolledBack, 1);
    EXPECT_TRUE(NeedsState::of(session()).reloadNeeds()) << "needs removed by rolled-back credits are loaded again";
    EXPECT_TRUE(dynamic_cast<SavedQsoList&>(clsBook::of(session()).savedQso()).lines().isEmpty());

    // The same entry goes through once the fault is gone.
    probe.failAt = 0;
    // The question comes again, because the failed posting left W9NEW unknown.
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
    EXPECT_EQ(post(e).outcome, Outcome::Posted);
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 8);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 8);
    EXPECT_GT(count(db(), QStringLiteral("Book -  20 Meters")), 0) << "the check above looks at a book that is posted";
}

// QSOs 1 to 8 are mine and 9 to 16 are his. So 3 falls within my pass, 9 is the first of his and
// 16 the last of all.
INSTANTIATE_TEST_SUITE_P(AtQso, FixedEntryFailureTest, ::testing::Values(3, 9, 16));

// His log is committed before mine (his reads hold the shared database until then). When my
// commit then fails, his QSOs are taken out again; when even that fails, they stay, the report
// says so and the result counts them, so the screen does not store them for him twice.
struct LateFailureCase
{
    const char* name;
    bool undoFails;
    // Also the value expected in the result's storedTeamMate.
    int mateQsosLeft;
    const char* told;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct. A
// failing case is then printed by its name and not as raw bytes.
inline void PrintTo(const LateFailureCase& c, std::ostream* os) { *os << c.name; }

class FixedEntryLateFailureTest : public FixedEntryPostingTest, public ::testing::WithParamInterface<LateFailureCase>
{
protected:
    // Refuses the first commit of my log once every QSO of the posting has gone to the books.
    struct CommitRefusal
    {
        // Read inside the hook to learn how many QSOs have gone to the books so far.
        const ProbeBooks* probe;
        int atPosted;
        bool refused = false;
        // Static, because SQLite takes a plain C function and hands the object back as a void
        // pointer. Returning 0 lets a commit pass; any other value turns it into a rollback.
        static int hook(void* self)
        {
            auto* r = static_cast<CommitRefusal*>(self);
            // Commits that come before the posting has reached its last QSO pass, and so do those
            // after the one refusal. The failure thus falls at one known point.
            if (r->refused || r->probe->posted < r->atPosted)
                return 0;
            r->refused = true;
            return 1;
        }
    };
};

TEST_P(FixedEntryLateFailureTest, MyCommitFailingAfterHisLeavesNoStrayQsoInHisLog)
{
    const LateFailureCase& c = GetParam();
    giveTeamMate();
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Module Name: PostToLog"));
    FixedEntryPosting::Entry e = entry(QStringLiteral("W2DEF"), QStringLiteral("W9NEW"), QStringLiteral("Bob / New Call"));
    e.secondKeyCall.clear();
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    probe.failDelete = c.undoFails;
    // Two calls at one county in two logs make 4 QSOs, so the hook waits until the probe has
    // counted four.
    CommitRefusal refusal{&probe, 4};
    sqlite3_commit_hook(db().handle(), &CommitRefusal::hook, &refusal);

    const FixedEntryPosting::Result result = post(e);
    // Taken off before anything else is written, since refusal is a local variable and the retry
    // below has to commit normally.
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    probe.failDelete = false;
    // Without this check the test could pass on some other failure that never reached my log's
    // commit.
    ASSERT_TRUE(refusal.refused) << "the failure is at my log's commit";
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.storedMine, 0);
    // The result has to report what really remained in his log: 0 when it was undone and 2 when it
    // was not.
    EXPECT_EQ(result.storedTeamMate, c.mateQsosLeft);
    t.prompt().verify();
    const QString told = t.prompt().shown().last().text;
    EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();

    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 0);
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), c.mateQsosLeft);
    // The retry runs only where his log was emptied. With his two QSOs still there, the same entry
    // would store them a second time.
    if (c.mateQsosLeft == 0) {
        EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Problems")), 0);
        EXPECT_EQ(count(mateLog(), QStringLiteral("Book -  20 Meters")), 0);
        // The same entry goes through whole once the fault is gone, the new call under one ID.
        t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
        ASSERT_EQ(post(e).outcome, Outcome::Posted);
        const qint64 added = directory().find(QStringLiteral("W9NEW"))->CallID();
        // One list serves for both logs, which holds only if the new call has the same ID in each.
        const QList<StoredQso> both = {{"W2DEF", Bob, Arlington, OBrien}, {"W9NEW", added, Arlington, OBrien}};
        EXPECT_EQ(stored(db()), both);
        EXPECT_EQ(stored(mateLog()), both);
        EXPECT_GT(count(mateLog(), QStringLiteral("Book -  20 Meters")), 0) << "the check above looks at a book that is posted";
    }
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
}

INSTANTIATE_TEST_SUITE_P(
    AtMyCommit, FixedEntryLateFailureTest,
    ::testing::Values(LateFailureCase{"his QSOs taken out", false, 0, "Nothing of this contact was stored"},
                      LateFailureCase{"taking them out fails", true, 2, "failed too (no room to delete)"}),
    [](const ::testing::TestParamInfo<LateFailureCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// One press posts for me and for my team mate in one run. Rows of my books the run has read are
// mine: his books decide from his own rows, so a county whose mode or star my row already holds
// is still credited to him where his row does not.
TEST_F(FixedEntryPostingTest, TheTeamMatesBooksDecideFromHisRowsNotMine)
{
    giveTeamMate();
    // Posted for me alone, so that my 5 Mode row for Arlington is filled while his is not.
    ASSERT_EQ(post(entry(QStringLiteral("W2DEF"))).outcome, Outcome::Posted);
    // Counts the county's row only when its first mode is taken, so 1 means credited, and 0 means
    // either no row or an empty place in it.
    const QString modeRow = QStringLiteral("SELECT COUNT(*) FROM [Book - 5 Mode] WHERE [County ID] = ? AND [QSO ID - Mode 1] IS NOT NULL");
    ASSERT_EQ(db().scalar(modeRow, {Arlington}).toInt(), 1) << "my 5 Mode row of the county holds its SSB QSO";
    ASSERT_EQ(mateLog().scalar(modeRow, {Arlington}).toInt(), 0);

    // The same county and mode as before, but another call. My row is already filled and his is
    // empty, which gives the two logs different right answers in one run.
    FixedEntryPosting::Entry both = entry(QStringLiteral("N3GHI"), {}, QStringLiteral("Carol"));
    both.forMe = true;
    both.forTeamMate = true;
    both.teamMateCall = QLatin1String(Mate);
    ASSERT_EQ(post(both).outcome, Outcome::Posted);
    // QSO IDs are counted in each log separately. My log already holds one QSO more, so the ID to
    // compare with has to be read from his.
    const qint64 matesQso = mateLog().scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Call] = 'N3GHI'")).toLongLong();
    ASSERT_GT(matesQso, 0);
    EXPECT_EQ(mateLog().scalar(QStringLiteral("SELECT [QSO ID - Mode 1] FROM [Book - 5 Mode] WHERE [County ID] = ?"), {Arlington}).toLongLong(), matesQso)
        << "his 5 Mode book takes his first SSB QSO of the county";
}

TEST_F(FixedEntryPostingTest, AMissingTeamMateLogIsNamedAndNothingIsStored)
{
    // giveTeamMate() is left out here, so there is no log for him. The entry is for me too, but
    // nothing may go into my log alone.
    t.prompt().expectTell(QStringLiteral("The log of the team mate KD4XYZ is missing"));
    FixedEntryPosting::Entry e = entry();
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    EXPECT_EQ(post(e).outcome, Outcome::Failed);
    t.prompt().verify();
    EXPECT_TRUE(stored(db()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(session().logPath(QLatin1String(Mate)))) << "no empty log is made for him";
}

TEST_F(FixedEntryPostingTest, WithoutTheBooksNothingIsStoredAndTheFailureIsTold)
{
    // TearDown() sets the session's books again, so the null pointer lasts no longer than this
    // test.
    LoggingState::of(session()).setBookPosting(nullptr);
    t.prompt().expectTell(QStringLiteral("The books of this session are not open"));
    EXPECT_EQ(post(entry()).outcome, Outcome::Failed);
    t.prompt().verify();
    EXPECT_TRUE(stored(db()).isEmpty());
}

TEST_F(FixedEntryPostingTest, ReportsAreCheckedForTheModeBeforeAnything)
{
    // SSB wants a report of two figures and CW one of three. So "59" passes for SSB and is refused
    // for CW, while "5" is too short and "5x" has a letter. The outcome tells which of the two
    // fields was refused.
    const struct {
        const char* mine;
        const char* his;
        const char* mode;
        Outcome outcome;
        const char* told;
    } cases[] = {{"5", "59", "SSB", Outcome::MyRstRefused, "Invalid my RST: '5' for 'SSB'"},
                 {"59", "5x", "SSB", Outcome::HisRstRefused, "Invalid His RST: '5x' for 'SSB'"},
                 {"59", "59", "CW", Outcome::MyRstRefused, "Invalid my RST: '59' for 'CW'"},
                 {"599", "579", "CW", Outcome::Posted, nullptr}};
    // A running total: it stays 0 through the three refused rows and is 1 after the last, so each
    // round also shows that a refusal stored nothing.
    int posted = 0;
    for (const auto& c : cases) {
        if (c.told)
            t.prompt().expectTell(QLatin1String(c.told));
        FixedEntryPosting::Entry e = entry();
        e.rstMine = QLatin1String(c.mine);
        e.rstHis = QLatin1String(c.his);
        e.mode = QLatin1String(c.mode);
        EXPECT_EQ(post(e).outcome, c.outcome) << c.mine << " " << c.his;
        t.prompt().verify();
        posted += c.outcome == Outcome::Posted ? 1 : 0;
        EXPECT_EQ(stored(db()).size(), posted);
    }
}

TEST_F(FixedEntryPostingTest, RunningClockStampsTheUtcTimeOfThePress)
{
    t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 30), Qt::UTC));
    FixedEntryPosting::Entry e = entry();
    e.runningClock = true;
    // A date and time that differ from the clock on purpose. With the running clock on they have
    // to give way to 2026-12-12 15:07:30.
    e.date = QDate(2026, 12, 1);
    e.time = QStringLiteral("14:00");
    const FixedEntryPosting::Result result = post(e);
    ASSERT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(result.date, QDate(2026, 12, 12));
    EXPECT_EQ(result.time, QStringLiteral("15:07:30"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Date] || ' ' || [Time] FROM [QSO - Master]")).toString(), QStringLiteral("2026-12-12 15:07:30"));
}

TEST_F(FixedEntryPostingTest, RunningClockStampsTheMomentTheScreenReadAtThePress)
{
    // Pressed at 23:59:59; the posting reads nothing later, though the clock is past midnight.
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1), Qt::UTC));
    FixedEntryPosting::Entry e = entry();
    e.runningClock = true;
    // When this is set it is used in place of the clock; the test before leaves it unset and gets
    // the clock's time. Date and time both come from this one moment. Mixing it with the clock
    // would give 23:59:59 on the 13th, almost a day late.
    e.pressedAt = QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59), Qt::UTC);
    const FixedEntryPosting::Result result = post(e);
    ASSERT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(result.date, QDate(2026, 12, 12));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Date] || ' ' || [Time] FROM [QSO - Master]")).toString(), QStringLiteral("2026-12-12 23:59:59"));
}

TEST_F(FixedEntryPostingTest, AHandedSpotIsMarkedPostedAtItsCounty)
{
    // The spot counts as posted when it has an ID other than 0 and its county is the one in the
    // entry. The second row fails on the county and the third on the ID.
    const struct {
        qint64 spotId;
        qint64 county;
        bool posted;
    } cases[] = {{7, Arlington, true}, {7, Fairfax, false}, {0, Arlington, false}};
    for (const auto& c : cases) {
        SpotHandOver::Spot& spot = LoggingState::of(session()).spotHandOver().spot;
        spot.SpotID = c.spotId;
        spot.CountyID = c.county;
        // Starts as the opposite of what is expected, so the posting has to write the flag in each
        // row and cannot pass by leaving it alone.
        spot.SpotPosted = !c.posted;
        ASSERT_EQ(post(entry()).outcome, Outcome::Posted);
        EXPECT_EQ(spot.SpotPosted, c.posted) << c.spotId << " " << c.county;
    }
}

// The books credited by a Post To Log no longer need its counties, for me and for the team mate.
TEST_F(FixedEntryPostingTest, PostingTakesTheCountiesOutOfBothCallsNeeds)
{
    giveTeamMate();
    // The leading space is part of the book's name. It is also why the table name in the tests
    // above, "Book -  20 Meters", has two spaces.
    const QString twenty = QStringLiteral(" 20 Meters");
    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        // Tracking is turned off for all books and then on for one, so that the needs loaded below
        // come from the 20 meter book alone.
        log->exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        // Adds the book where the list lacks it, because the UPDATE that follows would then find
        // no row to change.
        if (log->scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {twenty}).toInt() == 0)
            log->exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {twenty});
        log->exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {twenty});
    }
    NeedsEngine& needs = NeedsState::of(session()).engine();
    // The engine is told who the team mate is before the needs are loaded for either call. They
    // are read back below from two separate banks, one for me and one for him.
    needs.setCallTM(QLatin1String(Mate));
    needs.LoadAllBooksNeeds(QStringLiteral("K1ABC"));
    needs.LoadAllBooksNeeds(QLatin1String(Mate));
    // Also answers false when the bank has no such book.
    const auto needed = [&](bool mine, qint64 county) {
        NeedBank& bank = mine ? NeedsState::of(session()).userBank() : NeedsState::of(session()).teamMateBank();
        const colBookNeeds* book = bank.needsOf(twenty);
        if (!book)
            return false;
        for (const auto& need : *book) {
            if (need.CountyID == county)
                return true;
        }
        return false;
    };
    // Checked before posting, because a book that was not loaded also reads as not needed and the
    // checks at the end would then pass for the wrong reason.
    for (bool mine : {true, false}) {
        ASSERT_TRUE(needed(mine, Arlington)) << mine;
        ASSERT_TRUE(needed(mine, Fairfax)) << mine;
    }

    FixedEntryPosting::Entry e = entry();
    e.hisCountyLine = Fairfax;
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    for (bool mine : {true, false}) {
        EXPECT_FALSE(needed(mine, Arlington)) << mine;
        EXPECT_FALSE(needed(mine, Fairfax)) << mine;
        // OBrien is my own county in this entry and not one worked, so it is still needed. This
        // shows that the posting took out two counties and did not empty the list.
        EXPECT_TRUE(needed(mine, OBrien)) << mine;
    }
}

} // namespace fixed_entry_posting_test
