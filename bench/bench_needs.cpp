// The needs of a busy user's log (200,000 QSOs over every county, band and mode) and of his team
// mate's (a copy of it): loading the 30 tracked books of both calls, as sign-in does, and the
// recheck of one Star XX county after a credit, which runs while a QSO is posted.
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/GeneratedInstallation.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString TeamMate = QStringLiteral("K0TMX");

// The tracked books: every band book and the county books of every other needs kind.
QStringList trackedBooks()
{
    QStringList names;
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if (b.rule == BookCatalogue::Rule::Band)
            names << b.name;
    }
    names << QStringLiteral("5 Star") << QStringLiteral("5 Band") << QStringLiteral("5 Mode") << QStringLiteral("Star XX")
          << QStringLiteral("BINGO - Cinco") << QStringLiteral("Big Rig") << QStringLiteral("YL") << QStringLiteral("USA - QRP")
          << QStringLiteral("USA - Digital") << QStringLiteral("Mobile To Mobile") << QStringLiteral("BINGO - Natural");
    for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
        names << QStringLiteral("Call Combo - ") + QLatin1String(combo);
    return names;
}

struct Installation : GeneratedInstallation
{
    QStringList tracked = trackedBooks();

    Installation()
        : GeneratedInstallation(QStringLiteral("needs"))
    {
        signIn();
        Session& s = session();
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setTeamMateCall(TeamMate);
        own.setTeamMateID(2);
        fillBooks();
        // The team mate's log: the same QSOs and books.
        s.closeDatabase(s.logPath());
        QFile::copy(s.logPath(), s.logPath(TeamMate));

        NeedsEngine& engine = NeedsState::of(s).engine();
        engine.setMyCall(options.userCall);
        engine.setCallTM(TeamMate);
    }

    // The 30 books tracked, nothing else; a single-entry book holds the even-numbered counties,
    // a slot book the first and the last QSO of every county in its first two slots.
    void fillBooks()
    {
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        for (const QString& name : tracked) {
            const BookCatalogue::Book& b = *BookCatalogue::find(name);
            CreateBookTableOfShape(log, b.table, b.shape);
            AddBookListRow(log, b.name, 1);
            log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {b.name});
            const QString table = SchemaNames::QuoteTableName(b.table);
            log.exec(QStringLiteral("DELETE FROM %1").arg(table));
            if (b.kind == BookCatalogue::Kind::MultiSlot) {
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], %2, %3) SELECT [County ID], MIN([QSO ID]), MAX([QSO ID]) "
                                        "FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 GROUP BY [County ID]")
                             .arg(table, SchemaNames::QuoteColumnName(b.slotColumn(1)), SchemaNames::QuoteColumnName(b.slotColumn(2))));
            } else {
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID], MIN([QSO ID]) FROM [QSO - Master] "
                                        "WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] % 2 = 0 GROUP BY [County ID]")
                             .arg(table));
            }
        }
        tx.commit();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_LoadNeedsOfBothCalls(benchmark::State& state)
{
    Installation& inst = installation();
    NeedsEngine& engine = NeedsState::of(inst.session()).engine();
    for (auto _ : state) {
        engine.LoadAllBooksNeeds(inst.options.userCall);
        engine.LoadAllBooksNeeds(TeamMate);
    }
    NeedsState& needs = NeedsState::of(inst.session());
    state.counters["books_user"] = needs.userBank().neededBooks().Count();
    state.counters["books_mate"] = needs.teamMateBank().neededBooks().Count();
    state.counters["needs_20m"] = needs.userBank().needsOf(QStringLiteral(" 20 Meters"))->neededCount();
    state.counters["failed"] = engine.failedBooks().size();
}
BENCHMARK(BM_LoadNeedsOfBothCalls)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RecheckStarXXCounty(benchmark::State& state)
{
    Installation& inst = installation();
    NeedsEngine& engine = NeedsState::of(inst.session()).engine();
    engine.LoadAllBooksNeeds(inst.options.userCall);
    // A county whose row holds two stars: the recheck finds it still needed every time.
    const qint64 county = inst.session().logDb().scalar(QStringLiteral("SELECT MIN([County ID]) FROM [Book - Star XX]")).toLongLong();
    for (auto _ : state)
        engine.RemoveBookNeed(QStringLiteral("Star XX"), inst.options.userCall, county);
}
BENCHMARK(BM_RecheckStarXXCounty)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
