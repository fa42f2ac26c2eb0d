// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"
#include "needs/SpotNeedCheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// Turns one row of the spot grid into what the spots screen works with: calls and operation,
// frequency and band, mode and sub-mode, state, county, county line and independent city. No
// widgets: the screen puts the results into its lists and labels. Every row starts from
// nothing, so no value of one row leaks into the next.
namespace SpotRowParser {

// The county text as the county parser reads it: "[SSB]" and "[CW]" out (any case), "&" as "and".
QString CleanCountyText(const QString& text);

// One part of a place text: county before the first ",", state the first two characters of
// what follows (trimmed, capitals); without a ",", the state of the part split before
// (lastState). County in proper case. lastState becomes the state.
void SplitCountyState(const QString& text, QString& lastState, QString& state, QString& county);

// "Lewis and clark" -> "Lewis And Clark": first letter of every word capital, the rest small.
QString ProperCase(const QString& text);

// The [County Name] of the first [County Misspellings] row whose [Possible Misspelling] is the
// county (and whose [State] is the state, unless the state is nullopt); nullopt when none.
std::optional<QString> LookUpCountyMisspelling(Session& session, const std::optional<QString>& state, const QString& county);

// What a place text gives.
struct CountyResult
{
    bool parsed = false;          // false: the row is marked "Cannot Parse County"
    QString state;                // the state part's state (selected in the state list when listed)
    QList<CountyListItem> counties; // the county list's entries
    int countyIndex = -1;         // the selected county entry; -1 none
    QList<CountyListItem> lines;  // the county-line list's entries
    int lineIndex = -1;           // the selected county-line entry; -1 none
    bool linesVisible = true;     // hidden for an independent city
    qint64 independentCityId = 0; // the city's ID, 0 when a county was found directly
    QString pendingNote;          // the independent-city note shown after a click

    qint64 countyId() const { return countyIndex >= 0 ? counties.at(countyIndex).countyId : 0; }
    QString countyText() const { return countyIndex >= 0 ? counties.at(countyIndex).text : QString(); }
    QString lineText() const { return lineIndex >= 0 ? lines.at(lineIndex).text : QString(); }
};

// Parses the cleaned place text: "County, ST", "County/Line, ST", "County, ST/Line, ST2",
// a remark in parentheses, a misspelling, or an independent city. Throws SqliteError when the
// shared tables cannot be read.
CountyResult ParseCountyText(Session& session, const QString& text);

// What the calls cell gives.
struct CallsResult
{
    QString calls;          // the calls, blanks removed, operation suffix cut
    QString operation;      // the operation list's letter ("M" without a suffix)
    QString operationHis;   // the suffix letter as written; empty without a suffix
    QString lookupCalls;    // the calls the directory look-up is run for
};
CallsResult ParseCalls(const QString& cell);

// Names and stars for the calls: nullopt when the labels keep what they showed (a "/" followed
// by one character).
struct NamesAndStars
{
    QString names;
    QString info;
};
std::optional<NamesAndStars> ShowSpotNamesAndStars(Session& session, const QString& calls, const QDate& today);

// What the frequency cell gives.
struct FrequencyResult
{
    bool valid = false;  // false: column 7 is marked "Invalid Frequency"
    QString label;       // the frequency label: normalised when valid
    QString megahertz;   // the MHz text ("0000" when the label is no number)
    QString band;        // "160" ... "70CM"; empty when the frequency gives none
};
FrequencyResult ParseFrequency(const QString& cell);

// The spot filter's band name ("40 Meters") of a MHz text; empty when no band encloses it.
QString SpotBandName(const QString& megahertz);

// What the mode cell gives.
struct ModeResult
{
    QString mode;          // the loaded mode the text names; empty when none
    qint64 modeId = 0;
    bool subModeVisible = false;
    QString subMode;       // the selected sub-mode when shown
    QStringList subModes;  // the sub-mode list's entries when shown
};
ModeResult ParseMode(const QString& cell, const QList<ModeListItem>& modes, const QList<SubModeListItem>& subModes);

// The directory's view of the spot's calls, as the entry screens' call display resolves them
// for today: the stations' keys and log calls the need check reads, names and info.
struct SpotCallData
{
    SpotStations stations;
    QString names;
    QString info;
};
SpotCallData LookUpSpotCalls(Session& session, const QString& calls, const QDate& today);

// Everything one grid row gives: date, time, calls (cell 2), place (cell 3), frequency (cell 7)
// and mode (cell 8). The need check reads this in place of hidden working controls.
struct RowResult
{
    QString date;
    QString time;
    QString countyStateText; // the cleaned place text
    CallsResult calls;
    CountyResult county;
    FrequencyResult frequency;
    QString bandName;        // empty when the frequency lies in no band of the spot filter
    QString modeText;        // cell 8 unchanged
    SpotCallData callData;   // the look-up calls resolved in the directory
};
// today: the date the calls are resolved for.
RowResult ParseRow(Session& session, const QStringList& cells, const QDate& today);

// The "Cannot Parse" sound, which the screen backs with the real player.
class SpotAlert
{
public:
    virtual ~SpotAlert() = default;
    virtual void cannotParse() = 0;
};

// Sounds a failed parse of the first row once for each newest spot: a failure of any row
// remembers the newest spot's date and time; choosing a site forgets it.
class CannotParseSound
{
public:
    void failed(SpotAlert* alert, int row, const QString& newestSpot);
    void forget() { m_remembered.reset(); }

private:
    std::optional<QString> m_remembered;
};

} // namespace SpotRowParser
