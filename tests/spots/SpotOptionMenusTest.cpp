// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotOptionMenus.h"

#include <QList>
#include <gtest/gtest.h>

namespace spot_option_menus_test {

namespace {

// Drives SpotOptionMenus through plain calls: settings, the user's call and a team mate go in
// through setInitial, clicks go in by item index, and the tests read back captions, check marks
// and the settings to save. This helper turns a menu's items into a list of check marks so that a
// whole menu is compared at once. Item index and stored index are not the same everywhere, since
// the band menu has one item more in front than the stored bands.
QList<bool> checks(const auto& items)
{
    QList<bool> result;
    for (const auto& item : items)
        result << item.checked;
    return result;
}

// A default-made TeamMate is what the menus take as having no team mate.
const TeamMate NoTeamMate{};
const TeamMate Mate{42, QStringLiteral("K0TM")};

TEST(SpotOptionMenus, WithoutATeamMateOnlyTheUsersSoundsShow)
{
    SpotOptionMenus menus;
    SpotMenuSettings settings;
    settings.soundsOnOff = {true, false, true, true};
    // False says the refresh time needed no correction; RefreshTimeBelowOneSecondBecomesThirty
    // covers the other answer.
    EXPECT_FALSE(menus.setInitial(settings, QStringLiteral("W1A"), NoTeamMate));

    EXPECT_EQ(menus.sounds()[0].caption, QStringLiteral("Sounds Off - W1A"));
    EXPECT_EQ(menus.sounds()[1].caption, QStringLiteral("Sounds On - W1A"));
    // mid(0, 2) compares the visible pair only, as items 2 and 3 are hidden without a team mate.
    EXPECT_EQ(checks(menus.sounds()).mid(0, 2), (QList<bool>{true, false}));
    EXPECT_FALSE(menus.sounds()[2].visible);
    EXPECT_FALSE(menus.sounds()[3].visible);
    EXPECT_FALSE(menus.highlightMenuVisible());
    EXPECT_TRUE(menus.highlight()[0].checked);

    // Either item swaps the pair, and the four states are what gets saved.
    menus.clickSounds(0);
    EXPECT_EQ(menus.sounds()[0].caption, QStringLiteral("Sounds - Off - W1A"));
    EXPECT_EQ(menus.sounds()[1].caption, QStringLiteral("Sounds - On - W1A"));
    EXPECT_EQ(checks(menus.sounds()).mid(0, 2), (QList<bool>{false, true}));
    EXPECT_EQ(menus.settings().soundsOnOff[0], false);
    EXPECT_EQ(menus.settings().soundsOnOff[1], true);
}

TEST(SpotOptionMenus, WithATeamMateEachSoundsChoiceStandsAlone)
{
    SpotOptionMenus menus;
    SpotMenuSettings settings;
    settings.soundsOnOff = {true, false, false, false};
    settings.spotHighLightTeammate = false;
    // Stored in small letters, yet the No item comes out checked below, so "no" counts like the
    // "No" a click saves.
    settings.optionsTeamLogging = QStringLiteral("no");
    menus.setInitial(settings, QStringLiteral("W1A"), Mate);

    EXPECT_EQ(menus.sounds()[0].caption, QStringLiteral("Sounds Off - Both"));
    EXPECT_EQ(menus.sounds()[1].caption, QStringLiteral("Sounds On - Both"));
    EXPECT_EQ(menus.sounds()[2].caption, QStringLiteral("Sounds On - W1A Only"));
    EXPECT_EQ(menus.sounds()[3].caption, QStringLiteral("Sounds On - K0TM Only"));
    // Only flag 0 is stored as true, but with team logging at No the user's own item is checked as
    // well: {true, false, false, false} shows as {true, false, true, false}.
    EXPECT_EQ(checks(menus.sounds()), (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(menus.highlightMenuVisible());
    EXPECT_EQ(menus.highlight()[1].caption, QStringLiteral("Highlight On - K0TM"));
    EXPECT_EQ(checks(menus.highlight()), (QList<bool>{true, false}));
    EXPECT_EQ(checks(menus.teamLogging()), (QList<bool>{false, true}));

    menus.clickSounds(3);
    EXPECT_EQ(checks(menus.sounds()), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(menus.settings().soundsOnOff, (std::array<bool, 4>{false, false, false, true}));

    menus.clickHighlight(1);
    EXPECT_TRUE(menus.settings().spotHighLightTeammate);
}

TEST(SpotOptionMenus, AllBandsSetsEveryBandAndOneBandClearsAll)
{
    SpotOptionMenus menus;
    SpotMenuSettings settings;
    settings.bands.fill(false);
    menus.setInitial(settings, QStringLiteral("W1A"), NoTeamMate);
    EXPECT_FALSE(menus.bands()[0].checked); // "All Bands" starts unchecked

    menus.clickBand(0);
    for (const auto& item : menus.bands())
        EXPECT_TRUE(item.checked) << item.caption.toStdString();

    // Menu index 6 is stored band 5, because item 0 is All Bands and has no flag of its own in
    // settings().bands.
    const int twenty = 6;
    ASSERT_EQ(menus.bands()[twenty].caption, QStringLiteral("20 Meters"));
    menus.clickBand(twenty);
    EXPECT_FALSE(menus.bands()[0].checked);
    EXPECT_FALSE(menus.bands()[twenty].checked);
    int checked = 0;
    for (const auto& item : menus.bands())
        checked += item.checked;
    // The click on item 0 had turned every item on; this one turned off 20 Meters and All Bands,
    // which leaves ten.
    EXPECT_EQ(checked, 10);
    EXPECT_FALSE(menus.settings().bands[twenty - 1]);
    EXPECT_TRUE(menus.settings().bands[0]);

    menus.clickMode(2); // CW off
    EXPECT_EQ(menus.settings().modes, (std::array<bool, 3>{true, false, true}));
}

TEST(SpotOptionMenus, RefreshTimeBelowOneSecondBecomesThirty)
{
    struct Case
    {
        int stored;
        int expected;
        bool corrected;
        QList<bool> checked;
    };
    // 0 is raised to 30 and reported as corrected; 45 is the second choice; 20 is accepted as it
    // stands but matches none of the three choices, so no item is checked.
    for (const Case& c : {Case{0, 30, true, {true, false, false}}, Case{45, 45, false, {false, true, false}},
                          Case{20, 20, false, {false, false, false}}}) {
        SpotOptionMenus menus;
        SpotMenuSettings settings;
        settings.spotRefreshTime = c.stored;
        EXPECT_EQ(menus.setInitial(settings, QStringLiteral("W1A"), NoTeamMate), c.corrected) << c.stored;
        EXPECT_EQ(menus.settings().spotRefreshTime, c.expected);
        EXPECT_EQ(checks(menus.refreshTimes()), c.checked) << c.stored;
    }
    SpotOptionMenus menus;
    menus.clickRefreshTime(2);
    EXPECT_EQ(menus.settings().spotRefreshTime, 60);
    EXPECT_EQ(checks(menus.refreshTimes()), (QList<bool>{false, false, true}));
}

TEST(SpotOptionMenus, TeamLoggingSetsWhichSoundsCanBeChosen)
{
    SpotOptionMenus menus;
    menus.setInitial(SpotMenuSettings{}, QStringLiteral("W1A"), Mate);

    menus.clickTeamLogging(SpotOptionMenus::TeamLoggingNo);
    EXPECT_EQ(menus.settings().optionsTeamLogging, QStringLiteral("No"));
    EXPECT_EQ(checks(menus.teamLogging()), (QList<bool>{false, true}));
    EXPECT_EQ(menus.sounds()[1].enabled, false);
    EXPECT_EQ(menus.sounds()[2].enabled, true);
    EXPECT_EQ(menus.sounds()[3].enabled, false);
    // mid(1) leaves item 0 out, so the true in the middle is item 2, the only one of the three
    // still enabled.
    EXPECT_EQ(checks(menus.sounds()).mid(1), (QList<bool>{false, true, false}));

    menus.clickTeamLogging(SpotOptionMenus::TeamLoggingYes);
    EXPECT_EQ(menus.settings().optionsTeamLogging, QStringLiteral("Yes"));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(menus.sounds()[i].enabled);
    EXPECT_EQ(checks(menus.sounds()).mid(1), (QList<bool>{true, false, false}));
}

} // namespace

} // namespace spot_option_menus_test
