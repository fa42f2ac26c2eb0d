// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

// The current book of one award series: the book that QSOs dated from the last award held on
// count toward. Both names are empty once the last award of the series is held.
struct SeriesBook
{
    QString tableName; // "Book - " + award name
    QString awardName;
    // The latest award of the series held (kept for USA - CA and USA - CW); 1 January 1900 when
    // none is held.
    QDate lastAwardDate;
};

// The current book of each award series for one call (the user's, or the team mate's).
struct CurrentSeriesBooks
{
    SeriesBook usaCa;
    SeriesBook bingo;
    SeriesBook usaCw;
    SeriesBook usaSsb;
    SeriesBook ranAllUsa;
    SeriesBook usaNoStar;

    static QDate NoAwardDate() { return QDate(1900, 1, 1); }

    // The first book of every series, as before any award is held.
    static CurrentSeriesBooks defaults()
    {
        CurrentSeriesBooks b;
        b.usaCa = {QStringLiteral("Book - USA - CA"), QStringLiteral("USA - CA"), NoAwardDate()};
        b.bingo = {QStringLiteral("Book - BINGO"), QStringLiteral("BINGO"), {}};
        b.usaCw = {QStringLiteral("Book - USA - CW"), QStringLiteral("USA - CW"), NoAwardDate()};
        b.usaSsb = {QStringLiteral("Book - USA - SSB"), QStringLiteral("USA - SSB"), {}};
        // The first Ran All USA book is "Ran All USA I", the name the log's template gives its table.
        b.ranAllUsa = {QStringLiteral("Book - Ran All USA I"), QStringLiteral("Ran All USA I"), {}};
        b.usaNoStar = {QStringLiteral("Book - USA - No Star"), QStringLiteral("USA - No Star"), {}};
        return b;
    }
};
