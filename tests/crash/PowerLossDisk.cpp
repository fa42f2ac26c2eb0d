// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerLossDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The inode stays the same when a file is renamed within a file system, so bytes synced under a
// work name are still found once the file has its final name. Gives 0 when the file cannot be
// examined.
quint64 inodeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_ino;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// m_names is filled by entries(), which reads m_folder, so m_folder has to stay declared first.
PowerLossDisk::PowerLossDisk(const QString& folder)
    : m_folder(QFileInfo(folder).absoluteFilePath())
    , m_names(entries())
{
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        m_synced.insert(it.value(), bytesOf(QDir(m_folder).filePath(it.key())));
    DurableFile::setDisk(this);
}

PowerLossDisk::~PowerLossDisk()
{
    DurableFile::setDisk(nullptr);
}

QMap<QString, quint64> PowerLossDisk::entries() const
{
    QMap<QString, quint64> names;
    const QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : files)
        names.insert(name, inodeOf(QDir(m_folder).filePath(name)));
    return names;
}

// Walks the names of the last folder sync, not today's listing: a file made since then is left
// out, and a deleted one still appears.
QMap<QString, QByteArray> PowerLossDisk::afterPowerCut() const
{
    // Where each file is now, to tell whether its bytes changed since it was synced.
    QHash<quint64, QString> now;
    const QMap<QString, quint64> current = entries();
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        now.insert(it.value(), QDir(m_folder).filePath(it.key()));
    QMap<QString, QByteArray> left;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
        const quint64 inode = it.value();
        const auto synced = m_synced.constFind(inode);
        if (!now.contains(inode)) {
            // Unlinked since: its bytes are those last synced (or none reached the disk).
            left.insert(it.key(), synced != m_synced.cend() ? *synced : QByteArray());
            continue;
        }
        const QByteArray bytes = bytesOf(now.value(inode));
        // Bytes equal to the synced ones survive whole. A file synced with 10 bytes and rewritten
        // with 7 is left with the first 3 (7 / 2).
        if (synced != m_synced.cend() && *synced == bytes)
            left.insert(it.key(), bytes);
        else
            left.insert(it.key(), bytes.left(bytes.size() / 2)); // torn: only part of what was written got there
    }
    return left;
}

void PowerLossDisk::step(const QString& what) const
{
    if (m_listener)
        m_listener(what);
}

// The synced bytes are recorded before the second step, so a listener that asks afterPowerCut()
// there already sees them; a failed sync records nothing.
bool PowerLossDisk::syncFile(const QString& path)
{
    step(QStringLiteral("before syncing ") + QFileInfo(path).fileName());
    const bool ok = DurableFile::realDisk().syncFile(path);
    if (ok)
        m_synced.insert(inodeOf(path), bytesOf(path));
    step(QStringLiteral("after syncing ") + QFileInfo(path).fileName());
    return ok;
}

bool PowerLossDisk::syncFolder(const QString& folder)
{
    step(QStringLiteral("before syncing the folder"));
    const bool ok = DurableFile::realDisk().syncFolder(folder);
    // A sync of another folder leaves the names alone.
    if (ok && QFileInfo(folder).absoluteFilePath() == m_folder)
        m_names = entries();
    step(QStringLiteral("after syncing the folder"));
    return ok;
}

// Neither m_names nor m_synced changes here. Until syncFolder() runs, the target name still stands
// for its old inode, and afterPowerCut() gives a replaced file's last synced bytes.
bool PowerLossDisk::rename(const QString& work, const QString& target, bool replace)
{
    step(QStringLiteral("before renaming %1 to %2").arg(QFileInfo(work).fileName(), QFileInfo(target).fileName()));
    const bool ok = DurableFile::realDisk().rename(work, target, replace);
    step(QStringLiteral("after renaming %1 to %2").arg(QFileInfo(work).fileName(), QFileInfo(target).fileName()));
    return ok;
}
