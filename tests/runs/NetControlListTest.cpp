// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetControlList.h"
#include "runs/NetRunTimer.h"
#include "runs/NetSpotLine.h"

#include <gtest/gtest.h>

namespace net_control_list_test {

namespace {

QStringList callsOf(const NetControlList& list)
{
    QStringList calls;
    for (const NetControlMobile& row : list.rows())
        calls << row.calls;
    return calls;
}

// Each row gets the same name, since the tests using this look only at calls and their order. A
// call that AddMobile refuses would be missing from the list.
NetControlList listOf(std::initializer_list<const char*> calls)
{
    NetControlList list;
    for (const char* call : calls)
        list.AddMobile(QLatin1String(call), QStringLiteral("Name"));
    return list;
}

} // namespace

TEST(NetControlList, AddNumbersFromOneAndAddsACallOnlyOnce)
{
    NetControlList list;
    // AddMobile returns the new row's position counted from 1, and 0 when nothing was added.
    EXPECT_EQ(list.AddMobile(QStringLiteral("K1ABC"), QStringLiteral("Alice")), 1);
    EXPECT_EQ(NetControlList::NumberText(1), QStringLiteral("  1"));
    EXPECT_EQ(NetControlList::NumberText(12), QStringLiteral(" 12"));
    EXPECT_EQ(list.AddMobile(QStringLiteral("k1abc"), QStringLiteral("Alice")), 0) << "the same call again adds nothing";
    EXPECT_EQ(list.AddMobile(QStringLiteral("W2DEF/K1ABC"), QStringLiteral("Bob/Alice")), 0) << "the typed text holds a listed call";
    // The two refused adds used up no number, so this call becomes 2.
    EXPECT_EQ(list.AddMobile(QStringLiteral("W2DEF"), QStringLiteral("Bob")), 2);
    EXPECT_EQ(callsOf(list), (QStringList{"K1ABC", "W2DEF"}));
}

TEST(NetControlList, FindCallInQueue)
{
    NetControlList list = listOf({"K1ABC", "W2DEF/N3GHI"});
    // Letter case is ignored, but the whole text of the row has to match.
    EXPECT_EQ(list.FindCallInQueue(QStringLiteral("w2def/n3ghi"), QStringLiteral("Bob/Carol")), 2);
    EXPECT_EQ(list.FindCallInQueue(QStringLiteral("W2DEF"), QStringLiteral("Bob")), 0) << "a part of a listed pair is not the pair";
    // K1ABC is in the list, yet the name "New Call" alone makes the answer 0.
    EXPECT_EQ(list.FindCallInQueue(QStringLiteral("K1ABC"), QStringLiteral("New Call")), 0) << "an unknown call is never listed";
    // A mobile started with an empty call box has no calls and matches anything.
    list.StartRun(0, NetControlMobile{});
    // Position 0 put the empty row at the top, so it is met first and answers 1 for a call that
    // has no row of its own.
    EXPECT_EQ(list.FindCallInQueue(QStringLiteral("W2DEF"), QStringLiteral("Bob")), 1);
}

TEST(NetControlList, StartInsertsAnUnlistedMobileAtTheTopAndStopSendsItToTheBottom)
{
    NetControlList list = listOf({"K1ABC", "W2DEF"});
    NetControlMobile run;
    run.calls = QStringLiteral("N3GHI");
    run.start = QDateTime(QDate(2024, 5, 4), QTime(10, 0), Qt::UTC);
    // The search gives 0 for N3GHI, and StartRun takes 0 as "not listed" and inserts the row at
    // position 1.
    EXPECT_EQ(list.StartRun(list.FindCallInQueue(run.calls, QStringLiteral("Carol")), run), 1);
    EXPECT_EQ(callsOf(list), (QStringList{"N3GHI", "K1ABC", "W2DEF"}));
    EXPECT_EQ(list.at(1).mark, QStringLiteral("Active"));

    const QDateTime stop(QDate(2024, 5, 4), QTime(10, 12, 30), Qt::UTC);
    // Stopping returns the row's new position, clears its mark and records the stop time, while
    // the start time stays.
    EXPECT_EQ(list.StopRun(1, stop), 3);
    EXPECT_EQ(callsOf(list), (QStringList{"K1ABC", "W2DEF", "N3GHI"}));
    EXPECT_EQ(list.at(3).mark, QString());
    EXPECT_EQ(list.at(3).stop, stop);
    EXPECT_EQ(list.at(3).start, run.start);

    // A listed mobile is started where it is and brought up.
    run.calls = QStringLiteral("W2DEF");
    // W2DEF stands at 2 after the stop above. Starting it moves that row to 1 and adds no second
    // one, so the list still has three rows.
    EXPECT_EQ(list.StartRun(2, run), 1);
    EXPECT_EQ(callsOf(list), (QStringList{"W2DEF", "K1ABC", "N3GHI"}));
}

TEST(NetControlList, MovesDeleteAndHold)
{
    // Each move returns the row's new position, and each step below works on the order the step
    // before it left.
    NetControlList list = listOf({"A1", "B2", "C3", "D4"});
    EXPECT_EQ(list.MoveUp(3), 2);
    EXPECT_EQ(callsOf(list), (QStringList{"A1", "C3", "B2", "D4"}));
    EXPECT_EQ(list.MoveDown(1), 2);
    EXPECT_EQ(callsOf(list), (QStringList{"C3", "A1", "B2", "D4"}));
    EXPECT_EQ(list.MoveToTop(4), 1);
    EXPECT_EQ(callsOf(list), (QStringList{"D4", "C3", "A1", "B2"}));
    EXPECT_EQ(list.MoveToBottom(2), 4);
    EXPECT_EQ(callsOf(list), (QStringList{"D4", "A1", "B2", "C3"}));
    EXPECT_EQ(list.MoveUp(1), 1) << "the top stays";
    EXPECT_EQ(list.MoveDown(4), 4) << "the bottom stays";

    EXPECT_EQ(list.ToggleHold(2), QStringLiteral("Hold"));
    EXPECT_EQ(list.ToggleHold(2), QString());
    // B2 is third in D4, A1, B2, C3, and starting it gives B2, D4, A1, C3. Position 1 in the hold
    // and delete below is therefore B2.
    list.StartRun(3, NetControlMobile{QStringLiteral("B2")});
    EXPECT_EQ(list.ToggleHold(1), QStringLiteral("Active")) << "a running mobile is not held";

    list.Delete(1);
    EXPECT_EQ(callsOf(list), (QStringList{"D4", "A1", "C3"}));
}

TEST(NetRunTimer, CountsDownThenOverAndStopsAHundredAndFiftySecondsPast)
{
    const QDateTime start(QDate(2024, 5, 4), QTime(10, 0), Qt::UTC);
    NetRunTimer timer;
    // The label is minus while time remains and plus once the run is over its minutes.
    EXPECT_EQ(timer.Start(start, 10), QStringLiteral("-10:00"));
    struct Case
    {
        int secondsAfterStart;
        const char* label;
        bool over;
    };
    // A run of 10 minutes ends at second 600, which still reads -00:00 and is not over; over
    // begins at 601. Second 749 is 149 past the end, so +02:29, the last second before the timer
    // stops.
    for (const Case& c : {Case{1, "-09:59", false}, Case{599, "-00:01", false}, Case{600, "-00:00", false}, Case{601, "+00:01", true},
                          Case{749, "+02:29", true}}) {
        // The time is passed in, so the test needs no real clock.
        const auto tick = timer.TickAt(start.addSecs(c.secondsAfterStart));
        ASSERT_TRUE(tick) << c.secondsAfterStart;
        EXPECT_EQ(tick->label, QLatin1String(c.label)) << c.secondsAfterStart;
        EXPECT_EQ(tick->over, c.over) << c.secondsAfterStart;
        EXPECT_FALSE(tick->stopped);
    }
    // 600 + 150 = 750. This tick still returns a value, carrying the stopped flag; later ticks
    // return nothing.
    const auto last = timer.TickAt(start.addSecs(750));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->stopped);
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.TickAt(start.addSecs(751)));
    // A timer that has stopped can be started again with another length.
    EXPECT_EQ(timer.Start(start, 4), QStringLiteral("-04:00"));
}

TEST(NetSpotLine, FrequencyWithoutPeriodsCallsCountyStateAndMode)
{
    // The period is taken out, so 14.336 becomes 14336, while a pair of calls keeps its slash. The
    // line ends with a carriage return and line feed.
    EXPECT_EQ(NetSpotLine(QStringLiteral("14.336"), QStringLiteral("K1ABC/W2XYZ"), QStringLiteral("Weld"), QStringLiteral("CO"),
                          QStringLiteral("SSB")),
              QByteArray("DX 14336 K1ABC/W2XYZ Weld, CO (SSB)\r\n"));
    // A frequency typed without a period goes through unchanged.
    EXPECT_EQ(NetSpotLine(QStringLiteral("7188"), QStringLiteral("K1ABC"), QStringLiteral("Fairfax"), QStringLiteral("VA"),
                          QStringLiteral("CW")),
              QByteArray("DX 7188 K1ABC Fairfax, VA (CW)\r\n"));
}

} // namespace net_control_list_test
