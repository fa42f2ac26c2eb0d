// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/RemoteSpotDatabase.h"

#include <QDateTime>
#include <QString>

// The rules of the Post A Spot panel, without widgets: what a key typed into the calls box
// becomes, when "Post" is offered, and the row that a post writes.
namespace SpotPostRules {

inline constexpr int MaxCallsLength = 13;

// The text of the calls box after a typed text: letters in capitals, "," and blanks as "/",
// "+" dropped; any other character that is not a letter, a digit or "/" is refused, and the
// first refusal's message ("Invalid character 'x'") is given back.
QString TypeCalls(const QString& typed, QString* refusal = nullptr);
// "Call entry too long" for a calls text longer than 13 characters; empty otherwise.
QString CallsLengthRefusal(const QString& calls);

struct Fields
{
    QString calls;
    QString state;
    QString county;      // as the county list shows it
    QString countyLine;  // "County ST" as the county-line list shows it; empty for none
    QString frequency;
    QString mode;
    QString subMode;
    int subModeCount = 0; // entries of the sub-mode list
};
// "Post" shows while calls, state, county, frequency and mode hold text, and a sub mode when
// the mode has some. The county line is never required.
bool PostReady(const Fields& fields);

// The row of a post: the calls split at the first "/", the county line split into county and
// state, "." added to a frequency without one, the date "MM/DD/YYYY" and time "HH:MM:SS" of the
// UTC clock, and the machine's address followed by one blank.
RemoteSpotDatabase::PostRow BuildPostRow(const Fields& fields, const QString& spotter, const QString& ipAddress,
                                         const QDateTime& utc);

// The machine's first IPv4 address that is not the loop-back one; "127.0.0.1" when it has none.
QString LocalIpAddress();

} // namespace SpotPostRules
