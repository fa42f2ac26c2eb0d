// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Schema.h"
#include "runs/NetControlList.h"
#include "runs/NetTimeKeeper.h"
#include "runs/clsNetControlRun.h"
#include "runs/colNetControlRuns.h"
#include "support/SmallLogTest.h"

namespace net_control_runs_test {

namespace {

// Arlington is 2785 and Fairfax 2807, the numbers spelled out in the CountyIDs check below.
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;
constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 OBrien = FixtureBuilder::Ids::IaOBrien;

} // namespace

// K1ABC's log with the two net-control tables.
class NetControlRunsTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // The result of findLogTable is dereferenced at once, so each name here must be one the
        // schema knows.
        for (const char* table : {"Net Control - Runs", "Net Control - Times"})
            Schema::createTable(db(), *Schema::findLogTable(QLatin1String(table)));
    }

    // Builds a run whose start and stop share one date, so it cannot cross midnight. A line of 0
    // means no county line.
    static NetControlMobile run(const QString& calls, QTime start, QTime stop, qint64 county, qint64 line = 0,
                                QDate date = QDate(2024, 5, 4))
    {
        NetControlMobile m;
        m.calls = calls;
        m.start = QDateTime(date, start, Qt::UTC);
        m.stop = QDateTime(date, stop, Qt::UTC);
        m.callId1 = FixtureBuilder::Ids::BobCallId;
        // The ids do not follow the calls: the first is Bob's whatever the text says, and a slash
        // adds Carol's. K1ABC/W2XYZ therefore also carries Bob's and Carol's ids.
        m.callId2 = calls.contains(QLatin1Char('/')) ? FixtureBuilder::Ids::CarolCallId : 0;
        m.countyId1 = county;
        m.countyId2 = line;
        return m;
    }
    // Keeps the collection's order, so comparing the result checks the sorting as well as the
    // members.
    static QStringList callsOf(const colNetControlRuns& runs)
    {
        QStringList calls;
        for (const clsNetControlRun& r : runs)
            calls << r.LogCalls();
        return calls;
    }
    int timeRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Net Control - Times]")).toInt(); }

    NetTimeKeeper keeper{session()};
};

TEST_F(NetControlRunsTest, APostLoggedRunIsStoredAndAddsTenMinutesToItsDate)
{
    const QDate day(2024, 5, 4);
    keeper.ShowDate(day);
    EXPECT_EQ(keeper.text(), QStringLiteral("00:00:00"));
    // The returned number is the new run's Mobile Run ID: 1 here, as the row below confirms, and 2
    // for the next run.
    EXPECT_EQ(keeper.StorePostLoggedRun(run(QStringLiteral("W2DEF"), QTime(10, 0), QTime(10, 20), Arlington)), 1);
    const RecordSet rs = db().query(QStringLiteral("SELECT [Mobile Run ID], [Log Calls], [Start Date And Time], [Stop Date And Time], "
                                                   "[Call ID 1], [Call ID 2], [County ID 1], [County ID 2] FROM [Net Control - Runs]"));
    ASSERT_EQ(rs.recordCount(), 1);
    // A run with one call and one county stores 0, not NULL, in the second id columns.
    EXPECT_EQ(rs.row(0), (QVector<QVariant>{1, "W2DEF", "2024-05-04 10:00:00", "2024-05-04 10:20:00", FixtureBuilder::Ids::BobCallId, 0,
                                            Arlington, 0}));
    // The credit is a flat ten minutes, not the run's length: this run lasted 20 minutes and the
    // next lasts 5, yet the total goes from 00:10:00 to 00:20:00. A second call in the run adds
    // nothing more.
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), day), QStringLiteral("00:10:00"));
    // A date without a row reads as zero time.
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), day.addDays(1)), QStringLiteral("00:00:00"));

    EXPECT_EQ(keeper.StorePostLoggedRun(run(QStringLiteral("W2DEF/N3GHI"), QTime(11, 0), QTime(11, 5), Arlington, Fairfax)), 2);
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), day), QStringLiteral("00:20:00"));
    EXPECT_EQ(timeRows(), 1) << "a date keeps one row";
}

