// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsGridFixture.h"
#include "directory/DirectoryLoad.h"
#include "needs/NeedsGridHighlight.h"
#include "books/colFilters.h"

namespace needs_grid_highlight_test {

namespace {

// Lights needs grid rows by band, mode, operation, QRP, Nth time or call and checks which rows end
// up highlighted. Where a test credits counties or fills slots, it does so before the books are
// tracked, because tracking loads the needs; filters are narrowed after tracking, which is what
// adds them. The grid is then built and one highlight object is run on it, often several times. A
// row counts as lit by the look of its book cell, and repeated calls on one grid also show that
// rows lit earlier go dark again.
class NeedsGridHighlightTest : public NeedsGridTest
{
protected:
    NeedsGridHighlight highlight{session(), engine()};

    bool lit(int row) const { return lit(grid, row); }
    // Row 0 is the header, and rowOf() gives 0 for a need that has no row, so a row must be above
    // 0 to count as lit.
    static bool lit(const NeedsGrid& g, int row) { return row > 0 && g.look(row, NeedsGrid::ColBook) == NeedsCellLook::Highlighted; }
    // The books whose county row is highlighted, in grid order.
    QStringList litBooks() const { return litBooks(grid); }
    static QStringList litBooks(const NeedsGrid& g)
    {
        QStringList books;
        for (int r = 1; r < g.rowCount(); ++r) {
            // Names are trimmed because band books carry leading spaces. Osceola is the county
            // line in these tests, so a row whose county ends with it gets "@line", which tells it
            // from the same book's county row.
            if (lit(g, r))
                books << g.text(r, NeedsGrid::ColBook).trimmed() + (g.text(r, NeedsGrid::ColCounty).endsWith(QLatin1String("Osceola")) ? QStringLiteral("@line") : QString());
        }
        return books;
    }
};

// --- By band ---

struct BandCase
{
    const char* name;
    const char* band;
    // Expected litBooks() result: trimmed book texts in grid order, county rows first, then the
    // "@line" rows.
    QStringList lit;
};

class HighlightBandTest : public NeedsGridHighlightTest, public ::testing::WithParamInterface<BandCase>
{
};

TEST_P(HighlightBandTest, LightsTheBandBookAndTheFiveBandRowsMissingTheWholeBand)
{
    // 5 Band at O'Brien lacks 160 and 15 (preferred 160, 40, 80, 15, 10), at Osceola 60.
    const char* bands[] = {"160", "40", "80", "15", "60"};
    // Overrides the five bands that SetUp() stored. It has to come before the build, since the
    // missing bands are written into the 5 Band row's text.
    for (int n = 1; n <= 5; ++n)
        session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    // Slot n belongs to preferred band n and 0 leaves it empty. Slots 1 and 4 are empty here,
    // which gives "160 15"; for Osceola only slot 5 is empty, which gives "60".
    fillSlots(QStringLiteral("5 Band"), Ids::IaOBrien, {0, 102, 103, 0, 105});
    fillSlots(QStringLiteral("5 Band"), Ids::IaOsceola, {101, 102, 103, 104, 0});
    track({QStringLiteral("160 Meters"), QStringLiteral(" 60 Meters"), QStringLiteral("  6 Meters"), QStringLiteral(" 80 Meters"),
           QStringLiteral(" 70 CM"), QStringLiteral("5 Band")});
    build(Ids::IaOBrien, Ids::IaOsceola);
    // Checks the text the band rule depends on before highlighting, so a wrong row text is not
    // mistaken for a wrong highlight.
    ASSERT_EQ(grid.text(rowOf(QStringLiteral("5 Band")), NeedsGrid::ColBook), QStringLiteral("5 Band (160 15)"));

    highlight.HighlightBand(grid, QLatin1String(GetParam().band));
    EXPECT_EQ(litBooks(), GetParam().lit);
}

// Band names must match whole: "6" may not light 60 or 160 Meters, though both contain the digit.
// "75" lights the 80 Meters rows but no 5 Band row, as the 80 slot is filled in both counties.
// "15" has no band book tracked, so only the O'Brien 5 Band row, which lacks 15, lights.
INSTANTIATE_TEST_SUITE_P(
    Bands, HighlightBandTest,
    ::testing::Values(BandCase{"OneSixty", "160", {QStringLiteral("160 Meters"), QStringLiteral("5 Band (160 15)"), QStringLiteral("160 Meters@line")}},
                      BandCase{"SixIsNotInSixtyOrOneSixty", "6", {QStringLiteral("6 Meters"), QStringLiteral("6 Meters@line")}},
                      BandCase{"SixtyIsNotInOneSixty", "60", {QStringLiteral("60 Meters"), QStringLiteral("60 Meters@line"), QStringLiteral("5 Band (60)@line")}},
                      BandCase{"SeventyFiveIsEighty", "75", {QStringLiteral("80 Meters"), QStringLiteral("80 Meters@line")}},
                      BandCase{"SeventyCm", "70CM", {QStringLiteral("70 CM"), QStringLiteral("70 CM@line")}},
                      BandCase{"FiveBandOnly", "15", {QStringLiteral("5 Band (160 15)")}},
                      BandCase{"EmptyBandLightsNothing", "", {}}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// Passing the filter is not enough: the band must also be the book's own. With its filter set to
// 40, the 20 Meters row stays dark on 20, which the filter refuses, and on 40, which is not its
// band. The 40 Meters filter is left open, so that row lights on 40.
TEST_F(NeedsGridHighlightTest, ABandFilterKeepsItsBookDarkOnOtherBands)
{
    track({Twenty, Forty});
    narrowFilter(Twenty, QStringLiteral("40"), QStringLiteral("All"));
    build(Ids::IaOBrien);
    highlight.HighlightBand(grid, QStringLiteral("20"));
    EXPECT_TRUE(litBooks().isEmpty());
    highlight.HighlightBand(grid, QStringLiteral("40"));
    EXPECT_EQ(litBooks(), QStringList{QStringLiteral("40 Meters")});
}

// 20 Meters needs one Iowa county and 40 Meters two, so only the 20 Meters row can be the last of
// the state. Lighting it swaps its count of 1 for "LC"; moving the highlight to 40 must bring the
// 1 back.
TEST_F(NeedsGridHighlightTest, ALitLastNeedOfTheStateShowsLcAndTakingTheHighlightOffRestoresTheCount)
{
    needOnly(Forty, {Ids::IaOBrien, Ids::IaOsceola});
    needOnly(Twenty, {Ids::IaOBrien});
    track({Twenty, Forty});
    build(Ids::IaOBrien, Ids::IaOsceola);
    // 20 Meters does not need Osceola, so it has no county-line row, while 40 Meters has one for
    // each county. The row numbers stay usable throughout because highlighting changes cells, not
    // the order of rows.
    const int twenty = rowOf(Twenty), fortyLine = rowOf(Forty, true);

    highlight.HighlightBand(grid, QStringLiteral("20"));
    EXPECT_EQ(grid.text(twenty, NeedsGrid::ColStateNeeds), QStringLiteral("LC"));
    EXPECT_EQ(grid.look(twenty, NeedsGrid::ColStateNeeds), NeedsCellLook::LastCounty);
    highlight.HighlightBand(grid, QStringLiteral("40"));
    // The 20 m row is restored with its count on yellow; the 40 m rows are lit but not the last.
    EXPECT_EQ(grid.text(twenty, NeedsGrid::ColStateNeeds), QStringLiteral("1"));
    EXPECT_EQ(grid.look(twenty, NeedsGrid::ColStateNeeds), NeedsCellLook::RestoredLastOfState);
    EXPECT_EQ(grid.look(twenty, NeedsGrid::ColBook), NeedsCellLook::Restored);
    EXPECT_TRUE(lit(fortyLine));
    EXPECT_EQ(grid.text(fortyLine, NeedsGrid::ColStateNeeds), QStringLiteral("2"));
    // Takes the highlight off the rows lit by band, county and county-line rows alike, without
    // lighting others in their place.
    highlight.UnHighLightRows(grid, QStringLiteral("Band"));
    EXPECT_FALSE(lit(rowOf(Forty)));
    EXPECT_FALSE(lit(fortyLine));
}

// --- By mode, operation, QRP ---

struct ModeCase
{
    const char* name;
    const char* mode;
    // When false, the book's tracking flag is cleared after its needs are loaded, so the highlight
    // rule meets a book that is no longer tracked.
    bool fiveModeTracked;
    QStringList lit;
};

class HighlightModeTest : public NeedsGridHighlightTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(HighlightModeTest, LightsTheModeBooksTheModeWouldFill)
{
    // These two QSOs fill the first two slots of 5 Mode with CW and SSB. The book then lacks three
    // modes, hence "5 Mode (3 Modes)", and a contact in either of those two modes would add
    // nothing to it.
    addQso(101, QStringLiteral("W2DEF"), QStringLiteral("CW"));
    addQso(102, QStringLiteral("N3GHI"), QStringLiteral("SSB"));
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, {101, 102});
    // The current CW book is set before the build because a series book gets a row only when it is
    // the current one.
    books().currentSeriesBooks().usaCw = {QStringLiteral("Book - USA - CW"), QStringLiteral("USA - CW"), QDate(2020, 1, 1)};
    track({QStringLiteral("USA - Digital"), QStringLiteral("USA - CW"), QStringLiteral("5 Mode")});
    if (!GetParam().fiveModeTracked)
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0 WHERE [Book Name] = '5 Mode'"));
    build(Ids::IaOBrien);

    // The date lies well after the CW book's start in 2020, so the mode alone decides what lights.
    highlight.HighlightMode(grid, QLatin1String(GetParam().mode), QDate(2026, 12, 12));
    EXPECT_EQ(litBooks(), GetParam().lit);
}

// CW and SSB leave 5 Mode dark because its slots already hold them; AM, RTTY, FT8 and XYZ would
// each be new. The digital book asks for a data mode, so RTTY and FT8 light it and XYZ does not,
// although XYZ still counts as a new mode for 5 Mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, HighlightModeTest,
    ::testing::Values(ModeCase{"RttyFillsDigitalAndFiveMode", "RTTY", true, {QStringLiteral("USA - Digital"), QStringLiteral("5 Mode (3 Modes)")}},
                      ModeCase{"CwFillsUsaCwNotFiveMode", "CW", true, {QStringLiteral("USA - CW")}},
                      ModeCase{"SsbIsNoDigitalMode", "SSB", true, {}},
                      ModeCase{"AmFillsFiveModeOnly", "AM", true, {QStringLiteral("5 Mode (3 Modes)")}},
                      ModeCase{"Ft8FillsDigital", "FT8", true, {QStringLiteral("USA - Digital"), QStringLiteral("5 Mode (3 Modes)")}},
                      // A mode the mode list does not give the type Data is no data mode.
                      ModeCase{"UnlistedModeIsNoDigitalMode", "XYZ", true, {QStringLiteral("5 Mode (3 Modes)")}},
                      ModeCase{"UntrackedFiveModeStaysDark", "AM", false, {}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(NeedsGridHighlightTest, UsaCwWaitsForTheStartOfTheCurrentCwBook)
{
    books().currentSeriesBooks().usaCw = {QStringLiteral("Book - USA - CW"), QStringLiteral("USA - CW"), QDate(2020, 1, 1)};
    track({QStringLiteral("USA - CW")});
    build(Ids::IaOBrien);
    // The start date itself counts: the day before stays dark and 1 January 2020 lights. Only one
    // book is tracked, so its row is row 1.
    for (const auto& [date, expected] : {std::pair{QDate(2019, 12, 31), false}, std::pair{QDate(2020, 1, 1), true}}) {
        highlight.HighlightMode(grid, QStringLiteral("CW"), date);
        EXPECT_EQ(lit(1), expected) << date.toString().toStdString();
    }
}

TEST_F(NeedsGridHighlightTest, OperationAndQrpRowsLightOnlyForAMobileAndForQrp)
{
    track({QStringLiteral("Mobile To Mobile"), QStringLiteral("USA - QRP")});
    build(Ids::IaOBrien);
    const struct
    {
        const char* his;
        // No value means the user's own operation is not given, and then his being mobile is
        // enough. A given value must be mobile too, so "M" against "F" stays dark.
        std::optional<QString> mine;
        bool lit;
    } operations[] = {{"M", std::nullopt, true}, {"m", QStringLiteral("M"), true}, {"M", QStringLiteral("F"), false}, {"F", std::nullopt, false}};
    // The calls share one grid, so the third case, which follows two lit ones, also proves that a
    // refused operation takes the old highlight off. The lower-case "m" shows that case does not
    // matter.
    for (const auto& c : operations) {
        highlight.HighlightByOperation(grid, QLatin1String(c.his), c.mine);
        EXPECT_EQ(lit(rowOf(QStringLiteral("Mobile To Mobile"))), c.lit) << c.his;
    }
    for (const auto& [status, expected] : {std::pair{"Yes", true}, std::pair{"No", false}}) {
        highlight.HighlightQRP(grid, QLatin1String(status));
        EXPECT_EQ(lit(rowOf(QStringLiteral("USA - QRP"))), expected) << status;
    }
}

TEST_F(NeedsGridHighlightTest, NthTimeRowsLightFromTheCurrentBooksStartAndGoDarkWithoutADate)
{
    books().currentSeriesBooks().usaCa = {QStringLiteral("Book - 2nd Time"), QStringLiteral("2nd Time"), QDate(2015, 6, 1)};
    track({QStringLiteral("2nd Time")});
    build(Ids::IaOBrien);
    ASSERT_EQ(grid.rowCount(), 2);
    // The day before the book's start stays dark and the start day lights. The last call follows a
    // lit row on purpose: without a date the row must go dark, not keep its old highlight.
    highlight.HighLightNthTime(grid, QStringLiteral("20"), QStringLiteral("CW"), QDate(2015, 5, 31));
    EXPECT_FALSE(lit(1));
    highlight.HighLightNthTime(grid, QStringLiteral("20"), QStringLiteral("CW"), QDate(2015, 6, 1));
    EXPECT_TRUE(lit(1));
    highlight.HighLightNthTime(grid, QStringLiteral("20"), QStringLiteral("CW"), std::nullopt);
    EXPECT_FALSE(lit(1));
}

struct NthTimeFilterCase
{
    const char* name;
    const char* filterBand;
    const char* filterMode;
    const char* band;
    const char* mode;
    bool lit;

    // Lets GoogleTest print the case by its name; without it the struct would be shown as raw
    // bytes.
    friend void PrintTo(const NthTimeFilterCase& c, std::ostream* os) { *os << c.name; }
};

class NthTimeFilterTest : public NeedsGridHighlightTest, public ::testing::WithParamInterface<NthTimeFilterCase>
{
};

// Three ways through the filter are checked. A filter for all modes takes the contact whatever its
// band; a filter for all bands needs its mode to match; a filter naming both is decided by the
// band alone.
TEST_P(NthTimeFilterTest, TheBooksFilterTakesAnyBandForAllModesItsModeForAllBandsOrItsBand)
{
    const NthTimeFilterCase& c = GetParam();
    books().currentSeriesBooks().usaCa = {QStringLiteral("Book - 2nd Time"), QStringLiteral("2nd Time"), QDate(2015, 6, 1)};
    track({QStringLiteral("2nd Time")});
    narrowFilter(QStringLiteral("2nd Time"), QLatin1String(c.filterBand), QLatin1String(c.filterMode));
    build(Ids::IaOBrien);
    ASSERT_EQ(grid.rowCount(), 2);
    // The date is after the book's start of June 2015, so a dark row can only come from the
    // filter.
    highlight.HighLightNthTime(grid, QLatin1String(c.band), QLatin1String(c.mode), QDate(2016, 1, 1));
    EXPECT_EQ(lit(1), c.lit);
}

// With the filter 40/SSB, a CW contact on 40 lights because the mode is not looked at once the
// band matches. With 40/CW, a CW contact on 20 stays dark: the matching mode does not make up for
// the wrong band.
INSTANTIATE_TEST_SUITE_P(
    Filters, NthTimeFilterTest,
    ::testing::Values(NthTimeFilterCase{"AllModesAnyBand", "40", "All", "20", "CW", true},
                      NthTimeFilterCase{"ItsModeOnAllBands", "All", "CW", "20", "CW", true},
                      NthTimeFilterCase{"AnotherModeOnAllBands", "All", "CW", "20", "SSB", false},
                      NthTimeFilterCase{"ItsBandWhateverTheMode", "40", "SSB", "40", "CW", true},
                      NthTimeFilterCase{"ItsModeOnAnotherBand", "40", "CW", "20", "CW", false},
                      NthTimeFilterCase{"NeitherBandNorMode", "40", "SSB", "20", "CW", false}),
    [](const ::testing::TestParamInfo<NthTimeFilterCase>& info) { return std::string(info.param.name); });

TEST_F(NeedsGridHighlightTest, OnTheTeamMatesGridOnlyAFiveBandNeedLightsItsCountyLineByBand)
{
    giveTeamMate();
    // The mate's bands go straight into the settings store under his own call, so GetPreferences()
    // has to run afterwards to read them in.
    for (int n = 1; n <= 5; ++n)
        t.settings().setValue(QLatin1String(Session::AppName), QStringLiteral("Preferences - W2DEF"),
                              QStringLiteral("Preference - Band %1").arg(n), QStringList{"20", "40", "80", "15", "10"}.at(n - 1));
    session().userSettings().GetPreferences();
    // The fixture's track() serves only the user's log and filters, so the mate's filters,
    // tracking and load are set up by hand. The new filter set is handed over whole with its
    // ownership.
    auto mateFilters = std::make_unique<colFilters>();
    for (const QString& book : {Twenty, QStringLiteral("5 Band")})
        mateFilters->Add(QStringLiteral("All"), QStringLiteral("All"), book.trimmed());
    books().replaceTeamMateFilters(std::move(mateFilters));
    trackOnly({{Twenty, 1}, {QStringLiteral("5 Band"), 2}}, &mateLog());
    engine().LoadAllBooksNeeds(QLatin1String(Mate));
    ASSERT_TRUE(engine().failedBooks().isEmpty());

    NeedsGrid mates(QLatin1String(NeedsGrid::TeamMatesGridName));
    NeedsGridBuilder builder(session(), engine());
    builder.CreateGridHeaders(mates, QStringLiteral("IA"), QLatin1String(Mate));
    builder.PopulateGrid(mates, QString::number(Ids::IaOBrien), QLatin1String(Mate), false);
    NeedsGridBuilder::RemoveCountyLineRows(mates);
    builder.PopulateGrid(mates, QString::number(Ids::IaOsceola), QLatin1String(Mate), true);
    // The header plus two books for each of two counties. All rows are present, so the 20 Meters
    // row for Osceola missing from the list below is dark, not absent.
    ASSERT_EQ(mates.rowCount(), 5);

    highlight.HighlightBand(mates, QStringLiteral("20"));
    EXPECT_EQ(litBooks(mates), (QStringList{QStringLiteral("20 Meters"), QStringLiteral("5 Band (20 40 80 15 10)"),
                                            QStringLiteral("5 Band (20 40 80 15 10)@line")}));
}

// --- By call ---

TEST_F(NeedsGridHighlightTest, CallRowsLightForTheStationsTheBooksWant)
{
    CountyHunters::GetAll(session());
    track({QStringLiteral("YL"), QStringLiteral("Big Rig"), QStringLiteral("YL/OM"), QStringLiteral("Master Platinum")});
    build(Ids::IaOBrien);
    CallHighlightInput in;
    in.formName = QStringLiteral("frmLogEntryFixed");
    in.logDate = QDate(2026, 12, 12);
    in.band = QStringLiteral("20");
    in.mode = QStringLiteral("SSB");
    in.hisOperation = QStringLiteral("M");

    struct Case
    {
        const char* name;
        const char* key1;
        const char* key2;
        // Whether the big rig box was clicked; no value means it was not touched. The click alone
        // lights nothing: KD4XYZ with the box on stays dark, as does W2DEF without it.
        std::optional<bool> bigRig;
        const char* hisOperation;
        QStringList lit;
    };
    // N3GHI is a YL, W2DEF a big rig.
    const Case cases[] = {
        {"YlMobile", "N3GHI", "", std::nullopt, "M", {QStringLiteral("YL")}},
        {"YlFixed", "N3GHI", "", std::nullopt, "F", {}},
        {"BigRigOnlyWhenTheBoxIsClicked", "W2DEF", "", std::nullopt, "M", {}},
        {"BigRigClicked", "W2DEF", "", true, "M", {QStringLiteral("Big Rig")}},
        {"YlAndOm", "N3GHI", "W2DEF", std::nullopt, "M", {QStringLiteral("YL"), QStringLiteral("YL/OM")}},
        {"Nobody", "KD4XYZ", "", true, "M", {}},
    };
    // One input object serves all cases, so each pass must set every field that varies, or a value
    // such as the big rig click would carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in.key1 = in.log1 = QLatin1String(c.key1);
        in.key2 = in.log2 = QLatin1String(c.key2);
        in.bigRig = c.bigRig;
        in.hisOperation = QLatin1String(c.hisOperation);
        highlight.HighlightByCall(grid, false, in);
        EXPECT_EQ(litBooks(), c.lit);
    }
    highlight.HighlightByCall(grid, true, in);
    EXPECT_TRUE(litBooks().isEmpty());
}

TEST_F(NeedsGridHighlightTest, AFailingCallRuleIsShownInTwoBoxesOnlyInTestMode)
{
    CountyHunters::GetAll(session());
    track({QStringLiteral("Master Platinum")});
    build(Ids::IaOBrien);
    ASSERT_EQ(grid.rowCount(), 2);
    CallHighlightInput in;
    in.formName = QStringLiteral("frmLogEntryFixed");
    in.logDate = QDate(2026, 12, 12);
    in.band = QStringLiteral("20");
    in.mode = QStringLiteral("SSB");
    in.hisOperation = QStringLiteral("M");
    in.key1 = in.log1 = QStringLiteral("W2DEF");
    // The award look-up of the rule now fails.
    common().exec(QStringLiteral("DROP TABLE [Worked all Counties]"));

    highlight.HighlightByCall(grid, false, in);
    EXPECT_TRUE(t.prompt().shown().isEmpty());

    // The same call with the same input is repeated, so test mode is the only difference. Both
    // boxes must be announced before the call, and verify() then checks that they were shown.
    session().setTestMode(true);
    t.prompt().expectTell(QStringLiteral("Error 1\r\nno such table"));
    t.prompt().expectTell(QStringLiteral("Highlight error in 'HighlightbyCall'\r\nSend 'Test File - K1ABC .txt' file to BRENVIK along with the "
                                         "populated 'Needs' grid screen shot"));
    highlight.HighlightByCall(grid, false, in);
    t.prompt().verify();
    EXPECT_FALSE(lit(1));
}

TEST_F(NeedsGridHighlightTest, AFilterThatRefusesTheBandKeepsACallRowDark)
{
    CountyHunters::GetAll(session());
    track({QStringLiteral("YL")});
    narrowFilter(QStringLiteral("YL"), QStringLiteral("40"), QStringLiteral("All"));
    build(Ids::IaOBrien);
    CallHighlightInput in;
    in.logDate = QDate(2026, 12, 12);
    in.key1 = in.log1 = QStringLiteral("N3GHI");
    in.hisOperation = QStringLiteral("M");
    in.mode = QStringLiteral("SSB");
    // The station and mode are the same in both passes; only the band changes, from one the filter
    // refuses to the one it names.
    for (const auto& [band, expected] : {std::pair{"20", false}, std::pair{"40", true}}) {
        in.band = QLatin1String(band);
        highlight.HighlightByCall(grid, false, in);
        EXPECT_EQ(lit(1), expected) << band;
    }
}

TEST_F(NeedsGridHighlightTest, AStarRowShowsLcOnlyWhenTheStationsCanAddTheStarsItLacks)
{
    CountyHunters::GetAll(session());
    // O'Brien is the book's last county in Iowa and lacks two stars.
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {101, 102, 103});
    // Osceola has all five stars and so drops out of the book's needs, leaving O'Brien as Iowa's
    // only one and the state count at 1.
    fillSlots(QStringLiteral("5 Star"), Ids::IaOsceola, {101, 102, 103, 104, 105});
    track({QStringLiteral("5 Star")});
    build(Ids::IaOBrien);
    ASSERT_EQ(grid.text(1, NeedsGrid::ColBook), QStringLiteral("5 Star (2 Stars)"));
    CallHighlightInput in;
    in.logDate = QDate(2026, 12, 12);
    in.band = QStringLiteral("20");
    in.mode = QStringLiteral("CW");
    in.hisOperation = QStringLiteral("M");
    // K1ABC holds one star, N3GHI two.
    const struct
    {
        const char* call;
        bool lit;
        // A lit row is not enough for "LC" here. O'Brien lacks two stars: K1ABC's one star lights
        // the row but leaves one missing, so the count of 1 stays, while N3GHI's two complete the
        // county.
        const char* stateCell;
    } cases[] = {{"KD4XYZ", false, "1"}, {"K1ABC", true, "1"}, {"N3GHI", true, "LC"}};
    for (const auto& c : cases) {
        in.key1 = in.log1 = QLatin1String(c.call);
        highlight.HighlightByCall(grid, false, in);
        EXPECT_EQ(lit(1), c.lit) << c.call;
        EXPECT_EQ(grid.text(1, NeedsGrid::ColStateNeeds), QLatin1String(c.stateCell)) << c.call;
    }
}

} // namespace

} // namespace needs_grid_highlight_test
