// SPDX-License-Identifier: GPL-3.0-or-later
// A downloaded master: any bytes in the file are checked before the file takes the master's
// place (SQLite's integrity check, the version table and row). Never written to.
#include "FuzzSession.h"
#include "shell/Downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// What SQLite made of the file, as features of libFuzzer's own: its coverage sees the program's
// code only, not SQLite's (the system's library), so a whole master of 144 pages reaches no line
// of the check that a one-page file does not, and would be dropped. Counted here, the pages and
// tables a file has and the problem the check found keep large, real files in the run, and a
// mutation of one that SQLite reads differently is kept too.
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t g_seen[16 * 16 + 64];

int bucketOf(std::int64_t n) { return n <= 0 ? 0 : std::min(15, int(std::bit_width(std::uint64_t(n)))); }

std::int64_t countOf(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

void countWhatSqliteSees(const QString& path, const QString& problem)
{
    sqlite3* db = nullptr;
    std::int64_t pages = -1, tables = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        pages = countOf(db, "PRAGMA page_count");
        tables = countOf(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    }
    sqlite3_close(db);
    g_seen[bucketOf(pages) * 16 + bucketOf(tables)] = 1;
    g_seen[256 + int(qHash(problem.left(40)) % 64)] = 1;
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
        QDir(FuzzSession::temporaryRoot()).filePath(QStringLiteral("vurida-fuzz-master-%1.x").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    countWhatSqliteSees(path, Downloads::MasterProblem(path));
    // The check only reads: the file holds the input still.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
        std::abort();
    file.close();
    // A file in write-ahead mode leaves SQLite's side files after a read.
    for (const QString& side : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(side);
    return 0;
}
