// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QMap>
#include <QString>
#include <QStringList>

// What the database files of a data folder hold, table by table, as one hash per table (its
// definition and its rows in a fixed order), so two states of the folder compare without
// keeping their rows. Scratch tables ("Temp - ...") are left out: their rows are the working
// space of one run and mean nothing once it has ended.
class StateDigest
{
public:
    // Reads every "*.mdb" file of the folder through a connection of its own.
    static StateDigest ofFolder(const QString& folder);

    // Reads the folders as ofFolder does, and reads a file again only when it has changed since
    // this reader last read it: a file whose stamp (below) is what it was then, with no journal
    // beside it, holds what it held. For folders of files written through SQLite's rollback
    // journal, where every commit counts in the file's header.
    class Reader
    {
    public:
        StateDigest ofFolder(const QString& folder);

    private:
        struct File
        {
            QByteArray stamp;
            QList<QPair<QString, QByteArray>> tables;
        };
        QHash<QString, File> m_files;
    };

    // What says a file has changed: its inode, size and times, and its first hundred bytes (a
    // SQLite file's header, whose change counter every commit moves on). Empty when it cannot be
    // read.
    static QByteArray fileStamp(const QString& path);

    // "file name / table name" -> hash, and "file name" for each file.
    const QMap<QString, QByteArray>& tables() const { return m_tables; }
    // One hash for the whole folder.
    QByteArray combined() const;
    bool operator==(const StateDigest& other) const { return m_tables == other.m_tables; }
    bool operator!=(const StateDigest& other) const { return !(*this == other); }

    // The tables whose content differs between the two (or that only one holds).
    QStringList differingTables(const StateDigest& other) const;

    // One line per table: "<hex hash> <key>"; read back by parse.
    QByteArray serialise() const;
    static StateDigest parse(const QByteArray& text);

    static bool isScratchTable(const QString& table);

private:
    QMap<QString, QByteArray> m_tables;
};
