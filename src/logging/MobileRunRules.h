// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/MobileRunRow.h"

#include <QString>
#include <QStringList>
#include <optional>

class Session;

// The entry rules of the mobile-run screen without its widgets: what a row written from the
// entry holds, when To Grid is offered, when the entry frame shows, and when the user's own
// location may be spotted.
namespace MobileRunRules {

// What the entry frame holds when it is written to a row.
struct EntryFields
{
    QString calls;
    // The directory keys the look-up left for the first and second call.
    QString keyCall1;
    QString keyCall2;
    QString rstHis;
    QString rstMine;
    // The team mate's Log box: shown at all, and ticked.
    bool teamMateLogShown = false;
    bool teamMateLogChecked = false;
    QString operationHis;
    bool bigRigChecked = false;
    // The station of the last look-up is a big rig.
    bool stationIsBigRig = false;
    QString hisState;
    QString hisCounty;
    QString hisCountyLine;
    std::optional<qint64> hisCountyId;
    std::optional<qint64> hisCountyLineId;
};

// The row the entry makes, without its date and time. Call IDs come from the in-memory
// directory under the keys (-1 when unknown); County IDs only with his state chosen.
MobileRunRow RowFromEntry(Session& session, const EntryFields& entry);

// What the To Grid check reads.
struct ToGridCheck
{
    QString calls;
    QString rstHis;
    QString rstMine;
    QString operationHis;
    QString hisState;
    // Text in the county and county-line fields, and whether an entry of their list is chosen.
    QString hisCountyText;
    bool hisCountyChosen = false;
    QString hisCountyLineText;
    bool hisCountyLineChosen = false;
};
// To Grid is offered with calls and both reports, and unless his operation is "U" his state
// and county as well; a county field holding text counts only with a list entry chosen, so no
// row lacks its County ID.
bool ToGridAllowed(const ToGridCheck& entry);

// What decides whether the entry frame shows.
struct StationCheck
{
    bool realTimeMode = false;
    QString myState;
    QString myCounty;
    QString band;
    QString mode;
    QString frequency;
    bool runFieldsComplete = false;
    // The run fields still to fill in post-run logging, by their captions.
    QStringList missingRunFields;
};
bool StationFieldsComplete(const StationCheck& station);
// What the entry frame still waits for, by the fields' captions ("My State", "Start Time", ...);
// empty once it shows. The screen says so in place of the frame.
QStringList MissingStationFields(const StationCheck& station);
// The line that says so.
QString MissingStationFieldsText(const QStringList& missing);

// Why the user's own location may not be spotted, or empty when it may.
QString SpotRefusal(bool realTimeMode, bool spotsLoggedOn, bool gridHasRows);

} // namespace MobileRunRules
