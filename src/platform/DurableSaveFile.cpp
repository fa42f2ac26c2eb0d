// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DurableSaveFile.h"
#include "platform/DurableFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A write this large has the disk start on its bytes at once.
constexpr qint64 WriteBackFrom = 256 * 1024;

} // namespace

DurableSaveFile::DurableSaveFile(const QString& name)
    : m_name(name)
{
}

DurableSaveFile::~DurableSaveFile()
{
    discard();
}

bool DurableSaveFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & (Append | ExistingOnly))) {
        setErrorString(QStringLiteral("'%1' can only be opened once, to be written new").arg(m_name));
        return false;
    }
    QString why;
    m_target = DurableFile::followLinks(m_name, &why);
    if (m_target.isEmpty()) {
        setErrorString(why);
        return false;
    }
    if (QFileInfo(m_target).isDir()) {
        setErrorString(QStringLiteral("'%1' is a folder").arg(m_name));
        return false;
    }
    if (why = DurableFile::openWorkFile(m_work, m_target); !why.isEmpty()) {
        setErrorString(why);
        return false;
    }
    // A file written over keeps who may read it.
    if (QFileInfo::exists(m_target))
        m_work.setPermissions(QFileInfo(m_target).permissions());
    m_failed = false;
    m_inPlace = false;
    return QIODevice::open(mode & ~(Truncate | NewOnly));
}

qint64 DurableSaveFile::readData(char*, qint64)
{
    return -1;
}

qint64 DurableSaveFile::writeData(const char* data, qint64 size)
{
    if (m_failed)
        return -1;
    // Straight to the work file, so a failure keeps its cause (a full disk above all).
    if (const QString why = DurableFile::writeAll(m_work.handle(), data, size, {}); !why.isEmpty()) {
        m_failed = true;
        setErrorString(why);
        return -1;
    }
    // A large file (an export of the whole log) goes to the disk while the rest of it is made, so
    // that commit() waits only for its last bytes; commit() still syncs it whole.
    if (size >= WriteBackFrom) {
        if (const off_t end = ::lseek(m_work.handle(), 0, SEEK_CUR); end >= size)
            ::sync_file_range(m_work.handle(), end - size, size, SYNC_FILE_RANGE_WRITE);
    }
    return size;
}

bool DurableSaveFile::commit()
{
    if (!isOpen())
        return false;
    QIODevice::close();
    const QString work = m_work.fileName();
    QString why;
    if (m_failed)
        why = errorString();
    else if (!m_work.flush())
        why = QStringLiteral("'%1' cannot be written: %2").arg(work, m_work.errorString());
    else if (!DurableFile::syncFile(work))
        why = QStringLiteral("Cannot write '%1' to the disk").arg(m_name);
    else
        // Still open, so still locked, until it has its name.
        why = DurableFile::moveIntoWhy(work, m_target, true, &m_inPlace);
    m_work.close();
    if (why.isEmpty())
        return true;
    if (!m_inPlace)
        QFile::remove(work);
    setErrorString(why);
    return false;
}

void DurableSaveFile::cancelWriting()
{
    if (isOpen())
        QIODevice::close();
    discard();
}

void DurableSaveFile::discard()
{
    if (!m_work.isOpen())
        return;
    m_work.close();
    QFile::remove(m_work.fileName());
}
