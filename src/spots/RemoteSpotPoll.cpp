// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotPoll.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "needs/SpotNeedCheck.h"
#include "platform/Clock.h"
#include "spots/SpotRowParser.h"

// Turns the rows of one read into marked grid rows and decides about refill and sound. It returns
// early when there are no rows or the first one carries the ID of the last refill. Otherwise every
// row gets its band and up to two county IDs, and SpotNeedCheck is asked about each county for the
// user and, with team logging, the team mate. Two fields last between calls: the newest ID governs
// the refill, the highest number the sound.
RemoteSpotPoll::Outcome RemoteSpotPoll::take(Session& session, const QList<RemoteSpotRow>& rows, bool teamLogging)
{
    Outcome out;
    if (rows.isEmpty())
        return out;
    const QString newest = rows.first().spotId;
    // startSession empties m_lastSpotId, so the next read with a non-empty ID differs and refills.
    if (newest.compare(m_lastSpotId, Qt::CaseInsensitive) == 0)
        return out;
    out.newSpot = true;
    m_lastSpotId = newest;

    NeedsEngine& engine = NeedsState::of(session).engine();
    SpotNeedCheck needs(session, engine);
    const QString userCall = engine.MyCall();
    const QString teamMateCall = CountyHunterDirectory::of(session).own().TeamMateCall();
    const bool checkTeamMate = teamLogging && !teamMateCall.isEmpty();
    const QDate today = session.clock().nowUtc().toUTC().date();
    const bool firstRefill = m_lastSounded == 0;
    qint64 highest = m_lastSounded;

    for (const RemoteSpotRow& row : rows) {
        GridRow g;
        g.cells = RemoteSpotRows::gridCells(row);
        // Each row is checked with its own band, none when its frequency gives none.
        g.band = RemoteSpotRows::SetSpotBand(g.cells.at(6));
        g.countyId = RemoteSpotRows::GetRemoteSpotCountyID(session, row.county);
        g.countyLineId = RemoteSpotRows::hasCountyLine(row) ? RemoteSpotRows::GetRemoteSpotCountyID(session, row.countyLine) : 0;
        const SpotStations stations = SpotRowParser::LookUpSpotCalls(session, RemoteSpotRows::calls(row), today).stations;
        // Either side of a county line can set the mark; an ID of 0 stands for no county and is
        // skipped.
        for (qint32 id : {g.countyId, g.countyLineId}) {
            if (id == 0)
                continue;
            const QString idText = QString::number(id);
            if (!userCall.isEmpty() && needs.CheckSpotNeed(idText, g.band, row.mode, userCall, stations))
                g.userNeeds = true;
            if (checkTeamMate && needs.CheckSpotNeed(idText, g.band, row.mode, teamMateCall, stations))
                g.teamMateNeeds = true;
        }
        // Cells 4 and 5 are the mark columns that gridCells fills with a blank.
        if (g.userNeeds)
            g.cells[4] = QStringLiteral("X");
        if (g.teamMateNeeds)
            g.cells[5] = QStringLiteral("X");

        const qint64 number = RemoteSpotRows::spotNumber(row.spotId);
        // An unreadable Spot ID gives -1 and so never sounds or raises the mark.
        if (number > m_lastSounded) {
            if (!firstRefill && (g.userNeeds || g.teamMateNeeds))
                out.playSound = true;
            // Collected apart from m_lastSounded because the newest row comes first. With 100
            // noted and rows 103, 102, 101, raising the field at 103 would silence a needed 101.
            highest = std::max(highest, number);
        }
        out.rows << g;
    }
    m_lastSounded = highest;
    return out;
}
