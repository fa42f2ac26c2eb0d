// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SilentPrompt.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <vector>

// Shared set-up of the benchmark programs: a scratch folder and a session on it that answers
// every question with its default, so nothing waits for a user while a benchmark runs.
namespace BenchSupport {

// Makes a fresh folder under the system's temporary folder and returns its path.
QString scratchFolder(const QString& name);

// Runs the benchmarks the command line names inside an application object, for those that
// draw (fonts and the PDF engine need one); no window is shown. The program's exit code.
int runWithApplication(int argc, char** argv);

// A session on folder (its data folder) with a settings file of its own there, the silent
// prompt and the system clock.
struct QuietSession
{
    explicit QuietSession(const QString& folder);

    SettingsStore settings;
    SilentPrompt prompt;
    SystemClock clock;
    Session session;
};

// Adds the median and the slowest of the times (milliseconds) as the run's counters.
void reportMedianAndWorst(benchmark::State& state, std::vector<double>& ms);

// The process's peak resident memory, in megabytes, since the last reset (or its start): what
// a path took at its worst. Resetting sets the peak back to what is resident now (Linux).
void resetPeakMemory();
double peakMemoryMB();
// What is resident now, in megabytes.
double residentMemoryMB();

// The nine queries the directory load runs, for the floors measured beside it.
const QStringList& directoryFloorQueries();

} // namespace BenchSupport
