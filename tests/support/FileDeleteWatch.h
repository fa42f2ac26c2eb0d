// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// While one lives, connections opened with the default file layer go through one that notes
// each file SQLite deletes (a rollback journal at the end of a commit) and whether it asked for
// the folder to be synced after the delete. One at a time; connections opened under it are
// closed before it ends.
class FileDeleteWatch
{
public:
    struct Deleted
    {
        QString path;
        bool folderSynced = false;
    };

    FileDeleteWatch();
    ~FileDeleteWatch();
    FileDeleteWatch(const FileDeleteWatch&) = delete;
    FileDeleteWatch& operator=(const FileDeleteWatch&) = delete;

    // In the order deleted.
    QList<Deleted> deleted() const;
    void clear();
};
