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

QString InstanceLock::pathFor(const QString& dataFolder)
{
    const QFileInfo folder(QDir::cleanPath(QDir(dataFolder).absolutePath()));
    return QDir(folder.absolutePath()).filePath(QLatin1Char('.') + folder.fileName() + QStringLiteral(".lock"));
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
