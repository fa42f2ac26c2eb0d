// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotOptionMenus.h"

namespace {
// The order is tied to the saved flags: item 0 is the all entry, and caption i + 1 names the band
// kept in settings.bands[i]. Moving a caption without moving its flag would make a click change
// another band.
const char* const BandCaptions[SpotOptionMenus::BandItemCount] = {
    "All Bands", "2 Meters", "10 Meters", "12 Meters", "15 Meters", "17 Meters",
    "20 Meters", "30 Meters", "40 Meters", "60 Meters", "80 Meters", "160 Meters"};
const char* const ModeCaptions[SpotOptionMenus::ModeItemCount] = {"All Modes", "SSB", "CW", "Digital"};
} // namespace

// Gives the menus captions to show before setInitial knows the calls. The sounds and highlight
// captions here are general ones that setInitial rewrites with calls where it needs them.
SpotOptionMenus::SpotOptionMenus()
{
    m_sounds[0].caption = QStringLiteral("Sounds Off");
    m_sounds[1].caption = QStringLiteral("Sounds On");
    m_sounds[2].caption = QStringLiteral("Sounds On - Only");
    m_sounds[3].caption = QStringLiteral("Sounds On - Only");
    m_highlight[0].caption = QStringLiteral("Highlight On");
    m_highlight[1].caption = QStringLiteral("Highlight On");
    for (int i = 0; i < BandItemCount; ++i)
        m_bands[i].caption = QLatin1String(BandCaptions[i]);
    for (int i = 0; i < ModeItemCount; ++i)
        m_modes[i].caption = QLatin1String(ModeCaptions[i]);
    for (int i = 0; i < RefreshCount; ++i)
        m_refresh[i].caption = QStringLiteral("%1 Seconds").arg(RefreshSeconds[i]);
    m_teamLogging[TeamLoggingYes].caption = QStringLiteral("Yes");
    m_teamLogging[TeamLoggingNo].caption = QStringLiteral("No");
}

// Builds the last two captions from m_ownCall and m_teamMate, so both must be stored before it
// runs. It also shows all four items again, since a setup without a team mate hides the last two.
void SpotOptionMenus::captionSoundsForTeam()
{
    m_sounds[0].caption = QStringLiteral("Sounds Off - Both");
    m_sounds[1].caption = QStringLiteral("Sounds On - Both");
    m_sounds[2].caption = QStringLiteral("Sounds On - ") + m_ownCall + QStringLiteral(" Only");
    m_sounds[3].caption = QStringLiteral("Sounds On - ") + m_teamMate.call + QStringLiteral(" Only");
    for (Item& item : m_sounds)
        item.visible = true;
}

bool SpotOptionMenus::setInitial(const SpotMenuSettings& settings, const QString& ownCall, const TeamMate& teamMate)
{
    // The copies come first because captionSoundsForTeam and the later clicks read the members,
    // not the arguments.
    m_settings = settings;
    m_ownCall = ownCall;
    m_teamMate = teamMate;
    bool corrected = false;

    // Without a team mate there is nobody to tell apart, so the sounds menu shrinks to Off and On
    // and the highlight menu is hidden.
    if (!teamMate.exists()) {
        m_sounds[0].caption = QStringLiteral("Sounds Off - ") + ownCall;
        m_sounds[1].caption = QStringLiteral("Sounds On - ") + ownCall;
        for (int i = 0; i < 2; ++i) {
            m_sounds[i].checked = settings.soundsOnOff[i];
            m_sounds[i].visible = true;
        }
        m_sounds[2].visible = false;
        m_sounds[3].visible = false;
        m_highlightMenuVisible = false;
        m_highlight[0].checked = true;
    } else {
        captionSoundsForTeam();
        for (int i = 0; i < SoundsCount; ++i)
            m_sounds[i].checked = settings.soundsOnOff[i];
        if (m_sounds[0].checked)
            m_sounds[2].checked = true;
        m_highlightMenuVisible = true;
        m_highlight[0].caption = QStringLiteral("Highlight On - ") + ownCall;
        m_highlight[1].caption = QStringLiteral("Highlight On - ") + teamMate.call;
        m_highlight[0].checked = settings.spotHighLight;
        m_highlight[1].checked = settings.spotHighLightTeammate;
        for (Item& item : m_highlight)
            item.visible = true;
        // Case does not matter, so "YES" counts as yes. Any other text, an empty one included,
        // selects No.
        const bool yes = settings.optionsTeamLogging.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
        m_teamLogging[TeamLoggingYes].checked = yes;
        m_teamLogging[TeamLoggingNo].checked = !yes;
    }

    for (Item& item : m_refresh)
        item.checked = false;
    // The correction goes into the stored copy and before the loop below, so that the 30 second
    // item ends up checked. The caller's own settings object stays as it was.
    if (m_settings.spotRefreshTime < 1) {
        m_settings.spotRefreshTime = 30;
        corrected = true;
    }
    // A saved time outside the list, such as 50, matches none of 30, 45 and 60: no item is checked
    // and the value is kept until a click replaces it.
    for (int i = 0; i < RefreshCount; ++i)
        m_refresh[i].checked = RefreshSeconds[i] == m_settings.spotRefreshTime;

    // The offset of one skips the all entry, which has no saved flag of its own.
    for (int i = 0; i < SpotMenuSettings::ModeCount; ++i)
        m_modes[i + 1].checked = m_settings.modes[i];
    for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
        m_bands[i + 1].checked = m_settings.bands[i];
    return corrected;
}

