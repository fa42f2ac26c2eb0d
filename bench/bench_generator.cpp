// SPDX-License-Identifier: GPL-3.0-or-later
// The large-data generator itself: a directory of 30,000 stations and a log of 200,000 QSOs
// written into a fresh installation, in rows per second.
#include "BenchSupport.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// Generates an installation in a new scratch folder on each iteration, with making and removing
// the folder kept out of the timing. The generator's own directory and log seconds are summed over
// the runs, while data keeps only the last run's counts, which are checked against the options
// after the loop.
void BM_GenerateInstallation(benchmark::State& state)
{
    DataGeneratorOptions options;
    options.qsoCount = int(state.range(0));
    options.stationCount = int(state.range(1));
    GeneratedData data;
    double directorySeconds = 0;
    double logSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = BenchSupport::scratchFolder(QStringLiteral("generator"));
        state.ResumeTiming();
        data = DataGenerator(options).generate(folder);
        directorySeconds += data.directorySeconds;
        logSeconds += data.logSeconds;
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    if (data.qsos != options.qsoCount || data.stations != options.stationCount)
        state.SkipWithError("the generator wrote the wrong number of rows");
    const double runs = double(state.iterations());
    state.counters["stations"] = double(data.stations);
    state.counters["directory rows"] = double(data.directoryRows);
    // Each run has the same options, so the last run's rows times the runs stand for the total:
    // 1,000 rows in each of two runs taking 4 s and 6 s give 200 rows/s.
    state.counters["directory rows/s"] = double(data.directoryRows) * runs / directorySeconds;
    state.counters["QSOs"] = double(data.qsos);
    state.counters["log rows/s"] = double(data.logRows) * runs / logSeconds;
}
BENCHMARK(BM_GenerateInstallation)->Args({200000, 30000})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
