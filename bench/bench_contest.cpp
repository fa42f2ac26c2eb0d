// SPDX-License-Identifier: GPL-3.0-or-later
// The club contest screen on a busy user's log (200,000 QSOs, a directory of 30,000 stations,
// every book of the catalogue listed and half filled, the needs of the tracked books loaded) with
// a team mate whose log is as big: 2,000 of the user's QSOs are this year's contest QSOs.
// - To Log of two calls on a county line from my county line, for me and the team mate: 16 QSOs
//   stored, marked and credited in one transaction, the user's 8 put into the grid and counted;
//   beside the floor of the rows it wrote in either log, written again and committed on the
//   same connections.
// - Opening the screen: the county lists, the year's contest QSOs read, counted and shown in the
//   grid, and the first paint; beside the floor of the rows it reads: the county list and the
//   year's contest QSOs, every column, with the big-rig marks of each QSO and of its station
//   that the grid's Big Rig column shows, and the grid's texts painted once in a plain view of its
//   size.
#include "BenchSupport.h"
#include "support/DurableWorkFloor.h"
#include "support/TeamPostingInstallation.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"
#include "qso/ModeLists.h"
#include "runs/ContestPosting.h"
#include "runs/clsContestCounty.h"
#include "runs/clsLogGrid.h"
#include "runs/screens/frmLogEntryZelorContest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int ContestQsos = 2000;

struct Installation : TeamPostingInstallation
{
    ContestPosting::Entry entry;
    int year = 0;

    Installation()
        : TeamPostingInstallation(QStringLiteral("contest"))
    {
        Session& s = session();
        ModeLists::of(s).modes.LoadModes(s);
        ModeLists::of(s).subModes.LoadSubModes(s);
        // 2,000 QSOs of the log's last year, spread over it, become this year's contest QSOs.
        year = s.clock().todayLocal().year();
        SqliteDatabase& log = s.logDb();
        log.exec(QStringLiteral("CREATE TEMP TABLE [Contest Pick] AS SELECT [QSO ID] FROM [QSO - Master] "
                                "WHERE substr([Date], 1, 4) = ? AND substr([Date], 6, 5) <> '02-29' ORDER BY [QSO ID] LIMIT ?"),
                 {QString::number(options.firstDate.year() + options.years - 1), ContestQsos});
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ? || substr([Date], 5) WHERE [QSO ID] IN (SELECT [QSO ID] FROM [Contest Pick])"),
                 {QString::number(year)});
        log.exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) SELECT [QSO ID] FROM [Contest Pick]"));
        log.exec(QStringLiteral("DROP TABLE [Contest Pick]"));

        entry.calls = firstCall + QLatin1Char('/') + secondCall;
        entry.runningClock = true;
        entry.frequency = QStringLiteral("14.036");
        entry.mode = QStringLiteral("CW");
        entry.band = QStringLiteral("20");
        entry.rstHis = entry.rstMine = QStringLiteral("599");
        entry.operationHis = QStringLiteral("M");
        entry.myCounty = 595;
        entry.myCountyLine = 596;
        entry.hisCounty = 1204;
        entry.hisCountyLine = 1205;
        entry.forTeamMate = true;
        entry.teamMateCall = mateCall;
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_ToLogSixteenQsos(benchmark::State& state)
{
    Installation& inst = installation();
    clsLogGrid grid;
    clsContestCounty contest;
    contest.setLogGrid(&grid);
    contest.LoadCounties(inst.session());
    contest.LoadContacts(inst.session(), inst.year);
    Session& s = inst.session();
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        ContestPosting::Result result;
        measured.run({&s.logDb(), &s.logDb(inst.mateCall)}, [&] {
            result = ContestPosting(s, contest, &grid, inst.year).PostToLog(inst.entry);
            return result.outcome == ContestPosting::Outcome::Posted;
        });
        if (result.outcome != ContestPosting::Outcome::Posted || result.storedMine != 8 || result.storedTeamMate != 8) {
            state.SkipWithError("To Log did not store 16 QSOs");
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        clsBook::of(s).savedQso().clearLines();
    }
    state.counters["grid rows"] = double(grid.rowCount());
    measured.report(state);
}
BENCHMARK(BM_ToLogSixteenQsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_OpenScreen(benchmark::State& state)
{
    Installation& inst = installation();
    SqliteDatabase& log = inst.session().logDb();
    const QStringList reads = {
        QStringLiteral("SELECT [State ID], [County], [Abbreviation - 3 Character], [Abbreviation - 4 Character], "
                       "[Abbreviation - 5 Character], [County ID] FROM [List Of Counties]"),
        QStringLiteral("SELECT q.*, EXISTS (SELECT 1 FROM [QSO - Big Rig] AS f WHERE f.[QSO ID] = q.[QSO ID]), "
                       "EXISTS (SELECT 1 FROM [Big Rigs] AS b WHERE b.[Call ID] = q.[Call ID]) "
                       "FROM [QSO - Master] AS q WHERE q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Contest]) "
                       "AND substr(q.[Date], 1, 4) = '%1'")
            .arg(inst.year, 4, 10, QLatin1Char('0'))};
    std::vector<double> ms, floors;
    double peak = 0;
    int rows = 0;
    qint64 rowsRead = 0;
    QTableView plainGrid;
    for (auto _ : state) {
        const double readFloor = BenchSupport::readRowsFloorMs(log, reads, &rowsRead);
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        frmLogEntryZelorContest screen(inst.session(), frmLogEntryZelorContest::Services{});
        screen.resize(1024, 720);
        screen.Form_Load();
        screen.show();
        screen.Form_Activate();
        screen.repaint();
        QCoreApplication::processEvents();
        const double took = double(timer.nsecsElapsed()) / 1e6;
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        rows = screen.grid().rowCount();
        if (screen.contest().Contacts() < ContestQsos) {
            state.SkipWithError("the contest QSOs were not counted");
            break;
        }
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        floors.push_back(readFloor + DurableWorkFloor::shownGridMs(*screen.findChild<QTableView*>(QStringLiteral("msgQSOGrid")), plainGrid));
    }
    state.counters["grid rows"] = double(rows);
    state.counters["floor_rows_read"] = double(rowsRead);
    state.counters["MB_peak"] = peak;
    BenchSupport::reportBesideFloor(state, ms, floors);
}
BENCHMARK(BM_OpenScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
