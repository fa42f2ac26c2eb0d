#pragma once
#include <QString>

class Session;

// Call IDs of the directory: the master's stations lie below 100000, stations added here from
// 100000 up, so a user's call never falls among the master's IDs.
namespace CallIds {
constexpr long long FirstUserCallId = 100000;
constexpr long long DroppedFromMaster = 99999;
constexpr long long NotFound = -1;

// The largest Call ID of [County Hunters] plus one, at least 100000.
long long NextCallID(Session& session);
long long NextCallIDAfter(long long largest, bool hasAny);
} // namespace CallIds

// A call as it sounds: letters and digits whose spoken names sound alike map to one character;
// anything else (such as "/") stays as it is.
QString BuildSoundsLikeAlias(const QString& call);
