// One Post To Log of the mobile-run screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations, every book of the catalogue listed and half filled) with a team mate whose
// log is as big: one grid row of two calls at his county and county line, posted from my county
// and my county line, for me and for the team mate, which is 16 QSOs stored, credited to every
// book and listed for the saved-QSO dialog, as one transaction over both logs.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunPosting.h"
#include "logging/LoggingState.h"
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

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("mobile-post"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    QString mateCall;
    MobileRunRow row;
    MobileRunPosting::Station station;

    Installation()
    {
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = session();
        s.setCurrentCall(options.userCall);
        s.setUserCall(options.userCall);
        s.setCurrentCallId(1);
        AddEveryBookHalfFilled(s.logDb());

        // Stations 2 (the team mate), 3 and 4 (the two worked) of the directory.
        RecordSet calls = s.logDb().query(QStringLiteral("SELECT [Call ID], [Current Call] FROM [County Hunters] WHERE [Call ID] IN (2, 3, 4) ORDER BY [Call ID]"));
        QStringList names;
        for (calls.moveFirst(); !calls.eof(); calls.moveNext())
            names << calls.text(QStringLiteral("Current Call")).trimmed();
        if (names.size() != 3)
            throw std::runtime_error("the generated directory lacks stations 2 to 4");
        mateCall = names[0];
        // The team mate keeps a log as big as the user's.
        s.closeAll();
        if (!QFile::copy(s.logPath(options.userCall), s.logPath(mateCall)))
            throw std::runtime_error("the team mate's log could not be made");

        CountyHunters::GetAll(s);
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setCallID(1);
        own.setCurrentCall(options.userCall);
        own.setTeamMateCall(mateCall);
        own.setTeamMateID(2);
        s.setTeamMateCall(mateCall);
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
        clsBook::of(s);

        row.calls = names[1] + QLatin1Char('/') + names[2];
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
    ~Installation()
    {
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

void BM_PostRunRowSixteenQsos(benchmark::State& state)
{
    Installation& inst = installation();
    MobileRunPosting posting(inst.session());
    std::vector<double> ms;
    for (auto _ : state) {
        MobileRunGrid grid;
        grid.AddRow(inst.row);
        QElapsedTimer timer;
        timer.start();
        const MobileRunPosting::Result result = posting.PostToLog(grid, inst.station);
        const double took = double(timer.nsecsElapsed()) / 1e6;
        if (result.outcome != MobileRunPosting::Outcome::Posted || result.storedMine != 8 || result.storedTeamMate != 8) {
            state.SkipWithError("Post To Log did not store 8 QSOs in each log");
            break;
        }
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        clsBook::of(inst.session()).savedQso().clearLines();
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
}
BENCHMARK(BM_PostRunRowSixteenQsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
