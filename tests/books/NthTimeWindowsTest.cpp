// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/NthTimeWindows.h"

namespace nth_time_windows_test {

namespace {

// Checks how the awards a call holds divide time into windows, one series of award IDs at a time,
// and where a QSO day falls in such a window. The tests set award rows and the signed-in call, run
// LoadNthTimeWindows on the session, then read the windows back from NthTime::State as text. The
// last test needs no loading and passes hand-made windows straight to PlaceInWindow.
class NthTimeWindowsTest : public AwardBooksTest
{
protected:
    void SetUp() override
    {
        AwardBooksTest::SetUp();
        // OR IGNORE leaves a name that is already there untouched, so an ID in this list may
        // already be present.
        for (int id : {61, 62, 73, 74, 75, 76, 77, 78, 79, 401, 402})
            common().exec(QStringLiteral("INSERT OR IGNORE INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"),
                          {id, QStringLiteral("Award %1").arg(id)});
    }

    // "key start..end" of each window, joined by "; ".
    static QString text(const colNthTime* windows)
    {
        // A missing collection gets its own text, so it can't be mistaken for an empty one, which
        // gives an empty string.
        if (!windows)
            return QStringLiteral("<none>");
        QStringList parts;
        for (const clsNthTime& w : *windows)
            parts << QStringLiteral("%1 %2..%3").arg(w.AwardID).arg(w.StartDate.toString(Qt::ISODate), w.EndDate.toString(Qt::ISODate));
        return parts.join(QStringLiteral("; "));
    }
    QString windowsOf(int base, bool teamMate = false)
    {
        // Reads what the last LoadNthTimeWindows left in the session, so load again after changing
        // awards, call or team mate.
        return text(NthTime::State::of(session()).windows(base, teamMate));
    }
};

TEST_F(NthTimeWindowsTest, EachSeriesGetsAWindowPerAwardHeldAndOneOpenWindow)
{
    const qint64 dave = Ids::DaveCallId;
    struct Case
    {
        const char* what;
        qint64 callId;
        QList<QPair<int, QPair<QDate, int>>> awards; // award, date, counties
        int base;
        // Each window starts where the one before it ends. Carol's awards of 2008-01-10 and
        // 2011-07-04 give 1001 up to the first date, 1002 between the two, and 1003 open until
        // 3000-01-01. A CW award with 3075 counties closes nothing, while 3076 ends 61 and opens
        // 62.
        const char* expected;
    } cases[] = {
        {"two USA - CA awards", Ids::CarolCallId, {}, 1000,
         "1001 1900-01-01..2008-01-10; 1002 2008-01-10..2011-07-04; 1003 2011-07-04..3000-01-01"},
        {"no BINGO award", Ids::AliceCallId, {}, 70, "71 1900-01-01..3000-01-01"},
        {"CW short of every county", dave, {{61, {QDate(2019, 5, 1), 3075}}}, 60, "61 1900-01-01..3000-01-01"},
        {"CW with every county", dave, {{61, {QDate(2019, 5, 1), 3076}}}, 60, "61 1900-01-01..2019-05-01; 62 2019-05-01..3000-01-01"},
        {"No Star without an award", dave, {}, 300, "301 2010-01-01..3000-01-01"},
        {"SSB without an award", dave, {}, 400, "401 2015-02-05..3000-01-01"},
        {"two awards on one day", dave, {{401, {QDate(2016, 1, 1), 3077}}, {402, {QDate(2016, 1, 1), 3077}}}, 400,
         "401 1900-01-01..2016-01-01; 402 2016-01-01..2016-01-01"},
        // The series' last award: nothing is open, and nothing is told.
        {"the last BINGO award", dave, {{71, {QDate(2016, 1, 1), 3077}}, {79, {QDate(2020, 1, 1), 3077}}}, 70,
         "71 1900-01-01..2016-01-01; 79 2016-01-01..2020-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's awards, which would otherwise add windows to this one. Only
        // Dave's rows go, as the Carol and Alice cases rely on awards set up elsewhere.
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = ?"), {dave});
        for (const auto& a : c.awards)
            award(dave, a.first, a.second.first, a.second.second);
        signInAs(c.callId);
        LoadNthTimeWindows(session());
        EXPECT_EQ(windowsOf(c.base), QLatin1String(c.expected));
    }
    // Checked once after the loop, so a message shown in any of the cases fails the test.
    EXPECT_TRUE(t.prompt().shown().isEmpty());
}

TEST_F(NthTimeWindowsTest, TheTeamMatesWindowsAreHisOwnAndTheCurrentCallComesBack)
{
    const QString before = session().currentCall();
    LoadNthTimeWindows(session());
    EXPECT_EQ(windowsOf(1000, true), QStringLiteral("<none>"));

    giveTeamMate(QStringLiteral("N3GHI"), Ids::CarolCallId);
    LoadNthTimeWindows(session());
    EXPECT_EQ(windowsOf(1000), QStringLiteral("1001 1900-01-01..2010-06-01; 1002 2010-06-01..3000-01-01"));
    EXPECT_EQ(windowsOf(1000, true), QStringLiteral("1001 1900-01-01..2008-01-10; 1002 2008-01-10..2011-07-04; 1003 2011-07-04..3000-01-01"));
    // Loading the team mate's windows must not leave the session on his call or Call ID.
    EXPECT_EQ(session().currentCall(), before);
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);
}

TEST_F(NthTimeWindowsTest, AQSODayFallsInsideOnTheStartOrEndDayOrOutside)
{
    const clsNthTime window{1002, QStringLiteral(" 2nd Time"), QDate(2011, 7, 4), QDate(2008, 1, 10), QDate(2011, 7, 4)};
    // The start day of this window counts as Inside, unlike 2008-01-10 in the window above, which
    // is StartDay.
    const clsNthTime firstNoStar{301, QStringLiteral("USA - No Star"), QDate(), QDate(2010, 1, 1), QDate(3000, 1, 1)};
    // Start and end are the same day, so the window holds no day at all: even 2016-01-01 is
    // Outside, not StartDay or EndDay.
    const clsNthTime oneDay{402, QStringLiteral("USA - SSB II"), QDate(2016, 1, 1), QDate(2016, 1, 1), QDate(2016, 1, 1)};
    using P = NthTime::Place;
    struct Case
    {
        const clsNthTime* window;
        QDate day;
        P expected;
    } cases[] = {
        {&window, QDate(2009, 5, 1), P::Inside},   {&window, QDate(2008, 1, 10), P::StartDay}, {&window, QDate(2011, 7, 4), P::EndDay},
        {&window, QDate(2011, 7, 5), P::Outside},  {&window, QDate(2008, 1, 9), P::Outside},   {&firstNoStar, QDate(2010, 1, 1), P::Inside},
        {&firstNoStar, QDate(2009, 12, 31), P::Outside}, {&oneDay, QDate(2016, 1, 1), P::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NthTime::PlaceInWindow(*c.window, c.day), c.expected) << c.window->AwardID << " " << c.day.toString(Qt::ISODate).toStdString();
}

} // namespace

} // namespace nth_time_windows_test
