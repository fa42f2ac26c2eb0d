// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The statement text of the call look-up. Every value reaches these statements as a bound
// parameter.
namespace DirectoryQueries {

// One row per station (more when it has several teams or reassignments): the station's columns
// with its star level, YL, big-rig, district, silent-key and team mate. `ch` is
// [County Hunters]. Awards outside 1001-1999 count as no star, so a station that holds only
// such awards is still found (with star level 0).
QString stationSelect();
// The joins of stationSelect(), starting with "FROM"; `fromTable` is what the joins hang on
// ("[County Hunters] ch" or the previous calls joined to it). With starsOf (a parameter such as
// "?1"), the star level is summed for that Call ID only.
QString stationJoins(const QString& fromTable, const QString& starsOf = QString());

// The full data of one station (bound: Call ID), with its cell phone.
QString stationById();

// The columns of a directory list entry, in the order ListFiller reads them; `currentCall` is
// what the entry shows as its call (a previous call's list shows the old call). The aliases are
// those of listJoins(): ch [County Hunters], r [Calls - Reassigned], d the state's district,
// sk [Silent Keys].
QString listColumns(const QString& currentCall = QStringLiteral("ch.[Current Call]"));
// The joins of listColumns(), starting with "FROM"; `fromTable` must name [County Hunters] ch
// (alone or joined to what the list starts from).
QString listJoins(const QString& fromTable = QStringLiteral("[County Hunters] ch"));

} // namespace DirectoryQueries
