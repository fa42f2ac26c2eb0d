#include "books/clsBook.h"
#include "platform/SqliteDatabase.h"

// The rules of the star, BINGO, 5 Band, 5 Mode, Nth-time, USA-PA, YL/OM, county-list,
// award-chain and transmitted-county books. Their own work is not built yet: until it is,
// these books are visited by posting and removal but credit nothing.

bool clsBook::Post5Star(bool) { return false; }
bool clsBook::PostStarXX(bool) { return false; }
bool clsBook::Post5Band(int) { return false; }
bool clsBook::Post5Mode(qint64, qint64, const QString&) { return false; }
bool clsBook::PostBingoCinco(bool) { return false; }
bool clsBook::IsBingoCall() { return false; }
bool clsBook::CallSuffixHasCountyInitial(const QString&, const QString&) { return false; }
bool clsBook::PostNthTime(bool) { return false; }
bool clsBook::PostListOfCountiesBook() { return false; }
bool clsBook::PostMasterGold() { return false; }
bool clsBook::PostMasterPlatinum(qint64) { return false; }
bool clsBook::PostCallEntry() { return false; }
bool clsBook::PostYLOM() { return false; }
bool clsBook::HasUSAPAPrefix(const QString&) { return false; }
bool clsBook::PostUSAPAPrefix(const QString&) { return false; }
void clsBook::PostOwnUSAPAPrefix(const QString&) {}
bool clsBook::PostXmittedCounties(bool) { return false; }
bool clsBook::PostXmittedCountiesMG() { return false; }
bool clsBook::PostXmittedCountiesMP() { return false; }
bool clsBook::PostXmittedCountiesMD(bool) { return false; }
bool clsBook::PostXmittedCountiesDD(bool) { return false; }
void clsBook::setAwardIdFromWindows(const QString&) {}
void clsBook::UpdatePolarisGeminiOpen(const QString&) {}

void clsBook::RemoveUSAPAEntry()
{
    if (const BookCatalogue::Book* combined = BookCatalogue::find(QStringLiteral("USA-PA"))) {
        if (db().tableExists(combined->table))
            removeFromSlots(*combined, combined->table);
    }
}
