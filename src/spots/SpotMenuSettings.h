// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <array>

// The preferences behind the Options > Spots and Team Logging menus, as plain values; the
// defaults are those of a call that has none stored.
struct SpotMenuSettings
{
    static constexpr int BandCount = 11; // 2, 10, 12, 15, 17, 20, 30, 40, 60, 80, 160 metres
    static constexpr int ModeCount = 3;  // SSB, CW, Digital

    std::array<bool, 4> soundsOnOff{false, true, false, false};
    bool spotHighLight = true;
    bool spotHighLightTeammate = true;
    QString optionsTeamLogging = QStringLiteral("Yes");
    int spotRefreshTime = 60;
    std::array<bool, ModeCount> modes{true, true, true};
    std::array<bool, BandCount> bands{true, true, true, true, true, true, true, true, true, true, true};

    bool operator==(const SpotMenuSettings&) const = default;
};
