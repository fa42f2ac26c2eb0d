// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Session;

// Many calls tied to their stations at once, for imports: the Call ID that GetCallInfo gives
// for each call and contact date, found with one joined query over a temporary table of the
// calls instead of one look-up per call.
namespace CountyHunters {

struct CallLookup
{
    QString call;
    std::optional<QDate> contactDate;
};

// For each look-up, in order, what GetCallInfo(call, contactDate) returns: the Call ID, or -1
// when the call is not found (or names a station the directory does not hold). Reads the log's
// connection, so a caller's open transaction (and the directory rows added in it) is seen;
// the temporary table is gone again when it returns.
QList<qint64> GetCallIDs(Session& session, const QList<CallLookup>& lookups);

} // namespace CountyHunters
