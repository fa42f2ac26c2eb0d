// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/WebSpotGrid.h"
#include "core/CommonLookups.h"
#include "spots/clsSpot.h"

namespace WebSpotGrid {

// Turns spot records into the text the spots screen shows: column titles and widths, row cells,
// the status line and the refresh messages. Both kinds of spot end in the same SpotRow version of
// rowCells, and the date and frequency helpers serve the grid and the status line alike. The order
// of the columns here and of the cells in rowCells must stay in step.
QList<Column> columns(const QString& userCall, const QString& teamMateCall)
{
    // Without a team mate a need shows only by its highlighted county cell.
    const int needWidth = teamMateCall.trimmed().isEmpty() ? 0 : 800;
    return {
        {QStringLiteral("Date"), 950},
        {QStringLiteral("Time"), 500},
        {QStringLiteral("Call(s)"), 1400},
        {QStringLiteral("County State"), 3400},
        {userCall + QStringLiteral(" Need"), needWidth},
        {teamMateCall + QStringLiteral(" Need"), needWidth},
        {QStringLiteral("Cannot Parse County"), 0},
        {QStringLiteral("Frequency"), 950},
        {QStringLiteral("Mode"), 1750},
        {QStringLiteral("Spotter"), 1000},
        {QStringLiteral("Need"), 0},
        {QStringLiteral("Spot ID"), 400},
    };
}

QString dateText(const QString& spotDate, const QString& shortDateFormat)
{
    // The format is strict, so a text such as "2024-3-5" does not parse and is shown unchanged.
    const QDate date = QDate::fromString(spotDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? ShortDateText(date, shortDateFormat) : spotDate;
}

QString frequencyText(const QString& frequency)
{
    return frequency.endsWith(QLatin1Char('.')) ? frequency.chopped(1) : frequency;
}

QStringList rowCells(const SpotRow& spot, const QString& shortDateFormat)
{
    // The empty cells hold the places of the two call need columns, "Cannot Parse County" and
    // "Need"; dropping one would shift the later cells under wrong titles.
    return {dateText(spot.spotDate, shortDateFormat), spot.spotTime, spot.calls, spot.countyState, {}, {}, {},
            frequencyText(spot.frequency), spot.modeParsed, spot.spotter, {}, QString::number(spot.spotNumber)};
}

QStringList rowCells(const clsSpot& spot, const QString& shortDateFormat)
{
    return rowCells(spot.row(), shortDateFormat);
}

QString statusLine(const clsSpot& spot, const QString& shortDateFormat)
{
    const QString five(5, QLatin1Char(' '));
    return dateText(spot.SpotDate(), shortDateFormat) + five + spot.SpotTime() + five + spot.Calls() + five
        + spot.CountyState() + QStringLiteral(", ") + spot.State() + QString(4, QLatin1Char(' ')) + frequencyText(spot.Frequency()) + five
        + spot.ModeParsed() + five + spot.Spotter();
}

QDateTime spotTimeUtc(const clsSpot& spot)
{
    const QDate date = QDate::fromString(spot.SpotDate().trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(spot.SpotTime().trimmed(), QStringLiteral("HH:mm"));
    // Both parts must parse, because a valid date with an unreadable time would otherwise give a
    // spot time that looks real.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QString countdownText(int seconds, const QString& siteName)
{
    return QStringLiteral("Time to next Refresh ") + QString::number(seconds) + QStringLiteral(" Seconds\r\n(Web Page: ")
        + siteName + QStringLiteral(")");
}

QString highlightAgeText()
{
    return QStringLiteral("Spots older than\r\n20 minutes are not highlighted");
}

} // namespace WebSpotGrid
