// Rebuilding books on a busy user's log (200,000 QSOs, a directory of 30,000 stations with their
// awards) with every book of the catalogue in the log: all books rebuilt in one run, as the
// Tools screen asks for them, and each book with a rule on its own.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("rebuild"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;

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
        CountyHunters::GetAll(s);
        SqliteDatabase& log = s.logDb();
        Transaction tx(log);
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            CreateBookTableOfShape(log, b.table, b.shape);
            AddBookListRow(log, b.name, 1);
        }
        tx.commit();
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    Session& session() { return quiet->session; }

    // The Tools screen's list: every book with its filter, all selected.
    QList<BookRebuild::RecalculationRow> everyBook()
    {
        QList<BookRebuild::RecalculationRow> rows;
        const colFilters& filters = AwardBookState::of(session()).filters();
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            const clsFilter* f = filters.find(b.name.trimmed());
            const QString band = f ? f->Band() : QStringLiteral("All");
            const QString mode = f ? f->Mode() : QStringLiteral("All");
            rows.append({b.name.leftJustified(25) + band.leftJustified(10) + mode.leftJustified(15), true});
        }
        return rows;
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
    const QList<BookRebuild::RecalculationRow> rows = inst.everyBook();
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
