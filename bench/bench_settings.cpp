// SPDX-License-Identifier: GPL-3.0-or-later
// The two long saves of the settings screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations) with every book of the catalogue in the log, half filled: Tracked Books with
// every book selected (the tracking stored, the book list read again and the needs of every
// tracked book loaded), and Bands & Modes with new five bands (the 5 Band book rebuilt from the
// whole log, the bands stored and the 5 Band needs loaded again). Beside each, its floor: for
// the first the rows it wrote, written again and committed, and the rows of every tracked book
// and the county lists read, as the needs load must; for the second the QSO columns the book's
// rules read, the book's rows the new bands change (those the save leaves differing from the rows
// before it) deleted and written again in one committed transaction, the book read for its needs
// and the settings file written again.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/SchemaNames.h"
#include "needs/NeedBank.h"
#include "needs/NeedKinds.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "shell/SettingsScreenRules.h"
#include "support/EveryBook.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("settings"))
    {
        signIn();
        Session& s = session();
        AddEveryBookHalfFilled(s.logDb());
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
        NeedsState::of(s).engine().setMyCall(options.userCall);
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// What the needs load of the books reads, as a floor: the county lists and every row of each
// book's table.
QStringList needsReads(const QStringList& books)
{
    QStringList queries{QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties]"),
                        QStringLiteral("SELECT [State ID], [County Count] FROM [States]")};
    QSet<QString> tables;
    for (const QString& book : books) {
        const std::optional<NeedKinds::Kind> kind = NeedKinds::of(book);
        if (kind && !tables.contains(kind->book->table)) {
            tables.insert(kind->book->table);
            queries << QStringLiteral("SELECT * FROM main.") + SchemaNames::QuoteTableName(kind->book->table);
        }
    }
    return queries;
}

