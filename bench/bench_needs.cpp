// SPDX-License-Identifier: GPL-3.0-or-later
// The needs of a busy user's log (200,000 QSOs over every county, band and mode) and of his team
// mate's (a copy of it): loading the 30 tracked books of both calls, as sign-in does, and the
// recheck of one Star XX county after a credit, which runs while a QSO is posted.
#include "BenchSupport.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedBank.h"
#include "needs/NeedKinds.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "support/GeneratedInstallation.h"
#include "support/TrackedBooks.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

const QString TeamMate = QStringLiteral("K0TMX");

struct Installation : GeneratedInstallation
{
    QStringList tracked = TrackedBooks::names();

    Installation()
        : GeneratedInstallation(QStringLiteral("needs"))
    {
        signIn();
        Session& s = session();
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setTeamMateCall(TeamMate);
        own.setTeamMateID(2);
        fillBooks();
        // The team mate's log: the same QSOs and books.
        s.closeDatabase(s.logPath());
        QFile::copy(s.logPath(), s.logPath(TeamMate));

        NeedsEngine& engine = NeedsState::of(s).engine();
        engine.setMyCall(options.userCall);
        engine.setCallTM(TeamMate);
    }

    void fillBooks() { TrackedBooks::fill(session().logDb(), tracked); }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// The physical floor beside the load: what any load of these needs must read, each file once
// with the C API: every row of each tracked book's table in the user's log and in the team
// mate's, and the county list with the states' county counts; every column read, nothing kept.
// Milliseconds; rows: the rows read.
double needsFloorMs(Installation& inst, qint64& rows)
{
    Session& s = inst.session();
    QStringList tables;
    for (const QString& book : inst.tracked) {
        const std::optional<NeedKinds::Kind> kind = NeedKinds::of(book);
        if (kind)
            tables << kind->book->table;
    }
    QList<SqliteDatabase*> logs{&s.logDb(inst.options.userCall), &s.logDb(TeamMate)};
    QElapsedTimer timer;
    timer.start();
    rows = 0;
    const auto read = [&rows](SqliteDatabase& db, const QString& sql) {
        qint64 read = 0;
        BenchSupport::readRowsFloorMs(db, {sql}, &read);
        rows += read;
    };
    read(*logs[0], QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties]"));
    read(*logs[0], QStringLiteral("SELECT [State ID], [County Count] FROM [States]"));
    for (SqliteDatabase* log : logs) {
        for (const QString& table : tables)
            read(*log, QStringLiteral("SELECT * FROM main.") + SchemaNames::QuoteTableName(table));
    }
    return timer.nsecsElapsed() / 1e6;
}

// Both calls' needs loaded, as sign-in does: each call's mean time, the peak memory, and the
// floor (the median of three, measured just before) beside them.
void BM_LoadNeedsOfBothCalls(benchmark::State& state)
{
    Installation& inst = installation();
    NeedsEngine& engine = NeedsState::of(inst.session()).engine();
    std::vector<double> floors;
    for (int i = 0; i < 3; ++i) {
        qint64 rows = 0;
        floors.push_back(needsFloorMs(inst, rows));
    }
    std::sort(floors.begin(), floors.end());
    const double residentBefore = BenchSupport::residentMemoryMB();
    BenchSupport::resetPeakMemory();
    double userMs = 0, mateMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        engine.LoadAllBooksNeeds(inst.options.userCall);
        userMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        engine.LoadAllBooksNeeds(TeamMate);
        mateMs += timer.nsecsElapsed() / 1e6;
    }
    const double runs = double(state.iterations());
    state.counters["1 user ms"] = userMs / runs;
    state.counters["2 team mate ms"] = mateMs / runs;
    state.counters["3 floor ms"] = floors[1];
    state.counters["4 ratio"] = (userMs + mateMs) / runs / floors[1];
    state.counters["MB before"] = residentBefore;
    state.counters["MB peak"] = BenchSupport::peakMemoryMB();
    NeedsState& needs = NeedsState::of(inst.session());
    state.counters["books_user"] = needs.userBank().neededBooks().Count();
    state.counters["books_mate"] = needs.teamMateBank().neededBooks().Count();
    state.counters["needs_20m"] = needs.userBank().needsOf(QStringLiteral(" 20 Meters"))->neededCount();
    state.counters["failed"] = engine.failedBooks().size();
}
BENCHMARK(BM_LoadNeedsOfBothCalls)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor on its own.
void BM_LoadNeedsFloor(benchmark::State& state)
{
    Installation& inst = installation();
    qint64 rows = 0;
    for (auto _ : state)
        needsFloorMs(inst, rows);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadNeedsFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RecheckStarXXCounty(benchmark::State& state)
{
    Installation& inst = installation();
    NeedsEngine& engine = NeedsState::of(inst.session()).engine();
    engine.LoadAllBooksNeeds(inst.options.userCall);
    // A county whose row holds two stars: the recheck finds it still needed every time.
    const qint64 county = inst.session().logDb().scalar(QStringLiteral("SELECT MIN([County ID]) FROM [Book - Star XX]")).toLongLong();
    for (auto _ : state)
        engine.RemoveBookNeed(QStringLiteral("Star XX"), inst.options.userCall, county, QString());
}
BENCHMARK(BM_RecheckStarXXCounty)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
