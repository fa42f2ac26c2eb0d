// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DatabaseCheckSchedule.h"
#include "core/AppVersion.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseCheckSchedule {

namespace {

// Decides whether a database file is due for a check by comparing a stored record with the file as
// it is now. inUse() marks files, and closedCleanly() later turns one folder's marks into records
// of the closed state. If that second call never comes, the mark remains and due() answers true.
// It must follow the last write, since a changed size or time no longer matches.
const QString App = QStringLiteral("ZELOR Vurida");
const QString Section = QStringLiteral("Clean Closes");
const QString InUse = QStringLiteral("in use");
const QChar Separator = QLatin1Char('|');

// Records are kept by file name, the folder inside the value: a path may hold characters a
// settings name cannot.
QString keyOf(const QString& path) { return QFileInfo(path).fileName(); }
QString folderOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absolutePath()); }

// Four parts, where an in-use mark has two; closedCleanly() tells them apart by that count.
QString cleanCloseOf(const QString& path)
{
    const QFileInfo info(path);
    return QStringList{folderOf(path), AppVersion::text(), QString::number(info.size()),
                       QString::number(info.lastModified().toMSecsSinceEpoch())}
        .join(Separator);
}

} // namespace

bool due(const SettingsStore& settings, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    // The record includes the program's version, so a file is due again after the version changes.
    return settings.value(App, Section, keyOf(path)) != cleanCloseOf(path);
}

void inUse(SettingsStore& settings, const QStringList& paths)
{
    bool changed = false;
    for (const QString& path : paths) {
        const QString key = keyOf(path);
        const QString value = folderOf(path) + Separator + InUse;
        if (settings.value(App, Section, key) == value)
            continue;
        // Files of the same name in two folders share a key: the later mark replaces the earlier
        // record, and the other folder's file becomes due.
        settings.setValue(App, Section, key, value);
        changed = true;
    }
    if (changed)
        settings.sync();
}

void closedCleanly(SettingsStore& settings, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    bool changed = false;
    for (const QString& key : settings.keys(App, Section)) {
        const QStringList parts = settings.value(App, Section, key).split(Separator);
        // Leaves finished records and the marks of other folders alone.
        if (parts.size() != 2 || parts.at(1) != InUse || parts.at(0) != cleanFolder)
            continue;
        const QString path = QDir(cleanFolder).filePath(key);
        // A file that is gone has no size or time to record, so its entry is removed.
        if (QFileInfo::exists(path))
            settings.setValue(App, Section, key, cleanCloseOf(path));
        else
            settings.remove(App, Section, key);
        changed = true;
    }
    if (changed)
        settings.sync();
}

} // namespace DatabaseCheckSchedule