TEST_F(NetControlRunsTest, ADateSavedTwiceKeepsOneRowWithTheLaterTime)
{
    const QDate day(2024, 5, 4);
    clsNetControlRun::SaveTodaysNetHours(session(), day, QStringLiteral("01:00:00"));
    // The second save replaces the first and does not add to it, or the total would be 02:30:00.
    clsNetControlRun::SaveTodaysNetHours(session(), day, QStringLiteral("01:30:00"));
    EXPECT_EQ(timeRows(), 1);
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), day), QStringLiteral("01:30:00"));
}

TEST_F(NetControlRunsTest, TheFourQueriesFindRunsByEitherCallCountyAndStateInStartOrder)
{
    keeper.ShowDate(QDate(2024, 5, 4));
    // Stored out of start order: the queries order by start.
    keeper.StoreRun(run(QStringLiteral("K1ABC/W2XYZ"), QTime(12, 0), QTime(12, 10), OBrien, 0));
    keeper.StoreRun(run(QStringLiteral("W2DEF/N3GHI"), QTime(9, 0), QTime(9, 10), Arlington, Fairfax));
    // At 08:00 this is the earliest time of day, but it falls on the next date and so must sort
    // last.
    keeper.StoreRun(run(QStringLiteral("W2DEF"), QTime(8, 0), QTime(8, 5), OBrien, 0, QDate(2024, 5, 5)));

    EXPECT_EQ(callsOf(clsNetControlRun::GetByCall(session(), QStringLiteral("W2XYZ"))), QStringList{"K1ABC/W2XYZ"});
    // The call is matched without regard to case.
    EXPECT_EQ(callsOf(clsNetControlRun::GetByCall(session(), QStringLiteral("k1abc"))), QStringList{"K1ABC/W2XYZ"});
    // All three runs carry Bob's id, but just the two that name W2DEF are found, so the search
    // goes by the logged calls and not by the ids.
    EXPECT_EQ(callsOf(clsNetControlRun::GetByCall(session(), QStringLiteral("W2DEF"))), (QStringList{"W2DEF/N3GHI", "W2DEF"}));
    EXPECT_TRUE(clsNetControlRun::GetByCall(session(), QStringLiteral("W2")).Count() == 0) << "whole calls only";
    EXPECT_EQ(callsOf(clsNetControlRun::GetByDate(session(), QDate(2024, 5, 4))), (QStringList{"W2DEF/N3GHI", "K1ABC/W2XYZ"}));
    EXPECT_EQ(callsOf(clsNetControlRun::GetByCounty(session(), Fairfax)), QStringList{"W2DEF/N3GHI"}) << "by its county line";
    EXPECT_EQ(callsOf(clsNetControlRun::GetByCounty(session(), OBrien)), (QStringList{"K1ABC/W2XYZ", "W2DEF"}));
    // The run itself holds no state, so the match comes through its counties. Both of them are in
    // VA, yet the run is listed once.
    EXPECT_EQ(callsOf(clsNetControlRun::GetByState(session(), QStringLiteral("va"))), QStringList{"W2DEF/N3GHI"});
    EXPECT_EQ(callsOf(clsNetControlRun::GetByState(session(), QStringLiteral("IA"))), (QStringList{"K1ABC/W2XYZ", "W2DEF"}));

    const colNetControlRuns pair = clsNetControlRun::GetByCounty(session(), Arlington);
    ASSERT_EQ(pair.Count(), 1);
    const clsNetControlRun& r = pair.Item(0);
    // Call ids are joined by a bare slash, county ids by a slash with spaces around it.
    EXPECT_EQ(r.CallIDs(), QStringLiteral("1500/3000"));
    EXPECT_EQ(r.CountyIDs(), QStringLiteral("2785 / 2807"));
    EXPECT_EQ(r.StateAndCounty(), QStringLiteral("VA Arlington / Fairfax VA"));
    EXPECT_EQ(r.Names(), QStringLiteral("Bob/Carol"));
    EXPECT_EQ(r.StartDateAndTime(), QDateTime(QDate(2024, 5, 4), QTime(9, 0), Qt::UTC));
    const colNetControlRuns single = clsNetControlRun::GetByDate(session(), QDate(2024, 5, 5));
    ASSERT_EQ(single.Count(), 1);
    // With no second county or call, the stored 0 is left out and no separator appears.
    EXPECT_EQ(single.Item(0).CountyIDs(), QString::number(OBrien));
    EXPECT_EQ(single.Item(0).CallIDs(), QStringLiteral("1500"));
}

