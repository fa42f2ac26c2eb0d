// SPDX-License-Identifier: GPL-3.0-or-later
// Record runner throughput: inserts in one transaction, and a large query with its exact count;
// beside each, its floor: the same rows inserted with the C API's typed binds in one committed
// transaction, and the same rows stepped through with every column read.
#include "BenchSupport.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

// The members are initialised in this order: the folder first, then the quiet session opened on
// it, then the reference into that session. Moving one above what it is built from would read it
// before it exists.
struct Fixture {
    QString folder = BenchSupport::scratchFolder(QStringLiteral("runner"));
    BenchSupport::QuietSession quiet{folder};
    Session& session = quiet.session;

    Fixture()
    {
        session.setCurrentCall(QStringLiteral("K1BEN"));
        // A connection local to the constructor creates the log and its one table; it ends with
        // the constructor, and the benchmarks then work through session.logDb().
        SqliteDatabase db(session.logPath(), SqliteDatabase::Mode::ReadWriteCreate);
        db.execScript(QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE, "
                                     "[Call ID] INTEGER, [Date] TEXT, [Time] TEXT, [Band] TEXT, [Mode] TEXT, [County ID - His] INTEGER);"));
    }
    // The body runs before the members are destroyed, so the session is still there to close its
    // databases before their folder is deleted.
    ~Fixture() { session.closeAll(); QDir(folder).removeRecursively(); }
};

// Writes the IDs firstId to firstId + rows - 1. [QSO ID] is the primary key, so none of them may
// be in the table already.
void insertRows(Session& session, int rows, int firstId)
{
    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date], [Time], [Band], [Mode], [County ID - His]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        // The values cycle with i: row 30000 gets call W0ABC, Call ID 0 and county 1 + 30000 %
        // 3077 = 2308.
        insert.execute({firstId + i, QStringLiteral("W%1ABC").arg(i % 10), i % 30000, QStringLiteral("2020-01-01"),
                        QStringLiteral("12:00:00"), QStringLiteral("20"), QStringLiteral("SSB"), 1 + i % 3077});
    }
    tx.commit();
}

// The floor of insertRows: the same rows, bound with the C API's typed binds. Milliseconds.
double insertRowsFloorMs(Session& session, int rows, int firstId)
{
    sqlite3* db = session.logDb().handle();
    // Only OK and DONE pass, which suits statements that return no rows; anything else throws with
    // the connection's last error text.
    auto check = [db](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    QElapsedTimer timer;
    timer.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date], [Time], [Band], [Mode], [County ID - His]) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr));
    char call[16];
    for (int i = 0; i < rows; ++i) {
        const int n = std::snprintf(call, sizeof call, "W%dABC", i % 10);
        sqlite3_bind_int64(insert, 1, firstId + i);
        // The buffer is overwritten for the next row, so SQLite is told to take its own copy; the
        // literals below live as long as the program and are bound without one.
        sqlite3_bind_text(insert, 2, call, n, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, i % 30000);
        sqlite3_bind_text(insert, 4, "2020-01-01", 10, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "12:00:00", 8, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "20", 2, SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, "SSB", 3, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 8, 1 + i % 3077);
        check(sqlite3_step(insert));
        // A stepped statement has to be reset before its parameters can be bound again for the
        // next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    return timer.nsecsElapsed() / 1e6;
}

// Both inserts share one growing table, so next moves on after each: with 100,000 rows the first
// pass gives the floor IDs 1 to 100000 and the runner 100001 to 200000, and the second pass starts
// at 200001.
void BM_Insert100kInOneTransaction(benchmark::State& state)
{
    Fixture f;
    int next = 1;
    const int rows = int(state.range(0));
    std::vector<double> runs, floors;
    for (auto _ : state) {
        // Each appends its rows after those before, the floor's as the runner's.
        floors.push_back(insertRowsFloorMs(f.session, rows, next));
        next += rows;
        QElapsedTimer timer;
        timer.start();
        insertRows(f.session, rows, next);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        // Manual time is in seconds and covers the runner alone; the floor is kept apart in its
        // own list.
        state.SetIterationTime(runs.back() / 1000.0);
        next += rows;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    BenchSupport::reportBesideFloor(state, runs, floors);
    // median_ms is read back from the counters, so this has to follow reportBesideFloor.
    state.counters["rows/s"] = double(rows) / (state.counters["median_ms"] / 1000.0);
}
BENCHMARK(BM_Insert100kInOneTransaction)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_Query100kWithCount(benchmark::State& state)
{
    Fixture f;
    // The table is filled once, before the loop, so the inserts are in no measured time.
    insertRows(f.session, int(state.range(0)), 1);
    const QString sql = QStringLiteral("SELECT * FROM [QSO - Master] ORDER BY [QSO ID]");
    long count = 0;
    std::vector<double> runs, floors;
    for (auto _ : state) {
        floors.push_back(BenchSupport::readRowsFloorMs(f.session.logDb(), {sql}));
        QElapsedTimer timer;
        timer.start();
        {
            // The record set lives in an inner block, so its destruction is timed along with the
            // opening and the count.
            RecordSet rs;
            count = OpenLogRecordset(f.session, rs, sql);
            benchmark::DoNotOptimize(count);
        }
        runs.push_back(timer.nsecsElapsed() / 1e6);
        state.SetIterationTime(runs.back() / 1000.0);
    }
    // Checked after the loop, on the last pass's count, so the comparison costs the measurement
    // nothing.
    if (count != state.range(0))
        state.SkipWithError("wrong row count");
    BenchSupport::reportBesideFloor(state, runs, floors);
    state.counters["rows/s"] = double(state.range(0)) / (state.counters["median_ms"] / 1000.0);
}
BENCHMARK(BM_Query100kWithCount)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
