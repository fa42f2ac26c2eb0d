// SPDX-License-Identifier: GPL-3.0-or-later
// View/Edit Book's repairs on a busy user's log (200,000 QSOs, every book rebuilt from it): the
// contacts offered for a " 20 Meters" county of 100 QSOs on 20 m, and the last counties of
// USA - CA for all states rebuilt and read into the grid, as the screen waits on them. Beside
// each, its floor: for the first the book's entries and the county's 20 m QSOs read; for the
// second the rows it wrote written again and committed, the book's rows read with the day and
// time of their QSOs, and the rows the grid shows read.
#include "BenchSupport.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/Session.h"
#include "needs/ReplacementQSOs.h"
#include "needs/clsLastCounty.h"
#include "needs/clsViewEditBook.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "core/SchemaNames.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <vector>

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
    SqliteDatabase& log = inst.session().logDb();
    const QStringList reads = {QStringLiteral("SELECT [QSO ID] FROM [Book -  20 Meters]"),
                               QStringLiteral("SELECT * FROM [QSO - Master] WHERE [County ID] = %1 AND [Band] = '20'").arg(inst.request.countyId)};
    std::vector<double> runs, floors;
    for (auto _ : state) {
        floors.push_back(BenchSupport::readRowsFloorMs(log, reads));
        QElapsedTimer timer;
        timer.start();
        ReplacementQSOs candidates(inst.session());
        candidates.FillReplacementQSOs(inst.request);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        state.SetIterationTime(runs.back() / 1000.0);
        benchmark::DoNotOptimize(candidates.CandidateCount());
        state.counters["candidates"] = candidates.CandidateCount();
    }
    state.counters["county QSOs"] = double(inst.countyQsos);
    BenchSupport::reportBesideFloor(state, runs, floors);
}

void BM_LastCountiesAll(benchmark::State& state)
{
    Installation& inst = installation();
    SqliteDatabase& log = inst.session().logDb();
    const QString book = SchemaNames::QuoteTableName(BookCatalogue::TableOf(QStringLiteral("USA - CA")));
    const QStringList reads = {
        QStringLiteral("SELECT b.[County ID], b.[QSO ID], q.[Date], q.[Time] FROM %1 AS b LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID]").arg(book),
        QStringLiteral("SELECT l.*, q.* FROM [Last County] AS l JOIN [QSO - Master] AS q ON q.[QSO ID] = l.[QSO ID] WHERE l.[Book] = 'USA - CA'")};
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        clsViewEditBook view(inst.session());
        clsLastCounty last(inst.session(), view);
        last.setBook(QStringLiteral("USA - CA"));
        last.setState(QStringLiteral("All"));
        measured.run(
            {&log},
            [&] {
                last.RecreateLastCounties();
                return true;
            },
            [&] { return BenchSupport::readRowsFloorMs(log, reads); });
        state.SetIterationTime(measured.runs.back() / 1000.0);
        benchmark::DoNotOptimize(view.Grid().rowCount());
        state.counters["states"] = view.Grid().dataRowCount();
    }
    measured.report(state);
}

} // namespace

BENCHMARK(BM_ReplacementCandidates)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LastCountiesAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_MAIN();
