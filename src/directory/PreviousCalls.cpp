// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/PreviousCalls.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

namespace CountyHunters {

// Reads one station's earlier calls through the log connection and trims them; repeats and blank
// values stay in, and a Call ID without rows gives an empty list.
QStringList PreviousCallsOf(Session& session, qint64 callId)
{
    QStringList calls;
    SqliteStatement s = session.logDb().prepare(QStringLiteral("SELECT [Old Call] FROM [Calls - Previous] WHERE [Call ID] = ? ORDER BY rowid"));
    s.bindInteger(1, callId);
    while (s.step())
        calls << s.text(0).trimmed();
    return calls;
}

} // namespace CountyHunters
