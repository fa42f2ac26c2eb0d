#include "platform/DurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool syncPath(const QString& path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(native.constData(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

} // namespace

namespace DurableFile {

bool syncFile(const QString& path)
{
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString& folder)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool moveInto(const QString& work, const QString& target, bool replace)
{
    if (replace) {
        // rename(2) replaces the target in one step; there is no moment without one.
        if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
    } else if (!QFile::rename(work, target)) {
        return false; // QFile::rename never replaces a file, so one that appeared meanwhile is kept
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

QString copyOver(const QString& from, const QString& to, const QString& workPath, QFileDevice::Permissions permissions)
{
    QFile::remove(workPath);
    if (!QFile::copy(from, workPath)) {
        QFile::remove(workPath);
        return QStringLiteral("Cannot copy '%1' to '%2'").arg(from, to);
    }
    if (!QFile::setPermissions(workPath, permissions) || !syncFile(workPath)) {
        QFile::remove(workPath);
        return QStringLiteral("Cannot write '%1' to the disk").arg(workPath);
    }
    if (!moveInto(workPath, to, true)) {
        QFile::remove(workPath);
        return QStringLiteral("Cannot rename '%1' to '%2'").arg(workPath, to);
    }
    return {};
}

} // namespace DurableFile
