// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/clsCountyHunter.h"

#include <QString>

class Session;
class colCountyHunters;

// Loading the county hunter directory into memory, the user's own record, and the team-mate
// updates that change the directory only. Statements run on the current call's log, where the
// shared tables are attached.
namespace CountyHunters {

// Replaces the directory by every station of [County Hunters], filed under its trimmed
// current call (an earlier holder's call keeps its "*"), and returns how many entries it holds.
// Of two stations sharing a call the one with the lower Call ID is filed. When the table returns
// no row the directory keeps what it held. A failing statement throws.
int GetAll(Session& session);

// Adds an entry for every previous call, filed under the old call followed by "_1", carrying the
// present data of the station that held it (as the last GetAll read it). Must follow GetAll,
// which replaces the directory.
void GetPrevious(Session& session);

// Makes the own record anew from the directory entry of the signed-in user's call. When the
// directory does not hold the call, the own record is blank (Call ID -1) with the user's call.
clsCountyHunter& SetUpCountyHunterMe(Session& session);

// Records a new team in the directory only (the team tables are written by the misc screen).
void AddTeamMembers(Session& session, const QString& call1, const QString& call2, qint64 callId1, qint64 callId2);
// Takes a team out of the directory only.
void RemoveTeamMembers(Session& session, const QString& call1, const QString& call2);

} // namespace CountyHunters
