// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

// Keeps a second copy of the program away from a data folder while this one uses it. The lock
// file sits beside the folder (in its parent, or inside the folder when the parent takes no new
// files), so two copies meet there whatever their environment; a lock left by a copy that was
// killed is taken over.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file of a data folder: "." + the folder's name + ".lock" in its parent folder, or
    // in the folder itself when no file can be made in the parent. The folder is named by its
    // real path, so a link to it finds the same lock file.
    static QString pathFor(const QString& dataFolder,
                           const std::function<bool(const QString&)>& canCreateFiles = canCreateFilesIn);
    // Whether this process may make files in the folder.
    static bool canCreateFilesIn(const QString& folder);

    bool tryLock();
    bool isLocked() const;
    // After a failed tryLock: true when another running copy holds the lock, false when the lock
    // file could not be made at all (see errorText).
    bool heldByAnother() const;
    QString errorText() const;
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
