// Posting to the books on a busy user's log (200,000 QSOs, a directory of 30,000 stations) with
// every book of the catalogue in [Book List], each holding the even-numbered counties already:
// posting one stored QSO to all books (median and worst of 1,000, so a 16-QSO Post To Log can
// be judged), and taking one QSO out of every book.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/LoggingState.h"
#include "logging/clsQSO.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"
#include "support/EveryBook.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("posting"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    std::vector<qint64> stored; // QSOs of the log, in a fixed shuffled order

    Installation()
    {
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = session();
        s.setCurrentCall(options.userCall);
        s.setUserCall(options.userCall);
        s.setCurrentCallId(1);
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setCallID(1);
        own.setCurrentCall(options.userCall);
        // Sign-in loads the directory into memory.
        CountyHunters::GetAll(s);
        AddEveryBookHalfFilled(s.logDb());
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);

        RecordSet rs = s.logDb().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 4000 ORDER BY ([QSO ID] * 7919) % 200003 LIMIT 2000"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            stored.push_back(rs.number(QStringLiteral("QSO ID")));
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    Session& session() { return quiet->session; }

    // Loads a stored QSO into the session's current QSO.
    clsQSO& load(qint64 qsoId)
    {
        clsQSO& q = LoggingState::of(session()).currentQSO();
        q.GetQSOInfo(session(), qsoId);
        return q;
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void report(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

void BM_PostOneQso(benchmark::State& state)
{
    Installation& inst = installation();
    clsBook& engine = clsBook::of(inst.session());
    std::vector<double> ms;
    size_t next = 0;
    for (auto _ : state) {
        const qint64 id = inst.stored[next++ % inst.stored.size()];
        inst.load(id);
        QElapsedTimer timer;
        timer.start();
        engine.PostAll(id, true);
        const double took = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        engine.savedQso().clearLines();
    }
    report(state, ms);
}
BENCHMARK(BM_PostOneQso)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1000);

void BM_DeleteOneQso(benchmark::State& state)
{
    Installation& inst = installation();
    clsBook& engine = clsBook::of(inst.session());
    std::vector<double> ms;
    size_t next = 1000;
    for (auto _ : state) {
        const qint64 id = inst.stored[next++ % inst.stored.size()];
        const clsQSO& q = inst.load(id);
        engine.PostAll(id, false);
        QElapsedTimer timer;
        timer.start();
        engine.DeleteEntry(id, q.CountyIDHis(), nullptr);
        const double took = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
    }
    report(state, ms);
}
BENCHMARK(BM_DeleteOneQso)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

BENCHMARK_MAIN();
