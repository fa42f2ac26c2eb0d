// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallIdCheck.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/Prompt.h"

namespace {

// Compares the largest Call ID of [County Hunters] with that of [QSO - Master] and tells the user
// the outcome. maximum runs one aggregate query and hands back its single value, with 0 when there
// is none. CheckMaxCallIDs then asks for exact equality: a larger value on either side leads to
// the quit request, made after the box is shown, and to a false result.
qint64 maximum(Session& session, const QString& sql, const QString& field)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs, sql) == 0)
        return 0;
    rs.moveFirst();
    return rs.number(field, 0);
}

} // namespace

bool CheckMaxCallIDs(Session& session)
{
    const qint64 common =
        maximum(session, QStringLiteral("SELECT MAX([Call ID]) AS [Max Common Call ID] FROM [County Hunters]"), QStringLiteral("Max Common Call ID"));
    const qint64 log =
        maximum(session, QStringLiteral("SELECT MAX([Call ID]) AS [Max QSO Call ID] FROM [QSO - Master]"), QStringLiteral("Max QSO Call ID"));
    const QString databases = QStringLiteral("Your Databases: County Hunter - ") + session.currentCall() + QStringLiteral(" and County Hunter - Common ");
    QStringList lines;
    // Two tables without any Call ID give 0 and 0 and count as in sync; 100012 against 100010 does
    // not.
    if (common == log) {
        lines << QStringLiteral("Your Common Maximum Call ID =: %1").arg(common)
              << QStringLiteral("Your QSO - Master Maximum QSO Call ID =: %1").arg(log) << databases << QStringLiteral("are in Sync");
        session.prompt().tell(session.appTitle(), lines.join(QStringLiteral("\r\n")));
        return true;
    }
    lines << QStringLiteral("There is a problem with your Common - Maximum Common Call ID =: %1").arg(common)
          << QStringLiteral("Maximum QSO Call ID =: %1").arg(log) << databases << QStringLiteral("are not in Sync")
          << QStringLiteral("Reload your Common and restart Vurida") << QStringLiteral("ZELOR Vurida Ending");
    session.prompt().tell(session.appTitle(), lines.join(QStringLiteral("\r\n")));
    session.requestQuit();
    return false;
}
