// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DatabaseFileCheck.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

constexpr int HeaderSize = 100;
constexpr char Magic[] = "SQLite format 3"; // followed by a zero byte

quint32 bigEndian(const QByteArray& bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// What the first hundred bytes say against the file's length; empty when they agree.
QString headerProblem(const QByteArray& header, qint64 size)
{
    if (header.size() < int(sizeof Magic) || !header.startsWith(QByteArray(Magic, sizeof Magic)))
        return QStringLiteral("it is not a database (it does not begin with a database header)");
    if (header.size() < HeaderSize)
        return QStringLiteral("it is cut short (only %1 bytes, less than a database header)").arg(size);

    const quint32 stored = bigEndian(header, 16, 2);
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("its database header is damaged (page size %1)").arg(stored);
    if (size % pageSize != 0)
        return QStringLiteral("it is cut short (%1 bytes is not a whole number of %2-byte pages)").arg(size).arg(pageSize);

    // The page count in the header counts only while its "valid for" number matches the change
    // counter; older writers leave it stale, and SQLite then goes by the file's length.
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countValid = pages > 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (countValid && qint64(pages) * pageSize > size)
        return QStringLiteral("it is cut short (its header counts %1 pages, the file holds %2)").arg(pages).arg(size / pageSize);
    return {};
}

// The files beside a database that hold changes not yet in it: an unfinished rollback journal
// or a write-ahead log.
constexpr const char* Companions[] = {"-journal", "-wal"};

bool hasPendingCompanion(const QString& path)
{
    for (const char* suffix : Companions) {
        const QFileInfo companion(path + QLatin1String(suffix));
        if (companion.isFile() && companion.size() > 0)
            return true;
    }
    return false;
}

QString checkFile(const QString& path, DatabaseFileCheck::Depth depth = DatabaseFileCheck::Depth::Pages);

bool startsWithZeroByte(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.read(1);
    return first.size() == 1 && first.at(0) == 0;
}

// A save cut off half-way leaves the file as the journal finds it (often shorter than its header
// says); SQLite puts it right when it next opens it for writing. That is done to a copy in a
// temporary folder, so the data folder is not written, and the copy is then checked.
QString checkRolledBackCopy(const QString& path)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("it cannot be checked (no temporary folder: %1)").arg(dir.errorString());
    const QString copy = dir.filePath(QStringLiteral("check.db"));
    if (!QFile::copy(path, copy))
        return QStringLiteral("it cannot be read");
    for (const char* suffix : Companions) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !QFile::copy(companion, copy + QLatin1String(suffix)))
            return QStringLiteral("its unfinished save '%1' cannot be read").arg(QFileInfo(companion).fileName());
    }
    try {
        SqliteDatabase db(copy, SqliteDatabase::Mode::ReadWrite);
        db.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const SqliteError& error) {
        if ((error.code() & 0xff) == SQLITE_NOTADB)
            return QStringLiteral("it is not a database (%1)").arg(error.message());
        return QStringLiteral("it is damaged (%1)").arg(error.message());
    }
    if (hasPendingCompanion(copy)) {
        // SQLite writes a journal's header only once the journal is on the disk, and before that
        // no change reaches the database; a save cut off earlier leaves a journal that begins with
        // a zero byte, which SQLite ignores and overwrites with the next save. The file is then
        // as it was before that save.
        if (!startsWithZeroByte(copy + QStringLiteral("-journal")) || QFileInfo(copy + QStringLiteral("-wal")).size() > 0)
            return QStringLiteral("its unfinished save cannot be undone");
        QFile::remove(copy + QStringLiteral("-journal"));
    }
    return checkFile(copy);
}

QString checkFile(const QString& path, DatabaseFileCheck::Depth depth)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the file was not found");
    if (!info.isFile())
        return QStringLiteral("it is not a file");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    if (hasPendingCompanion(path))
        return checkRolledBackCopy(path);
    const qint64 size = file.size();
    if (size == 0)
        return {};
    const QByteArray header = file.read(HeaderSize);
    file.close();
    if (const QString problem = headerProblem(header, size); !problem.isEmpty())
        return problem;
    if (depth == DatabaseFileCheck::Depth::Header)
        return {};

    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        RecordSet rs = db.query(QStringLiteral("PRAGMA quick_check(3)"));
        QStringList findings;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            findings << rs.value(0).toString();
        if (findings.isEmpty() || (findings.size() == 1 && findings.first() == QLatin1String("ok")))
            return {};
        return QStringLiteral("it is damaged (%1)").arg(findings.join(QStringLiteral("; ")));
    } catch (const SqliteError& error) {
        // A journal that appeared after the look above: undone on a copy, as any other.
        if (error.code() == SQLITE_READONLY_ROLLBACK)
            return checkRolledBackCopy(path);
        if ((error.code() & 0xff) == SQLITE_NOTADB)
            return QStringLiteral("it is not a database (%1)").arg(error.message());
        return QStringLiteral("it is damaged (%1)").arg(error.message());
    }
}

} // namespace

bool DatabaseFileCheck::hasUnfinishedSave(const QString& path)
{
    return hasPendingCompanion(path);
}

QString DatabaseFileCheck::problemOf(const QString& path, Depth depth)
{
    return checkFile(path, depth);
}
