// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedPostingFixture.h"
#include "books/SavedQsoList.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunPosting.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace mobile_run_posting_test {

namespace {
using Outcome = MobileRunPosting::Outcome;
// Short names for the data set's ids, so that the expected QSOs below read as call, call id, his
// county, my county.
constexpr qint64 Bob = FixtureBuilder::Ids::BobCallId;
constexpr qint64 Carol = FixtureBuilder::Ids::CarolCallId;
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;
constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 OBrien = FixtureBuilder::Ids::IaOBrien;
constexpr qint64 Osceola = FixtureBuilder::Ids::IaOsceola;
constexpr qint64 Unknown = FixtureBuilder::Ids::NoCounty;

// A grid row as the entry would have written it (Call IDs are looked up again when posted).
MobileRunRow row(const char* calls, std::optional<qint64> county, std::optional<qint64> line, bool teamMate, int minute = 0)
{
    MobileRunRow r;
    r.calls = QLatin1String(calls);
    r.date = QDate(2026, 12, 12);
    r.time = QTime(10, minute);
    r.rstHis = QStringLiteral("59");
    r.rstMine = QStringLiteral("57");
    r.teamMate = teamMate;
    // A row without a county stands for a station whose place is not known: its operation is U,
    // and state, county and ids stay empty. Posting then stores the Unknown county id for it.
    r.operationHis = county ? QStringLiteral("M") : QStringLiteral("U");
    r.bigRig = QStringLiteral("N/A");
    if (county) {
        r.hisState = QStringLiteral("VA");
        // Only two county names are known here: any id other than Arlington is labelled Fairfax,
        // and a county line is always labelled Fairfax. Pass only ids that fit, or the row's text
        // and id will disagree.
        r.hisCounty = *county == Arlington ? QStringLiteral("Arlington") : QStringLiteral("Fairfax");
        r.hisCountyId = county;
    }
    if (line) {
        r.hisCountyLine = QStringLiteral("Fairfax");
        r.hisCountyLineId = line;
    }
    return r;
}
} // namespace

// Posts whole grids with the book engine replaced by a probe, which counts the QSOs credited and
// can be told to fail at a chosen one. The user has a team mate with a log of his own, so each
// test can compare what reaches either log.
class MobileRunPostingTest : public FixedPostingFixture
{
protected:
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        LoggingState::of(session()).setBookPosting(&probe);
        giveTeamMate();
    }
    // The probe is a member and dies with the fixture, so the real book engine is put back before
    // the session could be left pointing at it.
    void TearDown() override { LoggingState::of(session()).setBookPosting(&clsBook::of(session())); }

    // Describes my side of every QSO in the run. With myLine each contact is stored once from
    // O'Brien and once from Osceola, which doubles the number of QSOs in each log.
    MobileRunPosting::Station station(bool myLine) const
    {
        MobileRunPosting::Station s;
        s.myCounty = OBrien;
        if (myLine)
            s.myCountyLine = Osceola;
        s.myCountyText = QStringLiteral("O'Brien");
        s.band = QStringLiteral("20");
        s.mode = QStringLiteral("SSB");
        s.frequency = QStringLiteral("14.336");
        s.operationMine = QStringLiteral("M");
        s.contactDate = QDate(2026, 12, 12);
        s.teamMateCall = QLatin1String(Mate);
        return s;
    }
    // The question must be queued before PostToLog, which asks it during the call. A grid with no
    // rows is never asked about, so a test for that calls PostToLog directly.
    MobileRunPosting::Result post(MobileRunGrid& grid, bool myLine, Prompt::Answer answer = Prompt::Yes)
    {
        t.prompt().expectAsk(QLatin1String(MobileRunPosting::Question), answer);
        return posting.PostToLog(grid, station(myLine));
    }
    static QStringList callsOf(const MobileRunGrid& grid)
    {
        QStringList calls;
        for (const MobileRunRow& r : grid.rows())
            calls << r.calls;
        return calls;
    }

    // failAt makes the probe fail at that QSO of the run, failDelete makes removing QSOs fail, and
    // watchedCall has it note whether that call was already in the directory when it came by.
    ProbeBooks probe{session()};
    MobileRunPosting posting{session()};
};

