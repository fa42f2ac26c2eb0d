// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DurableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

QString writeFailure(const QString& shown, int error)
{
    QString why;
    if (error == ENOSPC)
        why = QStringLiteral("the disk is full");
    else if (error == EDQUOT)
        why = QStringLiteral("the disk quota is used up");
    else
        why = QString::fromLocal8Bit(std::strerror(error));
    return shown.isEmpty() ? why : QStringLiteral("'%1' cannot be written: %2").arg(shown, why);
}

} // namespace

namespace DurableFile {

qint64 Disk::write(int fd, const char* data, qint64 size)
{
    return qint64(::write(fd, data, size_t(size)));
}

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

QString writeAll(int fd, const char* data, qint64 size, const QString& shown)
{
    while (size > 0) {
        const qint64 written = disk().write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing though bytes wait has no room left for them.
        if (written <= 0)
            return writeFailure(shown, written == 0 ? ENOSPC : errno);
        data += written;
        size -= written;
    }
    return {};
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
    return moveIntoWhy(work, target, replace).isEmpty();
}

QString moveIntoWhy(const QString& work, const QString& target, bool replace, bool* renamed)
{
    if (renamed)
        *renamed = false;
    if (!disk().rename(work, target, replace))
        return QStringLiteral("Cannot rename '%1' to '%2'").arg(work, target);
    if (renamed)
        *renamed = true;
    const QString folder = QFileInfo(target).absolutePath();
    if (!syncFolder(folder))
        return QStringLiteral("Cannot write the folder '%1' to the disk: '%2' may not keep its new content after a power cut").arg(folder, target);
    return {};
}

QString followLinks(const QString& path, QString* error)
{
    // As the system itself gives up on a chain of links.
    constexpr int MostLinks = 40;
    QString target = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links <= MostLinks; ++links) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
        if (target.isEmpty())
            break;
    }
    if (error)
        *error = QStringLiteral("The links from '%1' lead nowhere or go round in a circle").arg(path);
    return {};
}

namespace {

constexpr int WorkNameLetters = 6;
// A crash leftover is taken for one only once no one has written it for this long, so a work
// file made a moment ago, not yet locked by its writer, is never taken for one.
constexpr qint64 StaleAfterSeconds = 60;

QString workNameOf(const QString& target)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < WorkNameLetters; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return name + QLatin1String(WorkFileEnding);
}

} // namespace

void removeStaleWorkFiles(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    // "<target>.<six letters or digits><ending>", told by its letters: a name filter or pattern
    // of the folder's listing is compiled anew at every save, which costs more than the save.
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QLatin1String ending(WorkFileEnding);
    const auto isWorkFile = [&](const QString& name) {
        if (name.size() != prefix.size() + WorkNameLetters + ending.size() || !name.startsWith(prefix) || !name.endsWith(ending))
            return false;
        for (qsizetype i = prefix.size(); i < prefix.size() + WorkNameLetters; ++i) {
            const char16_t c = name.at(i).unicode();
            if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
                return false;
        }
        return true;
    };
    QStringList candidates;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (isWorkFile(name))
            candidates << name;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : candidates) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        int fd = -1;
        do {
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // A writer holds its work file locked for as long as it writes it.
        const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
                           && now - qint64(opened.st_mtime) >= StaleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                           && ::lstat(path.constData(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
        if (stale)
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString openWorkFile(QFile& work, const QString& target)
{
    removeStaleWorkFiles(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        work.setFileName(workNameOf(target));
        if (work.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (::flock(work.handle(), LOCK_EX | LOCK_NB) == 0)
                return {};
            work.close();
            QFile::remove(work.fileName());
            break;
        }
        if (work.error() != QFileDevice::OpenError || !QFileInfo::exists(work.fileName()))
            break;
    }
    return QStringLiteral("Cannot make a work file beside '%1': %2").arg(target, work.errorString());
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
    if (const QString why = moveIntoWhy(workPath, to, true); !why.isEmpty()) {
        QFile::remove(workPath);
        return why;
    }
    return {};
}

QString writeOver(const QByteArray& bytes, const QString& path, QFileDevice::Permissions permissions, bool* renamed)
{
    if (renamed)
        *renamed = false;
    // A link (a settings file kept with the user's other files, say) stays; the file it names
    // at the end of its links is replaced.
    QString why;
    const QString target = followLinks(path, &why);
    if (target.isEmpty())
        return why;
    QFile work;
    if (why = openWorkFile(work, target); !why.isEmpty())
        return why;
    const QString workPath = work.fileName();
    why = work.setPermissions(permissions) ? writeAll(work.handle(), bytes.constData(), bytes.size(), target)
                                           : QStringLiteral("Cannot set who may read '%1'").arg(workPath);
    if (why.isEmpty() && !syncFile(workPath))
        why = QStringLiteral("Cannot write '%1' to the disk").arg(workPath);
    if (!why.isEmpty()) {
        work.close();
        QFile::remove(workPath);
        return why;
    }
    // Still open, so still locked, until it has its name.
    bool inPlace = false;
    why = moveIntoWhy(workPath, target, true, &inPlace);
    work.close();
    if (renamed)
        *renamed = inPlace;
    if (!why.isEmpty() && !inPlace)
        QFile::remove(workPath);
    return why;
}

} // namespace DurableFile
