// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

class SqliteDatabase;

// Watches what is written to the files of one connection (its main file and those attached)
// from the watch's start: the tables whose rows the connection writes, by name, and whether
// anything was written that cannot be named so - a change of tables or indexes, rows changed
// without their table being told, a commit of any other connection (in this process or
// another) to one of the files, a file attached or detached. A connection has one watch at a
// time, and no other update hook while it is watched.
class SqliteWriteWatch
{
public:
    explicit SqliteWriteWatch(SqliteDatabase& db);
    ~SqliteWriteWatch();
    SqliteWriteWatch(const SqliteWriteWatch&) = delete;
    SqliteWriteWatch& operator=(const SqliteWriteWatch&) = delete;

    // True when db is the watched connection and nothing was written to its files since the
    // start but rows of tables other than these (compared without regard to case, whatever the
    // file).
    bool untouchedSince(const SqliteDatabase& db, const QStringList& tables);

private:
    struct Files
    {
        QList<QByteArray> names;  // schema name and file path of each file
        QList<qint64> versions;   // its data version (others' commits), then its schema version
        bool operator==(const Files&) const = default;
    };
    Files files();
    static void onRowWritten(void* watch, int operation, const char* schema, const char* table, long long rowid);

    SqliteDatabase& m_db;
    std::weak_ptr<void> m_alive;
    qint64 m_changesAtStart = 0;
    Files m_filesAtStart;
    qint64 m_rows = 0;
    QSet<QByteArray> m_tables; // in lower case
};