// Each row in turn: my county then my county line, each call at his county then his county
// line; then the same in the team mate's log for rows marked for him.
struct MobileOrderCase
{
    const char* name;
    QList<MobileRunRow> rows;
    bool myLine;
    // Both lists are in the order of storing, and the comparison is by position, so a right set of
    // QSOs in the wrong order fails.
    QList<StoredQso> mine;
    QList<StoredQso> mates;
};
// gtest uses this to show the case's name in a failure message instead of its raw bytes.
inline void PrintTo(const MobileOrderCase& c, std::ostream* os) { *os << c.name; }

class MobileRunOrderTest : public MobileRunPostingTest, public ::testing::WithParamInterface<MobileOrderCase>
{
};

TEST_P(MobileRunOrderTest, StoresTheRunsQsosInOrderInEachLog)
{
    const MobileOrderCase& c = GetParam();
    MobileRunGrid grid;
    for (const MobileRunRow& r : c.rows)
        grid.AddRow(r);

    const MobileRunPosting::Result result = post(grid, c.myLine);
    t.prompt().verify();
    EXPECT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(stored(db()), c.mine);
    EXPECT_EQ(stored(mateLog()), c.mates);
    EXPECT_EQ(result.storedMine, c.mine.size());
    EXPECT_EQ(result.storedTeamMate, c.mates.size());
    // Credits are counted over both logs, so the first case, with eight QSOs in each, must reach
    // 16.
    EXPECT_EQ(probe.posted, c.mine.size() + c.mates.size()) << "every QSO credited";
    EXPECT_TRUE(grid.isEmpty());
    // The team mate's pass works under his call, so the user's own must be current again when the
    // posting ends.
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_FALSE(posting.isPosting());
}

// The first case gives 2 calls times 2 of his counties times 2 of mine, 8 QSOs in each log, with
// my county changing slowest and his fastest. In the second only the first row is marked, so the
// mate's log gets 2 of the 4. The third has no county and is stored with the Unknown id.
INSTANTIATE_TEST_SUITE_P(
    Table, MobileRunOrderTest,
    ::testing::Values(
        MobileOrderCase{"two calls his line my line team mate",
                        {row("W2DEF/N3GHI", Arlington, Fairfax, true)},
                        true,
                        {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}, {"N3GHI", Carol, Arlington, OBrien},
                         {"N3GHI", Carol, Fairfax, OBrien}, {"W2DEF", Bob, Arlington, Osceola}, {"W2DEF", Bob, Fairfax, Osceola},
                         {"N3GHI", Carol, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, Osceola}},
                        {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}, {"N3GHI", Carol, Arlington, OBrien},
                         {"N3GHI", Carol, Fairfax, OBrien}, {"W2DEF", Bob, Arlington, Osceola}, {"W2DEF", Bob, Fairfax, Osceola},
                         {"N3GHI", Carol, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, Osceola}}},
        MobileOrderCase{"row by row only marked rows for the team mate",
                        {row("W2DEF", Arlington, {}, true), row("N3GHI", Fairfax, {}, false, 30)},
                        true,
                        {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, OBrien},
                         {"N3GHI", Carol, Fairfax, Osceola}},
                        {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Arlington, Osceola}}},
        MobileOrderCase{"operation U at the unknown county", {row("N3GHI", {}, {}, false)}, false, {{"N3GHI", Carol, Unknown, OBrien}}, {}}),
    [](const ::testing::TestParamInfo<MobileOrderCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

// W9NEW appears in two rows, with his county line and my county line, for both logs: 4 QSOs from
// the first row and 2 from the second in each log. All of these must share one new directory entry
// and one call id.
TEST_F(MobileRunPostingTest, AnUnknownCallJoinsOnceAndGetsOneProblemOnItsFirstQso)
{
    probe.watchedCall = QStringLiteral("W9NEW");
    MobileRunGrid grid;
    grid.AddRow(row("W9NEW/W2DEF", Arlington, Fairfax, true));
    grid.AddRow(row("W9NEW", Fairfax, {}, true, 30));

    ASSERT_EQ(post(grid, true).outcome, Outcome::Posted);
    const colCountyHunters::Record added = directory().find(QStringLiteral("W9NEW"));
    ASSERT_NE(added, nullptr);
    EXPECT_GE(added->CallID(), 100000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toInt(), 1);
    // The probe notes a flag each time the watched call comes by, so a single false would mean
    // that a QSO was credited before the call had joined.
    EXPECT_FALSE(probe.watchedCallKnown.contains(false)) << "in the directory before the first QSO";
    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        // One distinct id, whose smallest value is the new entry's, shows that every QSO of this
        // call carries the same id in this log.
        EXPECT_EQ(log->scalar(QStringLiteral("SELECT COUNT(DISTINCT [Call ID]) FROM [QSO - Master] WHERE [Call] = 'W9NEW'")).toLongLong(), 1);
        EXPECT_EQ(log->scalar(QStringLiteral("SELECT MIN([Call ID]) FROM [QSO - Master] WHERE [Call] = 'W9NEW'")).toLongLong(),
                  added->CallID());
    }
    RecordSet problems = db().query(QStringLiteral("SELECT [QSO ID], [Problem Type], [Problem Data], [Source] FROM [QSO - Problems]"));
    ASSERT_EQ(problems.recordCount(), 1);
    problems.moveFirst();
    EXPECT_EQ(problems.text(QStringLiteral("Problem Type")), QStringLiteral("New Call"));
    EXPECT_EQ(problems.text(QStringLiteral("Problem Data")), QStringLiteral("W9NEW"));
    EXPECT_EQ(problems.text(QStringLiteral("Source")), QStringLiteral("Mobile Run"));
    // The lowest QSO ID with this call is the first one stored, and the problem must point at that
    // one. The mate's log gets no problem at all, although the same call was new there too.
    EXPECT_EQ(problems.number(QStringLiteral("QSO ID")),
              db().scalar(QStringLiteral("SELECT MIN([QSO ID]) FROM [QSO - Master] WHERE [Call] = 'W9NEW'")).toLongLong());
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Problems")), 0);

    // Each QSO carries its own row's date and time.
    RecordSet times = db().query(QStringLiteral("SELECT DISTINCT [Date], [Time] FROM [QSO - Master] ORDER BY [QSO ID]"));
    // The ten QSOs in my log shrink to two distinct times: 10:00 from the first row and 10:30 from
    // the second, whose minute was given as 30.
    QStringList seen;
    for (times.moveFirst(); !times.eof(); times.moveNext())
        seen << times.text(QStringLiteral("Date")) + QLatin1Char(' ') + times.text(QStringLiteral("Time"));
    EXPECT_EQ(seen, (QStringList{"2026-12-12 10:00:00", "2026-12-12 10:30:00"}));
}

