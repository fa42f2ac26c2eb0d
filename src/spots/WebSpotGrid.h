// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class clsSpot;
struct SpotRow;

// What the spots screen shows of a web spot run: the spot grid's columns and rows, the status
// bar line of the newest spot and the countdown texts.
namespace WebSpotGrid {

struct Column
{
    QString title;
    int widthTwips = 0;
};

enum : int { ColumnCount = 12, SpotterColumn = 9, SpotIdColumn = 11 };

// The 12 columns; the two need columns carry the calls and are 0 wide without a team mate.
QList<Column> columns(const QString& userCall, const QString& teamMateCall);
// One grid row of a page spot, cells in column order.
QStringList rowCells(const SpotRow& spot, const QString& shortDateFormat);
QStringList rowCells(const clsSpot& spot, const QString& shortDateFormat);
// Panel 1 of the main window's status bar for the newest spot.
QString statusLine(const clsSpot& spot, const QString& shortDateFormat);
// The spot's frequency as shown: the record keeps a "." after a whole number of kHz ("14336."),
// which the screen leaves off ("14336").
QString frequencyText(const QString& frequency);
// The spot's date ("YYYY-MM-DD") in the short date format; any other text as it stands.
QString dateText(const QString& spotDate, const QString& shortDateFormat);
// The spot's UTC date and time; invalid when its date or time is not YYYY-MM-DD and HH:MM.
QDateTime spotTimeUtc(const clsSpot& spot);

QString countdownText(int seconds, const QString& siteName);
QString highlightAgeText();
inline const QString RefreshInProcess = QStringLiteral("Refresh in Process");
inline const QString CanceledStatus = QStringLiteral("ZELOR Spot - Canceled");

} // namespace WebSpotGrid
