// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class SettingsStore;

// When sign-in checks a database file page by page and runs the log's one-off data fixes: once
// per program version, and again whenever the file was not closed cleanly by this program the
// last time (a crash, a kill or a power cut while it was in use) or changed since (a copy put
// in its place). Each file's clean close is recorded in the settings with the version that
// closed it and the file's size and modification time; sign-in forgets the record before it
// writes to the file, so only a clean end of the program writes it again.
namespace DatabaseCheckSchedule {

// True unless the file's record names this version and the file's present size and time.
bool due(const SettingsStore& settings, const QString& path);
// The files are in use from now on: their records go (written to the settings file at once,
// in one write for all of them).
void inUse(SettingsStore& settings, const QStringList& paths);
// Records a clean close of every file of the folder that is in use. The program's connections
// to them must be closed first.
void closedCleanly(SettingsStore& settings, const QString& folder);

} // namespace DatabaseCheckSchedule