void BM_SaveTrackedBooksSelectAll(benchmark::State& state)
{
    Installation& inst = installation();
    SettingsScreenRules rules(inst.session());
    QList<SettingsScreenRules::TrackedEntry> entries = rules.TrackedBookEntries();
    QStringList books;
    for (auto& e : entries) {
        e.tracked = true;
        books << e.book;
    }
    const QStringList reads = needsReads(books);
    SqliteDatabase& log = inst.session().logDb();
    BenchSupport::BesideWrittenRows measured;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        // Every book untracked first, so each save changes every row, as Select All after a
        // Clear All does.
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        measured.run(
            {&log},
            [&] {
                rules.SaveTrackedBooks(entries, nullptr);
                return true;
            },
            [&] { return BenchSupport::readRowsFloorMs(log, reads, &rowsRead); });
        state.SetIterationTime(measured.runs.back() / 1000.0);
    }
    measured.report(state);
    state.counters["floor_rows_read"] = double(rowsRead);
    state.counters["books"] = double(entries.size());
    state.counters["books_with_needs"] = NeedsState::of(inst.session()).userBank().neededBooks().Count();
}
BENCHMARK(BM_SaveTrackedBooksSelectAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Where a book's County ID stands among its columns.
int keyColumn(SqliteDatabase& log, const QString& table)
{
    SqliteStatement read = log.prepare(QStringLiteral("SELECT * FROM main.%1 LIMIT 0").arg(SchemaNames::QuoteTableName(table)));
    for (int c = 0; c < read.columnCount(); ++c) {
        if (read.columnName(c) == QLatin1String("County ID"))
            return c;
    }
    throw std::runtime_error("the book has no County ID");
}

// A book's rows by County ID, each as its values.
std::map<QString, QVariantList> bookRowsOf(SqliteDatabase& log, const QString& table)
{
    std::map<QString, QVariantList> rows;
    SqliteStatement read = log.prepare(QStringLiteral("SELECT * FROM main.%1").arg(SchemaNames::QuoteTableName(table)));
    const int key = keyColumn(log, table);
    while (read.step()) {
        QVariantList row;
        for (int c = 0; c < read.columnCount(); ++c)
            row << read.value(c);
        // A stored County ID of any kind (a number, a text, Null) names its own row.
        const QVariant& id = row.at(key);
        const QString name = QString::fromLatin1(id.typeName() ? id.typeName() : "null") + QLatin1Char(':') + id.toString();
        if (!rows.emplace(name, row).second)
            throw std::runtime_error("the book holds two rows of one County ID");
    }
    return rows;
}

// The rows a save left differing from those before it, deleted and written again in one
// committed transaction: the book's durable work when only those rows change. Milliseconds;
// written gets the rows written.
double changedRowsFloorMs(SqliteDatabase& log, const QString& table, const std::map<QString, QVariantList>& before, qint64* written)
{
    const std::map<QString, QVariantList> after = bookRowsOf(log, table);
    std::vector<QVariant> gone;
    std::vector<const QVariantList*> made;
    const int key = keyColumn(log, table);
    // The rows that went, and those that came or changed (which take the place of what stands).
    for (const auto& [county, row] : before) {
        if (!after.contains(county))
            gone.push_back(row.at(key));
    }
    for (const auto& [county, row] : after) {
        const auto then = before.find(county);
        if (then == before.end() || then->second != row) {
            gone.push_back(row.at(key));
            made.push_back(&row);
        }
    }
    const QString quoted = SchemaNames::QuoteTableName(table);
    QStringList marks;
    for (qsizetype c = 0; c < (after.empty() ? 0 : after.begin()->second.size()); ++c)
        marks << QStringLiteral("?");
    QElapsedTimer timer;
    timer.start();
    Transaction tx(log);
    SqliteStatement clear = log.prepare(QStringLiteral("DELETE FROM main.%1 WHERE [County ID] IS ?").arg(quoted));
    for (const QVariant& county : gone)
        clear.execute({county});
    if (!made.empty()) {
        SqliteStatement write = log.prepare(QStringLiteral("INSERT INTO main.%1 VALUES (%2)").arg(quoted, marks.join(QLatin1Char(','))));
        for (const QVariantList* row : made)
            write.execute(*row);
    }
    tx.commit();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (written)
        *written = qint64(made.size());
    return ms;
}

void BM_SaveNewFiveBands(benchmark::State& state)
{
    Installation& inst = installation();
    Session& s = inst.session();
    SettingsScreenRules rules(s);
    SqliteDatabase& log = s.logDb();
    const QString table = BookCatalogue::find(QStringLiteral("5 Band"))->table;
    const QStringList reads = {
        // The QSO columns the book rules read, the whole log through.
        QStringLiteral("SELECT q.[QSO ID], q.[Call ID], q.[County ID], q.[County ID - Mine], q.[Call], q.[Date], q.[Time], q.[Band], q.[Mode], "
                       "q.[Operation - Mine], q.[Operation - His] FROM [QSO - Master] AS q"),
        // The book, for its needs.
        QStringLiteral("SELECT * FROM main.") + SchemaNames::QuoteTableName(table)};
    const QString settingsFile = QDir(inst.folder).filePath(QStringLiteral("settings.ini"));
    const QString floorFile = QDir(inst.folder).filePath(QStringLiteral("settings floor.ini"));
    const QList<QStringList> choices = {{"10", "15", "20", "40", "160"}, {"10", "15", "20", "40", "80"}};
    int turn = 0;
    std::vector<double> runs, floors;
    double peak = 0;
    qint64 bookRows = 0;
    for (auto _ : state) {
        SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
        values.fiveBands = choices[turn++ % 2];
        NullProgressReporter panel;
        const std::map<QString, QVariantList> before = bookRowsOf(log, table);
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const SettingsScreenRules::SaveResult result = rules.SaveBandsAndModes(values, &panel);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        if (result != SettingsScreenRules::SaveResult::Rebuilt)
            state.SkipWithError("the 5 Band book was not rebuilt");
        state.SetIterationTime(ms / 1000.0);
        runs.push_back(ms);
        floors.push_back(BenchSupport::readRowsFloorMs(log, reads) + changedRowsFloorMs(log, table, before, &bookRows)
                         + BenchSupport::fileBytesFloorMs(settingsFile, floorFile));
    }
    QFile::remove(floorFile);
    BenchSupport::reportBesideFloor(state, runs, floors);
    state.counters["MB_peak"] = peak;
    state.counters["book_rows_written"] = double(bookRows);
}
BENCHMARK(BM_SaveNewFiveBands)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

BENCHMARK_MAIN();