TEST_F(MobileRunPostingTest, AnsweringNoKeepsEveryRow)
{
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF", Arlington, {}, true));
    grid.AddRow(row("W9NEW", Fairfax, {}, false));
    EXPECT_EQ(post(grid, true, Prompt::No).outcome, Outcome::Declined);
    t.prompt().verify();
    EXPECT_EQ(callsOf(grid), (QStringList{"W2DEF", "W9NEW"}));
    EXPECT_TRUE(stored(db()).isEmpty());
    // The unknown call must not join the directory either: calls are added only once the user has
    // said yes.
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(probe.posted, 0);

    // Nothing is queued on the prompt here, because an empty grid must be turned away before the
    // question.
    MobileRunGrid empty;
    EXPECT_EQ(posting.PostToLog(empty, station(false)).outcome, Outcome::Ignored) << "nothing to ask about";
}

// A failure anywhere stores nothing in either log, keeps every row and names the failing one;
// the current call is the user's again even when it failed in a team-mate pass.
struct MobileFailureCase
{
    const char* name;
    // Counts QSOs from 1 through the whole run, across rows and both logs; 0 means that nothing
    // fails.
    int failAt;
    // Counted from 0, while the message told to the user counts rows from 1.
    int failedRow;
    const char* told;
};
inline void PrintTo(const MobileFailureCase& c, std::ostream* os) { *os << c.name; }

class MobileRunFailureTest : public MobileRunPostingTest, public ::testing::WithParamInterface<MobileFailureCase>
{
};

