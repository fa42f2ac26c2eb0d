// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/DurableFile.h"

#include <QString>

#include <cerrno>

// The real disk for the durable writes of this process while it lives, with the faults asked
// for: the disk fills up after a number of bytes, the syncs of files whose path holds a text
// fail, the syncs of folders fail.
class FaultyDisk : public DurableFile::Disk
{
public:
    FaultyDisk() { DurableFile::setDisk(this); }
    ~FaultyDisk() override { DurableFile::setDisk(nullptr); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Writes take this many more bytes, then fail as a full disk does (a part of a write first).
    FaultyDisk& fullAfter(qint64 bytes)
    {
        m_room = bytes;
        return *this;
    }
    FaultyDisk& fileSyncFailsFor(const QString& text)
    {
        m_fileSyncFails = text;
        return *this;
    }
    FaultyDisk& folderSyncFails()
    {
        m_folderSyncFails = true;
        return *this;
    }
    int folderSyncsFailed() const { return m_folderSyncsFailed; }

    bool syncFile(const QString& path) override
    {
        return (m_fileSyncFails.isEmpty() || !path.contains(m_fileSyncFails)) && DurableFile::realDisk().syncFile(path);
    }
    bool syncFolder(const QString& folder) override
    {
        if (m_folderSyncFails) {
            ++m_folderSyncsFailed;
            return false;
        }
        return DurableFile::realDisk().syncFolder(folder);
    }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        return DurableFile::realDisk().rename(work, target, replace);
    }
    qint64 write(int fd, const char* data, qint64 size) override
    {
        if (m_room < 0)
            return DurableFile::realDisk().write(fd, data, size);
        if (m_room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const qint64 written = DurableFile::realDisk().write(fd, data, qMin(size, m_room));
        if (written > 0)
            m_room -= written;
        return written;
    }

private:
    qint64 m_room = -1;
    QString m_fileSyncFails;
    bool m_folderSyncFails = false;
    int m_folderSyncsFailed = 0;
};