TEST_F(NetControlRunsTest, CountdownTicksAddASecondButNotTheTickReachingZero)
{
    keeper.ShowDate(QDate(2024, 5, 4));
    // CountdownTick returns an optional, which is empty while no countdown runs.
    EXPECT_FALSE(keeper.CountdownTick()) << "nothing runs before the net starts";
    EXPECT_EQ(keeper.StartCountdown(), QStringLiteral("10:00"));
    auto tick = keeper.CountdownTick();
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->label, QStringLiteral("09:59"));
    EXPECT_EQ(keeper.text(), QStringLiteral("00:00:01"));
    // With the first tick this makes 598, so 598 seconds have been added and 2 remain. Tick 599
    // leaves 00:01, and tick 600 reaches zero without adding, so a full countdown is worth
    // 00:09:59.
    for (int i = 0; i < 597; ++i)
        keeper.CountdownTick();
    EXPECT_EQ(keeper.text(), QStringLiteral("00:09:58"));
    tick = keeper.CountdownTick();
    EXPECT_EQ(tick->label, QStringLiteral("00:01"));
    EXPECT_FALSE(tick->reachedZero);
    EXPECT_EQ(keeper.text(), QStringLiteral("00:09:59"));
    tick = keeper.CountdownTick();
    EXPECT_EQ(tick->label, QStringLiteral("00:00"));
    EXPECT_TRUE(tick->reachedZero);
    EXPECT_EQ(keeper.text(), QStringLiteral("00:09:59")) << "the tick reaching zero adds nothing";
    EXPECT_FALSE(keeper.countdownRunning());
}

TEST_F(NetControlRunsTest, TheButtonBlinksInTheLastMinuteOnly)
{
    keeper.StartCountdown();
    QList<bool> red;
    // The countdown ends after 600 ticks, and the three beyond it return nothing, which the test
    // on tick skips. Index 538 is the 539th tick, with 600 - 539 = 61 seconds left, or 01:01.
    for (int i = 0; i < 603; ++i) {
        if (const auto tick = keeper.CountdownTick(); tick && i >= 538)
            red << tick->red;
    }
    // 01:01, 01:00 (not yet), then 00:59 red, 00:58 not, ...
    ASSERT_GE(red.size(), 5);
    EXPECT_EQ(red.mid(0, 5), (QList<bool>{false, false, true, false, true}));
}

TEST_F(NetControlRunsTest, TheNetTimeWrapsAtADay)
{
    // The time is saved before ShowDate, which reads the stored total: 23:55 plus ten minutes is
    // 24:05, shown as 00:05:00.
    clsNetControlRun::SaveTodaysNetHours(session(), QDate(2024, 5, 4), QStringLiteral("23:55:00"));
    keeper.ShowDate(QDate(2024, 5, 4));
    keeper.AddAndSave(NetTimeKeeper::TenMinutes, QDate(2024, 5, 4));
    EXPECT_EQ(keeper.text(), QStringLiteral("00:05:00"));
}

