// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QList>
#include <QStringList>

class Session;

// The stations the user added to the shared directory (Call IDs from 100000 up) and the one rule
// for deleting them. Every log of the data folder names its stations by Call ID, so a station
// stays while anything names it: a QSO of any log, its first name, a YL or big-rig mark, its
// phones, a previous call, a team or any other shared row (CallIds::StationReferences); the
// users' own stations always stay. When a log of the folder cannot be read nothing is deleted.
namespace CountyHunters {

// What holds one added station in the directory.
struct StationHolds
{
    bool users = false;  // the signed-in, current or team mate's call, or that of a log of the folder
    int qsos = 0;        // QSOs of every log of the data folder
    QStringList namedIn; // shared tables whose rows tie it to something else ("Calls - Previous", "Teams", ...)
    bool firstName = false;
    bool yl = false;
    bool bigRig = false;
    bool phones = false; // [Additional Phones] rows

    // Whether deleting it as a side effect of another change would lose anything.
    bool held() const { return heldEvenByHand() || firstName || yl || bigRig || phones; }
    // Whether even the user cannot delete it: its name and own marks go with it when asked.
    bool heldEvenByHand() const { return users || qsos > 0 || !namedIn.isEmpty(); }
};

struct AddedStationHolds
{
    QStringList unreadable; // logs that could not be read ("file: cause"): their QSOs are not known
    QHash<qint64, StationHolds> stations;
};

// What holds each added station of [County Hunters] whose Call ID is in callIds (every added
// station when callIds is empty). Reads the shared database and every log of the data folder.
AddedStationHolds HoldsOfAddedStations(Session& session, const QList<qint64>& callIds = {});

// The F8 repair of sign-in, step 1: deletes, in one transaction, the added stations that nothing
// holds (DeleteUnneededAddedCalls), with their entries in the in-memory directory. Returns the
// number deleted.
int DeleteAddedCalls(Session& session);

// The F8 repair, step 2: a QSO of any log of the data folder whose added Call ID has no station
// gets one back. Its call takes the same Call ID again when every such QSO of that ID, in every
// log, has that call; otherwise the call's directory entry, or a new station with the next Call
// ID, and the QSOs of the current log follow it (calls compared without regard to case); no
// new station takes a Call ID that a QSO of any log carries. Each call is one transaction. A call that the directory's call check refuses is not added; its QSOs
// of the current log take the unresolved Call ID -1 and the call goes to refused. Returns the
// number of stations added.
int RecreateAddedCalls(Session& session, QStringList* refused = nullptr);

// After an import has emptied or is about to replace the log, and after a fix of the log: deletes
// those added stations of candidates (every added station when empty) that nothing holds
// (StationHolds::held). Runs in the caller's transaction on the current log; the in-memory
// directory is the caller's to change. Returns the Call IDs deleted.
QList<qint64> DeleteUnneededAddedCalls(Session& session, const QList<qint64>& candidates = {});

} // namespace CountyHunters
