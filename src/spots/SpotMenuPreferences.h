// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/SpotMenuSettings.h"

class clsSettings;

// Carries the spot option menus' values between the preferences and the menus. A click writes
// back only the group it changed, so a preference changed elsewhere since sign-in is not
// overwritten by the menus' copy.
namespace SpotMenuPreferences {

enum class Group { Sounds, Highlight, Bands, Modes, RefreshTime, TeamLogging };

SpotMenuSettings read(const clsSettings& prefs);
// Sets the group's preferences from the values and saves the misc section.
void write(clsSettings& prefs, const SpotMenuSettings& settings, Group group);

} // namespace SpotMenuPreferences
