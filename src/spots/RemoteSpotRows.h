// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Session;

// One row of the remote table LogData as the reader takes it: every column as text.
struct RemoteSpotRow
{
    QString date;
    QString time;
    QString call1;
    QString call2;
    QString county;     // county name, one blank, state
    QString countyLine; // the same for the other side of a county line; empty or blank without one
    QString frequency;
    QString mode;
    QString subMode;
    QString spotter;
    QString spotId;
    QString ipAddress;
};

// Reads the rows of the remote spot database defensively: a value that is NULL, of any type or
// any length gives a text of at most 255 characters with line breaks and other control
// characters as blanks, so nothing a server sends can grow the grid or break its rows.
namespace RemoteSpotRows {

inline constexpr int ColumnCount = 12;
inline constexpr int MaxColumnLength = 255;
inline constexpr int RowLimit = 25;

// The newest rows, newest first, in the column order of RemoteSpotRow.
QString selectStatement();

// A row from the values of one result row (missing columns are empty).
RemoteSpotRow readRow(const QVariantList& columns);
// One column's value as the reader keeps it.
QString columnText(const QVariant& value);

// The Spot ID as a number; -1 when it is none (not digits, or past 32 bits).
qint64 spotNumber(const QString& spotId);
// "Call 1", or "Call 1/Call 2" when there is a second call.
QString calls(const RemoteSpotRow& row);
bool hasCountyLine(const RemoteSpotRow& row);
// The grid's county cell: the county, and "/" and the county line when there is one.
QString countyCell(const RemoteSpotRow& row);
// The twelve cells of the remote grid: date, time, calls, county, the two need marks (blank),
// frequency as the spot record holds it ("." added when none), mode, sub mode, spotter, Spot ID,
// IP address.
QStringList gridCells(const RemoteSpotRow& row);

// The band of a frequency text in MHz ("160" ... "70CM"); empty when the text is no frequency or
// lies in no band (a text in kHz lies in none).
QString SetSpotBand(const QString& frequency);

// The County ID of a text "County ST" (county name, one blank, two-letter state); 0 when the
// text is too short, names no county of the state, or the look-up fails.
qint32 GetRemoteSpotCountyID(Session& session, const QString& countyText);

} // namespace RemoteSpotRows
