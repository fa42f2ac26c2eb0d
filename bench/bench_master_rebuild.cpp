// SPDX-License-Identifier: GPL-3.0-or-later
// The maintainer's master rebuild: "CountyHuntersMaster.mdb" rebuilt table by table from the
// club's source database of 30,000 stations (with awards, previous calls, teams and the rest of
// a realistic directory, and every county). Aim: under 5 s. Beside it, the floor: the same
// columns of the same tables read from the source and written into the master's tables, emptied
// first, with the C API in one transaction, committed.
#include "BenchSupport.h"
#include "core/SchemaNames.h"
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "directory/MasterRebuild.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

// The fixture both measurements share: a scratch folder holding an unfilled master and a source
// filled from it. The path members are built from folder, so folder must stay declared before
// them.
struct Club
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("master-rebuild"));
    QString source = QDir(folder).filePath(QLatin1String(Session::SourceFileName));
    QString master = QDir(folder).filePath(QLatin1String(Session::MasterFileName));
    qint64 stations = 0;
    qint64 rows = 0;

    Club()
    {
        const QString error = InstallationBuilder().createMaster(folder);
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        // The club's source: the master's tables holding the whole directory.
        QFile::copy(master, source);
        // Opened only after the copy, so the generated directory goes into the source alone and
        // the master keeps the state createMaster gave it.
        SqliteDatabase db(source);
        DataGenerator().generateNewerMaster(db);
        stations = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();
        // Counts only tables the source really has; a listed table that is absent adds nothing.
        for (const QString& table : MasterRebuild::Tables())
            if (db.tableExists(table))
                rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
    }
    ~Club() { QDir(folder).removeRecursively(); }
};

Club& club()
{
    // Built on the first call and kept until the program exits, so generating the directory is
    // paid for once and outside the timed parts.
    static Club c;
    return c;
}

// Accepts SQLITE_ROW and SQLITE_DONE besides SQLITE_OK, so it can wrap sqlite3_step as well as
// exec and prepare. Pass the connection that returned rc, since the error text is read from it.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor of the rebuild: each table's columns (as the rebuild takes them) read from the
// source and written into the master, emptied first, in one transaction; both files opened
// and closed as the rebuild does. Milliseconds.
double rebuildFloorMs(const Club& c)
{
    struct Copy
    {
        QByteArray clear, read, insert;
        int columns = 0;
    };
    // The statements are composed before the timer starts, and this block closes its two
    // connections first, so looking up tables and columns is not part of the floor.
    std::vector<Copy> copies;
    {
        SqliteDatabase source(c.source, SqliteDatabase::Mode::ReadOnly);
        SqliteDatabase master(c.master, SqliteDatabase::Mode::ReadOnly);
        for (const QString& table : MasterRebuild::Tables()) {
            if (!source.tableExists(table) || !master.tableExists(table))
                continue;
            // An empty list means every column the source has. The same list serves the SELECT and
            // the INSERT, so the order matches and the master must have each column.
            QStringList columns = MasterRebuild::SourceColumns(table);
            if (columns.isEmpty())
                columns = source.columnNames(table);
            QStringList quoted, marks;
            for (const QString& column : std::as_const(columns)) {
                quoted << SchemaNames::QuoteColumnName(column);
                marks << QStringLiteral("?");
            }
            const QString name = SchemaNames::QuoteTableName(table);
            const QString list = quoted.join(QStringLiteral(", "));
            // Quoting aside, columns A and B of table T give "SELECT A, B FROM T" and "INSERT INTO
            // T (A, B) VALUES (?, ?)", with columns = 2.
            copies.push_back({QStringLiteral("DELETE FROM %1").arg(name).toUtf8(), QStringLiteral("SELECT %1 FROM %2").arg(list, name).toUtf8(),
                              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, list, marks.join(QStringLiteral(", "))).toUtf8(),
                              int(columns.size())});
        }
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    check(from, sqlite3_open_v2(QFile::encodeName(c.source).constData(), &from, SQLITE_OPEN_READONLY, nullptr));
    check(to, sqlite3_open_v2(QFile::encodeName(c.master).constData(), &to, SQLITE_OPEN_READWRITE, nullptr));
    // Set before BEGIN, because SQLite does not change the journal mode inside a transaction.
    const QByteArray settings = QStringLiteral("PRAGMA synchronous = %1; PRAGMA journal_mode = %2;")
                                    .arg(QLatin1String(SqliteDatabase::SynchronousLevel), QLatin1String(SqliteDatabase::JournalMode))
                                    .toUtf8();
    check(to, sqlite3_exec(to, settings.constData(), nullptr, nullptr, nullptr));
    check(to, sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr));
    for (const Copy& copy : copies) {
        check(to, sqlite3_exec(to, copy.clear.constData(), nullptr, nullptr, nullptr));
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        check(from, sqlite3_prepare_v2(from, copy.read.constData(), -1, &read, nullptr));
        check(to, sqlite3_prepare_v2(to, copy.insert.constData(), -1, &write, nullptr));
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Result columns count from 0 and parameters from 1, so column 0 is bound to parameter
            // 1. Values pass over with their SQLite type, without conversion through Qt.
            for (int i = 0; i < copy.columns; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            check(to, sqlite3_step(write));
            // A stepped statement must be reset before it can be bound again for the next row.
            sqlite3_reset(write);
        }
        // Both statements are finalized here because sqlite3_close refuses a connection that still
        // has open ones.
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    check(to, sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(to);
    sqlite3_close(from);
    return timer.nsecsElapsed() / 1e6;
}

void BM_RebuildMasterTables(benchmark::State& state)
{
    Club& c = club();
    BenchSupport::QuietSession quiet(c.folder);
    qint64 rebuilt = 0;
    std::vector<double> runs, floors;
    double peak = 0;
    for (auto _ : state) {
        floors.push_back(rebuildFloorMs(c));
        NullProgressReporter progress;
        // Reset after the floor has run, so its memory does not count towards the rebuild's peak.
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const MasterRebuild::Result result = MasterRebuild(quiet.session, progress).RebuildMasterTables();
        runs.push_back(timer.nsecsElapsed() / 1e6);
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        // Manual time is given in seconds: a run of 4200 ms is passed as 4.2.
        state.SetIterationTime(runs.back() / 1000.0);
        // A skipped table or a cancelled run means less work was done, so its time would not be
        // comparable.
        if (!result.skipped.isEmpty() || !result.canceledAt.isEmpty())
            state.SkipWithError(result.message.toUtf8().constData());
        rebuilt = result.rebuilt.size();
    }
    state.counters["stations"] = double(c.stations);
    state.counters["rows"] = double(c.rows);
    state.counters["tables"] = double(rebuilt);
    state.counters["MB_peak"] = peak;
    BenchSupport::reportBesideFloor(state, runs, floors);
}
// Manual time keeps the floor, which runs inside the same loop, out of the reported time.
BENCHMARK(BM_RebuildMasterTables)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
