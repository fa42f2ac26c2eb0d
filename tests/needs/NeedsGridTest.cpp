// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsGridFixture.h"

namespace needs_grid_test {

namespace {

// Builds needs grids from credited logs and checks their rows, counts, cell looks and records.
// Counties are credited before the books are tracked, since tracking loads the needs that the
// builder then turns into rows. Headers are created first, which starts the grid anew, then the
// county's rows are added and after them those of a county line. The records tie each book to its
// row numbers, with 0 standing for no row.
TEST_F(NeedsGridTest, EachBookNeedingTheCountyGetsARowWithItsStateAndCountryCounts)
{
    needOnly(Forty, {Ids::IaOBrien, Ids::VaFairfax});
    needOnly(QStringLiteral("Big Rig"), {Ids::IaOBrien, Ids::IaOsceola, Ids::VaFairfax});
    needOnly(QStringLiteral("YL"), {Ids::IaOsceola}); // not O'Brien: no row
    track({Twenty, Forty, QStringLiteral("YL"), QStringLiteral("Big Rig")});
    build(Ids::IaOBrien);

    // 20 Meters has no credits, so it needs both Iowa counties and all nine in the list. 40 Meters
    // needs one county in Iowa and one in Virginia, giving 1 and 2; Big Rig needs two and one,
    // giving 2 and 3.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("IA O'Brien |  20 Meters | 2 | 9"),
                                   QStringLiteral("IA O'Brien |  40 Meters | 1 | 2"),
                                   QStringLiteral("IA O'Brien | Big Rig | 2 | 3")}));
    EXPECT_EQ(grid.headers().value(1), QStringLiteral("Book\nK1ABC"));
    EXPECT_EQ(grid.headers().value(2), QStringLiteral("IA\nNeeds"));
    // The state's last need of the book stands on yellow; the others are plain.
    EXPECT_EQ(grid.look(2, NeedsGrid::ColStateNeeds), NeedsCellLook::LastOfState);
    EXPECT_EQ(grid.look(1, NeedsGrid::ColStateNeeds), NeedsCellLook::Plain);
    // Holds the same count as the state needs cell, whose text a highlight may replace with "LC".
    EXPECT_EQ(grid.text(2, NeedsGrid::ColStateNeedCount), QStringLiteral("1"));
    EXPECT_EQ(grid.text(3, NeedsGrid::ColCountyId), QString::number(Ids::IaOBrien));
    // One record per book shown, and the header record for any other.
    EXPECT_EQ(grid.records().Count(), 4);
    EXPECT_EQ(rowOf(QStringLiteral("Big Rig")), 3);
    EXPECT_EQ(grid.records().Item(QStringLiteral("YL")).NeedType, QStringLiteral("Dummy"));
    EXPECT_EQ(grid.records().Item(Forty).NeedType, QStringLiteral("Band"));
}

TEST_F(NeedsGridTest, ABookNeedingCountyAndCountyLineHasOneRecordWithBothRows)
{
    needOnly(Forty, {Ids::IaOBrien});                   // the county only
    needOnly(QStringLiteral("YL"), {Ids::IaOsceola});    // the county line only
    track({Twenty, Forty, QStringLiteral("YL")});
    build(Ids::IaOBrien, Ids::IaOsceola);

    // The county's rows come first in tracking order, then the county line's. 20 Meters needs both
    // counties and so stands on rows 1 and 3, yet keeps a single record that holds both numbers.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("IA O'Brien |  20 Meters | 2 | 9"), QStringLiteral("IA O'Brien |  40 Meters | 1 | 1"),
                                   QStringLiteral("IA Osceola |  20 Meters | 2 | 9"), QStringLiteral("IA Osceola | YL | 1 | 1")}));
    EXPECT_EQ(rowOf(Twenty), 1);
    EXPECT_EQ(rowOf(Twenty, true), 3);
    // Row 0 is the header, so 0 can stand for "no such row".
    EXPECT_EQ(rowOf(Forty, true), 0);
    EXPECT_EQ(rowOf(QStringLiteral("YL")), 0);
    EXPECT_EQ(rowOf(QStringLiteral("YL"), true), 4);
    EXPECT_EQ(grid.records().Count(), 4) << "header, 20 m, 40 m, YL";
}

