// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>

class Session;

// What the About screen tells: the versions of the program, of the user's log and of the master
// data, how the clock stands to UTC, and the platform's facts behind "System Info...".
namespace AboutFacts {

// The zone's offsets the way the clock settings count them, in minutes to add to local time
// for UTC: the standard offset, the daylight-saving shift of the zone's current rules (0 for a
// zone without daylight saving), and whether daylight saving is in force at the moment.
struct ClockOffsets
{
    int biasMinutes = 0;
    int daylightBiasMinutes = 0;
    bool daylightTime = false;
};
ClockOffsets OffsetsAt(const QTimeZone& zone, const QDateTime& moment);

// "GMT Time Offset: 5 Hours", "DST Time Offset: -1 Hours - Daylight Turned: On",
// "Total Time Offset: 4 Hours": hours as the shortest decimal (5.5, -5.5).
struct OffsetTexts
{
    QString gmt;
    QString daylight;
    QString total;
};
OffsetTexts OffsetLabels(const ClockOffsets& offsets);

// The version labels; a missing version row leaves its label's fixed text alone.
struct VersionTexts
{
    QString current; // "Current ZELOR Vurida Version: " + version
    QString log;     // call + " Version " + version
    QString master;  // the last master update, an empty line, the downloaded master's version
};
VersionTexts VersionLabels(Session& session);

// System, kernel, Qt and SQLite versions and the data folder, one a line.
QString SystemInfo(Session& session);

} // namespace AboutFacts
