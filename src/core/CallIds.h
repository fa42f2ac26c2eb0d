// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

class Session;

// Call IDs of the directory: the master's stations lie below 100000, stations added here from
// 100000 up, so a user's call never falls among the master's IDs. A Call ID once given is never
// given again: every log of the data folder names its stations by Call ID, and a deleted
// station's ID going to another call would make those QSOs name the other call.
namespace CallIds {
constexpr long long FirstUserCallId = 100000;
constexpr long long DroppedFromMaster = 99999;
constexpr long long NotFound = -1;

// The shared table that keeps the highest Call ID ever given, and its one field.
constexpr const char* GivenTable = "Call IDs - Given";
constexpr const char* GivenField = "Highest Call ID";

// The Call ID the next added station gets: one above both the largest of [County Hunters] and
// the highest ever given, at least 100000. Only looks; NoteCallIdGiven keeps it from coming again.
long long NextCallID(Session& session);
long long NextCallIDAfter(long long largest, bool hasAny);

// Records that the Call ID is given (in the caller's transaction): the highest ever given rises
// to it when below. Makes the shared table when an older shared database lacks it.
void NoteCallIdGiven(Session& session, long long callId);

// The upgrade of the shared database: the highest Call ID ever given becomes at least the
// largest that the directory, the shared rows naming a station (StationReferences) and the QSOs
// of every log of the data folder hold. A log that cannot be read is passed over. Running it
// again changes nothing.
void NoteCallIdsInUse(Session& session);

// A shared table's field that names a station by its Call ID, [County Hunters] aside. Own marks
// are the station's own data (YL, big rig, its phones), which go with it; the others tie it to
// another row (a previous call, a team, an award, ...).
struct StationReference
{
    const char* table;
    const char* field;
    bool ownMark;
};
const QList<StationReference>& StationReferences();
} // namespace CallIds

// A call as it sounds: letters and digits whose spoken names sound alike map to one character;
// anything else (such as "/") stays as it is.
QString BuildSoundsLikeAlias(const QString& call);
