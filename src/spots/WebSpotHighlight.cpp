// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/WebSpotHighlight.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "needs/SpotNeedCheck.h"
#include "spots/SpotOptionMenus.h"

namespace WebSpotHighlight {

namespace {

// Walks a page of spots from the newest down, drops those the menu filters reject and marks the
// cells of counties still needed by the user or the team mate. The helpers here answer the filter
// questions over the menu entries from index 1 on. The pass also decides on the alert sound, using
// a newest spot time that the caller keeps between passes.
bool anyChecked(const auto& items)
{
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].checked)
            return true;
    return false;
}

bool checkedEntryNamed(const auto& items, const QString& name)
{
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].checked && items[i].caption.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Minutes between two times as a clock's minute hand counts them (09:05:59 to 09:06:00 is one).
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    const auto minuteOf = [](const QDateTime& t) {
        const qint64 s = t.toSecsSinceEpoch();
        // Rounds down for times before 1970 too: -1 second gives (-1 - 59) / 60 = -1, where plain
        // division would give 0 and merge two minutes.
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return minuteOf(to) - minuteOf(from);
}

} // namespace

bool SpotPassesFilters(const SpotOptionMenus& menus, const QString& mode, const QString& bandName)
{
    if (!checkedEntryNamed(menus.modes(), mode))
        return false;
    if (bandName.isEmpty())
        return anyChecked(menus.bands());
    return checkedEntryNamed(menus.bands(), bandName);
}

Outcome HighlightWebSpotNeeds(Session& session, const SpotOptionMenus& menus, const Inputs& in, QDateTime& previousNewest)
{
    Outcome out;
    // Sized for every row up front, so rows that are filtered out or lie past the age limit keep
    // an unmarked entry.
    out.rows.resize(in.rowCount);
    // Every row asks the same few questions of the log: each is parsed once for the pass.
    const SqliteDatabase::StatementReuse reuse(session.logDb());
    NeedsEngine& engine = NeedsState::of(session).engine();
    SpotNeedCheck needs(session, engine);
    const QString userCall = engine.MyCall();
    const QString teamMateCall = CountyHunterDirectory::of(session).own().TeamMateCall();
    const bool checkUser = menus.highlight()[0].checked;
    const bool checkTeamMate = menus.highlight()[1].checked && menus.teamLogging()[SpotOptionMenus::TeamLoggingYes].checked
        && !teamMateCall.isEmpty();
    QDateTime newest;

    for (int row = 1; row <= in.rowCount; ++row) {
        const SpotRowParser::RowResult parsed = in.parseRow(row);
        out.rowsParsed = row;
        const QDateTime spotTime = in.rowTime(row);
        // An invalid time ends the pass like an old one. From 12:00:59 to 12:21:00 counts as 21
        // minutes and is too old, though barely 20 have passed.
        if (row == 1)
            newest = spotTime;
        // Rows come newest first: the first one past the age limit ends the pass.
        if (!spotTime.isValid() || minuteBoundaries(spotTime, in.nowUtc) > AgeLimitMinutes)
            break;
        const QString& modeCell = parsed.modeText;
        const bool ssbOrCw = modeCell.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0
            || modeCell.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0;
        // Only the filter sees "Digital"; the need check below gets the mode cell as it stands.
        const QString filterMode = ssbOrCw ? modeCell : QStringLiteral("Digital");
        if (!SpotPassesFilters(menus, filterMode, parsed.bandName))
            continue;

        RowHighlight& mark = out.rows[row - 1];
        const auto check = [&](qint64 countyId) {
            const QString id = QString::number(countyId);
            const QString& band = parsed.frequency.band;
            const SpotStations& stations = parsed.callData.stations;
            if (checkUser && needs.CheckSpotNeed(id, band, modeCell, userCall, stations))
                mark.place = mark.user = true;
            if (checkTeamMate && needs.CheckSpotNeed(id, band, modeCell, teamMateCall, stations))
                mark.place = mark.teamMate = true;
        };
        // A spot can name a county and a county line. Both are checked and marks are only ever
        // set, so one needed county is enough.
        if (parsed.county.countyIndex >= 0)
            check(parsed.county.countyId());
        if (parsed.county.lineIndex >= 0)
            check(parsed.county.lines.at(parsed.county.lineIndex).countyId);

        // Rows filtered out never get here, so previousNewest stays put for them, and the same
        // newest spot can still sound on a later pass once its mode or band is checked.
        if (row == 1 && newest != previousNewest) {
            // Each newest spot is considered once, needed or not.
            previousNewest = newest;
            const bool soundsBoth = menus.sounds()[1].checked;
            const bool soundsUser = menus.sounds()[2].checked;
            const bool soundsTeamMate = menus.sounds()[3].checked;
            if (mark.place && (soundsBoth || (mark.user && soundsUser) || (mark.teamMate && soundsTeamMate))) {
                out.playNew = true;
                out.newMode = modeCell;
            }
        }
    }
    return out;
}

} // namespace WebSpotHighlight
