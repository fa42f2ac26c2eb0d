// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// In a namespace of their own, so a test file's own helpers of the same names stay apart from these.
namespace download_test_support {

// A master database as the club's server hands it out: the version row and, to give it a second
// page of rows, one small table. With page size 512 it is three pages, 1,536 bytes.
inline QByteArray masterFileBytes(const QString& version = QStringLiteral("2026-11-01"), bool withVersionRow = true)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.mdb"));
    {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadWriteCreate);
        db.execScript(QStringLiteral("PRAGMA page_size = 512; VACUUM;"));
        db.execScript(QStringLiteral("CREATE TABLE [Versions - ZELOR Vurida] ([Item] TEXT, [Version] TEXT);"
                                     "CREATE TABLE [Teams] ([Call 1] TEXT, [Call 2] TEXT);"));
        if (withVersionRow)
            db.exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] VALUES ('ZELOR Vurida - Master', ?)"), {version});
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The same file with its last page (a table's root page) overwritten: the header still says
// SQLite, the integrity check does not pass.
inline QByteArray damagedMasterBytes()
{
    QByteArray bytes = masterFileBytes();
    for (qsizetype i = bytes.size() - 512; i < bytes.size(); ++i)
        bytes[i] = char(0x5A);
    return bytes;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Every file in a folder (hidden ones too), sorted.
inline QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace download_test_support
