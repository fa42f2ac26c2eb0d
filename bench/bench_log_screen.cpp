// SPDX-License-Identifier: GPL-3.0-or-later
// The log screen over a busy user's whole log (200,000 QSOs): the list loaded into the grid's
// model and shown in a table view, a click on the "Date" header (sorted by date and time), and
// the refill of [Temp - Log] behind the printed log from that list. The whole log shown is timed
// at 400,000 QSOs too.
#include "BenchSupport.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colGridRows.h"
#include "qso/colQSO.h"
#include "runs/LogGridModel.h"
#include "runs/TempLogTable.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

struct Installation
{
    static DataGeneratorOptions optionsFor(int qsos)
    {
        DataGeneratorOptions o;
        o.qsoCount = qsos;
        return o;
    }

    QString folder = BenchSupport::scratchFolder(QStringLiteral("log_screen"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;

    explicit Installation(int qsos)
        : options(optionsFor(qsos))
        , data(DataGenerator(options).generate(folder))
    {
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        quiet->session.setCurrentCall(options.userCall);
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }
    Session& session() { return quiet->session; }
    colQSO& fullLog()
    {
        clsQSO().GetFullLog(session());
        return LoggingState::of(session()).qsoList();
    }
};

// One log at a time: asking for another size ends the one in memory first.
Installation& installation(int qsos = 200000)
{
    static std::unique_ptr<Installation> held;
    if (!held || held->options.qsoCount != qsos) {
        held.reset();
        held = std::make_unique<Installation>(qsos);
    }
    return *held;
}

// The physical floor beside the full log: the same 15 columns of every row stepped through with
// the C API on the program's own connection (its schema and settings), each value read as the
// loader reads it (a whole number as a number, a text as its bytes) and kept in plain arrays: the
// numbers in one array per column, the texts' bytes in one block with each value's end beside
// them. With `keep` false the values are read and dropped, the bare read. Milliseconds; rows:
// the QSOs read.
double fullLogFloorMs(Installation& inst, qint64& rows, bool keep = true)
{
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    SqliteStatement stmt = inst.session().logDb().prepare(QStringLiteral(
        "SELECT q.[QSO ID], q.[Call ID], q.[County ID], q.[County ID - Mine], q.[RST - His], q.[RST - Mine], q.[Time],"
        " q.[Operation - His], q.[Operation - Mine], q.[Mode], q.[Sub Mode], q.[Frequency], q.[Date], q.[Call],"
        " q.[Band] FROM [QSO - Master] AS q"));
    sqlite3_stmt* h = stmt.handle();
    constexpr int Numbers = 4, Texts = 11;
    std::array<std::vector<qint64>, Numbers> numbers;
    std::vector<char> textBytes;
    std::vector<quint32> textEnds;
    // Room for what the previous read kept, as a loader told the row count would take it.
    static size_t lastRows = 0, lastTextBytes = 0;
    if (keep) {
        for (std::vector<qint64>& column : numbers)
            column.reserve(lastRows);
        textBytes.reserve(lastTextBytes);
        textEnds.reserve(lastRows * Texts);
    }
    rows = 0;
    while (stmt.step()) {
        for (int c = 0; c < Numbers; ++c) {
            const qint64 v = sqlite3_column_int64(h, c);
            bytes += v;
            if (keep)
                numbers[size_t(c)].push_back(v);
        }
        for (int c = Numbers; c < Numbers + Texts; ++c) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(h, c));
            const int size = sqlite3_column_bytes(h, c);
            bytes += size;
            if (keep) {
                textBytes.insert(textBytes.end(), text, text + size);
                textEnds.push_back(quint32(textBytes.size()));
            }
        }
        ++rows;
    }
    if (keep) {
        lastRows = size_t(rows);
        lastTextBytes = textBytes.size();
    }
    bytes += qint64(textEnds.size()) + qint64(numbers[0].size());
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(textBytes.data());
    return timer.nsecsElapsed() / 1e6;
}

