// SPDX-License-Identifier: GPL-3.0-or-later
// View/Edit Book's repairs on a busy user's log (200,000 QSOs, every book rebuilt from it): the
// contacts offered for a " 20 Meters" county of 100 QSOs on 20 m, and the last counties of
// USA - CA for all states rebuilt and read into the grid, as the screen waits on them.
#include "books/BookRebuild.h"
#include "core/Session.h"
#include "needs/ReplacementQSOs.h"
#include "needs/clsLastCounty.h"
#include "needs/clsViewEditBook.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "support/GeneratedInstallation.h"

#include <benchmark/benchmark.h>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("book-edits"))
    {
        signIn();
        addEveryBook();
        BookRebuild rebuild(session());
        rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session()));
        // The credited county whose count of 20 m contacts is nearest 100.
        SqliteDatabase& db = session().logDb();
        SqliteStatement st = db.prepare(QStringLiteral(
            "SELECT b.[County ID], b.[QSO ID], c.[State ID] || ' ' || c.[County], "
            "(SELECT count(*) FROM [QSO - Master] AS q WHERE q.[County ID] = b.[County ID] AND q.[Band] = '20') AS n "
            "FROM [Book -  20 Meters] AS b INNER JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] "
            "ORDER BY abs(n - 100) LIMIT 1"));
        if (st.step()) {
            request.bookName = QStringLiteral("20 Meters");
            request.countyId = st.integer(0);
            request.entryQsoId = st.integer(1);
            request.countyText = st.text(2);
            request.stateId = request.countyText.left(2);
            request.rowHasEntry = true;
            countyQsos = st.integer(3);
        }
        // Copies of one of its 20 m contacts on later days bring the county to 100 of them.
        for (qint64 day = 1; countyQsos < 100; ++day, ++countyQsos) {
            db.exec(QStringLiteral(
                        "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                        "[Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                        "SELECT (SELECT max([QSO ID]) FROM [QSO - Master]) + 1, [Call], [Call ID], [County ID], [County ID - Mine], "
                        "date([Date], '+' || ? || ' days'), [Time], [Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], "
                        "[Operation - His], [Operation - Mine] FROM [QSO - Master] WHERE [County ID] = ? AND [Band] = '20' LIMIT 1"),
                    {day, request.countyId});
        }
    }
    ReplacementRequest request;
    qint64 countyQsos = 0;
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_ReplacementCandidates(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state) {
        ReplacementQSOs candidates(inst.session());
        candidates.FillReplacementQSOs(inst.request);
        benchmark::DoNotOptimize(candidates.CandidateCount());
        state.counters["candidates"] = candidates.CandidateCount();
    }
    state.counters["county QSOs"] = double(inst.countyQsos);
}

void BM_LastCountiesAll(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state) {
        clsViewEditBook view(inst.session());
        clsLastCounty last(inst.session(), view);
        last.setBook(QStringLiteral("USA - CA"));
        last.setState(QStringLiteral("All"));
        last.RecreateLastCounties();
        benchmark::DoNotOptimize(view.Grid().rowCount());
        state.counters["states"] = view.Grid().dataRowCount();
    }
}

} // namespace

BENCHMARK(BM_ReplacementCandidates)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LastCountiesAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
