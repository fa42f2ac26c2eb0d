// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Session;

// The contest screen's field rules without its widgets.
namespace ContestEntryRules {

// Which of his fields the operation box shows. Typing an operation, or its being set, follows
// the typed rule; choosing one from the list follows the chosen rule (which differs for "P":
// a portable chosen from the list shows no county line).
struct HisFields
{
    bool state = false;
    bool county = false;
    bool countyLine = false;
    bool homeCounty = false;
    // "U": his state, county and county line lose their choices and Home County is unchecked.
    bool clear = false;
};
std::optional<HisFields> HisOperationFields(const QString& operation, bool chosenFromList);

// My station is complete enough for the QSO entry: my state, my county, band and mode, a
// numeric frequency and, in post-run mode, a valid start date and valid start and stop times.
struct Station
{
    QString myState;
    QString myCounty;
    QString band;
    QString mode;
    QString frequency;
    bool runningClock = true;
    QString startDate;
    QString startTime;
    QString stopTime;
};
bool StationComplete(Session& session, const Station& station);

// The entry may go to the grid: a call that was looked up ("No Call" is no call), and his state
// and county both filled or both empty.
bool EntryComplete(const QString& calls, const QString& names, const QString& hisState, const QString& hisCounty);

// "Log Entry - ZELOR " + mode + " Contest".
QString ScreenName(const QString& mode);

} // namespace ContestEntryRules
