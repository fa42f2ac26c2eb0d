// SPDX-License-Identifier: GPL-3.0-or-later
// One "Log To" of the net-control screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations, every book of the catalogue listed and half filled): the running mobile is two
// calls on a county line, which is 4 QSOs stored, each credited to every book and listed for the
// saved-QSO dialog, in one transaction; the needs of the tracked books are loaded, as after
// sign-in, so the posting keeps them up to date. Beside each, the floor of the rows it wrote,
// written again and committed on the same connection.
#include "BenchSupport.h"
#include "support/TeamPostingInstallation.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "runs/NetControlLogging.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Installation : TeamPostingInstallation
{
    NetControlLogging::Contact contact;

    Installation()
        : TeamPostingInstallation(QStringLiteral("net-control-log"))
    {
        contact.calls = firstCall + QLatin1Char('/') + secondCall;
        contact.realTime = true;
        contact.frequency = QStringLiteral("14.336");
        contact.mode = QStringLiteral("SSB");
        contact.band = QStringLiteral("20");
        contact.rstHis = contact.rstMine = QStringLiteral("59");
        contact.operationHis = QStringLiteral("M");
        contact.operationMine = QStringLiteral("F");
        contact.myCounty = 595;
        contact.hisCounty = 1204;
        contact.hisCountyLine = 1205;
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_LogToTwoCallsOnACountyLine(benchmark::State& state)
{
    Installation& inst = installation();
    Session& s = inst.session();
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        NetControlLogging::Result result;
        measured.run({&s.logDb()}, [&] {
            result = NetControlLogging(s).LogRunningMobile(inst.contact);
            return result.outcome == NetControlLogging::Outcome::Posted;
        });
        if (result.outcome != NetControlLogging::Outcome::Posted || result.stored != 4) {
            state.SkipWithError("Log To did not store 4 QSOs");
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        clsBook::of(s).savedQso().clearLines();
    }
    measured.report(state);
}
BENCHMARK(BM_LogToTwoCallsOnACountyLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