void SpotOptionMenus::clickSounds(int index)
{
    if (index < 0 || index >= SoundsCount)
        return;
    if (m_teamMate.exists()) {
        captionSoundsForTeam();
        // With a team mate the four items exclude each other: the clicked one is checked and the
        // other three are cleared.
        for (int i = 0; i < SoundsCount; ++i)
            m_sounds[i].checked = i == index;
    } else {
        m_sounds[0].caption = QStringLiteral("Sounds - Off - ") + m_ownCall;
        m_sounds[1].caption = QStringLiteral("Sounds - On - ") + m_ownCall;
        m_sounds[2].visible = false;
        m_sounds[3].visible = false;
        // Off and On are a pair: either click swaps them.
        std::swap(m_sounds[0].checked, m_sounds[1].checked);
    }
    // All four flags are copied, hidden items included, so the settings mirror the menu after
    // either branch.
    for (int i = 0; i < SoundsCount; ++i)
        m_settings.soundsOnOff[i] = m_sounds[i].checked;
}

// The two highlights are independent: each click flips one item and its own preference, so both
// can be on or off together.
void SpotOptionMenus::clickHighlight(int index)
{
    if (index < 0 || index >= HighlightCount)
        return;
    m_highlight[index].checked = !m_highlight[index].checked;
    if (index == 0)
        m_settings.spotHighLight = m_highlight[0].checked;
    else
        m_settings.spotHighLightTeammate = m_highlight[1].checked;
}

// Flips the clicked item and keeps the all entry in step. With everything checked, clicking item 3
// clears items 3 and 0; clicking it again checks item 3 only, because the all entry is turned on
// only by its own click.
void SpotOptionMenus::toggleAllOrOne(Item* items, int count, int index)
{
    if (index < 0 || index >= count)
        return;
    items[index].checked = !items[index].checked;
    if (index == 0) {
        // Item 0 has already been flipped, so its new state is what the rest receive.
        for (int i = 1; i < count; ++i)
            items[i].checked = items[0].checked;
    } else if (!items[index].checked) {
        items[0].checked = false;
    }
}

void SpotOptionMenus::clickBand(int index)
{
    toggleAllOrOne(m_bands.data(), BandItemCount, index);
    // One click can change every band, so all flags are copied back rather than just the clicked
    // one.
    for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
        m_settings.bands[i] = m_bands[i + 1].checked;
}

void SpotOptionMenus::clickMode(int index)
{
    toggleAllOrOne(m_modes.data(), ModeItemCount, index);
    for (int i = 0; i < SpotMenuSettings::ModeCount; ++i)
        m_settings.modes[i] = m_modes[i + 1].checked;
}

void SpotOptionMenus::clickRefreshTime(int index)
{
    // The index also selects from RefreshSeconds below, so a bad one must stop here.
    if (index < 0 || index >= RefreshCount)
        return;
    for (int i = 0; i < RefreshCount; ++i)
        m_refresh[i].checked = i == index;
    m_settings.spotRefreshTime = RefreshSeconds[index];
}

// Team Logging decides which sounds can be chosen, so a click here also resets sounds items 1 to
// 3. Yes enables all three and checks item 1; No enables and checks only item 2.
void SpotOptionMenus::clickTeamLogging(int index)
{
    if (index != TeamLoggingYes && index != TeamLoggingNo)
        return;
    m_teamLogging[TeamLoggingYes].checked = index == TeamLoggingYes;
    m_teamLogging[TeamLoggingNo].checked = index == TeamLoggingNo;
    // Starting at 1 leaves the Sounds Off item enabled or disabled as it was. Clearing the others
    // first means each branch below only has to turn on what it allows.
    for (int i = 1; i < SoundsCount; ++i) {
        m_sounds[i].enabled = false;
        m_sounds[i].checked = false;
    }
    if (index == TeamLoggingYes) {
        m_settings.optionsTeamLogging = QStringLiteral("Yes");
        for (int i = 1; i < SoundsCount; ++i)
            m_sounds[i].enabled = true;
        m_sounds[1].checked = true;
    } else {
        m_settings.optionsTeamLogging = QStringLiteral("No");
        m_sounds[2].enabled = true;
        m_sounds[2].checked = true;
    }
}
