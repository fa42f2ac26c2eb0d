// SPDX-License-Identifier: GPL-3.0-or-later
// The log text export of a busy user's whole log (200,000 QSOs, a directory of 30,000 stations):
// the log screen's grid over the full log written as "Text File - <call>.txt", as its Write To
// File runs it. Loading the list is measured by bench_qso. Beside it, the floor: the file's bytes
// written again and made durable.
#include "BenchSupport.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/NullProgressReporter.h"
#include "runs/LogGridRows.h"
#include "support/DataGenerator.h"
#include "transfer/clsWriteTextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The generated installation, a session signed in to its log and the full grid, made once.
struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("text-export"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    LogGridRows grid;

    Installation()
    {
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        quiet->session.setCurrentCall(options.userCall);
        clsQSO().GetFullLog(quiet->session);
        grid.load(LoggingState::of(quiet->session).qsoList(), QStringLiteral("MM/DD/YY"));
    }
    ~Installation()
    {
        grid.clear();
        quiet.reset();
        QDir(folder).removeRecursively();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_FullGridTextFile(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    ExportResult result;
    std::vector<double> runs, floors;
    double peak = 0;
    const QString floor = QDir(inst.folder).filePath(QStringLiteral("floor.txt"));
    for (auto _ : state) {
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        clsWriteTextFile writer(inst.quiet->session, progress);
        writer.setLogGrid(&inst.grid);
        result = writer.WriteFile(QStringLiteral("Full Log\r\nBand: All\r\nMode: All"));
        runs.push_back(timer.nsecsElapsed() / 1e6);
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        state.SetIterationTime(runs.back() / 1000.0);
        if (!result.completed)
            break;
        // Written over the floor's file from the second run on, as the export writes over its own.
        floors.push_back(BenchSupport::fileBytesFloorMs(result.path, floor));
    }
    QFile::remove(floor);
    if (!result.completed) {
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
BENCHMARK(BM_FullGridTextFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
