#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program away from a data folder while this one uses it. The lock
// file sits beside the folder (in its parent), so two copies meet there whatever their
// environment; a lock left by a copy that was killed is taken over.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file of a data folder: "." + the folder's name + ".lock" in its parent folder.
    static QString pathFor(const QString& dataFolder);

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
