// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/EditSpotRules.h"
#include "spots/clsSpot.h"

#include <gtest/gtest.h>

namespace edit_spot_rules_test {

namespace {

using Field = EditSpotRules::Field;

// A comma and a blank both part two calls and become a slash, so "k1,ab" gives K1/AB. A slash
// already typed stays single, and an empty text stays empty.
TEST(EditSpotRulesTest, TypedCallsBecomeCapitalsWithSlashes)
{
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("k1,ab"), QStringLiteral("K1/AB")},
        {QStringLiteral("w2def n3ghi"), QStringLiteral("W2DEF/N3GHI")},
        {QStringLiteral("k1abc/m"), QStringLiteral("K1ABC/M")},
        {QStringLiteral("K1ABC"), QStringLiteral("K1ABC")},
        {QString(), QString()},
    };
    for (const auto& [typed, wanted] : cases)
        EXPECT_EQ(EditSpotRules::NormaliseCalls(typed), wanted) << typed.toStdString();
}

// The first slash parts the county from the county line. The state is read from the end of the
// first part, so a name with a blank inside, such as Prince George's, stays whole.
TEST(EditSpotRulesTest, RemoteCountyTextSplitsIntoCountyStateAndLine)
{
    struct Case
    {
        QString text, county, state, line;
    };
    // The county line keeps its own state in the text: "Adams CO/Weld CO" gives Adams, CO and
    // "Weld CO". When the first part cannot be split, as in "A/Weld CO", the county line is
    // dropped as well, and the caller gets three empty texts.
    const QList<Case> cases{
        {QStringLiteral("Adams CO/Weld CO"), QStringLiteral("Adams"), QStringLiteral("CO"), QStringLiteral("Weld CO")},
        {QStringLiteral("Fairfax VA"), QStringLiteral("Fairfax"), QStringLiteral("VA"), QString()},
        {QStringLiteral("Prince George's MD"), QStringLiteral("Prince George's"), QStringLiteral("MD"), QString()},
        // Too short to hold a state: nothing is made up.
        {QStringLiteral("CO"), QString(), QString(), QString()},
        {QStringLiteral("A/Weld CO"), QString(), QString(), QString()},
        {QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        const EditSpotRules::CountyState got = EditSpotRules::SplitRemoteCountyState(c.text);
        EXPECT_EQ(got.county, c.county) << c.text.toStdString();
        EXPECT_EQ(got.state, c.state) << c.text.toStdString();
        EXPECT_EQ(got.countyLine, c.line) << c.text.toStdString();
    }
}

// The edit panel filled in for a mobile station on a county line, the starting point of both copy
// tests. It is returned by value, so a case can change its own copy without touching the next one.
EditSpotRules::PanelValues mobileSpot()
{
    EditSpotRules::PanelValues v;
    v.spotId = QStringLiteral("17");
    v.calls = QStringLiteral("W2DEF/M");
    v.state = QStringLiteral("VA");
    v.countyItem = QStringLiteral("Fairfax");
    // Says that the county was picked and not just typed. The ID below counts only with it: the
    // case "county typed, not chosen" leaves 2807 in place and still wants 0.
    v.countyChosen = true;
    v.countyId = 2807;
    v.countyLine = QStringLiteral("Arlington VA");
    v.band = QStringLiteral("40");
    v.mode = QStringLiteral("SSB");
    v.frequency = QStringLiteral("7188");
    v.operationHis = QStringLiteral("M");
    return v;
}

TEST(EditSpotRulesTest, CopyFillsTheHandOverRecordReadyForTheEntryScreen)
{
    clsSpot copy;
    // Set beforehand so that the test sees the copy clear it; on a record that was never posted
    // the check below would prove nothing.
    copy.setSpotPosted(true);
    EditSpotRules::FillCopySpot(copy, mobileSpot());
    EXPECT_EQ(copy.SpotNumber(), 17);
    EXPECT_EQ(copy.Calls(), QStringLiteral("W2DEF/M"));
    EXPECT_EQ(copy.State(), QStringLiteral("VA"));
    EXPECT_EQ(copy.County(), QStringLiteral("Fairfax"));
    EXPECT_EQ(copy.CountyID(), 2807);
    EXPECT_EQ(copy.CountyLine(), QStringLiteral("Arlington VA"));
    EXPECT_EQ(copy.Band(), QStringLiteral("40"));
    // A frequency without a decimal point gets one at its end, so 7188 is handed over as "7188.".
    EXPECT_EQ(copy.Frequency(), QStringLiteral("7188."));
    EXPECT_EQ(copy.OperationHis(), QStringLiteral("M"));
    EXPECT_FALSE(copy.SpotPosted());
    EXPECT_TRUE(copy.CopySpots());

    // The second step of the hand-over: ForEntryScreen() reads the record that FillCopySpot() has
    // filled, so the order of the two calls matters. The mark CopySpots has to come through with
    // the values.
    const SpotHandOver::Spot forEntry = EditSpotRules::ForEntryScreen(copy);
    EXPECT_TRUE(forEntry.CopySpots);
    EXPECT_EQ(forEntry.Calls, QStringLiteral("W2DEF/M"));
    EXPECT_EQ(forEntry.SpotID, 17);
    EXPECT_EQ(forEntry.CountyID, 2807);
    EXPECT_EQ(forEntry.CountyLine, QStringLiteral("Arlington VA"));
    EXPECT_EQ(forEntry.OperationHis, QStringLiteral("M"));
}

// Each case changes the filled panel in one respect and lists the fields that could be affected,
// so that unwanted side effects show too.
TEST(EditSpotRulesTest, CopyVariants)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the change is
        // made on a fresh panel, before the copy.
        void (*change)(EditSpotRules::PanelValues&);
        QString county, state, subMode;
        int countyId, spotId;
    };
    // For an independent city the county item carries its own state: "Fairfax VA" is split, and
    // its VA replaces the MD of the state field. A spot number that is no number, such as "x12",
    // gives 0.
    const QList<Case> cases{
        {"sub-mode shown", [](EditSpotRules::PanelValues& v) { v.mode = QStringLiteral("Digital"); v.subModeShown = true; v.subMode = QStringLiteral("FT8"); },
         QStringLiteral("Fairfax"), QStringLiteral("VA"), QStringLiteral("FT8"), 2807, 17},
        // A hidden sub-mode list hands over none, whatever it still holds.
        {"sub-mode hidden", [](EditSpotRules::PanelValues& v) { v.subMode = QStringLiteral("FT8"); },
         QStringLiteral("Fairfax"), QStringLiteral("VA"), QString(), 2807, 17},
        {"county typed, not chosen", [](EditSpotRules::PanelValues& v) { v.countyChosen = false; },
         QStringLiteral("Fairfax"), QStringLiteral("VA"), QString(), 0, 17},
        {"independent city", [](EditSpotRules::PanelValues& v) { v.independentCity = true; v.state = QStringLiteral("MD"); v.countyItem = QStringLiteral("Fairfax VA"); },
         QStringLiteral("Fairfax"), QStringLiteral("VA"), QString(), 2807, 17},
        {"spot number not a number", [](EditSpotRules::PanelValues& v) { v.spotId = QStringLiteral("x12"); },
         QStringLiteral("Fairfax"), QStringLiteral("VA"), QString(), 2807, 0},
    };
    for (const Case& c : cases) {
        clsSpot copy;
        copy.setSubMode(QStringLiteral("PSK31")); // the previous hand-over's
        // A leftover like the sub-mode above: the case with "x12" must end at 0, not keep this 99.
        copy.setSpotNumber(99);
        EditSpotRules::PanelValues v = mobileSpot();
        c.change(v);
        // Must overwrite what the record held before, also where the panel has nothing to give:
        // with the sub-mode list hidden, PSK31 has to become empty.
        EditSpotRules::FillCopySpot(copy, v);
        EXPECT_EQ(copy.County(), c.county) << c.what;
        EXPECT_EQ(copy.State(), c.state) << c.what;
        EXPECT_EQ(copy.SubMode(), c.subMode) << c.what;
        EXPECT_EQ(copy.CountyID(), c.countyId) << c.what;
        EXPECT_EQ(copy.SpotNumber(), c.spotId) << c.what;
    }
}

