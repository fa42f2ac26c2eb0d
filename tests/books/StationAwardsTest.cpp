// SPDX-License-Identifier: GPL-3.0-or-later
// The awards a rebuild reads for every station: each station's own, whatever the other stations'
// Call IDs, small and side by side or far apart.
#include "RebuildFixture.h"

#include "books/StationAwards.h"

#include <vector>

namespace station_awards_test {

namespace {

struct Award
{
    QVariant callId; // as stored
    int awardId;
    const char* date;
};

// Stations next to one another, one with several awards out of the order of their IDs, one
// whose awards lie outside the range read, and one whose award has no day.
const std::vector<Award> Near = {
    {qint64(1), 1001, "2010-01-02"},
    {qint64(2), 1003, "2012-05-06"},
    {qint64(2), 1001, "2010-03-04"},
    {qint64(2), 1002, "2011-04-05"},
    {qint64(3), 2001, "2010-01-01"},
    {qint64(5), 1001, "no day"},
    {qint64(6), 1002, "2013-07-08"},
};

struct Station
{
    qint64 callId;
    std::vector<std::pair<int, QDate>> held; // in ascending award ID
};

const std::vector<Station> Expected = {
    {1, {{1001, QDate(2010, 1, 2)}}},
    {2, {{1001, QDate(2010, 3, 4)}, {1002, QDate(2011, 4, 5)}, {1003, QDate(2012, 5, 6)}}},
    {3, {}},
    {4, {}},
    {5, {}},
    {6, {{1002, QDate(2013, 7, 8)}}},
    {7, {}},
    {-1, {}},
};

class StationAwardsTest : public RebuildTest
{
protected:
    void store(const std::vector<Award>& awards)
    {
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
        int number = 0;
        for (const Award& a : awards) {
            common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Certificate Number], [Award Date], [To Call], [Counties]) "
                                         "VALUES (?, ?, ?, ?, 'W9HLD', 3077)"),
                          {a.callId, a.awardId, ++number, QString::fromLatin1(a.date)});
        }
    }
    static void expectHeld(const StationAwards& awards, const Station& s)
    {
        SCOPED_TRACE(s.callId);
        const auto held = awards.held(s.callId);
        ASSERT_EQ(held.size(), s.held.size());
        for (size_t n = 0; n < held.size(); ++n)
            EXPECT_EQ(held[n], s.held[n]) << n;
        const QDate late(2100, 1, 1);
        EXPECT_EQ(awards.countBy(s.callId, late, 1999), int(s.held.size()));
        EXPECT_EQ(awards.countBy(s.callId, late, 1001), s.held.empty() || s.held.front().first != 1001 ? 0 : 1);
        EXPECT_EQ(awards.highestBy(s.callId, late), s.held.empty() ? 0 : s.held.back().first);
        EXPECT_EQ(awards.holds(s.callId, 1002), std::any_of(s.held.begin(), s.held.end(), [](const auto& a) { return a.first == 1002; }));
        for (const auto& [id, day] : s.held) {
            EXPECT_EQ(awards.countBy(s.callId, day.addDays(-1), 1999), std::count_if(s.held.begin(), s.held.end(), [&](const auto& a) { return a.second < day; }));
            EXPECT_GE(awards.highestBy(s.callId, day), id);
        }
    }
};

TEST_F(StationAwardsTest, EachStationHoldsItsOwnAwardsWhereverTheOtherIdsLie)
{
    // The stations alone; with a station far beyond them; with one below 0; with one stored as
    // text, which reads as 0 and sorts after the numbers.
    const std::vector<std::vector<Award>> others = {
        {},
        {{qint64(1) << 40, 1001, "2015-01-01"}},
        {{qint64(-3), 1001, "2015-01-01"}},
        {{QStringLiteral("X9"), 1001, "2015-01-01"}}, // read as 0
    };
    for (const std::vector<Award>& more : others) {
        SCOPED_TRACE(more.empty() ? std::string("alone") : more.front().callId.toString().toStdString());
        std::vector<Award> all = Near;
        all.insert(all.end(), more.begin(), more.end());
        store(all);
        const StationAwards awards(log(), 1001, 1999);
        for (const Station& s : Expected)
            expectHeld(awards, s);
        for (const Award& a : more)
            expectHeld(awards, {a.callId.toLongLong(), {{a.awardId, QDate::fromString(QLatin1String(a.date), Qt::ISODate)}}});
    }
}

} // namespace

} // namespace station_awards_test
