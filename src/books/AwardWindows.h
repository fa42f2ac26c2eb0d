// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class BandModeFields;
class Session;
struct AwardWindow;

// Whether an entry screen's band and mode fall under a book's filter, between which days a
// repeatable or staged award book credits QSOs (the session's award window), and the tab order
// of the band, mode and frequency fields.

// The filter key of a book name shown with its filter caption: the name up to its first "(",
// trimmed ("USA - CA (All Bands, All Modes)" gives "USA - CA").
QString BookFilterKey(const QString& bookName);

// The band and mode match the user's filter of the book; a book without a filter matches
// nothing. "All" in the filter matches anything; mode groups are compared as text.
bool MatchesBookFilter(Session& session, const QString& band, const QString& mode, const QString& bookName);
// The same against the team mate's filters (none match without a team mate); a name carrying a
// caption is shortened to its key in the caller's variable.
bool MatchesTeamMateBookFilter(Session& session, const QString& band, const QString& mode, QString& bookName);

// Sets the award window of a book of a repeatable series (BINGO, USA - CW, USA - SSB,
// USA - No Star, Ran All USA, and the USA - CA / Nth Time books for any other name): a book
// already earned runs from the previous award of its series to its own award date, a book still
// open from the last award earned to tomorrow. An empty name sets 1/1/1900 to this moment
// tomorrow and leaves the award names alone.
const AwardWindow& GetAwardSeriesWindow(Session& session, const QString& bookName);

// Sets the award window of "Master Gold", "Master Platinum", "Mobile Diamond" or "USA - SSB".
// When the start comes from an award the user does not hold, or for any other book, the window
// is left as it was. The award names are not changed.
const AwardWindow& GetAwardBookWindow(Session& session, const QString& bookName);

// Puts the band, mode and frequency fields into or out of the tab order. Leaving it on band 30
// with a phone or image mode tells the user that the mode is not allowed there and puts the
// focus on the mode.
void SetBandModeTabStops(Session& session, BandModeFields& fields, bool inTabOrder);
