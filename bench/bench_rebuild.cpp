// Rebuilding books on a busy user's log (200,000 QSOs, a directory of 30,000 stations with their
// awards) with every book of the catalogue in the log: all books rebuilt in one run, as the
// Tools screen asks for them, and each book with a rule on its own.
#include "books/BookRebuild.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("rebuild"))
    {
        signIn();
        addEveryBook();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_RebuildEveryBook(benchmark::State& state)
{
    Installation& inst = installation();
    const QList<BookRebuild::RecalculationRow> rows = BookRebuild::EveryBookRows(inst.session());
    for (auto _ : state) {
        BookRebuild rebuild(inst.session());
        QElapsedTimer timer;
        timer.start();
        rebuild.RecreateBookAll(rows);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
        state.counters["books"] = double(rows.size());
    }
}
BENCHMARK(BM_RebuildEveryBook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One book with a rule at a time, to see which rule costs what.
void BM_RebuildOneBook(benchmark::State& state, const QString& book)
{
    Installation& inst = installation();
    for (auto _ : state) {
        BookRebuild rebuild(inst.session());
        QElapsedTimer timer;
        timer.start();
        rebuild.RecreateBook(book);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK_CAPTURE(BM_RebuildOneBook, band_40m, QStringLiteral(" 40 Meters"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, call_combo_1x3, QStringLiteral("Call Combo - 1x3"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, master_gold, QStringLiteral("Master Gold"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, master_platinum, QStringLiteral("Master Platinum"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_band, QStringLiteral("5 Band"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_mode, QStringLiteral("5 Mode"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa_a, QStringLiteral("USA-PA - A"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa_k, QStringLiteral("USA-PA - K"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa, QStringLiteral("USA-PA"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, yl_om, QStringLiteral("YL/OM"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, native_american, QStringLiteral("Native American Counties"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted, QStringLiteral("Xmitted Counties"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_mg, QStringLiteral("Xmitted Counties - MG"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_mp, QStringLiteral("Xmitted Counties - MP"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_md, QStringLiteral("Xmitted Counties - MD"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_dd, QStringLiteral("Xmitted Counties - DD"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, polaris, QStringLiteral("(Wkd 1 Star) - Polaris"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_ca, QStringLiteral("USA - CA"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo, QStringLiteral("BINGO"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_star, QStringLiteral("5 Star"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, star_xx, QStringLiteral("Star XX"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo_cinco, QStringLiteral("BINGO - Cinco"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo_natural, QStringLiteral("BINGO - Natural"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
