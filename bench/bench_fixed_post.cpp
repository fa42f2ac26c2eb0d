// SPDX-License-Identifier: GPL-3.0-or-later
// One Post To Log of the fixed-station screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations, every book of the catalogue listed and half filled) with a team mate whose
// log is as big: two calls at his county and county line, for my county and my county line, for
// me and for the team mate, which is 16 QSOs stored, credited to every book and listed for the
// saved-QSO dialog, as one transaction over both logs; the needs of both calls' 30 tracked books
// are loaded, as after sign-in, so the posting keeps them up to date. Beside each, the floor of
// the rows it wrote in either log, written again and committed on the same connections.
#include "BenchSupport.h"
#include "support/TeamPostingInstallation.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/FixedEntryPosting.h"
#include "qso/LoggingState.h"
#include "logging/RecentQsoGrid.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/DataGenerator.h"
#include "support/EveryBook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct Installation : TeamPostingInstallation
{
    FixedEntryPosting::Entry entry;

    Installation()
        : TeamPostingInstallation(QStringLiteral("fixed-post"))
    {
        entry.firstLogCall = entry.firstKeyCall = firstCall;
        entry.secondLogCall = entry.secondKeyCall = secondCall;
        entry.names = QStringLiteral("A / B");
        entry.hisCounty = 1204;
        entry.hisCountyLine = 1205;
        entry.myCounty = 595;
        entry.myCountyLine = 596;
        entry.runningClock = true;
        entry.frequency = QStringLiteral("14.336");
        entry.mode = QStringLiteral("SSB");
        entry.band = QStringLiteral("20");
        entry.rstHis = entry.rstMine = QStringLiteral("59");
        entry.operationHis = QStringLiteral("M");
        entry.operationMine = QStringLiteral("F");
        entry.forMe = entry.forTeamMate = true;
        entry.teamMateCall = mateCall;
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_PostToLogSixteenQsos(benchmark::State& state)
{
    Installation& inst = installation();
    RecentQsoGrid recent(inst.session());
    recent.LoadRecentQSOs();
    Session& s = inst.session();
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        FixedEntryPosting::Result result;
        measured.run({&s.logDb(), &s.logDb(inst.mateCall)}, [&] {
            result = FixedEntryPosting(s, &recent).PostToLog(inst.entry);
            return result.outcome == FixedEntryPosting::Outcome::Posted;
        });
        if (result.outcome != FixedEntryPosting::Outcome::Posted || result.storedMine != 8 || result.storedTeamMate != 8) {
            state.SkipWithError("Post To Log did not store 8 QSOs in each log");
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        clsBook::of(s).savedQso().clearLines();
    }
    measured.report(state);
}
BENCHMARK(BM_PostToLogSixteenQsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
