// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedPostingFixture.h"
#include "runs/NetControlLogging.h"
#include "support/TestParamName.h"

namespace net_control_logging_test {

namespace {

using Outcome = NetControlLogging::Outcome;
// The expected rows below use the fixture's own ids under short names, so no test depends on
// literal numbers.
constexpr qint64 Bob = FixtureBuilder::Ids::BobCallId;
constexpr qint64 Carol = FixtureBuilder::Ids::CarolCallId;
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;
constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 OBrien = FixtureBuilder::Ids::IaOBrien;

} // namespace

// Runs LogRunningMobile with a probe standing in for the session's book posting, so a test can
// check the outcome, the stored QSOs and the posts to the books separately, and can make a post
// fail.
class NetControlLoggingTest : public FixedPostingFixture
{
protected:
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        LoggingState::of(session()).setBookPosting(&probe);
    }
    // The probe is a member and dies with the fixture, so the session is pointed back at its own
    // clsBook before that happens.
    void TearDown() override { LoggingState::of(session()).setBookPosting(&clsBook::of(session())); }

    static NetControlLogging::Contact contact(const QString& calls, bool countyLine)
    {
        NetControlLogging::Contact c;
        c.calls = calls;
        c.date = QDate(2026, 12, 12);
        c.time = QStringLiteral("14:00:00");
        c.frequency = QStringLiteral("14.336");
        c.mode = QStringLiteral("SSB");
        c.band = QStringLiteral("20");
        // The two reports differ so that a swap of his and mine shows up in the stored row.
        c.rstHis = QStringLiteral("59");
        c.rstMine = QStringLiteral("57");
        c.operationHis = QStringLiteral("M");
        c.operationMine = QStringLiteral("F");
        c.myCounty = OBrien;
        c.hisCounty = Arlington;
        // With the line set, each logged call yields two QSOs, one for Arlington and one for
        // Fairfax.
        if (countyLine)
            c.hisCountyLine = Fairfax;
        return c;
    }
    NetControlLogging::Result log(const NetControlLogging::Contact& c) { return NetControlLogging(session()).LogRunningMobile(c); }
    int problems() { return count(db(), QStringLiteral("QSO - Problems")); }

    ProbeBooks probe{session()};
};

struct LogToCase
{
    const char* name;
    const char* calls;
    bool countyLine;
    // The rows expected in stored order, each holding call, call id, his county and my county.
    QList<StoredQso> qsos;
};

class NetControlLogToTest : public NetControlLoggingTest, public ::testing::WithParamInterface<LogToCase>
{
};

TEST_P(NetControlLogToTest, OneQsoPerCallAndCountyEachCredited)
{
    const LogToCase& c = GetParam();
    const NetControlLogging::Result result = log(contact(QLatin1String(c.calls), c.countyLine));
    // Posted is the outcome even when the user's own call stands alone and nothing is stored; both
    // counts are then 0.
    EXPECT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(stored(db()), c.qsos);
    EXPECT_EQ(result.stored, c.qsos.size());
    EXPECT_EQ(probe.posted, c.qsos.size()) << "every QSO goes to the books";
}

