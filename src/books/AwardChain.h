#pragma once
#include <QDate>

class SqliteDatabase;
namespace BookCatalogue {
struct Book;
}

// What the award-chain books (Master Gold, Master Platinum, Mobile Diamond, Double Diamond and
// the two call-keyed books) share between posting and rebuilding: the first days they count and
// when a call-keyed book is still open.
namespace AwardChain {

// Master Gold counts QSOs from this day on.
inline const QDate FirstMasterGoldDay(1994, 6, 1);
// Posting counts Master Platinum QSOs from this day, the rebuild from the day before.
inline const QDate FirstMasterPlatinumDay(2003, 2, 13);
inline const QDate FirstMasterPlatinumRebuildDay(2003, 2, 12);
inline const QDate FirstMobileDiamondDay(2010, 9, 15);
inline const QDate FirstDoubleDiamondDay(2015, 9, 15);
// Only stations of the master directory take part in a Master Platinum rebuild.
constexpr qint64 FirstUserAddedCallId = 100000;

// Polaris is complete with 1,000 stations, Gemini with 150.
constexpr int PolarisStations = 1000;
constexpr int GeminiStations = 150;

// A side of a QSO without a county (a DX station, or no county given) credits nothing.
inline bool HasCounty(qint64 countyId)
{
    return countyId != 0 && countyId != 9999;
}

// The number of stations that completes the call-keyed book (0 for any other book).
int CallBookSize(const BookCatalogue::Book& book);

// The call-keyed book in the log still takes stations: it holds fewer than its award needs.
// Read from the book itself, so it is right after every posting, removal and rebuild.
bool IsCallBookOpen(SqliteDatabase& log, const BookCatalogue::Book& book);

} // namespace AwardChain
