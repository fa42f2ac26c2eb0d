// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Session;
class SqliteDatabase;

// The logs of the data folder: every call's log names its stations by Call ID in the one shared
// directory, so what a station's Call ID means is decided over all of them.

// The logs of the data folder ("County Hunter - <call>.mdb"), the current one first, without
// backups and the installation template.
QStringList LogsOfDataFolder(Session& session);

// Calls read with the connection of each log of the data folder that has a [QSO - Master]: the
// session's own for the current log and the team mate's (their changes not yet committed
// count), one opened read-only for the time of the call for any other. Returns the logs that
// could not be read ("file: cause"); their QSOs are then not known.
QStringList ReadEveryLogOfDataFolder(Session& session, const std::function<void(SqliteDatabase& log)>& read);
