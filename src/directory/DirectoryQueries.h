#pragma once
#include <QString>

// The statement text the directory loaders and the call look-up share. Every value reaches
// these statements as a bound parameter.
namespace DirectoryQueries {

// One row per station (more when it has several teams or reassignments): the station's columns
// with its star level, YL, big-rig, district, silent-key and team mate. `ch` is
// [County Hunters]. Awards outside 1001-1999 count as no star, so a station that holds only
// such awards is still found (with star level 0).
QString stationSelect();
// The joins of stationSelect(), starting with "FROM"; `fromTable` is what the joins hang on
// ("[County Hunters] ch" or the previous calls joined to it).
QString stationJoins(const QString& fromTable);

// Every station of the directory in call order.
QString allStations();
// Every previous call with the present data of the station that held it, in old-call order.
QString previousCalls();
// The full data of one station (bound: Call ID), with its cell phone.
QString stationById();

} // namespace DirectoryQueries
