// SPDX-License-Identifier: GPL-3.0-or-later
// The card screen's lists for "USA - CA" on a busy user's log (200,000 QSOs over every county),
// with a card for every tenth QSO (ten QSOs a card, every third card returned) and the book
// holding the first QSO of each county: every QSO that can still go on a card (GetByBook) and the
// counties of one state with their cards (GetByState), as the plain entries the card screen's grids
// show and, for the book, as card records too. Then the changes of one card of ten QSOs (marked
// returned, its returned date cleared, deleted, a printed card created sent), each with the books
// that rank a county by its cards made as Recalculate makes them, timed beside a floor doing the
// same durable work by hand: the card's row written and those books' rows of the counties the card
// reaches deleted and written again, in one transaction.
#include "BenchSupport.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/cards/CardReports.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/colMRCs.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <set>
#include <vector>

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

// --- Changes of one card ---

// The cards' log of its own (the changes alter its cards), with every book that ranks a county by
// its cards made by Recalculate.
GeneratedInstallation& changesInstallation()
{
    static GeneratedInstallation inst{QStringLiteral("card_changes")};
    static const bool prepared = [] {
        inst.addCardsEveryTenthQso();
        Session& s = inst.session();
        QList<BookRebuild::RecalculationRow> rows;
        for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(s)) {
            const BookCatalogue::Book* book = BookCatalogue::find(row.text.left(25).trimmed());
            if (book && BookRebuild::RanksByCards(*book)) {
                CreateBookTableOfShape(s.logDb(), book->table, book->shape);
                rows << row;
            }
        }
        BookRebuild(s).RecreateBookAll(rows);
        return true;
    }();
    (void)prepared;
    return inst;
}

// Cards of the log, open (not returned) or returned, taken in turn by the runs.
std::vector<qint64> cardsOf(SqliteDatabase& db, bool returned)
{
    std::vector<qint64> numbers;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT [MRC ID] FROM [MRC - Status] WHERE [MRC Returned Date] IS %1 NULL ORDER BY [MRC ID]")
                                        .arg(returned ? QStringLiteral("NOT") : QString()));
    while (st.step())
        numbers.push_back(st.integer(0));
    return numbers;
}

using Writes = QList<std::pair<QString, QVariantList>>;

// The floor for one card: its rows written as the change writes them, then in each book that
// ranks by cards the rows of the counties of its QSOs (his and mine) read, deleted and written
// again; one transaction. Milliseconds.
double floorMs(SqliteDatabase& db, qint64 number, const Writes& writes)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    // The counties of the card's QSOs, before its rows are written and after.
    std::set<qint64> counties;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT q.[County ID] FROM [MRC - Data] AS d JOIN [QSO - Master] AS q ON q.[QSO ID] = d.[QSO ID] "
                                                   "WHERE d.[MRC ID] = ?1 UNION SELECT q.[County ID - Mine] FROM [MRC - Data] AS d "
                                                   "JOIN [QSO - Master] AS q ON q.[QSO ID] = d.[QSO ID] WHERE d.[MRC ID] = ?1"));
    auto readCounties = [&] {
        st.bindAll({number});
        while (st.step())
            counties.insert(st.integer(0));
        st.reset();
    };
    readCounties();
    for (const auto& [sql, values] : writes)
        db.exec(sql, values);
    readCounties();
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        if (!BookRebuild::RanksByCards(book) || !db.tableExists(book.table))
            continue;
        SqliteStatement read = db.prepare(QStringLiteral("SELECT [QSO ID] FROM [%1] WHERE [County ID] = ?").arg(book.table));
        SqliteStatement remove = db.prepare(QStringLiteral("DELETE FROM [%1] WHERE [County ID] = ?").arg(book.table));
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(book.table));
        for (qint64 county : counties) {
            std::vector<qint64> held;
            read.bindAll({county});
            while (read.step())
                held.push_back(read.integer(0));
            read.reset();
            remove.execute({county});
            for (qint64 qso : held)
                insert.execute({county, qso});
        }
    }
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

