// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO store and the QSO list on a busy user's log (200,000 QSOs, a directory of 30,000
// stations): storing one QSO with its flags, the full-log load into the QSO list, the
// selections by state and by call that the log screen runs, and the statements' reading of the
// stored times.
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/SqliteDatabase.h"
#include "support/GeneratedInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The generated installation and a session on its log, made once.
struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("qso"))
    {
    }

    // The most worked of something, so a selection loads a realistic many rows.
    QVariant mostWorked(const QString& sql) { return session().logDb().scalar(sql); }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_AddNew(benchmark::State& state)
{
    Session& session = installation().session();
    clsQSO qso;
    qso.setLogCall(QStringLiteral("W1AW"));
    qso.setCallID(7);
    qso.setCountyIDHis(1180);
    qso.setCountyIDMine(595);
    qso.setLogDate(QDate(2025, 1, 2));
    qso.setLogTime(QStringLiteral("1234"));
    qso.setFrequency(QStringLiteral("14.0705"));
    qso.setMode(QStringLiteral("PSK"));
    qso.setSubMode(QStringLiteral("BPSK31"));
    qso.setBand(QStringLiteral("20"));
    qso.setRSTHis(QStringLiteral("599"));
    qso.setRSTMine(QStringLiteral("599"));
    qso.setOperationHis(QStringLiteral("M"));
    qso.setOperationMine(QStringLiteral("F"));
    qso.setQRP(QStringLiteral("Yes"));
    qso.setBigRig(QStringLiteral("No"));
    for (auto _ : state) {
        qso.AddNew(session);
        benchmark::DoNotOptimize(qso.QSOID());
    }
    state.counters["QSOs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddNew)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_FullLogIntoQsoList(benchmark::State& state)
{
    Session& session = installation().session();
    int rows = 0;
    {
        DurableWorkFloor::BesideFloor floor(state, {&session.logDb()});
        for (auto _ : state) {
            floor.run([&] {
                clsQSO().GetFullLog(session);
                rows = LoggingState::of(session).qsoList().Count();
            });
        }
    }
    if (rows < installation().options.qsoCount)
        state.SkipWithError("the full log came back short");
    state.counters["rows"] = rows;
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullLogIntoQsoList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ByState(benchmark::State& state)
{
    Session& session = installation().session();
    const QString stateId = installation()
                                .mostWorked(QStringLiteral("SELECT c.[State ID] FROM [QSO - Master] AS q JOIN [List of Counties] AS c "
                                                           "ON c.[County ID] = q.[County ID] GROUP BY c.[State ID] ORDER BY COUNT(*) DESC LIMIT 1"))
                                .toString();
    int rows = 0;
    {
        DurableWorkFloor::BesideFloor floor(state, {&session.logDb()});
        for (auto _ : state) {
            floor.run([&] {
                clsQSO().GetByState(session, stateId, QStringLiteral("All"), QStringLiteral("All"));
                rows = LoggingState::of(session).qsoList().Count();
            });
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ByState)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ByCall(benchmark::State& state)
{
    Session& session = installation().session();
    const QString call = installation()
                             .mostWorked(QStringLiteral("SELECT [Call] FROM [QSO - Master] GROUP BY [Call] ORDER BY COUNT(*) DESC LIMIT 1"))
                             .toString();
    int rows = 0;
    {
        DurableWorkFloor::BesideFloor floor(state, {&session.logDb()});
        for (auto _ : state) {
            floor.run([&] {
                clsQSO().GetByCall(session, call, QStringLiteral("All"), QStringLiteral("All"));
                rows = LoggingState::of(session).qsoList().Count();
            });
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ByCall)->Unit(benchmark::kMillisecond)->UseManualTime();

// The time of day of every stored QSO as the statements read it (the program's own SQL function,
// called once a row), against SQLite's built-in time() as the statements read it before.
void timeOfDayOverLog(benchmark::State& state, const QString& term)
{
    SqliteDatabase& log = installation().session().logDb();
    const QString sql = QStringLiteral("SELECT count(") + term + QStringLiteral(") FROM [QSO - Master] AS q");
    qint64 read = 0;
    for (auto _ : state)
        read = log.scalar(sql).toLongLong();
    if (read < installation().options.qsoCount)
        state.SkipWithError("not every stored time was read");
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * double(read), benchmark::Counter::kIsRate);
}
void BM_TimeOfDaySql(benchmark::State& state) { timeOfDayOverLog(state, clsQSO::TimeSql()); }
BENCHMARK(BM_TimeOfDaySql)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_TimeOfDaySql_BuiltInTime(benchmark::State& state)
{
    timeOfDayOverLog(state, QStringLiteral("time(CASE WHEN substr(q.[Time], 2, 1) = ':' THEN '0' || q.[Time] ELSE q.[Time] END)"));
}
BENCHMARK(BM_TimeOfDaySql_BuiltInTime)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
