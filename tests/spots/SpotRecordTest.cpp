// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotRowParser.h"
#include "spots/SpotsState.h"
#include "spots/WebSpotGrid.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"
#include "support/TestParamName.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace spot_record_test {

namespace {

// Exercises the spot record clsSpot, the list colSpots and the shared spots that SpotsState holds
// for a session. Single records come first: a text is written, then read back in the record's own
// form or refused. The list tests add spots by separate fields or as whole rows and reach them by
// position from 1, by key or by iteration. The last test releases a session's copy spot and checks
// that the next request gets an empty one.
struct FrequencyCase {
    const char* name;
    const char* written;
    const char* read;
};

class SpotFrequency : public ::testing::TestWithParam<FrequencyCase> {};

// A dot is appended only when the text has none, so "14" becomes "14." while "14.2" and "7188."
// stay as they are. Even an empty text ends up as ".".
TEST_P(SpotFrequency, KeepsOneDot)
{
    clsSpot spot;
    spot.setFrequency(QString::fromLatin1(GetParam().written));
    EXPECT_EQ(spot.Frequency(), QLatin1String(GetParam().read));
}

INSTANTIATE_TEST_SUITE_P(Table, SpotFrequency,
    ::testing::Values(FrequencyCase{"WholeMHz", "14", "14."}, FrequencyCase{"Empty", "", "."},
                      FrequencyCase{"WithDot", "14.2", "14.2"}, FrequencyCase{"KHz", "7188", "7188."},
                      FrequencyCase{"TrailingDot", "7188.", "7188."}),
    [](const auto& info) { return std::string(info.param.name); });

// The grid shows a spot's frequency without the record's trailing "."; the row parser reads the
// shown text as it read the stored one.
TEST(SpotFrequencyShown, LeavesOffTheTrailingDotAndParsesTheSame)
{
    // The stored texts already hold a dot, so setFrequency leaves them unchanged. Only a dot at
    // the very end is hidden: "7188." shows as "7188", but "14.336" keeps its dot.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"14336.", "14336"}, {"7188.", "7188"}, {"14.336", "14.336"}, {"0000.", "0000"}, {"28.4", "28.4"}};
    for (const auto& c : cases) {
        clsSpot spot;
        spot.setFrequency(QLatin1String(c.stored));
        EXPECT_EQ(WebSpotGrid::frequencyText(spot.Frequency()), QLatin1String(c.shown)) << c.stored;
        // Cell 7 is the frequency column, the same index from which the row parser takes its
        // frequency.
        EXPECT_EQ(WebSpotGrid::rowCells(spot, QStringLiteral("MM/DD/YY")).at(7), QLatin1String(c.shown)) << c.stored;
        const auto fromShown = SpotRowParser::ParseFrequency(QLatin1String(c.shown));
        const auto fromStored = SpotRowParser::ParseFrequency(QLatin1String(c.stored));
        // Only agreement between the two forms is checked here, not whether a text such as "0000"
        // is valid. Megahertz is compared as a number, so a difference in how it is written would
        // not matter.
        EXPECT_EQ(fromShown.valid, fromStored.valid) << c.stored;
        EXPECT_EQ(fromShown.megahertz.toDouble(), fromStored.megahertz.toDouble()) << c.stored;
        EXPECT_EQ(fromShown.band, fromStored.band) << c.stored;
    }
}

struct SpotIdCase {
    const char* written;
    const char* read; // nullptr: refused, the number stays "5"
};

class SpotNumber : public ::testing::TestWithParam<SpotIdCase> {};

// The number is set to "5" beforehand so that a refused text can be seen to leave the old value in
// place, not just to throw.
TEST_P(SpotNumber, ReadsBackAsText)
{
    clsSpot spot;
    spot.setSpotID(QStringLiteral("5"));
    const SpotIdCase& c = GetParam();
    if (c.read) {
        spot.setSpotID(QString::fromLatin1(c.written));
        EXPECT_EQ(spot.SpotID(), QLatin1String(c.read));
    } else {
        EXPECT_THROW(spot.setSpotID(QString::fromLatin1(c.written)), std::invalid_argument);
        EXPECT_EQ(spot.SpotID(), QStringLiteral("5"));
    }
}

// The values pass the 16-bit limit (32767, then 40000) and stop at the largest 32-bit signed
// number; one more is refused, as are letters and an empty text. The "n" in front gives the empty
// case a name too, since GoogleTest accepts no empty one.
INSTANTIATE_TEST_SUITE_P(Table, SpotNumber,
    ::testing::Values(SpotIdCase{"0", "0"}, SpotIdCase{"17", "17"}, SpotIdCase{"32767", "32767"},
                      SpotIdCase{"40000", "40000"}, SpotIdCase{"2147483647", "2147483647"},
                      SpotIdCase{"2147483648", nullptr}, SpotIdCase{"12a", nullptr}, SpotIdCase{"", nullptr}),
    [](const auto& info) { return TestParamName(QStringLiteral("n") + QString::fromLatin1(info.param.written)); });

TEST(SpotList, IsMadeOnceAndKeepsTheOrderOfAdding)
{
    clsSpot owner;
    // Later calls must return this same list, so a reference to it stays usable while the owner
    // lives.
    colSpots& first = owner.colSpots();
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(&owner.colSpots(), &first);

    first.Add("K1ABC", "2026-12-13", "09:05", "Fairfax, VA", "7188", "SSB", "", "SSB", "W2DEF", 1);
    // The same spot with the same number is added twice on purpose: without a key, duplicates are
    // kept as separate entries.
    first.Add("K1ABC", "2026-12-13", "09:05", "Fairfax, VA", "7188", "SSB", "", "SSB", "W2DEF", 1);
    first.Add("N3GHI", "2026-12-13", "08:40", "Montgomery, MD", "14.2", "", "", "", "K1ABC", 40000, "third");
    EXPECT_EQ(owner.colSpots().Count(), 3);
    EXPECT_EQ(first.Item(1)->Frequency(), QStringLiteral("7188."));
    EXPECT_EQ(first.Item(3)->Calls(), QStringLiteral("N3GHI"));
    // The key was given as "third", so looking it up as "THIRD" shows that case is ignored.
    EXPECT_EQ(first.Item(QStringLiteral("THIRD"))->SpotID(), QStringLiteral("40000"));
    // A key already in use is refused. The walk below still finds three calls, so the failed Add
    // left nothing behind.
    EXPECT_THROW(first.Add("X", "", "", "", "", "", "", "", "", 4, "third"), std::invalid_argument);

    QStringList calls;
    for (const auto& spot : first)
        calls << spot->Calls();
    EXPECT_EQ(calls, (QStringList{"K1ABC", "K1ABC", "N3GHI"}));

    // Later entries move up after a removal, so position 3 no longer exists.
    first.Remove(1);
    EXPECT_EQ(first.Count(), 2);
    EXPECT_THROW(first.Item(3), std::out_of_range);
}

// A spot added as a row reads the same as its record, which is made once and keeps what is
// changed in it; the rows around it stay rows.
TEST(SpotList, RowIsReadAsItsRecordOnceMade)
{
    colSpots list;
    // The spot numbers run 3, 2, 1 against positions 1, 2, 3, so confusing a number with a
    // position would show.
    list.AddRow(SpotRow{"K1ABC", "2026-12-13", "09:05", "Fairfax, VA", "7188", "SSB", "", "SSB", "W2DEF", 3});
    list.AddRow(SpotRow{"N3GHI", "2026-12-13", "08:40", "Montgomery, MD", "14.2", "", "", "", "K1ABC", 2});
    list.AddRow(SpotRow{"W4JKL", "2026-12-12", "23:59", "Dade, FL", "3860.", "SSB", "", "SSB", "N3GHI", 1});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Row(1).frequency, QStringLiteral("7188."));
    EXPECT_EQ(WebSpotGrid::rowCells(list.Row(2), QStringLiteral("MM/DD/YY")),
              WebSpotGrid::rowCells(*list.Item(2), QStringLiteral("MM/DD/YY")));

