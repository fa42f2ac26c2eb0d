#include "platform/DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

class RealDisk : public DurableFile::Disk
{
public:
    bool syncFile(const QString& path) override { return syncPath(path, O_RDONLY); }
    bool syncFolder(const QString& folder) override { return syncPath(folder, O_RDONLY | O_DIRECTORY); }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        // rename(2) replaces the target in one step; there is no moment without one.
        if (replace)
            return ::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) == 0;
        return QFile::rename(work, target); // never replaces a file, so one that appeared meanwhile is kept
    }
};

DurableFile::Disk* g_disk = nullptr;

} // namespace

namespace DurableFile {

Disk& realDisk()
{
    static RealDisk disk;
    return disk;
}

void setDisk(Disk* disk)
{
    g_disk = disk;
}

static Disk& disk()
{
    return g_disk ? *g_disk : realDisk();
}

bool syncFile(const QString& path)
{
    return disk().syncFile(path);
}

bool syncFolder(const QString& folder)
{
    return disk().syncFolder(folder);
}

bool moveInto(const QString& work, const QString& target, bool replace)
{
    if (!disk().rename(work, target, replace))
        return false;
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

QString writeOver(const QByteArray& bytes, const QString& path, QFileDevice::Permissions permissions)
{
    // A link (a settings file kept with the user's other files, say) stays; the file it names is replaced.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QTemporaryFile work(target + QStringLiteral(".XXXXXX"));
    work.setAutoRemove(false);
    if (!work.open())
        return QStringLiteral("Cannot make a work file beside '%1'").arg(target);
    const QString workPath = work.fileName();
    const bool written = work.setPermissions(permissions) && work.write(bytes) == bytes.size() && work.flush();
    work.close();
    if (!written || !syncFile(workPath)) {
        QFile::remove(workPath);
        return QStringLiteral("Cannot write '%1' to the disk").arg(workPath);
    }
    if (!moveInto(workPath, target, true)) {
        QFile::remove(workPath);
        return QStringLiteral("Cannot rename '%1' to '%2'").arg(workPath, target);
    }
    return {};
}

} // namespace DurableFile
