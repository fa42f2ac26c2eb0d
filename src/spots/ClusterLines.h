// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One spot that a DX cluster reports, live ("DX de ...") or from its history ("sh/dx").
struct ClusterSpot
{
    QString spotter;
    QString frequency;   // as the cluster gives it, in kHz ("14336.0")
    QString calls;
    QString date;        // "YYYY-MM-DD"
    QString time;        // "HH:MM"
    QString countyState; // the comment less its mode and digits ("Harris TX")
    QString mode;
};

// What a spot line sent to the cluster is made of.
struct ClusterSpotPost
{
    QString calls;
    QString state;
    QString county;
    QString countyLine;       // "County ST" of the county-line list; empty for none
    QString frequency;        // MHz as typed ("7.188")
    QString mode;
    QString subMode;
    QString independentCity;  // the independent city's menu text ("Fairfax, VA"); empty for none
};

// The cluster's lines, read defensively: any text gives a result or none, never a fault.
namespace ClusterLines {

inline constexpr int MaxLineBytes = 1024;

// Every digit becomes a blank; the result is trimmed.
QString RemoveDigits(const QString& text);
// The comment's mode: the text in square brackets ("[SSB]"), else a bare "CW" or "SSB"; the
// comment loses it. Empty when it names none.
QString TakeMode(QString& comment);

// A live line: "DX de", the spotter with ":", frequency, DX call, comment and the time as four
// digits and "Z" at its end. The date is today's UTC date. None for a line that is no spot.
std::optional<ClusterSpot> ParseClusterSpotLine(const QString& line, const QDate& todayUtc);
// A history line (answer to "sh/dx"): frequency, DX call, date ("13-Dec-2026"), time and "Z",
// comment, and the spotter between "<" and ">". None for a line that is no spot.
std::optional<ClusterSpot> ParseHistoryLine(const QString& line);

// The place as the spot parser reads it: "Harris TX" becomes "Harris, TX", "Harris/Fort Bend TX"
// "Harris/Fort Bend, TX"; a text with a comma, or without a two-letter state at its end, stays.
QString PlaceText(const QString& countyState);

// The cluster's prompt: "<call> de <node> ... >", which ends a history block or a users list.
bool IsPrompt(const QString& line);
// The calls of a users list (the lines after "Callsigns"), each without its "-" suffix.
QStringList ParseUsers(const QStringList& lines);

// The spot line to send, without CR LF: "DX 7188.0 K4XYZ Harris, TX [SSB]".
QString BuildClusterSpotLine(const ClusterSpotPost& post);
// The line's county and mode part ("Harris, TX [SSB]") and frequency ("7188.0").
QString CountyPart(const ClusterSpotPost& post);
QString FrequencyPart(const QString& megahertz);
// Whether a "DX de" line echoes a spot line this user sent: it holds the user's call, the
// calls, the county part and the frequency.
bool ConfirmsPostedSpot(const QString& line, const QString& userCall, const QString& calls, const QString& countyPart,
                        const QString& frequency);

} // namespace ClusterLines
