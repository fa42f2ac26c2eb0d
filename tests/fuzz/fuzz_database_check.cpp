// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a database file before it is used: any bytes under a log's name, with an
// unfinished save beside it when the input holds one. Input: the file, then optionally
// "\n--journal--\n" and the bytes of its "-journal".
#include "FuzzSession.h"
#include "platform/DatabaseFileCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const QString path =
        QDir(FuzzSession::temporaryRoot()).filePath(QStringLiteral("County Hunter - FUZ%1.mdb").arg(QCoreApplication::applicationPid()));
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray marker("\n--journal--\n");
    const qsizetype split = input.indexOf(marker);
    const QByteArray file = split < 0 ? input : input.left(split);
    const QByteArray journal = split < 0 ? QByteArray() : input.mid(split + marker.size());
    write(path, file);
    QFile::remove(path + QStringLiteral("-journal"));
    if (split >= 0)
        write(path + QStringLiteral("-journal"), journal);

    DatabaseFileCheck::problemOf(path);
    // The file and its journal are judged, never changed.
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != file)
        std::abort();
    QFile checkJournal(path + QStringLiteral("-journal"));
    if (split >= 0 && (!checkJournal.open(QIODevice::ReadOnly) || checkJournal.readAll() != journal))
        std::abort();
    // A file in write-ahead mode leaves SQLite's side files after a read.
    for (const QString& file : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(file);
    return 0;
}