TEST_P(MobileRunFailureTest, StoresNothingAndKeepsEveryRow)
{
    const MobileFailureCase& c = GetParam();
    probe.failAt = c.failAt;
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF/W9NEW", Arlington, Fairfax, true)); // 16 QSOs: 8 mine, then 8 his
    grid.AddRow(row("N3GHI", Arlington, {}, true, 30));         // 4 more
    // Both are queued before the run in the order they appear: first the question, then the report
    // of the failure.
    t.prompt().expectAsk(QLatin1String(MobileRunPosting::Question), Prompt::Yes).expectTell(QStringLiteral("Module Name: PostToLog"));

    const MobileRunPosting::Result result = posting.PostToLog(grid, station(true));
    t.prompt().verify();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failedRow, c.failedRow);
    const QString told = t.prompt().shown().last().text;
    EXPECT_TRUE(told.contains(QLatin1String("disk I/O error"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();

    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        EXPECT_EQ(count(*log, QStringLiteral("QSO - Master")), 0);
        EXPECT_EQ(count(*log, QStringLiteral("QSO - Problems")), 0);
        // The table name has two spaces after the dash, and the query needs both.
        EXPECT_EQ(count(*log, QStringLiteral("Book -  20 Meters")), 0);
    }
    // The new call was added before the first QSO, so it must be gone again from the directory in
    // memory as well as from the stored table, which the next line checks.
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toInt(), 0);
    EXPECT_EQ(callsOf(grid), (QStringList{"W2DEF/W9NEW", "N3GHI"}));
    EXPECT_TRUE(grid.row(0).postsForTeamMate()) << "nothing is in his log, so the rows stay marked";
    // Call and call id are checked separately, because a team mate's pass that fails halfway must
    // leave neither of them set to his.
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), FixtureBuilder::Ids::AliceCallId);
    EXPECT_FALSE(posting.isPosting());

    // The same run goes through once the fault is gone.
    probe.failAt = 0;
    ASSERT_EQ(post(grid, true).outcome, Outcome::Posted);
    // Row one gives 2 calls times 2 of his counties times 2 of mine, which is 8, and row two gives
    // 1 times 1 times 2. Both rows are marked, so his log must hold the same 10.
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 10);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 10);
    EXPECT_GT(count(db(), QStringLiteral("Book -  20 Meters")), 0) << "the check above looks at a book that is posted";
}

