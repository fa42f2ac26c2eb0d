// SPDX-License-Identifier: GPL-3.0-or-later
// The new-call screen's lists on a busy user's log (200,000 QSOs, a directory of 30,000 stations)
// with 2,000 calls the user added: the calls added without a name with their QSO counts, and the
// calls like a six-character call (by sound, by one character, by one character of an earlier
// call), as the screen asks for them.
#include "core/Session.h"
#include "directory/NewCallResolver.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "support/GeneratedInstallation.h"
#include "support/DurableWorkFloor.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int AddedCalls = 2000;

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("newcalls"))
    {
        addCalls();
        signIn();
    }

    // Calls the user added while logging, half of them still without a name; every fourth has
    // QSOs in the log.
    void addCalls()
    {
        SqliteDatabase& common = quiet->session.commonDb();
        SqliteDatabase& log = quiet->session.logDb(options.userCall);
        Transaction commonTx(common);
        Transaction logTx(log);
        SqliteStatement add = common.prepare(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [State]) "
                                                            "VALUES (?, ?, ?, 'TX')"));
        SqliteStatement qso = log.prepare(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) "
                                                         "VALUES (?, ?, ?, '2024-06-01')"));
        qint64 qsoId = log.scalar(QStringLiteral("SELECT MAX([QSO ID]) FROM [QSO - Master]")).toLongLong();
        for (int i = 0; i < AddedCalls; ++i) {
            const QString call = QStringLiteral("KN%1X").arg(i, 4, 10, QLatin1Char('0'));
            add.execute({100000 + i, call, i % 2 ? QVariant(QStringLiteral("Sam")) : QVariant()});
            for (int q = 0; i % 4 == 0 && q < 3; ++q)
                qso.execute({++qsoId, call, 100000 + i});
        }
        logTx.commit();
        commonTx.commit();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_NewCallsList(benchmark::State& state)
{
    Session& session = installation().session();
    NewCallResolver resolver(session);
    qsizetype rows = 0;
    {
        DurableWorkFloor::BesideFloor floor(state, {&session.logDb(), &session.commonDb()});
        for (auto _ : state)
            floor.run([&] { rows = resolver.NewCalls().size(); });
    }
    if (rows != AddedCalls / 2)
        state.SkipWithError("the list does not hold the calls added without a name");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_NewCallsList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SimilarCallsOfASixCharacterCall(benchmark::State& state)
{
    Session& session = installation().session();
    const QString call =
        session.commonDb()
            .scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE length([Current Call]) = 6 AND [Call ID] < 100000 "
                                   "ORDER BY [Call ID] LIMIT 1 OFFSET 500"))
            .toString();
    NewCallResolver resolver(session);
    qsizetype rows = 0;
    {
        DurableWorkFloor::BesideFloor floor(state, {&session.logDb(), &session.commonDb()});
        for (auto _ : state)
            floor.run([&] { rows = resolver.SimilarCalls(call).size(); });
    }
    if (call.isEmpty())
        state.SkipWithError("the directory holds no six-character call");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SimilarCallsOfASixCharacterCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
