// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;
class SqliteStatement;
class colCountyHunters;

// The directory's lists of stations: a state, a city or a home county, the calls the user added
// without a name, the members of the user's district, the program's users, and the calls that
// look or sound like a call. Each fills the search list (the district members the district
// list) of the session's directory anew, in row order and without keys, and returns how many
// entries it holds. Every value is bound. A failing statement throws; the list then holds what
// was filed before.
namespace CountyHunters {

// Files the rows of a statement of DirectoryQueries::listColumns() into the list, which is
// emptied first; a row with the same call as the row before (without regard to case) is
// passed over. Returns the list's count.
int FillList(colCountyHunters& list, SqliteStatement& rows);

// The stations of a state, but those listed as non-hams.
int GetByState(Session& session, const QString& state);
// The stations of a city of a state, but calls holding "MISC".
int GetByCity(Session& session, const QString& state, const QString& city);
int GetByHomeCounty(Session& session, const QString& state, const QString& county);
// The stations the user added (Call ID 100000 and above) that still have no first name.
int GetNewCalls(Session& session);
// Into the district list: the members of every state of the districts the own record's station
// directs who have an e-mail address, whose membership ran out no more than 30 days ago and who
// are no silent keys.
int GetDistrictMembers(Session& session);
// The program's users listed in [Logger Users] (a table the master may define; without it the
// list is empty) with an e-mail address, a membership that ran out no more than 180 days ago,
// and no silent-key date.
int GetZelorLoggerUsers(Session& session);

// The LIKE patterns (escape character "\\") of the calls that differ from call in exactly one
// character: "_" at each position, the call's own "%", "_" and "\\" escaped. Empty for an
// empty call.
QStringList SimilarCallPatterns(const QString& call);
// The stations whose current call differs from call in one character (the call itself
// included).
int GetSimiliarCalls(Session& session, const QString& call);
// The same over previous calls: the entries carry the old call and the station's present data.
int GetSimiliarCallsPrevious(Session& session, const QString& call);
// The stations with this sounds-like alias; none for an empty alias.
int GetSoundsLikeCalls(Session& session, const QString& alias);

} // namespace CountyHunters
