// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include "books/BookDates.h"
#include <QList>

class SqliteDatabase;
namespace BookCatalogue {
struct Book;
}

// What the award-chain books (Master Gold, Master Platinum, Mobile Diamond, Double Diamond and
// the two call-keyed books) share between posting and rebuilding: the first days they count and
// when a call-keyed book is still open.
namespace AwardChain {

using BookDates::FirstDoubleDiamondDay;
using BookDates::FirstMasterGoldDay;
using BookDates::FirstMasterPlatinumDay;
using BookDates::FirstMobileDiamondDay;
// Only stations of the master directory take part in Master Platinum.
constexpr qint64 FirstUserAddedCallId = 100000;

// Polaris is complete with 1,000 stations, Gemini with 150.
constexpr int PolarisStations = 1000;
constexpr int GeminiStations = 150;

// A side of a QSO without a county (a DX station, or no county given) credits nothing.
inline bool HasCounty(qint64 countyId)
{
    return countyId != 0 && countyId != 9999;
}

// One QSO as the Master Platinum rule sees it: the worked station, both counties, the day, and
// the awards held that day by the station and by the log's owner.
struct MasterPlatinumQso
{
    qint64 workedCallId = 0;
    qint64 his = 0;
    qint64 mine = 0;
    QDate date;
    bool workedHoldsGold = false;
    bool ownerHoldsGold = false;
    bool ownerHoldsPlatinum = false;
};
// The counties the QSO earns in Master Platinum, my county first; posting (QSO by QSO) and the
// rebuild (the log replayed in date order) both ask this, so both make the same book.
QList<qint64> MasterPlatinumCounties(const MasterPlatinumQso& qso);

// The number of stations that completes the call-keyed book (0 for any other book).
int CallBookSize(const BookCatalogue::Book& book);

// The call-keyed book in the log still takes stations: it holds fewer than its award needs.
// Read from the book itself, so it is right after every posting, removal and rebuild.
bool IsCallBookOpen(SqliteDatabase& log, const BookCatalogue::Book& book);
// The same of the book holding this many stations.
bool IsCallBookOpen(const BookCatalogue::Book& book, qint64 stations);
// The stations the call-keyed book holds in the log.
qint64 CallBookStations(SqliteDatabase& log, const BookCatalogue::Book& book);

} // namespace AwardChain
