// SPDX-License-Identifier: GPL-3.0-or-later
// The remote spot database's row reader on any row: tab-separated columns (a column of the one
// character U+0001 stands for NULL), the grid cells, the Spot ID, the band and both county look-ups.
#include "FuzzSession.h"
#include "spots/RemoteSpotRows.h"

#include <QStringList>
#include <QVariantList>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    Session& session = FuzzSession::session();
    const QString text = FuzzSession::text(data, size);
    QVariantList columns;
    for (const QString& column : text.split(QLatin1Char('\t')))
        columns << (column == QStringLiteral("\u0001") ? QVariant() : QVariant(column));
    const RemoteSpotRow row = RemoteSpotRows::readRow(columns);
    const QStringList cells = RemoteSpotRows::gridCells(row);
    if (cells.size() != RemoteSpotRows::ColumnCount)
        std::abort();
    for (const QString& value : {row.date, row.time, row.call1, row.call2, row.county, row.countyLine, row.frequency, row.mode,
                                 row.subMode, row.spotter, row.spotId, row.ipAddress}) {
        if (value.size() > RemoteSpotRows::MaxColumnLength)
            std::abort();
        for (QChar c : value)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                std::abort();
    }
    const qint64 id = RemoteSpotRows::spotNumber(row.spotId);
    if (id < -1 || id > 0x7fffffff)
        std::abort();
    RemoteSpotRows::SetSpotBand(cells.at(6));
    if (RemoteSpotRows::GetRemoteSpotCountyID(session, row.county) < 0)
        std::abort();
    if (RemoteSpotRows::hasCountyLine(row))
        RemoteSpotRows::GetRemoteSpotCountyID(session, row.countyLine);
    return 0;
}