// Two calls on a line give 2 x 2 = 4 QSOs, call by call with Arlington before Fairfax. K1ABC is
// the user and is left out, so K1ABC/W2DEF without a line leaves one QSO.
INSTANTIATE_TEST_SUITE_P(
    Table, NetControlLogToTest,
    ::testing::Values(
        LogToCase{"two calls on a county line", "W2DEF/N3GHI", true,
                  {{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien}, {"N3GHI", Carol, Arlington, OBrien},
                   {"N3GHI", Carol, Fairfax, OBrien}}},
        LogToCase{"one call without a line", "W2DEF", false, {{"W2DEF", Bob, Arlington, OBrien}}},
        LogToCase{"one call on a line", "N3GHI", true, {{"N3GHI", Carol, Arlington, OBrien}, {"N3GHI", Carol, Fairfax, OBrien}}},
        LogToCase{"the user's own call", "K1ABC", true, {}},
        LogToCase{"the user with another", "K1ABC/W2DEF", false, {{"W2DEF", Bob, Arlington, OBrien}}}),
    [](const ::testing::TestParamInfo<LogToCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(NetControlLoggingTest, NoForTheSecondOfTwoNewCallsStoresNothingAndAddsNoCall)
{
    const int hunters = count(db(), QStringLiteral("County Hunters"));
    // The Yes for W9NEW comes before the No for W8NEW, so the checks below prove that an accepted
    // call leaves no trace once a later one is declined.
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!\nDo you want to continue??"), Prompt::Yes);
    t.prompt().expectAsk(QStringLiteral("Call: W8NEW is a new call!"), Prompt::No);
    EXPECT_EQ(log(contact(QStringLiteral("W9NEW/W8NEW"), true)).outcome, Outcome::Declined);
    t.prompt().verify();
    EXPECT_TRUE(stored(db()).isEmpty());
    EXPECT_EQ(count(db(), QStringLiteral("County Hunters")), hunters);
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(probe.posted, 0);
}

TEST_F(NetControlLoggingTest, NewCallsJoinTheDirectoryBeforeTheirQsosWithoutAProblemRecord)
{
    const int problemsBefore = problems();
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
    // The probe notes at posting time whether this call is known. The one-element list checked
    // below means one post, with the call already in the directory.
    probe.watchedCall = QStringLiteral("W9NEW");
    EXPECT_EQ(log(contact(QStringLiteral("W9NEW"), false)).outcome, Outcome::Posted);
    t.prompt().verify();
    // This must stop the test on failure, because the next line dereferences the result of find().
    ASSERT_TRUE(directory().contains(QStringLiteral("W9NEW")));
    const qint64 newId = directory().find(QStringLiteral("W9NEW"))->CallID();
    EXPECT_EQ(stored(db()), (QList<StoredQso>{{"W9NEW", newId, Arlington, OBrien}}));
    EXPECT_EQ(probe.watchedCallKnown, QList<bool>{true});
    EXPECT_EQ(problems(), problemsBefore);
}

TEST_F(NetControlLoggingTest, AFailureStoresNothingNeitherQsosNorCalls)
{
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("disk I/O error"));
    // On a county line W9NEW makes two QSOs, so the failure comes at the second, when the first
    // has already been posted and has to be undone along with the new call.
    probe.failAt = 2;
    EXPECT_EQ(log(contact(QStringLiteral("W9NEW"), true)).outcome, Outcome::Failed);
    t.prompt().verify();
    EXPECT_TRUE(stored(db()).isEmpty());
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    // The table is queried as well as the directory, since a call could be gone from one and
    // remain in the other.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'W9NEW'")).toInt(), 0);
}

TEST_F(NetControlLoggingTest, UnderARunningClockTheQsoCarriesTheTimeOfTheClick)
{
    NetControlLogging::Contact c = contact(QStringLiteral("W2DEF"), false);
    c.realTime = true;
    // The typed values say 12 December 14:00, the click 13 December 00:04:31. The stored row must
    // take both date and time from the click.
    c.clickedAt = QDateTime(QDate(2026, 12, 13), QTime(0, 4, 31), Qt::UTC);
    const NetControlLogging::Result result = log(c);
    EXPECT_EQ(result.outcome, Outcome::Posted);
    const RecordSet rs = db().query(QStringLiteral("SELECT [Date], [Time], [RST - His], [RST - Mine], [Sub Mode] FROM [QSO - Master]"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.row(0).at(0).toString().left(10), QStringLiteral("2026-12-13"));
    EXPECT_TRUE(rs.row(0).at(1).toString().contains(QStringLiteral("00:04"))) << rs.row(0).at(1).toString().toStdString();
    EXPECT_EQ(rs.row(0).at(2).toString(), QStringLiteral("59"));
    EXPECT_EQ(rs.row(0).at(3).toString(), QStringLiteral("57"));
    // QString() equals a null string and an empty one, so a NULL column and an empty text both
    // pass.
    EXPECT_EQ(rs.row(0).at(4).toString(), QString());
}

} // namespace net_control_logging_test
