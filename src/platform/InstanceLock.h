#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same machine account.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& lockPath);
    ~InstanceLock();
    bool tryLock();
    bool isLocked() const;
    QString path() const { return m_path; }

    static QString defaultPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
