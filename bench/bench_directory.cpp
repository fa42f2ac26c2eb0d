// SPDX-License-Identifier: GPL-3.0-or-later
// The county hunter directory: loading 30,000 stations (with awards, teams, phones and previous
// calls) into memory, look-ups by call as the entry screens make them at each keystroke, and the
// lists the directory screens ask the tables for (a state, the similar calls of a call, the
// calls added without a name).
#include "BenchSupport.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLists.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryStations.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace {

class NullDisplay : public CallDisplay
{
public:
    QString txtCalls() const override { return calls; }
    void setTxtCalls(const QString& text, int, int) override { calls = text; }
    QString lblNames() const override { return names; }
    void setLblNames(const QString& text) override { names = text; }
    QString lblInfo() const override { return info; }
    void setLblInfo(const QString& text) override { info = text; }
    void setCkbBigRigVisible(bool) override {}

    QString calls;
    QString names;
    QString info;
};

// One generated installation for the whole program: 30,000 stations and a small log.
struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("directory"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    Session* session = nullptr;

    Installation()
    {
        options.stationCount = 30000;
        options.qsoCount = 1000; // the log is not what is measured here
        data = DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        session = &quiet->session;
        session->setCurrentCall(options.userCall);
        session->setUserCall(options.userCall);
        addNewCalls();
    }
    // Calls the user added while logging: half of them still without a name.
    void addNewCalls()
    {
        SqliteDatabase& common = session->commonDb();
        Transaction tx(common);
        SqliteStatement add = common.prepare(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [State]) "
                                                            "VALUES (?, ?, ?, 'TX')"));
        for (int i = 0; i < 500; ++i)
            add.execute({100000 + i, QStringLiteral("KN%1X").arg(i, 3, 10, QLatin1Char('0')),
                         i % 2 ? QVariant(QStringLiteral("Sam")) : QVariant()});
        tx.commit();
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// Calls to look up: every key of the directory in a scrambled order, one in ten not filed.
QStringList lookUpCalls(int count)
{
    const colCountyHunters& dir = CountyHunterDirectory::of(*installation().session).directory();
    QStringList keys;
    for (const auto& entry : dir)
        keys << entry->CallKey();
    QStringList calls;
    calls.reserve(count);
    quint64 x = 88172645463325252ULL;
    for (int i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        calls << (i % 10 == 9 ? QStringLiteral("K%1ZZ").arg(i % 10000) : keys.at(int(x % quint64(keys.size()))));
    }
    return calls;
}

// The physical floor beside the load: the same nine queries stepped through with the C API on
// the program's connection, every column of every row read as text or number, nothing kept.
// Returns the rows read.
qint64 readFloor(Session& session)
{
    qint64 rows = 0;
    BenchSupport::readRowsFloorMs(session.logDb(), BenchSupport::directoryFloorQueries(), &rows);
    return rows;
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

// The directory load as sign-in and a master update make it: every station, the previous calls,
// the own record. The first load finds no directory to replace, as at sign-in; later ones free
// the last. Phases are medians; the floor is measured in the same run, after the loads.
void BM_LoadDirectory(benchmark::State& state)
{
    Session& session = *installation().session;
    int entries = 0;
    const double residentBefore = BenchSupport::residentMemoryMB();
    BenchSupport::resetPeakMemory();
    std::vector<double> ms, all, previous, own;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        entries = CountyHunters::GetAll(session);
        const qint64 a = timer.nsecsElapsed();
        CountyHunters::GetPrevious(session);
        const qint64 b = timer.nsecsElapsed();
        CountyHunters::SetUpCountyHunterMe(session);
        const qint64 c = timer.nsecsElapsed();
        ms.push_back(c / 1e6);
        all.push_back(a / 1e6);
        previous.push_back((b - a) / 1e6);
        own.push_back((c - b) / 1e6);
    }
    const double peak = BenchSupport::peakMemoryMB();
    std::vector<double> floor;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        readFloor(session);
        floor.push_back(timer.nsecsElapsed() / 1e6);
    }
    state.counters["first ms"] = ms.front();
    state.counters["GetAll ms"] = median(all);
    state.counters["GetPrevious ms"] = median(previous);
    state.counters["own record ms"] = median(own);
    state.counters["floor ms"] = median(floor);
    state.counters["ratio"] = median(ms) / median(floor);
    BenchSupport::reportMedianAndWorst(state, ms);
    const colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    if (entries < installation().options.stationCount)
        state.SkipWithError("the directory holds fewer entries than stations");
    state.counters["stations"] = double(installation().data.stations);
    state.counters["entries"] = double(dir.Count());
    state.counters["MB before"] = residentBefore;
    state.counters["MB peak"] = peak;
}
BENCHMARK(BM_LoadDirectory)->Unit(benchmark::kMillisecond)->Iterations(5);

// GetAll's first part alone: reading the stations and the tables beside them, nothing filed.
void BM_ReadStations(benchmark::State& state)
{
    Session& session = *installation().session;
    int count = 0;
    for (auto _ : state)
        count = DirectoryStations::read(session.logDb())->count();
    state.counters["stations"] = double(count);
}
BENCHMARK(BM_ReadStations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadDirectoryFloor(benchmark::State& state)
{
    Session& session = *installation().session;
    qint64 rows = 0;
    for (auto _ : state)
        rows = readFloor(session);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadDirectoryFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LookUpByCall(benchmark::State& state)
{
    Session& session = *installation().session;
    CountyHunters::GetAll(session);
    CountyHunters::GetPrevious(session);
    const QStringList calls = lookUpCalls(int(state.range(0)));
    const colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& call : calls)
            found += dir.Item(call).CallID() != -1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    state.counters["look-ups/s"] = benchmark::Counter(double(state.iterations()) * calls.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LookUpByCall)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole keystroke path: key call, name and information texts, big-rig signal.
void BM_CallDisplay(benchmark::State& state)
{
    Session& session = *installation().session;
    CountyHunters::GetAll(session);
    CountyHunters::GetPrevious(session);
    const QStringList calls = lookUpCalls(int(state.range(0)));
    NullDisplay form;
    // Contacts dated today never ask about a reassigned call.
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        for (const QString& call : calls) {
            form.calls = call;
            CountyHunters::GetCallData(session, form, {}, today);
        }
        benchmark::DoNotOptimize(form.names);
    }
    state.counters["displays/s"] = benchmark::Counter(double(state.iterations()) * calls.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CallDisplay)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListByState(benchmark::State& state)
{
    Session& session = *installation().session;
    int count = 0;
    for (auto _ : state)
        count = CountyHunters::GetByState(session, QStringLiteral("TX"));
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_ListByState)->Unit(benchmark::kMillisecond);

void BM_SimilarCalls(benchmark::State& state)
{
    Session& session = *installation().session;
    CountyHunters::GetAll(session);
    QString call;
    for (const auto& entry : CountyHunterDirectory::of(session).directory()) {
        if (entry->CallKey().size() == 6) {
            call = entry->CallKey();
            break;
        }
    }
    if (call.isEmpty()) {
        state.SkipWithError("no six-character call in the directory");
        return;
    }
    int count = 0;
    for (auto _ : state)
        count = CountyHunters::GetSimiliarCalls(session, call);
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_SimilarCalls)->Unit(benchmark::kMillisecond);

void BM_NewCalls(benchmark::State& state)
{
    Session& session = *installation().session;
    int count = 0;
    for (auto _ : state)
        count = CountyHunters::GetNewCalls(session);
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_NewCalls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
