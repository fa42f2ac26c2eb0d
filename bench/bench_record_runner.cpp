// SPDX-License-Identifier: GPL-3.0-or-later
// Record runner throughput: inserts in one transaction, and a large query with its exact count.
#include "BenchSupport.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QString folder = BenchSupport::scratchFolder(QStringLiteral("runner"));
    BenchSupport::QuietSession quiet{folder};
    Session& session = quiet.session;

    Fixture()
    {
        session.setCurrentCall(QStringLiteral("K1BEN"));
        SqliteDatabase db(session.logPath(), SqliteDatabase::Mode::ReadWriteCreate);
        db.execScript(QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE, "
                                     "[Call ID] INTEGER, [Date] TEXT, [Time] TEXT, [Band] TEXT, [Mode] TEXT, [County ID - His] INTEGER);"));
    }
    ~Fixture() { session.closeAll(); QDir(folder).removeRecursively(); }
};

void insertRows(Session& session, int rows, int firstId)
{
    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date], [Time], [Band], [Mode], [County ID - His]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        insert.execute({firstId + i, QStringLiteral("W%1ABC").arg(i % 10), i % 30000, QStringLiteral("2020-01-01"),
                        QStringLiteral("12:00:00"), QStringLiteral("20"), QStringLiteral("SSB"), 1 + i % 3077});
    }
    tx.commit();
}

void BM_Insert100kInOneTransaction(benchmark::State& state)
{
    Fixture f;
    int next = 1;
    for (auto _ : state) {
        insertRows(f.session, int(state.range(0)), next);
        next += int(state.range(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Insert100kInOneTransaction)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Query100kWithCount(benchmark::State& state)
{
    Fixture f;
    insertRows(f.session, int(state.range(0)), 1);
    long count = 0;
    for (auto _ : state) {
        RecordSet rs;
        count = OpenLogRecordset(f.session, rs, QStringLiteral("SELECT * FROM [QSO - Master] ORDER BY [QSO ID]"));
        benchmark::DoNotOptimize(count);
    }
    if (count != state.range(0))
        state.SkipWithError("wrong row count");
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Query100kWithCount)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
