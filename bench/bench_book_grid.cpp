// SPDX-License-Identifier: GPL-3.0-or-later
// The View/Edit Book grid of a busy user (200,000 QSOs, a directory of 30,000 stations with their
// awards) with every book of the catalogue rebuilt from his log: each book shown for all states,
// the whole fill the screen waits on (the ran-all-state view, which takes one state, for Texas).
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/AwardIds.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/clsViewEditBook.h"
#include "platform/SqliteDatabase.h"
#include "support/GeneratedInstallation.h"
#include "support/DurableWorkFloor.h"

#include <benchmark/benchmark.h>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("book-grid"))
    {
        signIn();
        addEveryBook();
        Session& s = session();
        // The Double Diamond book counts from the user's own Mobile Diamond award.
        const qint64 me = CountyHunterDirectory::of(s).own().CallID();
        s.commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date]) VALUES (?, ?, '2005-01-01')"),
                          {me, AwardIds::MobileDiamond});
        BookRebuild rebuild(s);
        rebuild.RecreateBookAll(BookRebuild::EveryBookRows(s));
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_ViewBook(benchmark::State& state, const QString& book, const QString& stateId)
{
    Installation& inst = installation();
    DurableWorkFloor::BesideFloor floor(state, {&inst.session().logDb()});
    for (auto _ : state) {
        floor.run([&] {
            clsViewEditBook view(inst.session());
            view.ViewBook(book, stateId);
            benchmark::DoNotOptimize(view.Grid().rowCount());
            state.counters["rows"] = view.Grid().dataRowCount();
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        const std::string name = ("BM_ViewBook/" + book.name.trimmed()).toStdString();
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name = book.name](benchmark::State& state) { BM_ViewBook(state, name, QStringLiteral("All")); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("BM_ViewBook/Xmitted Counties - RAS",
                                 [](benchmark::State& state) { BM_ViewBook(state, QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("TX")); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
