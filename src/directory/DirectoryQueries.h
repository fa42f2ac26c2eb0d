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

} // namespace DirectoryQueries
