// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/SpotMenuSettings.h"
#include "directory/TeamMate.h"

#include <QString>
#include <array>

// The state of the spot option menus (sounds, highlight, bands, modes, refresh time) and of
// Team Logging, and what a click on each does to the menus and to the preferences behind them.
// The main window copies the state onto its menu items; the caller saves settings() after a
// click (and after setInitial when it reports a change).
class SpotOptionMenus
{
public:
    struct Item
    {
        QString caption;
        bool checked = false;
        bool visible = true;
        bool enabled = true;
    };

    static constexpr int SoundsCount = 4;
    static constexpr int HighlightCount = 2;
    static constexpr int BandItemCount = SpotMenuSettings::BandCount + 1; // "All Bands" first
    static constexpr int ModeItemCount = SpotMenuSettings::ModeCount + 1; // "All Modes" first
    static constexpr int RefreshCount = 3;
    static constexpr std::array<int, RefreshCount> RefreshSeconds{30, 45, 60};
    enum TeamLoggingItem { TeamLoggingYes = 0, TeamLoggingNo = 1 };

    SpotOptionMenus();

    // The state at sign-in from the preferences. Returns true when a preference had to be
    // corrected (a refresh time below 1 second becomes 30), so the caller saves them.
    bool setInitial(const SpotMenuSettings& settings, const QString& ownCall, const TeamMate& teamMate);

    void clickSounds(int index);
    void clickHighlight(int index);
    void clickBand(int index);
    void clickMode(int index);
    void clickRefreshTime(int index);
    void clickTeamLogging(int index);

    const std::array<Item, SoundsCount>& sounds() const { return m_sounds; }
    const std::array<Item, HighlightCount>& highlight() const { return m_highlight; }
    bool highlightMenuVisible() const { return m_highlightMenuVisible; }
    const std::array<Item, BandItemCount>& bands() const { return m_bands; }
    const std::array<Item, ModeItemCount>& modes() const { return m_modes; }
    const std::array<Item, RefreshCount>& refreshTimes() const { return m_refresh; }
    const std::array<Item, 2>& teamLogging() const { return m_teamLogging; }

    const SpotMenuSettings& settings() const { return m_settings; }

private:
    void captionSoundsForTeam();
    static void toggleAllOrOne(Item* items, int count, int index);

    SpotMenuSettings m_settings;
    QString m_ownCall;
    TeamMate m_teamMate;
    std::array<Item, SoundsCount> m_sounds;
    std::array<Item, HighlightCount> m_highlight;
    bool m_highlightMenuVisible = true;
    std::array<Item, BandItemCount> m_bands;
    std::array<Item, ModeItemCount> m_modes;
    std::array<Item, RefreshCount> m_refresh;
    std::array<Item, 2> m_teamLogging;
};