void BM_FullLogFloor(benchmark::State& state)
{
    Installation& inst = installation();
    qint64 rows = 0;
    for (auto _ : state)
        fullLogFloorMs(inst, rows);
    state.counters["QSOs"] = double(rows);
}
BENCHMARK(BM_FullLogFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole log as the user waits for it: the query into the QSO list, the list into the
// grid's model, and the first paint of the view. Each phase's mean time is reported, with the
// peak memory of the loads, and the floors beside them (kept in plain arrays, and the bare
// read): they run just before each load, so a change of the machine's load in the meantime
// weighs on all alike, and each ratio is the one of their medians.
void BM_FullLogShown(benchmark::State& state)
{
    Installation& inst = installation(int(state.range(0)));
    std::vector<double> floors, readOnlyFloors, totals;
    colGridRows selection;
    LogGridModel model(selection);
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    QCoreApplication::processEvents();
    const double residentBefore = BenchSupport::residentMemoryMB();
    BenchSupport::resetPeakMemory();
    double queryMs = 0, modelMs = 0, paintMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qint64 floorRows = 0;
        floors.push_back(fullLogFloorMs(inst, floorRows));
        readOnlyFloors.push_back(fullLogFloorMs(inst, floorRows, false));
        // The peak is the load's own, not the floor's arrays.
        BenchSupport::resetPeakMemory();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const colQSO& list = inst.fullLog();
        const double query = timer.nsecsElapsed() / 1e6;
        timer.restart();
        model.load(list, QStringLiteral("MM/DD/YY"));
        const double load = timer.nsecsElapsed() / 1e6;
        timer.restart();
        view.repaint();
        QCoreApplication::processEvents();
        const double paint = timer.nsecsElapsed() / 1e6;
        queryMs += query;
        modelMs += load;
        paintMs += paint;
        totals.push_back(query + load + paint);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double floorMs = median(floors);
    const double runs = double(state.iterations());
    state.counters["1 query ms"] = queryMs / runs;
    state.counters["2 model ms"] = modelMs / runs;
    state.counters["3 paint ms"] = paintMs / runs;
    state.counters["QSOs"] = double(model.qsoCount());
    state.counters["4 MB before"] = residentBefore;
    state.counters["5 MB peak"] = BenchSupport::peakMemoryMB();
    state.counters["6 floor ms"] = floorMs;
    state.counters["7 ratio"] = median(totals) / floorMs;
    // Beside the bare read, which keeps nothing.
    state.counters["8 read-only floor ms"] = median(readOnlyFloors);
    state.counters["9 ratio to read-only"] = median(totals) / median(readOnlyFloors);
}
BENCHMARK(BM_FullLogShown)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(200000);

// One click on the "Date" header of the shown log.
void BM_DateHeaderSort(benchmark::State& state)
{
    Installation& inst = installation();
    colGridRows selection;
    LogGridModel model(selection);
    model.load(inst.fullLog(), QStringLiteral("MM/DD/YY"));
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        model.click(0, 1);
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["QSOs"] = double(model.qsoCount());
}
BENCHMARK(BM_DateHeaderSort)->Unit(benchmark::kMillisecond)->Iterations(3);

// [Temp - Log] emptied and refilled from the whole log.
void BM_TempLogFill(benchmark::State& state)
{
    Installation& inst = installation();
    const colQSO& list = inst.fullLog();
    int written = 0;
    for (auto _ : state)
        written = TempLogTable(inst.session()).Fill(list);
    state.counters["QSOs"] = double(written);
}
BENCHMARK(BM_TempLogFill)->Unit(benchmark::kMillisecond)->Iterations(3);
// The larger log last, so the 200,000 QSOs' log is made once for the runs above.
BENCHMARK(BM_FullLogShown)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(400000);

} // namespace

int main(int argc, char** argv)
{
    // The table view needs an application object; it draws offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
