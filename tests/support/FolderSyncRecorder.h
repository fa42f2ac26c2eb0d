// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/DurableFile.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

// The real disk for the durable writes of this process while it lives, noting each folder the
// program syncs of its own (not those SQLite syncs), by its canonical path.
class FolderSyncRecorder : public DurableFile::Disk
{
public:
    FolderSyncRecorder() { DurableFile::setDisk(this); }
    ~FolderSyncRecorder() override { DurableFile::setDisk(nullptr); }
    FolderSyncRecorder(const FolderSyncRecorder&) = delete;
    FolderSyncRecorder& operator=(const FolderSyncRecorder&) = delete;

    bool syncFile(const QString& path) override { return DurableFile::realDisk().syncFile(path); }
    bool syncFolder(const QString& folder) override
    {
        folders << QFileInfo(folder).canonicalFilePath();
        return DurableFile::realDisk().syncFolder(folder);
    }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        return DurableFile::realDisk().rename(work, target, replace);
    }

    QStringList folders;
};