// Times the change on the subjects taken in turn (each made ready first, untimed), then the floor
// on the next ones, as many times; reports both medians and their ratio.
void timeCardChange(benchmark::State& state, const std::vector<qint64>& subjects, const std::function<void(clsMRC&, qint64)>& change,
                    const std::function<std::pair<qint64, Writes>(qint64)>& floorWrites,
                    const std::function<void(qint64)>& prepare = {})
{
    Session& s = changesInstallation().session();
    size_t next = 0;
    std::vector<double> changed;
    for (auto _ : state) {
        clsMRC card(s);
        card.setBook(Book);
        const qint64 subject = subjects.at(next++);
        if (prepare)
            prepare(subject);
        QElapsedTimer timer;
        timer.start();
        change(card, subject);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        changed.push_back(ms);
    }
    std::vector<double> floor;
    for (size_t i = 0; i < changed.size(); ++i) {
        const auto [number, writes] = floorWrites(subjects.at(next++));
        floor.push_back(floorMs(s.logDb(), number, writes));
    }
    state.counters["change_ms"] = median(changed);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio_to_floor"] = median(floor) > 0 ? median(changed) / median(floor) : 0;
}

std::pair<qint64, Writes> returnedWrite(qint64 number, const QVariant& returned)
{
    return {number, {{QStringLiteral("UPDATE [MRC - Status] SET [MRC Returned Date] = ? WHERE [MRC ID] = ?"), {returned, number}}}};
}

SqliteDatabase& changesLog()
{
    return changesInstallation().session().logDb();
}

void BM_CardMarkedReturned(benchmark::State& state)
{
    timeCardChange(
        state, cardsOf(changesLog(), false),
        [](clsMRC& card, qint64 number) {
            card.setNumber(number);
            card.setDateReturned(QDate(2020, 3, 1));
            card.PostReturnedDate();
        },
        [](qint64 number) { return returnedWrite(number, QStringLiteral("2020-03-01")); });
}
BENCHMARK(BM_CardMarkedReturned)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_CardReturnedDateCleared(benchmark::State& state)
{
    timeCardChange(
        state, cardsOf(changesLog(), true),
        [](clsMRC& card, qint64 number) {
            card.setNumber(number);
            card.setDateSent(QDate(2020, 1, 1));
            card.setDateReturned(clsMRC::NoDate());
            card.setSentVia(QStringLiteral("MRC"));
            card.Change();
        },
        [](qint64 number) { return returnedWrite(number, QVariant()); });
}
BENCHMARK(BM_CardReturnedDateCleared)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_CardDeleted(benchmark::State& state)
{
    timeCardChange(
        state, cardsOf(changesLog(), true), [](clsMRC& card, qint64 number) { card.Delete(number); },
        [](qint64 number) {
            return std::pair<qint64, Writes>{number,
                                             {{QStringLiteral("DELETE FROM [MRC - Status] WHERE [MRC ID] = ?"), {number}},
                                              {QStringLiteral("DELETE FROM [MRC - Data] WHERE [MRC ID] = ?"), {number}}}};
        });
}
BENCHMARK(BM_CardDeleted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A printed card of ten QSOs on no card created sent after its preview; the floor writes such a
// card's rows.
void BM_PrintedCardCreated(benchmark::State& state)
{
    Session& s = changesInstallation().session();
    SqliteDatabase& db = s.logDb();
    const qint64 first = db.scalar(QStringLiteral("SELECT max([MRC ID]) FROM [MRC - Status]")).toLongLong() + 1;
    auto uncarded = std::make_shared<std::vector<qint64>>();
    {
        SqliteStatement st = db.prepare(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [QSO ID] % 10 = 5 ORDER BY [QSO ID] LIMIT 400"));
        while (st.step())
            uncarded->push_back(st.integer(0));
    }
    // The runs' cards: numbered on from the log's last, ten QSOs each.
    std::vector<qint64> runs(40);
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = qint64(i);
    auto qsosOf = [uncarded](qint64 run) {
        return std::vector<qint64>(uncarded->begin() + run * 10, uncarded->begin() + run * 10 + 10);
    };
    timeCardChange(
        state, runs, [](clsMRC& card, qint64) { card.PostPrintedMRCs(); },
        [&](qint64 run) {
            const qint64 number = first + run;
            Writes writes{{QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [Sent Via]) VALUES (?, '2020-03-01', 'MRC')"), {number}}};
            for (qint64 qso : qsosOf(run))
                writes.append({QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, qso}});
            return std::pair<qint64, Writes>{number, writes};
        },
        // The print's lines, as the preview leaves them.
        [&](qint64 run) {
            const qint64 number = first + run;
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM [Temp - MRC]"));
            for (qint64 qso : qsosOf(run))
                db.exec(QStringLiteral("INSERT INTO [Temp - MRC] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, qso});
            tx.commit();
            CardsState& cards = CardsState::of(s);
            cards.setCardSentDateText(QStringLiteral("2020-03-01"));
            cards.setCardReturnedDateText(QString());
            cards.reports().setLastRun(CardReports::Run::NewCards);
        });
}
BENCHMARK(BM_PrintedCardCreated)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
