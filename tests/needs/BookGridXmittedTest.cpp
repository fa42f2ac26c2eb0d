// SPDX-License-Identifier: GPL-3.0-or-later
// The book grid's layouts of the transmitted-county books.
#include "BookGridFixture.h"

#include "core/AwardIds.h"

namespace book_grid_xmitted_test {

namespace {

// Checks how the grid presents the books of counties a station has transmitted from. Each test
// stores QSOs and the book rows that point at them, then calls show() for a book and a state, and
// reads back cells, row looks, caption and labels. All data, including award rows in the common
// database, has to be in place before show(), because the expectations read what that call
// produced. The Ran All State view is filled through rows of the plain transmitted book, so its
// tests make entries there.
TEST_F(BookGridTest, XmittedCountiesShowsOneRowPerDateAndBandWithTheCountOfRuns)
{
    // DE Kent run on one date on two bands, in two modes on one of them; TX Anderson elsewhere.
    qso({.id = 1, .call = "W2DEF", .hisCounty = IaAdair, .myCounty = DeKent, .band = "20", .mode = "CW"});
    qso({.id = 2, .call = "N3GHI", .myCounty = DeKent, .band = "20", .mode = "SSB"});
    qso({.id = 3, .call = "KD4XYZ", .myCounty = DeKent, .band = "40"});
    qso({.id = 4, .myCounty = TxAnderson});
    for (qint64 id : {1, 2, 3})
        entry(QStringLiteral("Xmitted Counties"), DeKent, id);
    entry(QStringLiteral("Xmitted Counties"), TxAnderson, 4);

    show(QStringLiteral("Xmitted Counties"), QStringLiteral("DE"), 1);
    // QSOs 1 and 2 share a date and the 20 m band, so they fold into one row; QSO 3 on 40 m makes
    // the second. New Castle and Sussex have no runs but still get a row each with a blank band: 2
    // + 2 = 4.
    ASSERT_EQ(grid().dataRowCount(), 4);
    EXPECT_EQ(column(BookGrid::ColCounty), (QStringList{"DE Kent (2)", "DE Kent (2)", "DE New Castle", "DE Sussex"}));
    EXPECT_EQ(column(BookGrid::ColBand), (QStringList{"20", "40", "", ""}));
    // In this book the column holds the county worked, here the one set as hisCounty on QSO 1,
    // since the county run from already stands in the county column. Row 0 is the header, so row 1
    // is the first data row.
    EXPECT_EQ(grid().text(1, BookGrid::ColMyCounty), QStringLiteral("IA Adair"));
    EXPECT_EQ(grid().header(BookGrid::ColCredit), QStringLiteral("Count"));
    // One of Delaware's three counties was run, but its two date and band rows both count as
    // transmitted, hence 1 and 2.
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: Xmitted Counties   -    State: DE          County Count: 1 of 3           "
                                                  "Transmitted County Count: 2"));
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Completed: 2"));

    show(QStringLiteral("Xmitted Counties"), QStringLiteral("All"));
    // With every state shown, Anderson adds one county and one run: 2 counties, and 2 + 1 = 3
    // transmitted.
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("County Count: 2 of 3077           Transmitted County Count: 3")))
        << view.FrameCaption().toStdString();
}

TEST_F(BookGridTest, XmittedMGCountsTheDaysACountyWasRun)
{
    // Five runs fall on three distinct days, so a count of rows (5) and a count of days (3) cannot
    // be mistaken for each other.
    const char* dates[] = {"2020-05-01", "2020-05-01", "2020-05-02", "2020-05-03", "2020-05-03"};
    for (qint64 id = 1; id <= 5; ++id) {
        qso({.id = id, .myCounty = DeKent, .date = dates[id - 1]});
        entry(QStringLiteral("Xmitted Counties - MG"), DeKent, id);
    }
    for (const char* state : {"DE", "All"}) {
        SCOPED_TRACE(state);
        show(QStringLiteral("Xmitted Counties - MG"), QLatin1String(state));
        const QList<int> kent = rowsOf(DeKent);
        // Runs of the same day are not folded together here: each of the five entries keeps its
        // own row, and each row repeats the county's day count.
        ASSERT_EQ(kent.size(), 5);
        for (int row : kent)
            EXPECT_EQ(grid().text(row, BookGrid::ColCounty), QStringLiteral("DE Kent (3)"));
        EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("MG Count: 5"))) << view.FrameCaption().toStdString();
    }
}