TEST_F(NeedsGridTest, ANewCountyLineReplacesEveryOldCountyLineRow)
{
    needOnly(Forty, {Ids::IaOsceola, Ids::IaOBrien});
    track({Forty});

    struct Case
    {
        const char* name;
        qint64 county;
        // In the first case the county and the old county line are both O'Brien. One row stays and
        // the other goes, so removal depends on the kind of row and not on the county's name.
        QStringList expected; // after a second county line, Osceola after O'Brien
    };
    // O'Brien's own row stays; with a county no book needs, the first data row is a
    // county-line row, and it goes too.
    const Case cases[] = {
        {"CountyRowsStay", Ids::IaOBrien, {QStringLiteral("IA O'Brien |  40 Meters | 2 | 2"), QStringLiteral("IA Osceola |  40 Meters | 2 | 2")}},
        {"FirstDataRowGoes", Ids::VaArlington, {QStringLiteral("IA Osceola |  40 Meters | 2 | 2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.county, Ids::IaOBrien);
        // The old county-line rows are removed before the new ones are added, the same order
        // build() uses.
        NeedsGridBuilder::RemoveCountyLineRows(grid);
        NeedsGridBuilder(session(), engine()).PopulateGrid(grid, QString::number(Ids::IaOsceola), QLatin1String(Me), true);
        EXPECT_EQ(rows(), c.expected);
        // The record must follow the new row: it is the last one in both cases, row 2 behind
        // O'Brien's own row and row 1 when no county row is left.
        EXPECT_EQ(rowOf(Forty, true), grid.rowCount() - 1);
    }
}

TEST_F(NeedsGridTest, NothingIsAddedForCountyZeroAnUnneededCountyOrAnUnknownCall)
{
    track({Forty});
    // A zero, a text that is no number and a county the book does not need are all passed over
    // without an error, leaving only the header row and its record.
    for (const QString& county : {QStringLiteral("0"), QStringLiteral("abc"), QString::number(Ids::CityFairfax)}) {
        // Starts each pass from a grid with headers alone, so rows added for one county could not
        // hide behind those of another.
        build(0);
        NeedsGridBuilder(session(), engine()).PopulateGrid(grid, county, QLatin1String(Me), false);
        EXPECT_EQ(grid.rowCount(), 1) << county.toStdString();
        EXPECT_EQ(grid.records().Count(), 1);
    }
    // The call is compared without regard to case: the user's needs answer for "k1abc".
    NeedsGridBuilder builder(session(), engine());
    builder.CreateGridHeaders(grid, QStringLiteral("IA"), QStringLiteral("k1abc"));
    builder.PopulateGrid(grid, QString::number(Ids::IaOBrien), QStringLiteral("k1abc"), false);
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(NeedsGridTest, SeriesBooksShowTheCurrentBookOnly)
{
    // The name given here has to be the tracked book's name, as it decides which book of the
    // series gets a row.
    books().currentSeriesBooks().usaCw = {QStringLiteral("Book - USA - CW II"), QStringLiteral("USA - CW II"), QDate(2020, 1, 1)};
    // BINGO has no start date here and still gets its row: the grid does not wait for one.
    books().currentSeriesBooks().bingo = {QStringLiteral("Book - BINGO"), QStringLiteral("BINGO"), {}};
    track({QStringLiteral("USA - CW II"), QStringLiteral("BINGO"), QStringLiteral("Master Gold"), QStringLiteral("Ran All USA I")});
    build(Ids::IaOBrien);
    // Master Gold waits for the first BINGO; Ran All USA never shows.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("IA O'Brien | USA - CW II | 2 | 9"), QStringLiteral("IA O'Brien | BINGO | 2 | 9")}));
}

} // namespace

namespace {

TEST_F(NeedsGridTest, TheTeamMatesGridShowsHisOwnNeedsUnderHisCall)
{
    giveTeamMate();
    needOnly(Forty, {Ids::IaOBrien});
    track({Forty});
    trackOnly({{Forty, 1}}, &mateLog());
    // needOnly() credits the user's log only, so the mate's credits are written out. He lacks only
    // Osceola and the user only O'Brien, which leaves no county that both need.
    QList<qint64> matesWorked = allCounties();
    matesWorked.removeAll(Ids::IaOsceola);
    credit(Forty, matesWorked, &mateLog());
    engine().LoadAllBooksNeeds(QLatin1String(Mate));

    NeedsGrid mates{QLatin1String(NeedsGrid::TeamMatesGridName)};
    NeedsGridBuilder builder(session(), engine());
    // Each county gives one grid a data row and the other its header alone: O'Brien 2 and 1 rows,
    // Osceola 1 and 2. Needs taken from the wrong call would swap the counts.
    for (qint64 county : {qint64(Ids::IaOBrien), qint64(Ids::IaOsceola)}) {
        build(county);
        builder.CreateGridHeaders(mates, QStringLiteral("IA"), QLatin1String(Mate));
        builder.PopulateGrid(mates, QString::number(county), QLatin1String(Mate), false);
        // Each grid answers from its own call's needs.
        EXPECT_EQ(grid.rowCount(), county == Ids::IaOBrien ? 2 : 1) << county;
        EXPECT_EQ(mates.rowCount(), county == Ids::IaOsceola ? 2 : 1) << county;
    }
    EXPECT_EQ(mates.headers().value(1), QStringLiteral("Book\nW2DEF"));
    EXPECT_FALSE(mates.isUsers());
}

} // namespace

} // namespace needs_grid_test
