// SPDX-License-Identifier: GPL-3.0-or-later
// The full-log exports of a busy user's log (200,000 QSOs, a directory of 30,000 stations): the
// ADIF file and the SQLite database table, each from the QSO list that the log screen loads
// before it starts them. The load itself is measured by bench_qso.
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
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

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

// Runs one export per iteration and reports its rate and file size.
template <typename Export>
void measure(benchmark::State& state, Export exportOnce)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    ExportResult result;
    for (auto _ : state)
        result = exportOnce(inst, progress);
    if (!result.completed) {
        // The library keeps the pointer, not a copy.
        static std::string message;
        message = result.error.toStdString();
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["QSOs"] = double(result.records);
    state.counters["QSOs/s"] = benchmark::Counter(double(state.iterations()) * double(result.records), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(QFileInfo(result.path).size()) / 1e6;
}

void BM_FullLogAdif(benchmark::State& state)
{
    measure(state, [](Installation& inst, NullProgressReporter& progress) {
        return clsADIF(inst.session(), progress).ExportFullLog(*inst.fullLog, kDescription);
    });
}
BENCHMARK(BM_FullLogAdif)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullLogDatabase(benchmark::State& state)
{
    measure(state, [](Installation& inst, NullProgressReporter& progress) { return clsAccess(inst.session(), progress).ExportFullLog(*inst.fullLog); });
}
BENCHMARK(BM_FullLogDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