TEST_F(BookGridTest, XmittedMPNeedIsFiveHundredLessTheBookRows)
{
    qso({.id = 1, .myCounty = DeKent});
    qso({.id = 2, .myCounty = TxAnderson});
    entry(QStringLiteral("Xmitted Counties - MP"), DeKent, 1);
    entry(QStringLiteral("Xmitted Counties - MP"), TxAnderson, 2);
    show(QStringLiteral("Xmitted Counties - MP"), QStringLiteral("DE"));
    EXPECT_EQ(grid().dataRowCount(), 3);
    // The state figure covers Kent alone, while the total and the need span all states: Kent and
    // Anderson make 2, and 500 - 2 = 498 even with Delaware selected.
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: Xmitted Counties - MP          State: DE          Xmitted: 1          USA Total: 2"
                                                  "          Xmitted Need - MP: 498"));
}

TEST_F(BookGridTest, RanAllStateCountsRunsAfterTheLatestAwardDayOfTheState)
{
    // Two awards for the same state: the later one, 2020-05-01, sets the starting day. Measured
    // from the 2019 award, Kent's run would count too.
    SqliteDatabase& common = session().commonDb();
    for (const char* day : {"2019-01-01", "2020-05-01"})
        common.exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [State]) VALUES (?, 300, ?, 'DE')"),
                    {Me, QLatin1String(day)});
    qso({.id = 1, .myCounty = DeKent, .date = "2020-05-01"});     // the award day itself
    // The later run has the lower ID on purpose, so picking by ID or by order of entry would give
    // 2 instead of 3.
    qso({.id = 2, .myCounty = DeSussex, .date = "2020-05-03"});
    qso({.id = 3, .myCounty = DeSussex, .date = "2020-05-02"});   // the first run after the award
    for (auto [county, id] : {std::pair{DeKent, 1}, {DeSussex, 2}, {DeSussex, 3}})
        entry(QStringLiteral("Xmitted Counties"), county, id);

    show(QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 3);
    EXPECT_EQ(column(BookGrid::ColCounty), (QStringList{"Kent", "New Castle", "Sussex"}));
    // Kent ran on the award day and not after it, so its cell is blank like that of New Castle,
    // which never ran. Sussex has two runs but one row, holding the earlier.
    EXPECT_EQ(column(BookGrid::ColQsoId), (QStringList{"", "", "3"}));
    EXPECT_EQ(looks(), (QList<BookCellLook>{BookCellLook::Plain, BookCellLook::Plain, BookCellLook::Completed}));
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: Xmitted Counties  -  Ran All State     State: DE          Ran: 1          Need To Run: 2"
                                                  "      USA Count: 2"));
}

// The first run after the award is the first by day and time of day, however older logs wrote
// the time ("9:30:00" comes before "10:00:00") or the date (a time part after the day).
TEST_F(BookGridTest, RanAllStateTakesTheFirstRunByTimeOfDay)
{
    session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [State]) VALUES (?, 300, '2020-05-01', 'DE')"),
                              {Me});
    // Compared as text, "10:00:00" sorts before "9:30:00" and QSO 1 would win; read as times, QSO
    // 3 is first.
    qso({.id = 1, .myCounty = DeSussex, .date = "2020-05-02", .band = "20", .time = "10:00:00"});
    qso({.id = 2, .myCounty = DeSussex, .date = "2020-05-02 00:00:00", .band = "40", .time = "11:00:00"});
    qso({.id = 3, .myCounty = DeSussex, .date = "2020-05-02", .band = "15", .time = "9:30:00"});
    for (qint64 id : {1, 2, 3})
        entry(QStringLiteral("Xmitted Counties"), DeSussex, id);

    show(QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 3);
    EXPECT_EQ(column(BookGrid::ColQsoId), (QStringList{"", "", "3"}));
}

