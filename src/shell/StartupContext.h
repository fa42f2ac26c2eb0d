// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/StartupHooks.h"
#include "directory/TeamMate.h"
#include "platform/SqliteWriteWatch.h"

#include <QFileInfo>
#include <QHash>
#include <QString>
#include <memory>

class Session;

// What the steps of one sign-in share: the session, the chosen call, the function-key flags,
// the screens' hooks and the values the steps hand on to later steps.
struct StartupContext
{
    StartupContext(Session& s, StartupHooks& h)
        : session(s)
        , hooks(h)
    {
    }

    Session& session;
    StartupHooks& hooks;

    QString call;
    // F6: compare the largest Call IDs of directory and log.
    bool checkCallIds = false;
    // F8: delete and recreate the calls the user added.
    bool repairAddedCalls = false;
    // The version caption text of the sign-in screen; the sequence adds the data path.
    QString versionCaptionText;

    // False once the user chose to go on without the shared database: the steps that work on
    // its tables are skipped.
    bool sharedTablesLinked = true;

    // Whether each database file checked so far was due its full check (absolute paths); a
    // log's one-off data fixes run when it was.
    QHash<QString, bool> fullCheckDue;
    bool wasFullCheckDue(const QString& path) const { return fullCheckDue.value(QFileInfo(path).absoluteFilePath(), true); }

    // Set by the load of the user's own directory record.
    TeamMate teamMate;
    qint64 subModeCount = 0;
    // What is written to the log and the shared database from the end of the orphan clean-up
    // on: a clean-up that finds none of its tables written has nothing to clean.
    std::unique_ptr<SqliteWriteWatch> sinceOrphansCleanedUp;
    // Award counties of [List of Counties], counted while the books load.
    long countyCount = 0;
};
