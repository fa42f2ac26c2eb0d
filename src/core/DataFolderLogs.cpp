// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataFolderLogs.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <QDir>
#include <QFileInfo>

// Finds the call logs of the data folder and passes an open connection for each to a callback. The
// reader follows the list's order, borrows the session's connections for the current log and the
// team mate's, and opens the others one at a time.
QStringList LogsOfDataFolder(Session& session)
{
    QStringList logs;
    const QDir folder(session.dataFolder());
    const QString current = QFileInfo(session.logPath()).absoluteFilePath();
    const QString prefix = QStringLiteral("County Hunter - ");
    const auto files = folder.entryInfoList({prefix + QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        const QString call = f.completeBaseName().mid(prefix.size());
        if (call.contains(QLatin1String(" - ")) || call.compare(QLatin1String(Session::TemplateCall), Qt::CaseInsensitive) == 0)
            continue;
        if (f.absoluteFilePath() == current)
            logs.prepend(current);
        else
            logs << f.absoluteFilePath();
    }
    return logs;
}

QStringList ReadEveryLogOfDataFolder(Session& session, const std::function<void(SqliteDatabase& log)>& read)
{
    QStringList unreadable;
    const QString current = QFileInfo(session.logPath()).absoluteFilePath();
    const QString mate = session.teamMateCall().trimmed();
    // Without a team mate this stays empty and equals no log's path, so session.logDb(mate) is not
    // reached with an empty call.
    const QString mateLog = mate.isEmpty() ? QString() : QFileInfo(session.logPath(mate)).absoluteFilePath();
    const QString qsos = QStringLiteral("QSO - Master");
    for (const QString& log : LogsOfDataFolder(session)) {
        // Caught per log, so one failure does not stop the rest. A SqliteError from the callback
        // lands here too, perhaps after it has taken in part of that log.
        try {
            if (log == current || log == mateLog) {
                SqliteDatabase& db = log == current ? session.logDb() : session.logDb(mate);
                if (db.tableExists(qsos))
                    read(db);
                continue;
            }
            // Closes at the end of this pass, so the callback must not keep the reference.
            SqliteDatabase other(log, SqliteDatabase::Mode::ReadOnly);
            if (other.tableExists(qsos))
                read(other);
        } catch (const SqliteError& e) {
            unreadable << QStringLiteral("%1: %2").arg(QFileInfo(log).fileName(), e.message());
        }
    }
    return unreadable;
}
