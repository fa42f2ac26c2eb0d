// SPDX-License-Identifier: GPL-3.0-or-later
// The full-log exports of a busy user's log (200,000 QSOs, a directory of 30,000 stations): the
// ADIF file and the SQLite database table, each from the QSO list that the log screen loads
// before it starts them. The load itself is measured by bench_qso. Beside each, the floor of what
// it wrote: the file's bytes written again and made durable, and the table's rows written again
// into a database file of their own in one committed transaction.
#include "BenchSupport.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/NullProgressReporter.h"
#include "support/DataGenerator.h"
#include "transfer/clsADIF.h"
#include "transfer/clsAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kDescription = QStringLiteral("Full Log for: K0BEN\r\nBand: All\r\nMode: All");

// The generated installation, a session signed in to its log and the full log loaded, made once.
struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("export"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    std::shared_ptr<colQSO> fullLog;

    Installation()
    {
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        quiet->session.setCurrentCall(options.userCall);
        clsQSO().GetFullLog(quiet->session);
        fullLog = LoggingState::of(quiet->session).qsoListRef();
    }
    ~Installation()
    {
        fullLog.reset();
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    Session& session() { return quiet->session; }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// Runs one export per iteration, timed, beside the floor of what it wrote (measured just after
// from the file it made), and reports both, its rate, file size and peak memory.
template <typename Export, typename Floor>
void measure(benchmark::State& state, Export exportOnce, Floor floorOf)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    ExportResult result;
    std::vector<double> runs, floors;
    double peak = 0;
    for (auto _ : state) {
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        result = exportOnce(inst, progress);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        state.SetIterationTime(runs.back() / 1000.0);
        if (!result.completed)
            break;
        floors.push_back(floorOf(inst, result.path));
    }
    if (!result.completed) {
        // The library keeps the pointer, not a copy.
        static std::string message;
        message = result.error.toStdString();
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["QSOs"] = double(result.records);
    state.counters["MB"] = double(QFileInfo(result.path).size()) / 1e6;
    state.counters["MB_peak"] = peak;
    BenchSupport::reportBesideFloor(state, runs, floors);
    state.counters["QSOs/s"] = double(result.records) / (state.counters["median_ms"] / 1000.0);
}

void BM_FullLogAdif(benchmark::State& state)
{
    measure(
        state, [](Installation& inst, NullProgressReporter& progress) { return clsADIF(inst.session(), progress).ExportFullLog(*inst.fullLog, kDescription); },
        [](Installation& inst, const QString& made) {
            // Written over the floor's file from the second run on, as the export writes over its own.
            return BenchSupport::fileBytesFloorMs(made, QDir(inst.folder).filePath(QStringLiteral("floor.adi")));
        });
}
BENCHMARK(BM_FullLogAdif)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FullLogDatabase(benchmark::State& state)
{
    measure(
        state, [](Installation& inst, NullProgressReporter& progress) { return clsAccess(inst.session(), progress).ExportFullLog(*inst.fullLog); },
        [](Installation& inst, const QString& made) {
            // Written over the floor's file from the second run on, as the export writes over its own.
            const QString floor = QDir(inst.folder).filePath(QStringLiteral("floor.db"));
            return BenchSupport::tableFloorMs(made, QStringLiteral("Log - ") + inst.options.userCall, floor);
        });
}
BENCHMARK(BM_FullLogDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
