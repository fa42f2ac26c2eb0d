#include "directory/AwardTests.h"

namespace CountyHunters {

int HasStars(Session&, qint64, const QDate&) { return 0; }
int AvailableStars(Session&, qint64, const QDate&) { return 0; }
int CheckForStars(Session&, qint64, qint64) { return 0; }
bool CheckForBINGO(Session&, qint64, const QString&, const QDate&, const QString&) { return false; }
bool BingoLettersFit(const QString&, const QString&) { return false; }
int CheckForBINGOCredits(Session&, qint64, const QDate&) { return 0; }
bool HasBINGO(Session&, qint64, const QDate&) { return false; }
bool HasMasterGold(Session&, qint64, const QDate&) { return false; }
bool HasMasterPlatinum(Session&, qint64, const QDate&) { return false; }
bool HasMobileDiamond(Session&, qint64, const QDate&) { return false; }
bool Has5Stars(Session&, qint64, const QDate&) { return false; }
bool OKForMasterGold(Session&, qint64) { return false; }
bool CheckForUSAPA(const QString&, const QString&) { return false; }
void ShowPolarisOrGemini(Session&, const CallDisplay&, int, const QDate&) {}

} // namespace CountyHunters
