// SPDX-License-Identifier: GPL-3.0-or-later
// The import problems screen on a busy user's log (200,000 QSOs, every book tracked) after an
// import left 20,000 problems of every type: the counts of the ten types with the New Call list
// (aim: under 0.5 s), beside the floor of the problem rows they read; and a Bad His County group
// of 1,000 QSOs fixed as a group, each QSO taken out of its books and posted again, committed,
// and the counts and the group list shown again (aim: under 5 s), beside the floor of the rows
// it wrote, written again and committed, and the problem rows read. The log is put back from a
// copy before each fix, so every one starts from the same log.
#include "BenchSupport.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <QElapsedTimer>
#include <memory>
#include <numeric>
#include <benchmark/benchmark.h>

namespace {

const QString BadCounty = QStringLiteral("Nowhere, ZZ");

struct Installation : GeneratedInstallation
{
    qint64 fixedCounty = 0;
    qint64 anyGroupQso = 0;
    std::unique_ptr<BenchSupport::DatabaseCopy> copy;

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

// What the counts and a type's list read, as a floor: the type of every problem, and the data
// of those of the type.
QStringList problemReads(const QString& type)
{
    return {QStringLiteral("SELECT [Problem Type] FROM [QSO - Problems]"),
            QStringLiteral("SELECT [Problem Data] FROM [QSO - Problems] WHERE [Problem Type] IN ('%1', 'Added Call')").arg(type)};
}

void BM_CountsAndNewCallList(benchmark::State& state)
{
    Installation& inst = installation();
    SqliteDatabase& log = inst.session().logDb();
    const QStringList reads = problemReads(QStringLiteral("New Call"));
    std::vector<double> runs, floors;
    for (auto _ : state) {
        floors.push_back(BenchSupport::readRowsFloorMs(log, reads));
        QElapsedTimer timer;
        timer.start();
        ImportProblems problems(inst.session());
        const auto counts = problems.Counts();
        const auto list = problems.ProblemList(ImportProblems::NewCall);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        state.SetIterationTime(runs.back() / 1000.0);
        benchmark::DoNotOptimize(list.size());
        state.counters["problems"] = double(std::accumulate(counts.begin(), counts.end(), 0));
        state.counters["new_call_rows"] = double(list.size());
    }
    BenchSupport::reportBesideFloor(state, runs, floors);
}
BENCHMARK(BM_CountsAndNewCallList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BadHisCountyGroupOf1000(benchmark::State& state)
{
    Installation& inst = installation();
    Session& s = inst.session();
    SqliteDatabase& log = s.logDb();
    if (!inst.copy)
        inst.copy = std::make_unique<BenchSupport::DatabaseCopy>(log, QDir(inst.folder).filePath(QStringLiteral("import problems copy.db")));
    const ImportProblemFixes::Selection selection{ImportProblems::BadHisCounty, BadCounty, 1000, inst.anyGroupQso};
    const QStringList reads = problemReads(QStringLiteral("Bad His County"));
    BenchSupport::BesideWrittenRows measured;
    qint64 changed = 0;
    for (auto _ : state) {
        inst.copy->putBack();
        NeedsState::of(s).setReloadNeeds(false);
        ImportProblemFixes::Result result;
        measured.run(
            {&log},
            [&] {
                result = ImportProblemFixes(s).ApplyField(selection, {QStringLiteral("XX County"), inst.fixedCounty}, ImportProblemFixes::Reach::Group);
                // As the screen shows them again after a fix.
                ImportProblems problems(s);
                benchmark::DoNotOptimize(problems.Counts());
                benchmark::DoNotOptimize(problems.ProblemList(ImportProblems::BadHisCounty).size());
                return result.ok();
            },
            [&] { return BenchSupport::readRowsFloorMs(log, reads); });
        if (!result.ok()) {
            state.SkipWithError(result.message.toStdString().c_str());
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        changed = result.changed;
    }
    inst.copy->putBack();
    NeedsState::of(s).setReloadNeeds(false);
    state.counters["qsos"] = double(changed);
    measured.report(state);
}
BENCHMARK(BM_BadHisCountyGroupOf1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