// A stored date that stands for no day (other separators, a day the calendar lacks) is no run
// after the award, as posting and Recalculate read it.
TEST_F(BookGridTest, RanAllStateReadsAStoredDateAsPostingDoes)
{
    session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [State]) VALUES (?, 300, '2020-05-01', 'DE')"),
                              {Me});
    // As plain text this date sorts after the award day, since a slash sorts after a hyphen, and
    // it would beat QSO 3. The same holds for June 31 below and for Kent's dotted date, so a text
    // comparison would credit all three.
    qso({.id = 1, .myCounty = DeSussex, .date = "2020/05/02", .time = "09:00:00"});
    qso({.id = 2, .myCounty = DeSussex, .date = "2020-06-31", .time = "09:10:00"});
    qso({.id = 3, .myCounty = DeSussex, .date = "2020-05-03", .time = "10:00:00"});
    qso({.id = 4, .myCounty = DeKent, .date = "2020.05.02"});
    for (auto [county, id] : {std::pair{DeSussex, 1}, {DeSussex, 2}, {DeSussex, 3}, {DeKent, 4}})
        entry(QStringLiteral("Xmitted Counties"), county, id);

    show(QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 3);
    EXPECT_EQ(column(BookGrid::ColCounty), (QStringList{"Kent", "New Castle", "Sussex"}));
    // Kent's only run has an unreadable date, so the county stays blank; Sussex falls to QSO 3,
    // its one run with a real day.
    EXPECT_EQ(column(BookGrid::ColQsoId), (QStringList{"", "", "3"}));
}

TEST_F(BookGridTest, MobileDiamondTransmittedNeedsAHolderClosingARunOfThree)
{
    // Kent: three on 20 m, the holder's sorted third, then three on 40 m: complete.
    // Sussex: four on 20 m, the holder's sorted fourth, then three on 40 m: not.
    qint64 id = 0;
    // Adds a QSO and its book row under one ID. The holder flag goes into the book row itself, and
    // the call differs as well so that the holder can be recognised in the grid.
    auto add = [&](qint64 county, const char* band, bool holder) {
        ++id;
        qso({.id = id, .call = holder ? "K0MP" : "W2DEF", .myCounty = county, .band = band});
        log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MD] ([County ID], [QSO ID], [Master Platinum Holder]) VALUES (?, ?, ?)"),
                   {county, id, holder ? 1 : 0});
    };
    add(DeKent, "20", true);
    add(DeKent, "20", false);
    add(DeKent, "20", false);
    for (int i = 0; i < 3; ++i)
        add(DeKent, "40", false);
    // Sussex gets seven rows to Kent's six and still fails: the number of runs does not decide it,
    // but where the holder's row falls among them.
    add(DeSussex, "20", true);
    for (int i = 0; i < 3; ++i)
        add(DeSussex, "20", false);
    for (int i = 0; i < 3; ++i)
        add(DeSussex, "40", false);

    show(QStringLiteral("Xmitted Counties - MD"), QStringLiteral("DE"));
    const QList<int> kent = rowsOf(DeKent);
    ASSERT_EQ(kent.size(), 6);
    // The holder was added first but is listed third, after the two other 20 m rows; the asterisk
    // marks the row.
    EXPECT_EQ(grid().text(kent[2], BookGrid::ColCall), QStringLiteral("K0MP *"));
    EXPECT_EQ(grid().text(kent[0], BookGrid::ColCredit), QStringLiteral("20"));
    for (int row : kent)
        EXPECT_EQ(grid().look(row), BookCellLook::Completed);
    for (int row : rowsOf(DeSussex))
        EXPECT_EQ(grid().look(row), BookCellLook::Plain);
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Total Completed: 1"));
    // Xmitted counts completed counties here, so Sussex is left out despite its rows, and the need
    // is 500 - 1 = 499.
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: Xmitted Counties - MD          State: DE (3)         Xmitted: 1          Xmitted USA: 1"
                                                  "          Xmitted Need - MD: 499"));
}

