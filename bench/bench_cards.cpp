// SPDX-License-Identifier: GPL-3.0-or-later
// The card screen's lists for "USA - CA" on a busy user's log (200,000 QSOs over every county),
// with a card for every tenth QSO (ten QSOs a card, every third card returned) and the book
// holding the first QSO of each county: every QSO that can still go on a card (GetByBook) and the
// counties of one state with their cards (GetByState), as the plain entries the card screen's grids
// show and, for the book, as card records too.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "reports/cards/colMRCs.h"
#include "support/GeneratedInstallation.h"

#include <benchmark/benchmark.h>

namespace {

const QString Book = QStringLiteral("USA - CA");

GeneratedInstallation& installation()
{
    static GeneratedInstallation inst{QStringLiteral("cards")};
    static const bool prepared = [] {
        inst.addCardsEveryTenthQso();
        return true;
    }();
    (void)prepared;
    return inst;
}

// Times the book's list in the given form and counts its entries.
template <class List>
void timeBookList(benchmark::State& state, List list)
{
    GeneratedInstallation& inst = installation();
    clsMRC card(inst.session());
    card.setBook(Book);
    qsizetype entries = 0;
    for (auto _ : state)
        entries = list(card);
    state.counters["entries"] = double(entries);
}

void BM_CardsByBook(benchmark::State& state)
{
    timeBookList(state, [](const clsMRC& card) { return card.GetByBookRows().size(); });
}
BENCHMARK(BM_CardsByBook)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CardsByBookRecords(benchmark::State& state)
{
    timeBookList(state, [](const clsMRC& card) { return qsizetype(card.GetByBook().Count()); });
}
BENCHMARK(BM_CardsByBookRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CardsByState(benchmark::State& state)
{
    GeneratedInstallation& inst = installation();
    clsMRC card(inst.session());
    card.setBook(Book);
    const QString stateId = inst.session().logDb().scalar(QStringLiteral("SELECT [State ID] FROM [List of Counties] GROUP BY [State ID] "
                                                                         "ORDER BY count(*) DESC LIMIT 1")).toString();
    qsizetype entries = 0;
    for (auto _ : state)
        entries = card.GetByStateRows(stateId).size();
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_CardsByState)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
