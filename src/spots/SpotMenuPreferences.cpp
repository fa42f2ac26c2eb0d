// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotMenuPreferences.h"
#include "core/BandPreferences.h"
#include "core/clsSettings.h"

namespace SpotMenuPreferences {

// Copies the spot options from the preferences into plain values and back. read takes all of them
// at once; write sets the preferences of one group and then saves. Sounds, modes and bands travel
// by array position, so both functions must keep the same order.
SpotMenuSettings read(const clsSettings& prefs)
{
    SpotMenuSettings settings;
    settings.soundsOnOff = {prefs.SoundsOnOff0(), prefs.SoundsOnOff1(), prefs.SoundsOnOff2(), prefs.SoundsOnOff3()};
    settings.spotHighLight = prefs.SpotHighLight();
    settings.spotHighLightTeammate = prefs.SpotHighLightTeammate();
    settings.optionsTeamLogging = prefs.OptionsTeamLogging();
    settings.spotRefreshTime = prefs.SpotRefreshTime();
    settings.modes = {prefs.ModeSSB().toBool(), prefs.ModeCW().toBool(), prefs.ModeDigital().toBool()};
    // SpotBand(i) names the band of each position, here and in write, so a flag returns to the
    // band it came from.
    for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
        settings.bands[i] = prefs.SpotBandFlag(BandPreferences::SpotBand(i)).toBool();
    return settings;
}

void write(clsSettings& prefs, const SpotMenuSettings& settings, Group group)
{
    // The group is the smallest unit written: a click on one band stores all eleven band flags
    // from the menus' copy, but leaves sounds, modes and the rest alone.
    switch (group) {
    case Group::Sounds:
        prefs.setSoundsOnOff0(settings.soundsOnOff[0]);
        prefs.setSoundsOnOff1(settings.soundsOnOff[1]);
        prefs.setSoundsOnOff2(settings.soundsOnOff[2]);
        prefs.setSoundsOnOff3(settings.soundsOnOff[3]);
        break;
    case Group::Highlight:
        prefs.setSpotHighLight(settings.spotHighLight);
        prefs.setSpotHighLightTeammate(settings.spotHighLightTeammate);
        break;
    case Group::TeamLogging:
        prefs.setOptionsTeamLogging(settings.optionsTeamLogging);
        break;
    case Group::RefreshTime:
        prefs.setSpotRefreshTime(settings.spotRefreshTime);
        break;
    case Group::Modes:
        // Positions 0, 1 and 2 are SSB, CW and Digital, as read fills them; swapping them here
        // would exchange the stored modes.
        prefs.setModeSSB(settings.modes[0]);
        prefs.setModeCW(settings.modes[1]);
        prefs.setModeDigital(settings.modes[2]);
        break;
    case Group::Bands:
        for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
            prefs.setSpotBandFlag(BandPreferences::SpotBand(i), settings.bands[i]);
        break;
    }
    // The setters come first, so that this one save covers whichever group was chosen.
    prefs.SaveMisc();
}

} // namespace SpotMenuPreferences
