// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "spots/SpotMenuPreferences.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace spot_menu_preferences_test {

namespace {

// Checks that writing one group of the spot menus stores that group alone, by changing the refresh
// time after the menus were read and then loading everything into a second settings object.
TEST(SpotMenuPreferences, AClickSavesOnlyItsOwnGroup)
{
    TestSession ts;
    ts.session().setCurrentCall(QStringLiteral("W1A"));
    clsSettings& prefs = ts.session().userSettings();
    prefs.GetPreferences();
    SpotMenuSettings menus = SpotMenuPreferences::read(prefs);

    // Changed elsewhere after the menus read their copy.
    prefs.setSpotRefreshTime(45);
    menus.bands.fill(false);
    menus.spotRefreshTime = 30;
    // menus still says 30 while prefs says 45, so a write that ignored its group would store 30.
    SpotMenuPreferences::write(prefs, menus, SpotMenuPreferences::Group::Bands);

    clsSettings stored(ts.session());
    stored.GetPreferences();
    const SpotMenuSettings saved = SpotMenuPreferences::read(stored);
    EXPECT_EQ(saved.bands, menus.bands);
    EXPECT_EQ(saved.spotRefreshTime, 45);
}

} // namespace

} // namespace spot_menu_preferences_test
