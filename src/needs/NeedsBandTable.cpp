// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsBandTable.h"

QStringList NeedsBandTable::CountyBands()
{
    return clsNeedsAtAGlance::Bands();
}

QStringList NeedsBandTable::CountyLineBands()
{
    QStringList bands = clsNeedsAtAGlance::Bands();
    // Only this copy loses the band; Rows still finds its columns by position in the full list.
    bands.removeAll(QStringLiteral("60"));
    return bands;
}

QList<NeedsBandTable::Row> NeedsBandTable::Rows(const clsNeedsAtAGlance::Table& table, const QStringList& bands)
{
    QList<Row> rows;
    for (const QString& band : bands) {
        // The position comes from the full list, not from the bands passed in: without "60" every
        // band after it would read its neighbour's column.
        const int b = int(clsNeedsAtAGlance::Bands().indexOf(band.trimmed()));
        // The test of b comes first, so an unknown band (-1) never indexes the table.
        auto cell = [&](int group) { return b >= 0 && table.needed[group][b] ? QStringLiteral("Y") : QStringLiteral("--"); };
        Row row{band.trimmed(), cell(clsNeedsAtAGlance::CW), cell(clsNeedsAtAGlance::SSB), cell(clsNeedsAtAGlance::Digital)};
        // The cell is filled all the same; only the flag tells the window to leave it out.
        row.ssbShown = row.band != QLatin1String("30");
        rows << row;
    }
    return rows;
}

clsNeedsAtAGlance::Group NeedsBandTable::GroupOf(const QString& mode)
{
    const QString m = mode.trimmed();
    if (m.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
        return clsNeedsAtAGlance::CW;
    if (m.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0)
        return clsNeedsAtAGlance::SSB;
    return clsNeedsAtAGlance::Digital;
}