TEST_F(NetControlRunsTest, TheFirstClockTickOfANewDateSavesTheOldDayAndStartsTheNewAtZero)
{
    const QDate day(2024, 5, 4);
    keeper.ShowDate(day);
    // The amount is in seconds, so this puts 00:03:00 on the day.
    keeper.AddAndSave(3 * 60, day);
    keeper.ClockTick(QDateTime(day, QTime(23, 59, 58), Qt::UTC));
    EXPECT_FALSE(keeper.ClockTick(QDateTime(day, QTime(23, 59, 59), Qt::UTC)));
    keeper.StartCountdown();
    keeper.CountdownTick(); // 00:03:01, not saved yet
    // The tick at exactly midnight was missed.
    EXPECT_TRUE(keeper.ClockTick(QDateTime(day.addDays(1), QTime(0, 0, 1), Qt::UTC)));
    // The unsaved countdown second is written to the old day before the display is reset.
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), day), QStringLiteral("00:03:01"));
    EXPECT_EQ(keeper.text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(keeper.date(), day.addDays(1));
    // GetNetHours also gives 00:00:00 for a date without a row, so the table is read directly to
    // prove that the new day's row was written.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Net Control - Time] FROM [Net Control - Times] WHERE [Net Control - Date] = ?"),
                          {QStringLiteral("2024-05-05")})
                  .toString(),
              QStringLiteral("00:00:00"));
    EXPECT_FALSE(keeper.ClockTick(QDateTime(day.addDays(1), QTime(0, 0, 2), Qt::UTC)));
}

// A live run of today, a run of another day logged after the fact while it runs, then the live
// run stopped: each day keeps its own total, and countdown seconds not saved yet stay with today.
TEST_F(NetControlRunsTest, EachRunsTimeGoesToItsOwnDate)
{
    const QDate today(2024, 5, 4);
    const QDate earlier(2024, 5, 1);
    // The earlier day starts with an hour on it, so its total shows whether time is added to the
    // stored value or overwrites it.
    clsNetControlRun::SaveTodaysNetHours(session(), earlier, QStringLiteral("01:00:00"));
    keeper.ShowDate(today);
    keeper.AddAndSave(NetTimeKeeper::TenMinutes, today); // the live run's Start
    keeper.StartCountdown();
    keeper.CountdownTick();
    keeper.CountdownTick(); // 00:10:02, not saved yet

    // The shown date changes while two countdown seconds are unsaved; they must end up in today's
    // total, not in this date's.
    keeper.ShowDate(earlier); // the date typed for the run logged after the fact
    keeper.StorePostLoggedRun(run(QStringLiteral("W2DEF"), QTime(9, 0), QTime(9, 20), Arlington, 0, earlier));
    EXPECT_EQ(keeper.text(), QStringLiteral("01:10:00"));

    // StoreRun adds no time, unlike StorePostLoggedRun: today stays at 00:10:02, as its ten
    // minutes were added at Start.
    keeper.StoreRun(run(QStringLiteral("N3GHI"), QTime(10, 0), QTime(10, 30), Fairfax, 0, today)); // the live run's Stop
    // The keeper still shows the earlier date here, so saving for today must not write that date's
    // 01:10:00 over today's total.
    keeper.Save(today); // leaving the screen with today back in the date box
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), today), QStringLiteral("00:10:02"));
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), earlier), QStringLiteral("01:10:00"));

    // A run of a date not shown adds its 10 minutes to that date without touching the shown one.
    keeper.AddAndSave(NetTimeKeeper::TenMinutes, today);
    // 00:10:02 plus ten minutes, added to the stored total of a date that is not on display.
    EXPECT_EQ(clsNetControlRun::GetNetHours(session(), today), QStringLiteral("00:20:02"));
    EXPECT_EQ(keeper.text(), QStringLiteral("01:10:00"));
}

} // namespace net_control_runs_test
