// The card screen's lists for "USA - CA" on a busy user's log (200,000 QSOs over every county),
// with a card for every tenth QSO (ten QSOs a card, every third card returned) and the book
// holding the first QSO of each county: every QSO that can still go on a card (GetByBook) and the
// counties of one state with their cards (GetByState), as the plain entries the card screen's grids
// show and, for the book, as card records too.
#include "BenchSupport.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/cards/colMRCs.h"
#include "support/GeneratedInstallation.h"

#include <benchmark/benchmark.h>

namespace {

const QString Book = QStringLiteral("USA - CA");

GeneratedInstallation& installation()
{
    static GeneratedInstallation inst{QStringLiteral("cards")};
    static const bool prepared = [] {
        Session& s = inst.session();
        s.setUserCall(inst.options.userCall);
        s.setCurrentCallId(1);
        CountyHunterDirectory::of(s).own().setCallID(1);
        SqliteDatabase& log = s.logDb();
        Transaction tx(log);
        const BookCatalogue::Book* book = BookCatalogue::find(Book);
        CreateBookTableOfShape(log, book->table, book->shape);
        log.exec(QStringLiteral("DELETE FROM [%1]").arg(book->table));
        log.exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) SELECT [County ID], min([QSO ID]) FROM [QSO - Master] "
                                "WHERE [County ID] BETWEEN 1 AND 3999 GROUP BY [County ID]")
                     .arg(book->table));
        log.exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        log.exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        log.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) SELECT [QSO ID] / 100 + 1, [QSO ID] FROM [QSO - Master] "
                                "WHERE [QSO ID] % 10 = 0"));
        log.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) "
                                "SELECT DISTINCT [MRC ID], '2020-01-01', CASE WHEN [MRC ID] % 3 = 0 THEN '2020-02-01' END, 'MRC' "
                                "FROM [MRC - Data]"));
        tx.commit();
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
