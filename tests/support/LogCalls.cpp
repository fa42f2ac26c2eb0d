// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LogCalls.h"
#include "core/DataFolderLogs.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QFileInfo>

// Opens each log as the main database of its own connection, attaches the session's common
// database beside it and turns the joined rows into text lines.
QStringList CallsNamedByEveryLog(Session& session)
{
    QStringList lines;
    for (const QString& log : LogsOfDataFolder(session)) {
        SqliteDatabase db(log); // only read; an attaching connection cannot be read-only
        db.attach(session.commonPath(), QStringLiteral("common"));
        // The LEFT JOIN keeps a QSO whose Call ID matches no station; an inner join would drop its
        // line. COALESCE also gives "(none)" when the station exists but its Current Call is Null.
        const RecordSet rs = db.query(QStringLiteral("SELECT q.[QSO ID], COALESCE(ch.[Current Call], '(none)') FROM main.[QSO - Master] AS q "
                                                     "LEFT JOIN common.[County Hunters] AS ch ON ch.[Call ID] = q.[Call ID] "
                                                     "ORDER BY q.[QSO ID]"));
        for (int i = 0; i < rs.recordCount(); ++i)
            lines << QStringLiteral("%1 QSO %2: %3").arg(QFileInfo(log).fileName(), rs.row(i).at(0).toString(), rs.row(i).at(1).toString());
    }
    return lines;
}
