// SPDX-License-Identifier: GPL-3.0-or-later
// A Mobile Run posted from a county of the shipped data (MA Middlesex and its county line) with
// stations of no known county, for the user and the team mate: Ran All USA credits the counties
// I ran, whatever his county, and every book of both logs holds after Recalculate of every book
// what posting wrote, also when the run's times are later than the clock's.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunPosting.h"
#include "platform/SqliteDatabase.h"
#include "BookSnapshot.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace mobile_run_unknown_county_books_test {

namespace {

const QString UserCall = QStringLiteral("K1MID");
const QString MateCall = QStringLiteral("K1TM");
constexpr qint64 Middlesex = 1159; // MA Middlesex
constexpr qint64 Essex = 1155;     // MA Essex, on its county line
constexpr qint64 Unknown = 9999;   // state XX, county "Unknown"

struct RunCase
{
    const char* name;
    QTime clock;            // the UTC time the run is posted and recalculated at
    bool countyLine;        // my county line chosen too
    bool hisUnknownChosen;  // his county chosen as XX Unknown (operation M) rather than left out (operation U)
};

class MobileRunUnknownCountyBooksTest : public ::testing::TestWithParam<RunCase>
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        t.clock().set(QDateTime(QDate(2026, 12, 12), GetParam().clock, Qt::UTC));
        SqliteDatabase& common = session().commonDb();
        FixtureBuilder::addCountyHunter(common, 1, UserCall, QStringLiteral("Mid"), QStringLiteral("MA"), QStringLiteral("Middlesex"));
        FixtureBuilder::addCountyHunter(common, 2, MateCall, QStringLiteral("Tim"), QStringLiteral("MA"), QStringLiteral("Essex"));
        FixtureBuilder::addCountyHunter(common, 3, QStringLiteral("W2DEF"), QStringLiteral("Bob"), QStringLiteral("SD"), QStringLiteral("Pennington"));
        FixtureBuilder::addCountyHunter(common, 4, QStringLiteral("N3GHI"), QStringLiteral("Carol"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
        // Each has run some of the country already: Ran All USA I is the open book.
        BookSnapshot::ListEveryBookEmpty(session().logDb());
        const QString userLog = session().logPath(UserCall);
        session().closeAll();
        ASSERT_TRUE(QFile::copy(userLog, session().logPath(MateCall)));

        session().setUserCall(UserCall);
        session().setCurrentCall(UserCall);
        session().setCurrentCallId(1);
        session().setTeamMateCall(MateCall);
        CountyHunters::GetAll(session());
        clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        own.setCallID(1);
        own.setCurrentCall(UserCall);
        own.setTeamMateCall(MateCall);
        own.setTeamMateID(2);
        clsBook::Open(session());
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
        LoadNthTimeWindows(session());
    }

    Session& session() { return t.session(); }

    MobileRunRow row(const char* calls, int minute) const
    {
        MobileRunRow r;
        r.calls = QLatin1String(calls);
        r.date = QDate(2026, 12, 12);
        r.time = QTime(10, minute);
        r.rstHis = QStringLiteral("59");
        r.rstMine = QStringLiteral("59");
        r.teamMate = true;
        r.bigRig = QStringLiteral("N/A");
        if (GetParam().hisUnknownChosen) {
            r.operationHis = QStringLiteral("M");
            r.hisState = QStringLiteral("XX");
            r.hisCounty = QStringLiteral("Unknown");
            r.hisCountyId = Unknown;
        } else {
            r.operationHis = QStringLiteral("U");
        }
        return r;
    }

    // Every book of the side's log.
    BookSnapshot::Books booksOf(const QString& call)
    {
        std::optional<ScopedCallSwitch> switched;
        if (call != UserCall)
            switched.emplace(session(), call, 2);
        return BookSnapshot::Of(session().logDb());
    }

    void recalculateEveryBook(const QString& call)
    {
        std::optional<ScopedCallSwitch> switched;
        if (call != UserCall)
            switched.emplace(session(), call, 2);
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    }

    TestSession t;
};

TEST_P(MobileRunUnknownCountyBooksTest, RecalculateOfEveryBookKeepsWhatPostingWrote)
{
    const RunCase& c = GetParam();
    MobileRunGrid grid;
    grid.AddRow(row("W2DEF", 5));
    grid.AddRow(row("N3GHI", 7));
    MobileRunPosting::Station station;
    station.myCounty = Middlesex;
    if (c.countyLine)
        station.myCountyLine = Essex;
    station.myCountyText = QStringLiteral("Middlesex");
    station.band = QStringLiteral("20");
    station.mode = QStringLiteral("SSB");
    station.frequency = QStringLiteral("14.336");
    station.operationMine = QStringLiteral("M");
    station.contactDate = QDate(2026, 12, 12);
    station.teamMateCall = MateCall;
    t.prompt().allowAnyTell();
    ASSERT_EQ(MobileRunPosting(session()).PostToLog(grid, station, false).outcome, MobileRunPosting::Outcome::Posted);

    for (const QString& call : {UserCall, MateCall}) {
        SCOPED_TRACE(call.toStdString());
        const BookSnapshot::Books posted = booksOf(call);
        // Ran All USA I: my county (and my county line) from the first QSO made there.
        const QStringList ranAll = posted.value(QStringLiteral("Ran All USA I"));
        if (call == UserCall)
            EXPECT_EQ(ranAll.size(), c.countyLine ? 2 : 1) << ranAll.join(QLatin1Char(' ')).toStdString();
        recalculateEveryBook(call);
        const BookSnapshot::Books recalculated = booksOf(call);
        for (auto it = posted.cbegin(); it != posted.cend(); ++it)
            EXPECT_EQ(recalculated.value(it.key()), it.value()) << it.key().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MobileRunUnknownCountyBooksTest,
    ::testing::Values(RunCase{"HisCountyLeftOut", QTime(15, 0), false, false}, RunCase{"HisCountyLeftOutOnMyCountyLine", QTime(15, 0), true, false},
                      RunCase{"HisCountyUnknown", QTime(15, 0), false, true}, RunCase{"HisCountyUnknownOnMyCountyLine", QTime(15, 0), true, true},
                      // The run is posted before its times have come (a run logged ahead of the
                      // clock, a start date of a time zone ahead of UTC): the series books keep
                      // what posting gave them.
                      RunCase{"PostedBeforeItsTimes", QTime(10, 4), true, true}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace mobile_run_unknown_county_books_test
