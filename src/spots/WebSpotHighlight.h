// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/SpotRowParser.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class Session;
class SpotOptionMenus;

// The need check of a web spot page: which of the recent spots would credit a county that the
// user or the team mate still needs, and whether the newest spot calls for the alert sound.
namespace WebSpotHighlight {

// Spots older than this many minutes (counted by minute boundaries) are left plain.
constexpr int AgeLimitMinutes = 20;

// True when the Spots menu's mode and band filters let the spot through: a checked mode entry
// named as the mode ("SSB", "CW", "Digital") and a checked band entry named as the band name
// ("20 Meters"). A spot without a band name passes while any band entry is checked.
bool SpotPassesFilters(const SpotOptionMenus& menus, const QString& mode, const QString& bandName);

// The highlighted cells of one row: the place (column 3) with the user's (4) and/or the team
// mate's (5) need column.
struct RowHighlight
{
    bool place = false;
    bool user = false;
    bool teamMate = false;
};

struct Outcome
{
    QList<RowHighlight> rows;      // one per grid row, row 1 first
    int rowsParsed = 0;            // rows parsed before the age limit ended the pass
    bool playNew = false;          // sound the "New" alert
    QString newMode;               // the newest row's mode cell, for the alert's mode filter
};

struct Inputs
{
    int rowCount = 0;
    // The parse of grid row n (1 is the newest).
    std::function<SpotRowParser::RowResult(int row)> parseRow;
    // The spot time of grid row n in UTC; invalid when the row has none.
    std::function<QDateTime(int row)> rowTime;
    QDateTime nowUtc;
};

// Runs the pass over the rows, newest first. previousNewest is the newest spot time of the last
// page whose newest spot got as far as the sound decision; it moves on to this page's when the
// newest spot is recent and passes the filters.
Outcome HighlightWebSpotNeeds(Session& session, const SpotOptionMenus& menus, const Inputs& in, QDateTime& previousNewest);

} // namespace WebSpotHighlight
