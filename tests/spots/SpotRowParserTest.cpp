// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryLoad.h"
#include "spots/SpotRowParser.h"
#include "support/SmallLogTest.h"

#include <QDate>
#include <gtest/gtest.h>

namespace spot_row_parser_test {

namespace {

using namespace SpotRowParser;

// Colorado and its neighbours, a misspelling and an independent city of two counties (a city
// is reached through the misspelling table, which names it for a text that is no county).
class SpotRowParserTest : public SmallLogTest
{
protected:
    // The rows inserted below refer to each other by these ids, and the tests compare parse
    // results with them, so an id changed here stays consistent throughout.
    static constexpr int CoAdams = 8001;
    static constexpr int CoMorgan = 8087;
    static constexpr int CoWeld = 8123;
    static constexpr int NeKimball = 3105;
    static constexpr int MtLewisAndClark = 3049;
    static constexpr int CityEmporia = 6001;
    static constexpr int CityAlexandria = 6002;

    // The base class has to run first: it prepares the session and the counties behind Ids, which
    // the rows below build on.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        SqliteDatabase& shared = session().commonDb();
        // OR IGNORE lets a state that is already present stand. The abbreviation serves as both id
        // and name, which is why it is bound twice.
        for (const char* state : {"CO", "NE", "MT"})
            shared.exec(QStringLiteral("INSERT OR IGNORE INTO [States] ([State ID], [State]) VALUES (?, ?)"),
                        {QString::fromLatin1(state), QString::fromLatin1(state)});
        const QList<std::tuple<int, QString, QString>> counties{{CoAdams, "CO", "Adams"},
                                                               {CoMorgan, "CO", "Morgan"},
                                                               {CoWeld, "CO", "Weld"},
                                                               {NeKimball, "NE", "Kimball"},
                                                               {MtLewisAndClark, "MT", "Lewis and Clark"}};
        for (const auto& [id, state, county] : counties)
            shared.exec(QStringLiteral("INSERT INTO [List Of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                        {id, state, county});
        // Each line is entered from both sides, so it can be found starting from either county.
        // Weld borders Adams, Kimball and Morgan, while Adams has only Weld.
        const QList<std::pair<int, int>> lines{{CoWeld, CoAdams}, {CoAdams, CoWeld},     {CoWeld, NeKimball},
                                               {NeKimball, CoWeld}, {CoWeld, CoMorgan}, {CoMorgan, CoWeld}};
        for (const auto& [county, line] : lines)
            shared.exec(QStringLiteral("INSERT INTO [County Lines] ([County ID], [County Line ID]) VALUES (?, ?)"), {county, line});
        // County ID 0 marks a name that is not in the county list. Emporia is then found as a
        // city, whereas Ghost Town is found nowhere.
        shared.exec(QStringLiteral("INSERT INTO [County Misspellings] ([County ID], [State], [County Name], [Possible Misspelling]) "
                                   "VALUES (?, 'CO', 'Weld', 'Weldd'), (?, 'NE', 'Kimball', 'Kimbal'), (0, 'VA', 'Emporia', 'Emporia'), (0, 'CO', 'Ghost Town', 'Ghostt')"),
                    {CoWeld, NeKimball});
        shared.exec(QStringLiteral("INSERT INTO [Independent Cities] ([City ID], [City], [State ID]) VALUES (?, 'Emporia', 'VA'), (?, 'Alexandria', 'VA')"),
                    {CityEmporia, CityAlexandria});
        shared.exec(QStringLiteral("INSERT INTO [Independent Cities - Counties] ([City ID], [County ID]) VALUES (?, ?)"),
                    {CityAlexandria, Ids::VaArlington});
        // Fairfax is entered before Arlington, yet the tests expect Arlington to be selected, so
        // the order of insertion does not decide which county comes first.
        shared.exec(QStringLiteral("INSERT INTO [Independent Cities - Counties] ([City ID], [County ID]) VALUES (?, ?), (?, ?)"),
                    {CityEmporia, Ids::VaFairfax, CityEmporia, Ids::VaArlington});
    }
};

// The parsed flag and the county are independent: "Weld, CO/Nowhere" is not parsed although Weld
// is selected, and "Ghostt, CO" is parsed with no county at all.
struct CountyCase
{
    const char* text;
    bool parsed;
    const char* county;  // the selected county entry; "" none
    const char* line;    // the selected county-line entry; "" none
};

TEST_F(SpotRowParserTest, CountyTextsGiveCountyAndLine)
{
    // A part without a state can take it from the part to its right, as Weld does in "Weld/Adams,
    // CO", but not from the left. A slash inside parentheses starts no county line. "Colorado"
    // works because its first two letters are the abbreviation; "Iowa" gives "IO" and fails.
    const CountyCase cases[] = {
        {"Lewis and Clark, MT", true, "Lewis and Clark", ""},
        {"Lewis & Clark, MT", true, "Lewis and Clark", ""}, // as a page's "&amp;" reads once decoded
        {"Lewis &Clark, MT", true, "Lewis and Clark", ""},
        {"Alexandria, VA", true, "Arlington VA", ""}, // an independent city no misspelling row names
        {"Nowhere, VA", false, "", ""},
        {"Weld/Adams, CO", true, "Weld", "Adams CO"},
        {"Weld, CO/Kimball, NE", true, "Weld", "Kimball NE"},
        {"Weld, CO/Kimbal", true, "Weld", ""}, // line state: the part split before it has none
        {"Adams, CO (near Weld/Morgan)", true, "Adams", ""},
        {"Adams/Weld, CO (FT8)", true, "Adams", "Weld CO"},
        {"Adams, Colorado", true, "Adams", ""},
        {"adams, co", true, "Adams", ""},
        {"Story, Iowa", false, "", ""},
        {"Weldd, CO", true, "Weld", ""},
        // Names as people write them, known to no misspelling row.
        {"Kimball County, NE", true, "Kimball", ""},
        {"Weld, CO/Kimball County, NE", true, "Weld", "Kimball NE"},
        {"Lewis & Clark County, MT", true, "Lewis and Clark", ""},
        {"Weld, CO/Nowhere", false, "Weld", ""},
        {"O'Brien, IA", true, "O'Brien", ""},
        {"Prince George's, MD", true, "Prince George's", ""},
        {"Nowhere, CO", false, "", ""},
        {"Ghostt, CO", true, "", ""}, // named by the misspellings, yet neither county nor city: no mark
        {"", false, "", ""},
        {"   ", false, "", ""},
    };
    for (const CountyCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CountyResult r = ParseCountyText(session(), QString::fromUtf8(c.text));
        EXPECT_EQ(r.parsed, c.parsed);
        // A county reached directly shows its name alone, such as "Weld", while one reached
        // through an independent city carries its state, as in "Arlington VA".
        EXPECT_EQ(r.countyText(), QString::fromUtf8(c.county));
        EXPECT_EQ(r.lineText(), QString::fromUtf8(c.line));
    }
}

TEST_F(SpotRowParserTest, FoundCountyCarriesIdsAndOffersItsLines)
{
    const CountyResult r = ParseCountyText(session(), QStringLiteral("Weld, CO/Kimball, NE"));
    EXPECT_EQ(r.state, QStringLiteral("CO"));
    EXPECT_EQ(r.countyId(), CoWeld);
    // A negative index means that no line is selected, and using it in at() below would be out of
    // range, so the test must stop here.
    ASSERT_GE(r.lineIndex, 0);
    EXPECT_EQ(r.lines.at(r.lineIndex).countyId, NeKimball);
    // All three of Weld's lines are offered, not only the Kimball line named in the text.
    EXPECT_EQ(r.lines.size(), 3);
    EXPECT_TRUE(r.linesVisible);
    EXPECT_EQ(r.independentCityId, 0);
    EXPECT_TRUE(r.pendingNote.isEmpty());
}

TEST_F(SpotRowParserTest, IndependentCityGivesItsFirstCountyAndANote)
{
    const CountyResult city = ParseCountyText(session(), QStringLiteral("Emporia, VA"));
    EXPECT_TRUE(city.parsed);
    // One of the two possible counties is selected at once; the note tells the user that there was
    // a choice.
    EXPECT_EQ(city.countyText(), QStringLiteral("Arlington VA"));
    EXPECT_EQ(city.counties.size(), 2);
    EXPECT_FALSE(city.linesVisible);
    EXPECT_EQ(city.independentCityId, CityEmporia);
    // These fragments must match the note letter for letter, so a change to its wording has to be
    // made here as well.
    EXPECT_TRUE(city.pendingNote.contains(QStringLiteral("Emporia, VA is an Independet City")));
    EXPECT_TRUE(city.pendingNote.contains(QStringLiteral("With 2 possible counties")));

    // Parsing an ordinary county afterwards shows that neither the city id nor the note carries
    // over between calls.
    const CountyResult next = ParseCountyText(session(), QStringLiteral("Weld, CO"));
    EXPECT_EQ(next.independentCityId, 0);
    EXPECT_TRUE(next.pendingNote.isEmpty());
}

TEST(SpotCountySplit, PartsGiveCountyAndState)
{
    struct Case
    {
        const char* text;
        // Goes in as the state of the part split before this one. It is used only when the text
        // has no state of its own.
        const char* lastStateBefore;
        const char* state;
        const char* county;
    };
    // Blanks and a tag in parentheses are dropped, each word of the county gets a capital and the
    // state is cut to two capital letters. That is how "Iowa" becomes "IO", and why "and" comes
    // out as "And" here.
    const Case cases[] = {
        {"Adams, CO", "", "CO", "Adams"},
        {" lewis and clark ,  mt (ft8)", "", "MT", "Lewis And Clark"},
        {"Weld", "NE", "NE", "Weld"},
        {"Weld", "", "", "Weld"},
        {"Story, Iowa", "", "IO", "Story"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString last = QString::fromLatin1(c.lastStateBefore);
        QString state;
        QString county;
        SplitCountyState(QString::fromLatin1(c.text), last, state, county);
        EXPECT_EQ(state, QString::fromLatin1(c.state));
        EXPECT_EQ(county, QString::fromLatin1(c.county));
        // The variable is both input and output: it leaves holding this part's state, ready for
        // the next part. A caller must therefore pass the same variable for all parts of one text.
        EXPECT_EQ(last, state);
    }
}

TEST_F(SpotRowParserTest, MisspellingIsBoundAndScopedToItsState)
{
    EXPECT_EQ(LookUpCountyMisspelling(session(), QStringLiteral("CO"), QStringLiteral("Weldd")), QStringLiteral("Weld"));
    // "Weldd" is listed for Colorado only, so asking with another state finds nothing.
    EXPECT_EQ(LookUpCountyMisspelling(session(), QStringLiteral("NE"), QStringLiteral("Weldd")), std::nullopt);
    // Without a state the search covers all of them, and it ignores case: "kimbal" finds the row
    // for "Kimbal".
    EXPECT_EQ(LookUpCountyMisspelling(session(), std::nullopt, QStringLiteral("kimbal")), QStringLiteral("Kimball"));
    // The quotes are part of the value searched for. Were the text pasted into the SQL, the
    // condition would hold for every row and a county would come back.
    EXPECT_EQ(LookUpCountyMisspelling(session(), QStringLiteral("CO"), QStringLiteral("x' OR '1'='1")), std::nullopt);
}

TEST_F(SpotRowParserTest, EachRowStartsFromNothing)
{
    CountyHunters::GetAll(session());
    // Builds the nine cells in grid order: date, time, calls, county, three left empty, then
    // frequency and mode. ParseRow finds its values by these indexes.
    auto row = [](const char* calls, const char* place, const char* frequency, const char* mode) {
        QStringList cells(9);
        cells[0] = QStringLiteral("12/13/26");
        cells[1] = QStringLiteral("09:05");
        cells[2] = QString::fromLatin1(calls);
        cells[3] = QString::fromLatin1(place);
        cells[7] = QString::fromLatin1(frequency);
        cells[8] = QString::fromLatin1(mode);
        return cells;
    };
    const RowResult first = ParseRow(session(), row("K1ABC/M", "Lewis & Clark, MT [CW]", "7188", "SSB"), QDate(2026, 12, 13));
    // The bracketed tag is cut but the blank before it stays, so the expected text ends in a
    // blank. The county is still found.
    EXPECT_EQ(first.countyStateText, QStringLiteral("Lewis and Clark, MT "));
    EXPECT_EQ(first.county.countyId(), MtLewisAndClark);
    // 7188 has no dot and is read as kilohertz: 7.188 MHz, which lies in the 40 meter band.
    EXPECT_EQ(first.frequency.band, QStringLiteral("40"));
    EXPECT_EQ(first.bandName, QStringLiteral("40 Meters"));
    EXPECT_EQ(first.modeText, QStringLiteral("SSB"));

    // This row fails on both county and frequency. If anything lingered from the first row, the
    // Montana county id or band 40 would appear here.
    const RowResult second = ParseRow(session(), row("W2DEF", "Story, Iowa", "abc", "CW"), QDate(2026, 12, 13));
    EXPECT_FALSE(second.county.parsed);
    EXPECT_EQ(second.county.countyId(), 0);
    EXPECT_FALSE(second.frequency.valid);
    EXPECT_TRUE(second.frequency.band.isEmpty());
    EXPECT_TRUE(second.bandName.isEmpty());
    // The first row's call ended in "/M" and this one has no suffix, so an operation kept from
    // before would be seen.
    EXPECT_TRUE(second.calls.operationHis.isEmpty());
}

TEST_F(SpotRowParserTest, HighlightParseResolvesTheSpottedStationsForTheNeedCheck)
{
    CountyHunters::GetAll(session());
    struct Case
    {
        const char* cell;
        const char* key1;
        const char* key2;
        const char* names;
    };
    // Two calls fill both keys, and the names are joined with " / ". A closing suffix such as "/P"
    // reduces the cell to its first call, so W2DEF gets neither key nor name in the third case.
    const Case cases[] = {
        {"K1ABC/m", "K1ABC", "", "Alice"},
        {"N3GHI / W2DEF", "N3GHI", "W2DEF", "Carol / Bob"},
        {"N3GHI/W2DEF/P", "N3GHI", "", "Carol"},
        {"W2DEF", "W2DEF", "", "Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Only calls, county and frequency are filled; the other cells stay empty, and the
        // stations must be resolved without them.
        QStringList cells(9);
        cells[2] = QString::fromLatin1(c.cell);
        cells[3] = QStringLiteral("Weld, CO");
        cells[7] = QStringLiteral("14250");
        const RowResult r = ParseRow(session(), cells, QDate(2026, 12, 13));
        EXPECT_EQ(r.callData.stations.key1, QString::fromLatin1(c.key1));
        EXPECT_EQ(r.callData.stations.log1, QString::fromLatin1(c.key1));
        EXPECT_EQ(r.callData.stations.key2, QString::fromLatin1(c.key2));
        EXPECT_EQ(r.callData.names, QString::fromLatin1(c.names));
    }
}

// Tags are recognised in upper, lower and mixed case and at either end of the text. Removing them
// does not trim what is left, hence the blank after "MT".
TEST(SpotCountyClean, TagsOutAndAmpersandSpelled)
{
    EXPECT_EQ(CleanCountyText(QStringLiteral("Lewis & Clark, MT [CW]")), QStringLiteral("Lewis and Clark, MT "));
    EXPECT_EQ(CleanCountyText(QStringLiteral("[ssb]Weld, CO[Cw]")), QStringLiteral("Weld, CO"));
}

TEST(SpotCalls, SuffixCutAndLookUpCalls)
{
    struct Case
    {
        const char* cell;
        const char* calls;
        const char* operation;
        const char* operationHis;
        const char* lookup;
    };
    // The operation is the suffix in capitals, or "M" when there is none, while operationHis keeps
    // what was typed and is empty without a suffix. Only that one shows whether "M" was written or
    // assumed. A digit such as "/4" is no such suffix and stays with the call.
    const Case cases[] = {
        {"K1ABC/m", "K1ABC", "M", "m", "K1ABC"},
        {" K1ABC / W2XYZ ", "K1ABC/W2XYZ", "M", "", "K1ABC/W2XYZ"},
        {"K1ABC/W2XYZ/P", "K1ABC", "P", "P", "K1ABC"},
        {"K1ABC/4", "K1ABC/4", "M", "", "K1ABC/4"},
        {"W2DEF/F", "W2DEF", "F", "F", "W2DEF"},
        {"N3GHI", "N3GHI", "M", "", "N3GHI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const CallsResult r = ParseCalls(QString::fromLatin1(c.cell));
        EXPECT_EQ(r.calls, QString::fromLatin1(c.calls));
        EXPECT_EQ(r.operation, QString::fromLatin1(c.operation));
        EXPECT_EQ(r.operationHis, QString::fromLatin1(c.operationHis));
        EXPECT_EQ(r.lookupCalls, QString::fromLatin1(c.lookup));
    }
}

TEST_F(SpotRowParserTest, NamesAndStarsOfOneOrTwoCalls)
{
    CountyHunters::GetAll(session());
    const QDate today(2026, 12, 13);
    const auto two = ShowSpotNamesAndStars(session(), QStringLiteral("N3GHI/W2XYZ"), today);
    // The result is optional, so the test must stop before an empty one is dereferenced.
    ASSERT_TRUE(two);
    // The second call yields no name and no stars, but its place is kept: the slash remains after
    // "Carol" and the count reads "2/0".
    EXPECT_EQ(two->names, QStringLiteral("Carol/"));
    EXPECT_EQ(two->info, QStringLiteral("2/0 Stars"));
    const auto one = ShowSpotNamesAndStars(session(), QStringLiteral("K1ABC"), today);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->names, QStringLiteral("Alice"));
    EXPECT_EQ(one->info, QStringLiteral("1 Stars"));
    // With "/4" attached there is no result at all, although K1ABC alone gives a name and stars.
    EXPECT_FALSE(ShowSpotNamesAndStars(session(), QStringLiteral("K1ABC/4"), today));
}

TEST(SpotFrequency, CellGivesLabelMegahertzAndBand)
{
    struct Case
    {
        const char* cell;
        bool valid;
        const char* label;
        const char* megahertz;
        const char* band;
        const char* bandName;
    };
    // A whole number counts as kilohertz: "14,250" loses its comma and becomes 14.25 MHz, with
    // ".0" added to the label. A number with a dot inside is taken as megahertz and kept as typed,
    // so "14.350" keeps its last zero. "99999" is converted to 99.999 but lies in no band and is
    // invalid; "abc" gives "0000".
    const Case cases[] = {
        {"7188", true, "7188.0", "7.188", "40", "40 Meters"},
        {"14,250", true, "14250.0", "14.25", "20", "20 Meters"},
        {"14.350", true, "14.350", "14.350", "20", "20 Meters"},
        {"5.3302", true, "5.3302", "5.3302", "60", ""},
        {"abc", false, "abc", "0000", "", ""},
        {"99999", false, "99999", "99.999", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const FrequencyResult r = ParseFrequency(QString::fromLatin1(c.cell));
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.label, QString::fromLatin1(c.label));
        EXPECT_EQ(r.megahertz, QString::fromLatin1(c.megahertz));
        EXPECT_EQ(r.band, QString::fromLatin1(c.band));
        // The name is looked up from the megahertz text, separately from the band. They can
        // differ: 5.3302 has band "60" but an empty name.
        EXPECT_EQ(SpotBandName(r.megahertz), QString::fromLatin1(c.bandName));
    }
}

TEST(SpotMode, ModeAndSubMode)
{
    // The first number links the lists: both sub modes belong to mode 7, and modes 1 and 2 have
    // none.
    const QList<ModeListItem> modes{{1, QStringLiteral("CW")}, {2, QStringLiteral("SSB")}, {7, QStringLiteral("Digital")}};
    const QList<SubModeListItem> subModes{{7, QStringLiteral("FT4")}, {7, QStringLiteral("FT8")}};
    const ModeResult digital = ParseMode(QStringLiteral("Digital FT8"), modes, subModes);
    EXPECT_EQ(digital.mode, QStringLiteral("Digital"));
    EXPECT_TRUE(digital.subModeVisible);
    EXPECT_EQ(digital.subMode, QStringLiteral("FT8"));
    // No sub mode is offered for a mode alone, for an unknown mode, or for SSB with an extra word,
    // since no listed sub mode belongs to SSB.
    for (const char* text : {"SSB", "Foo Bar", "SSB USB"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseMode(QString::fromLatin1(text), modes, subModes).subModeVisible);
    }
    EXPECT_EQ(ParseMode(QStringLiteral("SSB"), modes, subModes).mode, QStringLiteral("SSB"));
}

// Counts the alerts instead of playing them, so that silence can be tested as well as sound.
class RecordingAlert : public SpotAlert
{
public:
    int heard = 0;
    void cannotParse() override { ++heard; }
};

TEST(SpotCannotParseSound, OncePerNewestSpotAndOnlyForTheFirstRow)
{
    RecordingAlert alert;
    CannotParseSound sound;
    // The arguments are the alert, the row that failed, counted from 1, and the date and time of
    // the newest spot. The sound remembers that text and stays silent while it is unchanged.
    sound.failed(&alert, 1, QStringLiteral("12/13/26 09:05"));
    EXPECT_EQ(alert.heard, 1);
    sound.failed(&alert, 1, QStringLiteral("12/13/26 09:05"));
    EXPECT_EQ(alert.heard, 1);
    // A failure below the first row makes no sound, but it still stores the new text, which is
    // what silences the next call.
    sound.failed(&alert, 3, QStringLiteral("12/13/26 09:10"));
    EXPECT_EQ(alert.heard, 1);
    sound.failed(&alert, 1, QStringLiteral("12/13/26 09:10"));
    EXPECT_EQ(alert.heard, 1); // the lower row's failure already remembered this newest spot
    // Clearing the memory makes the same spot count as new, so the same failure in the first row
    // is heard again.
    sound.forget();
    sound.failed(&alert, 1, QStringLiteral("12/13/26 09:10"));
    EXPECT_EQ(alert.heard, 2);
}

} // namespace

} // namespace spot_row_parser_test
