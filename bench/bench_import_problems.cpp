// SPDX-License-Identifier: GPL-3.0-or-later
// The import problems screen on a busy user's log (200,000 QSOs, every book tracked) after an
// import left 20,000 problems of every type: the counts of the ten types with the New Call list
// (aim: under 0.5 s), and a Bad His County group of 1,000 QSOs fixed as a group, each QSO taken
// out of its books and posted again (aim: under 5 s). Each fix is rolled back, so every iteration
// starts from the same log.
#include "books/clsBook.h"
#include "core/Session.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <numeric>
#include <benchmark/benchmark.h>

namespace {

const QString BadCounty = QStringLiteral("Nowhere, ZZ");

struct Installation : GeneratedInstallation
{
    qint64 fixedCounty = 0;
    qint64 anyGroupQso = 0;

    Installation()
        : GeneratedInstallation(QStringLiteral("import problems"))
    {
        signIn();
        addEveryBook();
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        // 1,000 QSOs with the same unknown county, stored as the import stores it (County ID 9999,
        // no book credit); 4,000 new calls of 2,000 distinct calls; 15,000
        // problems of the other types with a few hundred distinct values each.
        log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) "
                                "SELECT [QSO ID], 'Bad His County', ?, 'bench.adi' FROM [QSO - Master] ORDER BY ([QSO ID] * 7919) % 200003 LIMIT 1000"),
                 {BadCounty});
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 9999 WHERE [QSO ID] IN "
                                "(SELECT [QSO ID] FROM [QSO - Problems] WHERE [Problem Type] = 'Bad His County')"));
        log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) "
                                "SELECT [QSO ID], 'New Call', 'KZ' || ([QSO ID] % 2000) || 'NEW', 'bench.adi' FROM [QSO - Master] "
                                "ORDER BY ([QSO ID] * 104729) % 200003 LIMIT 4000"));
        const QStringList others = {QStringLiteral("Bad Date"), QStringLiteral("Bad Time"), QStringLiteral("Bad My County"),
                                    QStringLiteral("Bad My RST"), QStringLiteral("Bad His RST"), QStringLiteral("Bad Frequency"),
                                    QStringLiteral("Bad Band"), QStringLiteral("Bad Mode")};
        for (int i = 0; i < others.size(); ++i)
            log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) "
                                    "SELECT [QSO ID], ?, 'value ' || ([QSO ID] % 300), 'bench.adi' FROM [QSO - Master] "
                                    "WHERE [QSO ID] % 8 = ? LIMIT 1875"),
                     {others.at(i), i});
        tx.commit();
        fixedCounty = log.scalar(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 LIMIT 1"))
                          .toLongLong();
        anyGroupQso = log.scalar(QStringLiteral("SELECT MIN([QSO ID]) FROM [QSO - Problems] WHERE [Problem Type] = 'Bad His County'")).toLongLong();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_CountsAndNewCallList(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state) {
        ImportProblems problems(inst.session());
        const auto counts = problems.Counts();
        const auto list = problems.ProblemList(ImportProblems::NewCall);
        benchmark::DoNotOptimize(list.size());
        state.counters["problems"] = double(std::accumulate(counts.begin(), counts.end(), 0));
        state.counters["new_call_rows"] = double(list.size());
    }
}
BENCHMARK(BM_CountsAndNewCallList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BadHisCountyGroupOf1000(benchmark::State& state)
{
    Installation& inst = installation();
    const ImportProblemFixes::Selection selection{ImportProblems::BadHisCounty, BadCounty, 1000, inst.anyGroupQso};
    for (auto _ : state) {
        Transaction outer(inst.session().logDb());
        QElapsedTimer timer;
        timer.start();
        const auto result = ImportProblemFixes(inst.session())
                                .ApplyField(selection, {QStringLiteral("XX County"), inst.fixedCounty}, ImportProblemFixes::Reach::Group);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!result.ok())
            state.SkipWithError(result.message.toStdString().c_str());
        state.counters["qsos"] = result.changed;
        outer.rollback();
        NeedsState::of(inst.session()).setReloadNeeds(false);
    }
}
BENCHMARK(BM_BadHisCountyGroupOf1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
