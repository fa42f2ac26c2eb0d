// SPDX-License-Identifier: GPL-3.0-or-later
// The book summary screen on a busy user's log (200,000 QSOs over every county, band and mode)
// with every book of the catalogue and County Challenge tracked and filled: the counts of every
// book, both County Challenge lists, and the two together as one activation of the screen runs
// them.
#include "BenchSupport.h"
#include "books/BookCatalogue.h"
#include "books/BookSummary.h"
#include "books/CountyChallenge.h"
#include "books/colBooks.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"
#include "support/DurableWorkFloor.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Generates one log in a scratch folder, opens a session on it and fills its book tables with
// plain SQL, then times the summary code against that single data set. The three benchmarks share
// the instance that installation() returns, so the costly setup runs once, ahead of the first
// timed loop. Each loop hands its work to a BesideFloor bound to the log database, and the
// counters are read from the last run's results.
struct Installation
{
    // Members are initialised in this order: data is generated from options into folder, so both
    // must stay declared above it.
    QString folder = BenchSupport::scratchFolder(QStringLiteral("book-summary"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);
    std::unique_ptr<BenchSupport::QuietSession> quiet;

    Installation()
    {
        // The session opens only after the data member has put its files in the folder.
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = session();
        s.setCurrentCall(options.userCall);
        s.setUserCall(options.userCall);
        // The ID is 1 here and in the directory's own record below; the two must name the same
        // station.
        s.setCurrentCallId(1);
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setCallID(1);
        own.setCurrentCall(options.userCall);
        fillBooks();
    }
    ~Installation()
    {
        // The session goes first, since members outlive the destructor body and its databases
        // would otherwise still be open while their folder is deleted.
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    // Valid only while quiet holds a session, that is from the constructor's first statement to
    // the destructor's.
    Session& session() { return quiet->session; }

    // Every book tracked and filled as a long-time user's would be: single-entry books with the
    // first QSO of each county, slot books with every slot of the even-numbered counties, station
    // books with the first QSO of each station, and the transmitted-county books with the first
    // three QSOs of every band from each of my counties.
    void fillBooks()
    {
        SqliteDatabase& log = session().logDb();
        // One transaction spans all the books; without it SQLite would commit each statement by
        // itself, which is far slower.
        Transaction tx(log);
        // Tracking is cleared for every row first, so only the books switched on below are
        // tracked, whatever the generated list held.
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        AddBookListRow(log, BookCatalogue::CountyChallenge, 1);
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {BookCatalogue::CountyChallenge});
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            CreateBookTableOfShape(log, b.table, b.shape);
            AddBookListRow(log, b.name, 1);
            log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {b.name});
            const QString table = SchemaNames::QuoteTableName(b.table);
            // Emptied before filling, so rows already in the table cannot mix with the ones
            // inserted below.
            log.exec(QStringLiteral("DELETE FROM %1").arg(table));
            switch (b.kind) {
            case BookCatalogue::Kind::MultiSlot: {
                QStringList columns;
                QStringList values;
                // Builds two matching lists, one column and one value per slot. With three slots
                // and a county whose lowest QSO ID is 40, the row holds 41, 42 and 43: filler
                // numbers that need not be QSOs with that county.
                for (int n = 1; n <= b.slotCount; ++n) {
                    columns << SchemaNames::QuoteColumnName(b.slotColumn(n));
                    values << QStringLiteral("MIN([QSO ID]) + %1").arg(n);
                }
                // The space in "% 2" matters: QString::arg would take "%2" as a place marker and
                // put the column list there instead of the modulo.
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], %2) SELECT [County ID], %3 FROM [QSO - Master] "
                                        "WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] % 2 = 0 GROUP BY [County ID]")
                             .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
                break;
            }
            case BookCatalogue::Kind::CallKeyed:
                // The condition drops QSOs whose Call ID is zero or null, which would otherwise
                // form a group of their own.
                log.exec(QStringLiteral("INSERT INTO %1 ([Call ID], [QSO ID]) SELECT [Call ID], MIN([QSO ID]) FROM [QSO - Master] "
                                        "WHERE [Call ID] > 0 GROUP BY [Call ID]")
                             .arg(table));
                break;
            case BookCatalogue::Kind::TransmittedCounty: {
                if (b.shape == Schema::BookShape::County) {
                    // One entry per county (Master Platinum's).
                    log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID - Mine], MIN([QSO ID]) FROM [QSO - Master] "
                                            "WHERE [County ID - Mine] BETWEEN 1 AND 3999 GROUP BY [County ID - Mine]")
                                 .arg(table));
                    break;
                }
                // Only these two shapes have a holder column. For the others the name stays empty,
                // and the statement below then leaves out both the column and its value, keeping
                // the two lists equally long.
                const QString holder = b.shape == Schema::BookShape::XmittedMD   ? QStringLiteral(", [Master Platinum Holder]")
                                       : b.shape == Schema::BookShape::XmittedDD ? QStringLiteral(", [Mobile Diamond Holder]")
                                                                                  : QString();
                // Numbers the QSOs within each pair of own county and band by QSO ID and keeps
                // numbers 1 to 3: of QSOs 5, 9, 12 and 20 in one such group, 20 is dropped. The
                // holder flag is 1 when the QSO ID divides by 7, so 14 gives 1 and 15 gives 0.
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]%2) SELECT mine, qso%3 FROM ("
                                        "SELECT [County ID - Mine] AS mine, [QSO ID] AS qso, ROW_NUMBER() OVER (PARTITION BY [County ID - Mine], [Band] "
                                        "ORDER BY [QSO ID]) AS n FROM [QSO - Master] WHERE [County ID - Mine] BETWEEN 1 AND 3999) WHERE n <= 3")
                             .arg(table, holder, holder.isEmpty() ? QString() : QStringLiteral(", qso % 7 = 0")));
                break;
            }
            default:
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID], MIN([QSO ID]) FROM [QSO - Master] "
                                        "WHERE [County ID] BETWEEN 1 AND 3999 GROUP BY [County ID]")
                             .arg(table));
                break;
            }
        }
        tx.commit();
    }
};

