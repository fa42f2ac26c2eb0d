#pragma once
#include <QStringList>

class Session;

// The F8 repair of sign-in: the stations the user added to the shared directory (Call IDs from
// 100000 up) are deleted and made again from the calls of the current call's QSOs. The calls
// come back with new Call IDs and without their names and addresses; their QSOs follow. The
// users' own stations are not touched.
namespace CountyHunters {

// Deletes every added station from [County Hunters] and from the in-memory directory, in one
// transaction, but those of the users: the signed-in call's, the team mate's and the call of
// each log of the data folder keep their rows and Call IDs. Returns the number deleted.
int DeleteAddedCalls(Session& session);

// For each call of the QSOs with an added Call ID (calls compared without regard to case): a
// call the directory lacks is added as a new station, and every QSO of that call takes the Call
// ID of the call's directory entry. Each call is one transaction. A call that the directory's
// call check refuses is not added; its QSOs take the unresolved Call ID -1 and the call goes to
// refused.
// Returns the number of stations added.
int RecreateAddedCalls(Session& session, QStringList* refused = nullptr);

// After an import has emptied or is about to replace the log: deletes the added stations that
// nothing holds any more. A station stays when it is the call of a log of the data folder, the
// signed-in or current call or the team mate's, when any QSO of any log of the folder uses it,
// or when the user gave it something (a first name, a YL or big-rig row). When a log of the
// folder cannot be read its QSOs are not known, and nothing is deleted. Runs in the caller's
// transaction on the current log; the in-memory directory is the caller's to reload. Returns
// the number of stations deleted.
int DeleteUnneededAddedCalls(Session& session);

// Whether the station of the Call ID is one of the users' own: the signed-in or current call's,
// the team mate's or that of a log of the data folder. Such a station is never deleted as a
// side effect of another change.
bool IsUsersStation(Session& session, qint64 callId);

} // namespace CountyHunters
