// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

InstanceLock::InstanceLock(const QString& lockPath)
    : m_path(lockPath)
    , m_lock(std::make_unique<QLockFile>(lockPath))
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::canCreateFilesIn(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString InstanceLock::pathFor(const QString& dataFolder, const std::function<bool(const QString&)>& canCreateFiles)
{
    // Every way of naming the folder (a link to it, a trailing slash) must meet at one lock file.
    const QFileInfo given(QDir::cleanPath(QDir(dataFolder).absolutePath()));
    QString folder = given.canonicalFilePath();
    if (folder.isEmpty()) {
        const QString parent = QFileInfo(given.absolutePath()).canonicalFilePath();
        folder = parent.isEmpty() ? given.absoluteFilePath() : QDir(parent).filePath(given.fileName());
    }
    const QFileInfo resolved(folder);
    const QString name = QLatin1Char('.') + resolved.fileName() + QStringLiteral(".lock");
    // Beside the folder where its parent takes new files; inside it where the parent cannot (a
    // drive's top folder, a parent owned by another user). Every copy sees the same parent.
    if (canCreateFiles(resolved.absolutePath()))
        return QDir(resolved.absolutePath()).filePath(name);
    return QDir(folder).filePath(name);
}

bool InstanceLock::tryLock()
{
    return m_lock->tryLock(0);
}

bool InstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

bool InstanceLock::heldByAnother() const
{
    return m_lock->error() == QLockFile::LockFailedError;
}

QString InstanceLock::errorText() const
{
    switch (m_lock->error()) {
    case QLockFile::NoError:
        return {};
    case QLockFile::LockFailedError:
        return QStringLiteral("'%1' is held by another running program").arg(QDir::toNativeSeparators(m_path));
    case QLockFile::PermissionError:
        return QStringLiteral("'%1' cannot be created: permission denied").arg(QDir::toNativeSeparators(m_path));
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("'%1' cannot be created").arg(QDir::toNativeSeparators(m_path));
}