// The cells are read by position: date, time, calls, county text, the two need columns, frequency,
// mode, sub-mode, spotter and spot number. A change in the order of the grid's columns has to be
// made here too.
TEST(EditSpotRulesTest, RemoteRowIsAMobileSpotWithItsCountySplit)
{
    clsSpot copy;
    EditSpotRules::TakeRemoteSpotRow(copy, {QStringLiteral("12/13/26"), QStringLiteral("09:05"), QStringLiteral("K1ABC"),
                                            QStringLiteral("Adams CO/Weld CO"), QString(), QString(), QStringLiteral("14.336"),
                                            QStringLiteral("Digital"), QStringLiteral("FT8"), QStringLiteral("W2DEF"), QStringLiteral("41")});
    EXPECT_EQ(copy.Calls(), QStringLiteral("K1ABC"));
    EXPECT_EQ(copy.County(), QStringLiteral("Adams"));
    EXPECT_EQ(copy.State(), QStringLiteral("CO"));
    EXPECT_EQ(copy.CountyLine(), QStringLiteral("Weld CO"));
    // This frequency already has its point and is taken over unchanged.
    EXPECT_EQ(copy.Frequency(), QStringLiteral("14.336"));
    EXPECT_EQ(copy.SubMode(), QStringLiteral("FT8"));
    EXPECT_EQ(copy.Spotter(), QStringLiteral("W2DEF"));
    EXPECT_EQ(copy.SpotNumber(), 41);
    // No cell of the row says this: a remote spot is taken as a mobile one.
    EXPECT_EQ(copy.OperationHis(), QStringLiteral("M"));

    // A short row leaves the missing cells empty rather than failing.
    clsSpot shortRow;
    EditSpotRules::TakeRemoteSpotRow(shortRow, {QStringLiteral("12/13/26"), QStringLiteral("09:05"), QStringLiteral("K1ABC")});
    EXPECT_EQ(shortRow.Calls(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(shortRow.County().isEmpty());
    // With the cell missing the number is 0, the same as for a text that is no number.
    EXPECT_EQ(shortRow.SpotNumber(), 0);
}

// Two questions are asked of the same texts: where the focus goes, and whether the spot may be
// saved as far as its required fields go. They differ on the county line, which can draw the focus
// but is never required.
TEST(EditSpotRulesTest, FocusGoesToTheFirstEmptyRequiredField)
{
    // Starts with everything filled and the county line not switched on; a case clears what it
    // needs. The county line has a text here, so a case about it must clear that text as well.
    const auto filled = [] {
        EditSpotRules::FieldTexts f;
        f.calls = QStringLiteral("K1ABC");
        f.state = QStringLiteral("VA");
        f.county = QStringLiteral("Fairfax");
        f.countyLine = QStringLiteral("Arlington VA");
        f.band = QStringLiteral("40");
        f.frequency = QStringLiteral("7.188");
        f.mode = QStringLiteral("SSB");
        f.operationHis = QStringLiteral("M");
        return f;
    };
    struct Case
    {
        const char* what;
        void (*change)(EditSpotRules::FieldTexts&);
        // The first empty field in the panel's order, or None when nothing is left to fill.
        Field first;
        bool required;
    };
    // Cases with two empty fields fix the order: calls come before the state, and the county
    // before the county line. A hidden county line is passed over, so the case that also clears
    // the band wants Band.
    const QList<Case> cases{
        {"all filled", [](EditSpotRules::FieldTexts&) {}, Field::None, true},
        {"no calls, no state", [](EditSpotRules::FieldTexts& f) { f.calls.clear(); f.state.clear(); }, Field::Calls, false},
        {"no county", [](EditSpotRules::FieldTexts& f) { f.county.clear(); f.countyLineShown = true; f.countyLine.clear(); }, Field::County, false},
        {"county line shown and empty", [](EditSpotRules::FieldTexts& f) { f.countyLineShown = true; f.countyLine.clear(); }, Field::CountyLine, true},
        {"county line hidden and empty", [](EditSpotRules::FieldTexts& f) { f.countyLine.clear(); f.band.clear(); }, Field::Band, false},
        {"no frequency", [](EditSpotRules::FieldTexts& f) { f.frequency.clear(); }, Field::Frequency, false},
        {"no mode", [](EditSpotRules::FieldTexts& f) { f.mode.clear(); }, Field::Mode, false},
        {"no operation", [](EditSpotRules::FieldTexts& f) { f.operationHis.clear(); }, Field::OperationHis, false},
    };
    for (const Case& c : cases) {
        EditSpotRules::FieldTexts f = filled();
        // Applied after the filling, so that the case's empty fields are the only ones.
        c.change(f);
        EXPECT_EQ(EditSpotRules::FirstEmptyField(f), c.first) << c.what;
        EXPECT_EQ(EditSpotRules::RequiredFieldsFilled(f), c.required) << c.what;
    }
}

TEST(EditSpotRulesTest, NoNeedsNoteNamesCountyAndStateOnItsSecondLine)
{
    // The blank before the line break is part of the text and is compared too.
    EXPECT_EQ(EditSpotRules::NoNeedsNote(QStringLiteral("Fairfax"), QStringLiteral("VA")), QStringLiteral("No Tracked Needs for: \nFairfax VA"));
}

} // namespace

} // namespace edit_spot_rules_test