    // Holding the pointer allows the check below that Item(2) returns the same object, not an
    // equal copy.
    const std::shared_ptr<clsSpot> second = list.Item(2);
    EXPECT_EQ(second->Calls(), QStringLiteral("N3GHI"));
    EXPECT_EQ(second->Frequency(), QStringLiteral("14.2"));
    EXPECT_EQ(second->SpotID(), QStringLiteral("2"));
    second->setCountyState(QStringLiteral("Howard, MD"));
    second->setSpotPosted(true);
    EXPECT_EQ(list.Item(2), second);
    EXPECT_TRUE(list.Item(2)->SpotPosted());
    // Once the record exists, the row view must follow it: the row was added with "Montgomery, MD"
    // but now reads "Howard, MD".
    EXPECT_EQ(list.Row(2).countyState, QStringLiteral("Howard, MD"));
    EXPECT_EQ(WebSpotGrid::rowCells(list.Row(2), QStringLiteral("MM/DD/YY")).at(3), QStringLiteral("Howard, MD"));

    QStringList calls;
    for (const auto& spot : list)
        calls << spot->Calls() + QLatin1Char('/') + spot->SpotID();
    EXPECT_EQ(calls, (QStringList{"K1ABC/3", "N3GHI/2", "W4JKL/1"}));
    EXPECT_EQ(list.Item(3)->Frequency(), QStringLiteral("3860."));
    EXPECT_THROW(list.Row(4), std::out_of_range);
    // The edited entry goes and the third takes its place. The record itself lives on through the
    // pointer held above.
    list.Remove(2);
    EXPECT_EQ(list.Row(2).calls, QStringLiteral("W4JKL"));
}

TEST(SpotsState, SharedSpotsAreMadeAfreshAfterRelease)
{
    TestSession t;
    SpotsState& state = SpotsState::of(t.session());
    // One session has one state object, so every user of that session sees the same copy spot.
    EXPECT_EQ(&SpotsState::of(t.session()), &state);
    state.objCopySpot().setCalls(QStringLiteral("K1ABC"));
    state.objCopySpot().setCopySpots(true);
    EXPECT_EQ(state.objCopySpot().Calls(), QStringLiteral("K1ABC"));
    // The spot is asked for again after the release instead of being kept in a reference, because
    // the next call makes a new one with no calls and the copy flag off.
    state.releaseCopySpot();
    EXPECT_TRUE(state.objCopySpot().Calls().isEmpty());
    EXPECT_FALSE(state.objCopySpot().CopySpots());
    EXPECT_EQ(state.colWebSpots().Count(), 0);
}

} // namespace

} // namespace spot_record_test
