// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotRows.h"
#include "core/FieldValidation.h"
#include "core/RecordRunners.h"
#include "spots/clsSpot.h"

#include <exception>

namespace RemoteSpotRows {

// Fetches the newest spots as text and derives from it what the grid and the need check use. The
// query's column order is a contract with readRow, which picks values by position and cleans each
// through columnText. The other functions work on the finished row: they join calls and counties
// for display, and turn the Spot ID, frequency and county text into a number, a band and a County
// ID. Input that cannot be used gives an empty text, 0 or -1, not an error.
QString selectStatement()
{
    // The county and the county line come joined with their states, as the grid shows them.
    return QStringLiteral(
        "SELECT Date, Time, MobilesCS1, MobilesCS2, "
        "CONCAT_WS(' ', County1, State1), CONCAT_WS(' ', County2, State2), "
        "Frequency, Mode, SubMode, SpottersCS, ID, UsersIP "
        "FROM LogData ORDER BY ID DESC LIMIT %1")
        .arg(RowLimit);
}

QString columnText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Cut before the loop; each replacement is one character for one, so the length limit still
    // holds afterwards.
    QString text = value.toString().left(MaxColumnLength);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

RemoteSpotRow readRow(const QVariantList& columns)
{
    // Guards the index, so a result with fewer columns than expected gives empty fields instead of
    // reading past the list.
    const auto at = [&](int i) { return i < columns.size() ? columnText(columns.at(i)) : QString(); };
    RemoteSpotRow row;
    row.date = at(0);
    row.time = at(1);
    row.call1 = at(2).trimmed();
    row.call2 = at(3).trimmed();
    row.county = at(4);
    row.countyLine = at(5);
    row.frequency = at(6).trimmed();
    row.mode = at(7).trimmed();
    row.subMode = at(8).trimmed();
    row.spotter = at(9).trimmed();
    row.spotId = at(10).trimmed();
    row.ipAddress = at(11).trimmed();
    return row;
}

qint64 spotNumber(const QString& spotId)
{
    bool ok = false;
    const qint64 n = spotId.toLongLong(&ok);
    // The upper bound is 2147483647, so "2147483648" parses as a 64-bit number but still gives -1,
    // as do negative and non-numeric texts.
    return ok && n >= 0 && n <= 0x7fffffff ? n : -1;
}

QString calls(const RemoteSpotRow& row)
{
    return row.call2.isEmpty() ? row.call1 : row.call1 + QLatin1Char('/') + row.call2;
}

bool hasCountyLine(const RemoteSpotRow& row)
{
    // CONCAT_WS joins two empty columns to a single blank, which without the trim would pass for a
    // county line.
    return !row.countyLine.trimmed().isEmpty();
}

QString countyCell(const RemoteSpotRow& row)
{
    return hasCountyLine(row) ? row.county + QLatin1Char('/') + row.countyLine : row.county;
}

QStringList gridCells(const RemoteSpotRow& row)
{
    // The frequency goes through clsSpot so that the cell shows it as a spot record holds it;
    // SetSpotBand later gets this form from cell 6.
    clsSpot spot;
    spot.setFrequency(row.frequency);
    return {row.date, row.time, calls(row), countyCell(row), QStringLiteral(" "), QStringLiteral(" "), spot.Frequency(),
            row.mode, row.subMode, row.spotter, row.spotId, row.ipAddress};
}

QString SetSpotBand(const QString& frequency)
{
    QString text = frequency;
    return BandFromFrequency(text);
}

qint32 GetRemoteSpotCountyID(Session& session, const QString& countyText)
{
    const QString text = countyText.trimmed();
    if (text.size() < 3)
        return 0;
    // The last two characters are the state and the one before them is dropped as the separator
    // without being checked: "Clark NV" gives "Clark" and "NV". A state alone, as CONCAT_WS leaves
    // it for a NULL county, is already refused as too short.
    const QString county = text.left(text.size() - 3).trimmed();
    const QString state = text.right(2);
    if (county.isEmpty())
        return 0;
    try {
        RecordSet rs;
        if (OpenLogRecordset(session, rs,
                             QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = ? AND [County] = ?"),
                             {state, county})
            > 0)
            return qint32(GetFieldValue(rs, QStringLiteral("County ID")).toLongLong());
    } catch (const std::exception&) {
        // A county that cannot be looked up is no county: the need check answers false for 0.
    }
    return 0;
}

} // namespace RemoteSpotRows
