// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/AwardIds.h"

#include <QDate>
#include <QString>

class CallDisplay;
class Session;

// Whether a station held an award on a date, and whether a logged call fits a county, for the
// books that credit a QSO only then. Every test reads [Worked all Counties] or a book table of
// the current call's log; a failing statement throws SqliteError to the caller.
namespace CountyHunters {

// The award IDs the tests ask about (core/AwardIds.h), also reachable from here.
namespace AwardIds = ::AwardIds;

// The star level on the date: the number of star awards (1001 to 1999) held by then.
int HasStars(Session& session, qint64 callId, const QDate& date);
// The star awards 1001 to 1998 held on the date (1999 is not counted).
int AvailableStars(Session& session, qint64 callId, const QDate& date);
// 0 to 5: how many of the county's five-star slots hold a QSO with the station.
int CheckForStars(Session& session, qint64 callId, qint64 countyId);

// The QSO counts for the BINGO book in the county: the station had a star on the date, the call
// holds an X, or a letter of the call (widened by doubled letters) is an initial of the county.
bool CheckForBINGO(Session& session, qint64 callId, const QString& loggedCall, const QDate& qsoDate, const QString& county);
// The letter rule of CheckForBINGO alone, without the star test.
bool BingoLettersFit(const QString& loggedCall, const QString& county);
// The letter rule in its two halves, for a caller that tests many QSOs: what the call brings
// (every county, or a set of letters, bit 0 for A) and the county's initials as such a set.
struct BingoLetters
{
    bool everyCounty = false;
    quint32 letters = 0;
    bool fits(quint32 countyInitials) const { return everyCounty || (letters & countyInitials) != 0; }
};
BingoLetters BingoLettersOf(const QString& loggedCall);
quint32 CountyInitialsOf(const QString& county);
// The BINGO test of a QSO: the letter rule first (no read), else a star held on the QSO date.
bool IsBingoCall(Session& session, qint64 callId, const QString& loggedCall, const QDate& qsoDate, const QString& county);
// An initial of a word of the county name is a letter of the call's suffix (what follows its
// first digit); the prefix does not count, and a call without a digit has no suffix.
bool CallSuffixHasCountyInitial(const QString& call, const QString& county);
// 0 to 5: the BINGO credit level on the date (the highest of awards 71 to 79 held, minus 70).
int CheckForBINGOCredits(Session& session, qint64 callId, const QDate& date);
// The credit level the highest BINGO award held gives (0 for none).
int BingoCreditsOf(qint64 highestBingoAwardId);

// Award held on or before the date.
bool HasBINGO(Session& session, qint64 callId, const QDate& date);
bool HasMasterGold(Session& session, qint64 callId, const QDate& date);
bool HasMasterPlatinum(Session& session, qint64 callId, const QDate& date);
bool HasMobileDiamond(Session& session, qint64 callId, const QDate& date);
bool Has5Stars(Session& session, qint64 callId, const QDate& date);
// BINGO held at any date.
bool OKForMasterGold(Session& session, qint64 callId);

// The call fits the prefix letter of USA-PA: its first letter is the prefix, or the prefix is
// "A" and the call holds an X or does not begin with K, N or W.
bool CheckForUSAPA(const QString& prefix, const QString& call);

// Sets PolarisNeeded / GeminiNeeded (award 1001 / 1002) and their team-mate twins: the form's
// stations held the award on the QSO date and are not all credited yet in the open book.
void ShowPolarisOrGemini(Session& session, const CallDisplay& form, int awardId, const QDate& qsoDate);

} // namespace CountyHunters