// Row one takes QSOs 1 to 8 in my log and 9 to 16 in his, so the tenth fails in the middle of his
// pass. Row two starts at 17, so 18 is its second QSO in my log, after all of row one has gone
// through.
INSTANTIATE_TEST_SUITE_P(
    AtQso, MobileRunFailureTest,
    ::testing::Values(MobileFailureCase{"tenth QSO in a team mate pass", 10, 0, "failed at row 1: W2DEF/W9NEW"},
                      MobileFailureCase{"second row", 18, 1, "failed at row 2: N3GHI"}),
    [](const ::testing::TestParamInfo<MobileFailureCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(MobileRunPostingTest, TestModeTracesTheWork)
{
    session().setTestMode(true);
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF/N3GHI", Arlington, Fairfax, true));
    ASSERT_EQ(post(grid, false).outcome, Outcome::Posted);
    session().setTestMode(false);

    QFile file(QDir(session().dataFolder()).filePath(QStringLiteral("Mobile Log File.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The file ends with a line break, so the split gives one empty text at the end; the last ""
    // added to the expected lines stands for it.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The book engine's lines are checked on their own below.
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Posted Book: ")); });
    // The lines are compared exactly: the space after VA and the empty line belong to the trace
    // for a contact that has a county line.
    const QStringList oneCall = {"Processing His County: Arlington VA ", "", "Processing His County Line: Fairfax"};
    QStringList expected = {"Posting: K1ABC", "", "Posting: K1ABC"};
    // Pass 0 is my log and pass 1 the team mate's. Both trace the same steps for the same calls
    // and differ only in the heading, which follows two empty lines in the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            expected << "" << "" << "Posting Teammate Call: KD4XYZ";
        for (const char* call : {"W2DEF", "N3GHI"})
            expected << QStringLiteral("Processing My County: O'Brien For: ") + QLatin1String(call) << oneCall;
    }
    expected << "";
    EXPECT_EQ(lines, expected);
}

// Each book credited is traced after the QSO it credits, for the call whose log is posted; the
// engine stops tracing when the posting ends.
TEST_F(MobileRunPostingTest, TestModeTracesEachBookCredited)
{
    session().setTestMode(true);
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF", Arlington, {}, true));
    ASSERT_EQ(post(grid, false).outcome, Outcome::Posted);
    session().setTestMode(false);

    const QString path = QDir(session().dataFolder()).filePath(QStringLiteral("Mobile Log File.txt"));
    // Opens the file anew on each call, because the trace is read once after each of the two
    // postings. A file that cannot be opened gives an empty text, which the search for the team
    // mate's heading then catches.
    const auto read = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString text = read();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // This heading divides the trace: books credited before it belong to my log, those after it to
    // his.
    const qsizetype mate = lines.indexOf(QStringLiteral("Posting Teammate Call: KD4XYZ"));
    ASSERT_GT(mate, 0);
    QStringList mine;
    QStringList his;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("Posted Book: ")))
            (i < mate ? mine : his) << lines[i];
    }
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_FALSE(his.isEmpty());
    // The line just before the first credit must be the last one written for the QSO itself.
    EXPECT_EQ(lines.at(lines.indexOf(mine.first()) - 1), QStringLiteral("Processing His County: Arlington VA"));
    // His row and my station both have operation M, so this contact counts for the mobile to
    // mobile book.
    EXPECT_TRUE(mine.contains(QStringLiteral("Posted Book: Mobile To Mobile For: K1ABC"))) << mine.join(QLatin1Char('|')).toStdString();
    for (const QString& l : std::as_const(mine))
        EXPECT_TRUE(l.endsWith(QLatin1String(" For: K1ABC"))) << l.toStdString();
    for (const QString& l : std::as_const(his))
        EXPECT_TRUE(l.endsWith(QLatin1String(" For: KD4XYZ"))) << l.toStdString();

    // Outside Test Mode the next posting leaves the trace as it was.
    grid.AddRow(row("N3GHI", Fairfax, {}, false));
    ASSERT_EQ(post(grid, false).outcome, Outcome::Posted);
    EXPECT_EQ(read(), text);
}

// His log is committed before mine. When my commit fails and his QSOs cannot be taken out
// again, they stay in his log: the rows stay, but no longer marked for him, so posting them
// again does not store his QSOs twice.
TEST_F(MobileRunPostingTest, QsosLeftInHisLogUnmarkTheRows)
{
    // Refuses the first commit on the connection it is hooked to and lets later ones pass. SQLite
    // turns a commit into a rollback when the hook returns non-zero.
    struct CommitRefusal
    {
        bool refused = false;
        // SQLite takes a plain C function, so the method is static and gets its object back
        // through the pointer given when the hook was set.
        static int hook(void* self)
        {
            auto* r = static_cast<CommitRefusal*>(self);
            if (r->refused)
                return 0;
            r->refused = true;
            return 1;
        }
    } refusal;
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF", Arlington, {}, true));
    grid.AddRow(row("N3GHI", Fairfax, {}, false, 30));
    // With deleting refused, his QSOs cannot be taken out after my commit fails, which is the only
    // way they stay behind.
    probe.failDelete = true;
    t.prompt().expectAsk(QLatin1String(MobileRunPosting::Question), Prompt::Yes).expectTell(QStringLiteral("failed too (no room to delete)"));
    // The hook is on my log's connection only, so his commit goes through first and mine is the
    // one refused. It is removed right after the run, before the second posting.
    sqlite3_commit_hook(db().handle(), &CommitRefusal::hook, &refusal);
    const MobileRunPosting::Result result = posting.PostToLog(grid, station(false));
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    probe.failDelete = false;
    t.prompt().verify();
    ASSERT_TRUE(refusal.refused);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // Only the first row was marked for him, so one QSO is left in his log.
    EXPECT_EQ(result.storedTeamMate, 1);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 1);
    EXPECT_EQ(callsOf(grid), (QStringList{"W2DEF", "N3GHI"}));
    EXPECT_FALSE(grid.row(0).postsForTeamMate());

    // The same rows are posted again. Mine now holds both contacts, while his stays at one because
    // the first row lost its mark.
    ASSERT_EQ(post(grid, false).outcome, Outcome::Posted);
    EXPECT_EQ(stored(db()), (QList<StoredQso>{{"W2DEF", Bob, Arlington, OBrien}, {"N3GHI", Carol, Fairfax, OBrien}}));
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 1) << "his QSO is not stored twice";
}

} // namespace mobile_run_posting_test