// The static is built at the first call and destroyed at program exit, which removes the scratch
// folder.
Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_BookSummaryCounts(benchmark::State& state)
{
    Installation& inst = installation();
    // Declared outside the loop so that the counters can read the last run's books; the fixed
    // iteration count ensures there is one.
    std::shared_ptr<colBooks> books;
    DurableWorkFloor::BesideFloor floor(state, {&inst.session().logDb()});
    for (auto _ : state) {
        floor.run([&] {
            BookSummary summary(inst.session());
            books = summary.ShowBookSummaryAll();
        });
    }
    state.counters["books"] = books->Count();
    state.counters["cc_worked"] = books->Item(BookCatalogue::CountyChallenge).WorkedCount;
    state.counters["md_worked"] = books->Item(QStringLiteral("Xmitted Counties - MD")).WorkedCount;
}
// With manual time the reported figure is the one set during the runs, not the loop's own clock.
// Five iterations are fixed, so the library does not search for a count.
BENCHMARK(BM_BookSummaryCounts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_CountyChallengeLists(benchmark::State& state)
{
    Installation& inst = installation();
    // Outlives the inner block, so the totals can be read once the floor object is gone.
    CountyChallenge::Lists lists;
    {
        DurableWorkFloor::BesideFloor floor(state, {&inst.session().logDb()});
        for (auto _ : state)
            floor.run([&] { lists = CountyChallenge::Load(inst.session()); });
    }
    state.counters["mixed_total"] = lists.topList.totals.mixed;
    state.counters["award_total"] = lists.awardList.total;
}
BENCHMARK(BM_CountyChallengeLists)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// What one activation of the screen counts.
void BM_BookSummaryScreenActivation(benchmark::State& state)
{
    Installation& inst = installation();
    DurableWorkFloor::BesideFloor floor(state, {&inst.session().logDb()});
    for (auto _ : state) {
        // Both parts sit in one run and so give one time; DoNotOptimize keeps their otherwise
        // unused results from being discarded.
        floor.run([&] {
            BookSummary summary(inst.session());
            benchmark::DoNotOptimize(summary.ShowBookSummaryAll());
            benchmark::DoNotOptimize(CountyChallenge::Load(inst.session()));
        });
    }
}
BENCHMARK(BM_BookSummaryScreenActivation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

// The log is generated only if a selected benchmark calls installation().
BENCHMARK_MAIN();
