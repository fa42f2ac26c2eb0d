// SPDX-License-Identifier: GPL-3.0-or-later
// One Post To Log of the mobile-run screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations, every book of the catalogue listed and half filled) with a team mate whose
// log is as big: one grid row of two calls at his county and county line, posted from my county
// and my county line, for me and for the team mate, which is 16 QSOs stored, credited to every
// book and listed for the saved-QSO dialog, as one transaction over both logs; the needs of both
// calls' 30 tracked books are loaded, as after sign-in, so the posting keeps them up to date.
// Beside each, the floor of the rows it wrote in either log, written again and committed on the
// same connections.
#include "BenchSupport.h"
#include "support/TeamPostingInstallation.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunPosting.h"
#include "qso/LoggingState.h"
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
    MobileRunRow row;
    MobileRunPosting::Station station;

    Installation()
        : TeamPostingInstallation(QStringLiteral("mobile-post"))
    {
        row.calls = firstCall + QLatin1Char('/') + secondCall;
        row.date = QDate::currentDate();
        row.time = QTime(10, 0);
        row.rstHis = row.rstMine = QStringLiteral("59");
        row.teamMate = true;
        row.operationHis = QStringLiteral("M");
        row.bigRig = QStringLiteral("N/A");
        row.hisState = QStringLiteral("XX");
        row.hisCountyId = 1204;
        row.hisCountyLineId = 1205;
        station.myCounty = 595;
        station.myCountyLine = 596;
        station.band = QStringLiteral("20");
        station.mode = QStringLiteral("SSB");
        station.frequency = QStringLiteral("14.336");
        station.operationMine = QStringLiteral("M");
        station.contactDate = row.date;
        station.teamMateCall = mateCall;
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_PostRunRowSixteenQsos(benchmark::State& state)
{
    Installation& inst = installation();
    Session& s = inst.session();
    MobileRunPosting posting(s);
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        MobileRunGrid grid;
        grid.AddRow(inst.row);
        MobileRunPosting::Result result;
        measured.run({&s.logDb(), &s.logDb(inst.mateCall)}, [&] {
            result = posting.PostToLog(grid, inst.station);
            return result.outcome == MobileRunPosting::Outcome::Posted;
        });
        if (result.outcome != MobileRunPosting::Outcome::Posted || result.storedMine != 8 || result.storedTeamMate != 8) {
            state.SkipWithError("Post To Log did not store 8 QSOs in each log");
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        clsBook::of(s).savedQso().clearLines();
    }
    measured.report(state);
}
BENCHMARK(BM_PostRunRowSixteenQsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
