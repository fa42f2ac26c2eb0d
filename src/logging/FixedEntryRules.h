// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class Session;

// The rules of the fixed-station entry screen without its widgets: how the call entry is typed,
// which messages the fields give when left, when Post To Log is offered, the silent-key
// questions and where my station sits for each of my operations.
namespace FixedEntryRules {

// The call entry as typed: letters in upper case, "," and blanks become "/", "+" and every other
// character is dropped, and the entry starts with a letter or a digit.
QString CleanCalls(const QString& typed);

// "59" for SSB, FM and AM, "599" for every other mode.
QString DefaultRST(const QString& mode);

// His operation after his state is left: "U" for XX, else "M".
QString HisOperationForState(const QString& state);

// The message that refuses the call entry when it is left, or empty: the own call first, then a
// name text holding "Invalid".
QString CallRefusal(const QString& entry, const QString& currentCall, const QString& names);

// The message that refuses My RST for the mode, or empty; the report is cleaned in place.
QString MyRstRefusal(QString& report, const QString& mode);
// The message that refuses a His RST that is no number, or empty.
QString HisRstRefusal(const QString& report);

// Band or mode that a function key puts in: F2 "20", F3 "30", F4 "40" (band); F6 "PSK",
// F7 "SSB", F8 "CW" (mode). Empty for any other key number.
struct FunctionKeyChoice
{
    QString band;
    QString mode;
};
FunctionKeyChoice FunctionKey(int number);

// Everything the data check reads from the screen.
struct EntrySnapshot
{
    QString calls;
    QString names;
    bool teamOM = false;
    bool teamMate = false;
    bool runningClock = false;
    bool silentKeyCheckBusy = false;
    bool callResolved = false;
    QString myState;
    bool myCountyChosen = false;
    QString myOperation;
    QString hisOperation;
    bool hisStateEnabled = true;
    QString hisState;
    bool hisCountyChosen = false;
    QString band;
    QString mode;
    QString hisRst;
    QString myRst;
    QString frequency;
    bool dateValid = false;
    bool timeValid = false;
};

// True exactly when the entry is complete enough for Post To Log. A county counts only when an
// entry of the list was chosen, not when text was merely typed.
bool PostAllowed(const EntrySnapshot& entry);

// The entry's calls as far as the data check accepts them: longer than two characters, not
// ending at its first "/", and names that do not read "No Call".
bool CallsComplete(const QString& calls, const QString& names);

// The silent-key question for one worked station, or nothing when none is due: a station with a
// silent-key date (unknown or before the QSO date), a Call ID that is not negative, and a call
// not yet asked about in this entry. The second station's question runs the date and
// "Do you want to continue??" together.
std::optional<QString> SilentKeyQuestion(const QString& call, qint64 callId, const std::optional<QDate>& silentKeyDate,
                                         const QDate& qsoDate, const QString& lastAskedCall, bool secondStation,
                                         const QString& shortDateFormat);

// My state and county while my operation is F: the other home county when that option reads
// "1", else the state and home county of the user's own directory entry. A home on a county
// line is written "County/Other County"; the other county becomes my county line.
struct HomeStation
{
    QString state;
    QString county;
    QString countyLine;
};
HomeStation HomeStationFor(Session& session);

// The one message for a fixed station whose home the screen cannot fill in: it names what the
// user has to set (the other home county of the settings when that is on, else the State and
// Home County of the own directory entry) and says that My State and County stay open to choose.
QString HomeNotSetMessage(Session& session, const HomeStation& home);

// The date of a date field's text when the date check accepts it (month/day gets the year of
// the UTC date); nothing otherwise.
std::optional<QDate> EntryDate(Session& session, const QString& text);

// True when my operation locks my station to the home county.
bool LocksMyStation(const QString& myOperation);

// Why no spot may be sent from the entry, or empty when one may: spots go out only in Running
// Clock Mode while the spots screen is logged on to its cluster.
QString SpotRefusal(bool runningClock, bool spotsLoggedOn);

// The entry as a spot of the worked mobile station.
struct SpotFromEntry
{
    QString calls;
    QString state;
    QString county;
    QString countyLine;
    QString frequency;
    QString mode;
    QString subMode;
};

// The notice given when the user enters the Big Rig box of a big rig set to inactive.
QString InactiveBigRigNotice(const QString& calls);

// The state of an entry of an independent city's county list ("Fairfax VA"): its last two
// characters, in upper case; empty for an entry too short to hold one.
QString IndependentCityEntryState(const QString& entry);

} // namespace FixedEntryRules
