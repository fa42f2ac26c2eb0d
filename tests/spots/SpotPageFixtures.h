// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Hand-made spotting pages in the two sites' shapes: a title row, then one table row per spot.
namespace SpotPageFixtures {

struct Row
{
    QString when;      // first site: "YYYY-MM-DD HH:MM GMT"; second site: date "YYYY-MM-DD"
    QString time;      // second site only: "HHMM"
    QString calls;
    QString county;
    QString frequency;
    QString spotter;
};

inline QList<Row> threeSpots()
{
    return {
        {"2026-12-13 09:05 GMT", "0905", "K1ABC", "Fairfax, VA", "7.188", "W2DEF"},
        {"2026-12-13 09:01 GMT", "0901", "W2DEF/N3GHI", "O'Brien, IA (FT8)", "14.074", "KD4XYZ"},
        {"2026-12-13 08:40 GMT", "0840", "N3GHI", "Montgomery, MD", "28400", "K1ABC"},
    };
}

// A first-site row; cells leaves out the cells from that position on (6 is a whole row).
inline QString tallowinRow(const Row& r, int cells = 6)
{
    const QStringList all{r.when, r.calls, QStringLiteral(" %1 ").arg(r.county), r.frequency, QStringLiteral("ssb"), r.spotter};
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < cells && i < all.size(); ++i)
        row += QStringLiteral("<td>") + all[i] + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>\n");
}

inline QByteArray tallowinPage(const QList<Row>& rows, int lastRowCells = 6)
{
    QString page = QStringLiteral("<html><body><h1>Latest spots</h1>\n<table>\n"
                                  "<tr><th>Date/Time GMT</th><th>Call</th><th>County</th><th>Freq</th><th>Mode</th><th>Spotter</th></tr>\n");
    for (int i = 0; i < rows.size(); ++i)
        page += tallowinRow(rows[i], i + 1 == rows.size() ? lastRowCells : 6);
    page += QStringLiteral("</table>\n</body></html>\n");
    return page.toUtf8();
}

// A second-site row; withDate false ends it after the time cell.
inline QString orsemayRow(const Row& r, bool withDate = true)
{
    QString row = QStringLiteral("<tr><td><a href=spotter.php?Spotter=%1>%1</a></td>"
                                 "<td><a href=band.php?fqmax=%2&fqmin=0>%2</a></td>"
                                 "<td><a href=lookup.php?call=%3>%3</a></td>"
                                 "<td><a href=county.php?id=1>%4</a></td>"
                                 "<td>%5</td>")
                      .arg(r.spotter, r.frequency, r.calls, r.county, r.time);
    if (withDate)
        row += QStringLiteral("<td>%1</td><td>comment</td>").arg(r.when);
    return row + QStringLiteral("</tr>\n");
}

inline QByteArray orsemayPage(const QList<Row>& rows, bool closeTable = true, bool lastRowDated = true)
{
    QString page = QStringLiteral("<html><body>\n<table>\n"
                                  "<tr><th>Spotter</th><th>Freq</th><th>Call</th><th>County</th><th>Time</th><th>Date</th></tr>\n");
    for (int i = 0; i < rows.size(); ++i)
        page += orsemayRow(rows[i], lastRowDated || i + 1 < rows.size());
    if (closeTable)
        page += QStringLiteral("</table>\n");
    page += QStringLiteral("</body></html>\n");
    return page.toUtf8();
}

// The second site carries only the date in its date cell.
inline QList<Row> orsemayRows(QList<Row> rows)
{
    for (Row& r : rows)
        r.when = r.when.left(10);
    return rows;
}

} // namespace SpotPageFixtures