TEST_F(BookGridTest, DoubleDiamondCountsFromTheUsersMobileDiamondAward)
{
    SqliteDatabase& common = session().commonDb();
    // The user's own award date is the threshold for the rows shown. The second award belongs to
    // call ID 1500, which the holder's QSOs carry.
    FixtureBuilder::addAward(common, Me, AwardIds::MobileDiamond, QDate(2019, 1, 1), QStringLiteral("K1ABC"));
    FixtureBuilder::addAward(common, 1500, AwardIds::MobileDiamond, QDate(2018, 1, 1), QStringLiteral("W2DEF"));
    qint64 id = 0;
    auto add = [&](qint64 county, const char* band, bool holder, const char* date = "2020-05-01") {
        ++id;
        qso({.id = id, .call = holder ? "W2DEF" : "N3GHI", .myCounty = county, .date = date, .band = band, .callId = holder ? 1500 : 3000});
        log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - DD] ([County ID], [QSO ID], [Mobile Diamond Holder]) VALUES (?, ?, ?)"),
                   {county, id, holder ? 1 : 0});
    };
    // Kent: five on 20 m (one with a holder) and one on 40 m: complete. Sussex: five in all.
    add(DeKent, "20", true);
    for (int i = 0; i < 4; ++i)
        add(DeKent, "20", false);
    add(DeKent, "40", false);
    add(DeKent, "40", false, "2018-06-01"); // before the award: not shown
    add(DeSussex, "20", true);
    for (int i = 0; i < 3; ++i)
        add(DeSussex, "20", false);
    add(DeSussex, "40", false);

    show(QStringLiteral("Xmitted Counties - DD"), QStringLiteral("DE"));
    const QList<int> kent = rowsOf(DeKent);
    // Seven Kent rows were stored, and the one from 2018 is dropped because it precedes the 2019
    // award.
    ASSERT_EQ(kent.size(), 6);
    for (int row : kent)
        EXPECT_EQ(grid().look(row), BookCellLook::Completed);
    for (int row : rowsOf(DeSussex))
        EXPECT_EQ(grid().look(row), BookCellLook::Plain);
    EXPECT_EQ(rowsOf(DeNewCastle).size(), 0);
    EXPECT_EQ(grid().text(kent[4], BookGrid::ColCall), QStringLiteral("W2DEF * "));
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Total Completed: 1"));
    // Unlike the MD caption, Xmitted counts both counties with rows, complete or not; the need is
    // still taken from the completed ones, 500 - 1 = 499.
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: Xmitted Counties - DD          State: DE (3)         Xmitted: 2          "
                                                  "Xmitted USA Complete - DD: 1          Xmitted USA Need - DD: 499"));
}

TEST_F(BookGridTest, DoubleDiamondWithoutTheAwardSaysSoAndShowsNothing)
{
    qso({.id = 1, .myCounty = DeKent});
    // The book does hold a row, so the empty grid comes from the missing award and not from an
    // empty book.
    entry(QStringLiteral("Xmitted Counties - DD"), DeKent, 1);
    t.prompt().expectTell(QStringLiteral("No Mobile Diamond award is recorded for K1ABC."));
    show(QStringLiteral("Xmitted Counties - DD"), QStringLiteral("DE"));
    // The header row alone remains, without even the blank rows for counties not run.
    EXPECT_EQ(grid().rowCount(), 1);
    t.prompt().verify();
}

} // namespace

} // namespace book_grid_xmitted_test
