// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// One contact of a mobile run as the grid holds it. The row keeps its own values (date and
// time, Call IDs, County IDs, the county texts); the grid's cells only show them, so nothing is
// read back from display text (two-digit years, list entries).
struct MobileRunRow
{
    // The contact's UTC date and time, to the minute.
    QDate date;
    QTime time;
    // The call entry as typed: one call, or two joined by "/".
    QString calls;
    // Call IDs of the first and second call; -1 for a call the directory does not know. No
    // second ID for a single call.
    qint64 callId1 = -1;
    std::optional<qint64> callId2;
    QString rstHis;
    QString rstMine;
    // Whether the team mate made the contact too; none when his box was not shown.
    std::optional<bool> teamMate;
    // His operation ("F", "M", "P" or "U"); "M" whenever the Big Rig box was checked.
    QString operationHis;
    // "Yes" (box checked), "No" (the station is a big rig) or "N/A".
    QString bigRig;
    // His state, and the list entries of his county and county line as the lists showed them.
    QString hisState;
    QString hisCounty;
    QString hisCountyLine;
    // County IDs of the chosen list entries; none when nothing was chosen.
    std::optional<qint64> hisCountyId;
    std::optional<qint64> hisCountyLineId;

    // A call of the row is not in the directory (the Call(s) cell is shown yellow).
    bool hasUnknownCall() const;
    // Column texts: "id" or "id1/id2"; "county" or "county/line" (empty without a county);
    // "County ST" or "County ST / Line" (a blank without a county).
    QString callIdsText() const;
    QString countyIdsText() const;
    QString countyText() const;
    bool postsForTeamMate() const { return teamMate.value_or(false); }
};
