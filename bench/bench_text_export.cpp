// SPDX-License-Identifier: GPL-3.0-or-later
// The log text export of a busy user's whole log (200,000 QSOs, a directory of 30,000 stations):
// the log screen's grid over the full log written as "Text File - <call>.txt", as its Write To
// File runs it. Loading the list is measured by bench_qso.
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
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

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
    for (auto _ : state) {
        clsWriteTextFile writer(inst.quiet->session, progress);
        writer.setLogGrid(&inst.grid);
        result = writer.WriteFile(QStringLiteral("Full Log\r\nBand: All\r\nMode: All"));
    }
    if (!result.completed) {
        static std::string message;
        message = result.error.toStdString();
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["QSOs"] = double(result.records);
    state.counters["QSOs/s"] = benchmark::Counter(double(state.iterations()) * double(result.records), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(QFileInfo(result.path).size()) / 1e6;
}
BENCHMARK(BM_FullGridTextFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
