// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class MasterUpdateContext;
struct MasterRows;

// The merge of the master's [County Hunters] into the shared table by Call ID, keeping every
// QSO (in the user's and the team mate's log) attached to its station as stations are absorbed,
// change their Call ID or leave the master. Works inside the caller's transaction; throws
// MasterUpdateCanceled when the user presses Cancel.
namespace CountyHunterMerge {

void MergeCountyHunters(MasterUpdateContext& ctx);

// A station the user added (Call ID from 100000 up) that holds the call moves into the master
// station newCallId: its QSOs, big-rig and YL rows, previous calls and team rows; its row goes.
// A master station holding the call is listed as refused and left alone.
void AbsorbUserAddedCall(MasterUpdateContext& ctx, const QString& call, qint64 newCallId);

// Moves everything that points at oldId to newId: QSOs of both logs, previous calls, team
// rows, and the big-rig and YL rows (a row newId already has is kept, and stays inactive when
// either was marked inactive).
void RepointStation(MasterUpdateContext& ctx, qint64 oldId, qint64 newId);

// QSOs left with Call ID 99999 get the station that lists their call as a previous call, else
// the station whose current call it is; in both logs.
void RelinkOrphanQSOs(MasterUpdateContext& ctx);

// Added stations whose call has become a previous call of a master station move into it.
void AbsorbPreviousCallStations(MasterUpdateContext& ctx);

// Whether it found the station and repaired it.
bool FixKnownTempCallID(MasterUpdateContext& ctx);

} // namespace CountyHunterMerge
