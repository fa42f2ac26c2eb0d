// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding books on a busy user's log (200,000 QSOs, a directory of 30,000 stations with their
// awards) with every book of the catalogue in the log: all books rebuilt in one run, as the
// Tools screen asks for them, and each book with a rule on its own. The run over every book is
// measured at 200,000 and at 400,000 QSOs, with its phases (the books by kind of rule), the time
// the first book took to select its QSOs (the log read once for the run, inside that book), the
// process's peak memory while it runs, and beside it the physical floor: the QSO columns the
// rules read, stepped through once with the C API, and the rows the run left in the books
// written again, a transaction per book, on the program's own connection.
//
// Each log size is built only when a benchmark asks for it, and only one is held at a time, so the
// 400,000-QSO case peaks alike run alone (--benchmark_filter=400k) or after the others.
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/SchemaNames.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/GeneratedInstallation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

struct Installation : GeneratedInstallation
{
    explicit Installation(int qsos)
        : GeneratedInstallation(QStringLiteral("rebuild"), optionsFor(qsos))
        , size(qsos)
    {
        signIn();
        addEveryBook();
    }
    static DataGeneratorOptions optionsFor(int qsos)
    {
        DataGeneratorOptions o;
        o.qsoCount = qsos;
        return o;
    }
    const int size; // the QSOs asked for
};

// The log in memory; ended by main() while everything it uses is still there.
std::unique_ptr<Installation>& heldInstallation()
{
    static std::unique_ptr<Installation> held;
    return held;
}

// One log at a time: asking for the other size ends the one in memory first, so a size's peak is
// its own however the benchmarks are run (the 400,000-QSO ones are registered last).
Installation& installation(int qsos = 200000)
{
    std::unique_ptr<Installation>& held = heldInstallation();
    if (!held || held->size != qsos) {
        held.reset();
        held = std::make_unique<Installation>(qsos);
    }
    return *held;
}

// The phase a book's time counts in: the books grouped by the kind of their rule.
QString phaseOf(const QString& book)
{
    using BookCatalogue::Rule;
    const BookCatalogue::Book* b = BookCatalogue::find(book);
    if (!b)
        return QStringLiteral("other");
    switch (b->rule) {
    case Rule::Band:
        return QStringLiteral("band");
    case Rule::UsaCa:
    case Rule::Bingo:
    case Rule::UsaCw:
    case Rule::UsaSsb:
    case Rule::UsaNoStar:
    case Rule::RanAllUsa:
        return QStringLiteral("series");
    case Rule::UsaPaPrefix:
    case Rule::UsaPa:
        return QStringLiteral("USA-PA");
    case Rule::CallCombo:
        return QStringLiteral("call combo");
    case Rule::MasterGold:
    case Rule::MasterPlatinum:
    case Rule::MobileDiamond:
    case Rule::DoubleDiamond:
    case Rule::CallBook:
        return QStringLiteral("award chain");
    case Rule::Xmitted:
    case Rule::XmittedMG:
    case Rule::XmittedMP:
    case Rule::XmittedMD:
    case Rule::XmittedDD:
        return QStringLiteral("xmitted");
    case Rule::FiveStar:
    case Rule::StarXX:
    case Rule::BingoCinco:
    case Rule::BingoNatural:
    case Rule::FiveBand:
    case Rule::FiveMode:
    case Rule::YLOM:
    case Rule::CountyList:
        return QStringLiteral("slot, list");
    default:
        return QStringLiteral("single slot");
    }
}

// A silent panel that notes when each book starts ("Creating <name> Book"), so each book's time
// is known: from its start to the next book's, the last one to the end of the run.
class TimedPanel : public NullProgressReporter
{
public:
    void setThinkingCaption(const QString& text) override
    {
        NullProgressReporter::setThinkingCaption(text);
        static const QString Creating = QStringLiteral("Creating ");
        static const QString Book = QStringLiteral(" Book");
        if (!text.startsWith(Creating) || !text.endsWith(Book))
            return; // a part of a book (its self credit), not a new one
        close();
        m_book = text.mid(Creating.size(), text.size() - Creating.size() - Book.size());
        m_timer.start();
    }
    void StopTimer() override
    {
        close();
        NullProgressReporter::StopTimer();
    }
    // The milliseconds since the book at hand started; -1 between books.
    double msIntoBook() const { return m_book.isEmpty() ? -1 : double(m_timer.nsecsElapsed()) / 1e6; }
    QMap<QString, double> msByPhase;
    QList<std::pair<double, QString>> msByBook;

private:
    void close()
    {
        if (m_book.isEmpty())
            return;
        const double ms = double(m_timer.nsecsElapsed()) / 1e6;
        msByPhase[phaseOf(m_book)] += ms;
        msByBook.append({ms, m_book});
        m_book.clear();
    }
    QString m_book;
    QElapsedTimer m_timer;
};

// The recalculated-books lines, noting how far into its book the run was when the first book's
// QSOs were selected ("Total Records: "): the run reads the log once, for the first book that
// selects, so that time is the log's read (with the selection), apart from the book's own work.
class TimedLog : public BookRebuildLogList
{
public:
    explicit TimedLog(const TimedPanel& panel)
        : m_panel(panel)
    {
    }
    void addLine(const QString& line) override
    {
        BookRebuildLogList::addLine(line);
        if (firstSelectionMs < 0 && line.startsWith(QLatin1String("Total Records: ")))
            firstSelectionMs = m_panel.msIntoBook();
    }
    double firstSelectionMs = -1;

private:
    const TimedPanel& m_panel;
};

// The floor beside the run: the QSO columns the rules read, each row stepped through once in
// the table's order with nothing kept, then every row the run left in the books deleted and
// written again through one prepared statement per book, in a transaction per book as the run
// keeps them. The books are filled by a run first when they are empty.
class RebuildFloor
{
public:
    explicit RebuildFloor(Installation& inst)
        : m_log(inst.session().logDb())
        , m_db(m_log.handle())
    {
        const QString filled = SchemaNames::QuoteTableName(BookCatalogue::find(QStringLiteral("USA - CA"))->table);
        if (m_log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(filled)).toLongLong() == 0) {
            BookRebuild rebuild(inst.session());
            rebuild.RecreateBookAll(BookRebuild::EveryBookRows(inst.session()));
        }
        QSet<QString> seen;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (seen.contains(b.table)
                || m_log.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {b.table}).toLongLong() == 0)
                continue;
            seen.insert(b.table);
            BookRows rows;
            const QString table = SchemaNames::QuoteTableName(b.table);
            rows.clear = QStringLiteral("DELETE FROM %1").arg(table).toUtf8();
            SqliteStatement read = m_log.prepare(QStringLiteral("SELECT * FROM %1").arg(table));
            rows.columns = sqlite3_column_count(read.handle());
            QStringList marks;
            for (int c = 0; c < rows.columns; ++c)
                marks << QStringLiteral("?");
            rows.insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QStringLiteral(", "))).toUtf8();
            while (read.step()) {
                for (int c = 0; c < rows.columns; ++c)
                    rows.values.push_back(sqlite3_value_dup(sqlite3_column_value(read.handle(), c)));
            }
            m_books.push_back(std::move(rows));
        }
    }
    ~RebuildFloor()
    {
        for (BookRows& b : m_books) {
            for (sqlite3_value* v : b.values)
                sqlite3_value_free(v);
        }
    }
    RebuildFloor(const RebuildFloor&) = delete;
    RebuildFloor& operator=(const RebuildFloor&) = delete;

    // One pass: the milliseconds of the read and of the writes.
    std::pair<double, double> run()
    {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(m_db,
                                 "SELECT q.[QSO ID], q.[Call ID], q.[County ID], q.[County ID - Mine], q.[Call], q.[Date], q.[Time], q.[Band], q.[Mode], "
                                 "q.[Operation - Mine], q.[Operation - His] FROM [QSO - Master] AS q",
                                 -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                m_bytes += sqlite3_column_int64(st, c);
            for (int c = 4; c < 11; ++c) {
                sqlite3_column_text(st, c);
                m_bytes += sqlite3_column_bytes(st, c);
            }
        }
        sqlite3_finalize(st);
        const double read = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        m_written = 0;
        for (const BookRows& b : m_books) {
            check(sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr));
            check(sqlite3_exec(m_db, b.clear.constData(), nullptr, nullptr, nullptr));
            sqlite3_stmt* insert = nullptr;
            check(sqlite3_prepare_v2(m_db, b.insert.constData(), -1, &insert, nullptr));
            for (size_t at = 0; at < b.values.size(); at += size_t(b.columns)) {
                for (int c = 0; c < b.columns; ++c)
                    sqlite3_bind_value(insert, c + 1, b.values[at + size_t(c)]);
                check(sqlite3_step(insert));
                sqlite3_reset(insert);
                ++m_written;
            }
            sqlite3_finalize(insert);
            check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr));
        }
        benchmark::DoNotOptimize(m_bytes);
        return {read, double(timer.nsecsElapsed()) / 1e6};
    }
    qint64 written() const { return m_written; }
    qsizetype books() const { return qsizetype(m_books.size()); }

private:
    struct BookRows
    {
        QByteArray clear;
        QByteArray insert;
        int columns = 0;
        std::vector<sqlite3_value*> values; // row after row
    };
    void check(int rc)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    SqliteDatabase& m_log;
    sqlite3* m_db;
    std::vector<BookRows> m_books;
    qint64 m_written = 0;
    qint64 m_bytes = 0;
};

// Memory the generator freed is handed back first, so the peak is the rebuild's own.
void startMemoryWatch(double& residentBefore)
{
    malloc_trim(0);
    residentBefore = BenchSupport::residentMemoryMB();
    BenchSupport::resetPeakMemory();
}

void rebuildEveryBook(benchmark::State& state, int qsos)
{
    Installation& inst = installation(qsos);
    const QList<BookRebuild::RecalculationRow> rows = BookRebuild::EveryBookRows(inst.session());
    std::vector<double> ms;
    double worstPeak = 0;
    double before = 0;
    QMap<QString, double> phases;
    QList<std::pair<double, QString>> slowest;
    std::vector<double> logReadMs;
    for (auto _ : state) {
        BookRebuild rebuild(inst.session());
        TimedPanel panel;
        rebuild.setUserControl(&panel);
        TimedLog log(panel);
        rebuild.setLog(&log);
        startMemoryWatch(before);
        QElapsedTimer timer;
        timer.start();
        if (rebuild.RecreateBookAll(rows) != BookRebuild::Outcome::Rebuilt)
            state.SkipWithError("the rebuild did not finish");
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worstPeak = std::max(worstPeak, BenchSupport::peakMemoryMB());
        // The program is idle again once the result is shown: what waits for that (the heap's
        // trim) runs there, outside the time the user waited.
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
        for (auto it = panel.msByPhase.cbegin(); it != panel.msByPhase.cend(); ++it)
            phases[it.key()] += it.value();
        logReadMs.push_back(std::max(0.0, log.firstSelectionMs));
        slowest = panel.msByBook;
    }
    const double runs = double(state.iterations());
    for (auto it = phases.cbegin(); it != phases.cend(); ++it)
        state.counters[QStringLiteral("ms %1").arg(it.key()).toStdString()] = it.value() / runs;
    if (!logReadMs.empty()) {
        // The median: the first run also fills the process's heap and the database's page cache.
        std::vector<double> sorted = logReadMs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["ms log read"] = sorted[sorted.size() / 2];
    }
    state.counters["books"] = double(rows.size());
    state.counters["QSOs"] = double(inst.data.qsos);
    state.counters["MB before"] = before;
    state.counters["MB peak"] = worstPeak;
    BenchSupport::reportMedianAndWorst(state, ms);
    // The floor beside it, measured just after on the books the runs left: the median of three.
    {
        RebuildFloor floor(inst);
        std::vector<double> floors;
        for (int i = 0; i < 3; ++i) {
            const auto [read, write] = floor.run();
            floors.push_back(read + write);
        }
        std::sort(floors.begin(), floors.end());
        std::sort(ms.begin(), ms.end());
        state.counters["floor ms"] = floors[1];
        state.counters["floor best_ms"] = floors.front();
        state.counters["floor worst_ms"] = floors.back();
        state.counters["best_ms"] = ms.front();
        state.counters["ratio"] = ms[ms.size() / 2] / floors[1];
    }
    std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "slowest books of the last run (%d QSOs):", qsos);
    for (qsizetype i = 0; i < std::min<qsizetype>(8, slowest.size()); ++i)
        std::fprintf(stderr, " %s %.0f ms;", qPrintable(slowest[i].second), slowest[i].first);
    std::fprintf(stderr, "\nthe first book's selection (the log's read) in each run:");
    for (const double ms : logReadMs)
        std::fprintf(stderr, " %.0f ms;", ms);
    std::fprintf(stderr, "\n");
}

void BM_RebuildEveryBook(benchmark::State& state) { rebuildEveryBook(state, 200000); }
BENCHMARK(BM_RebuildEveryBook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void rebuildFloor(benchmark::State& state, int qsos)
{
    RebuildFloor floor(installation(qsos));
    std::vector<double> ms;
    double readMs = 0, writeMs = 0;
    for (auto _ : state) {
        const auto [read, write] = floor.run();
        readMs += read;
        writeMs += write;
        ms.push_back(read + write);
        state.SetIterationTime((read + write) / 1000);
    }
    const double runs = double(state.iterations());
    state.counters["ms read"] = readMs / runs;
    state.counters["ms write"] = writeMs / runs;
    state.counters["book rows"] = double(floor.written());
    state.counters["books"] = double(floor.books());
    BenchSupport::reportMedianAndWorst(state, ms);
}

void BM_RebuildFloor(benchmark::State& state) { rebuildFloor(state, 200000); }
BENCHMARK(BM_RebuildFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One book with a rule at a time, to see which rule costs what.
void BM_RebuildOneBook(benchmark::State& state, const QString& book)
{
    Installation& inst = installation();
    for (auto _ : state) {
        BookRebuild rebuild(inst.session());
        QElapsedTimer timer;
        timer.start();
        rebuild.RecreateBook(book);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK_CAPTURE(BM_RebuildOneBook, band_40m, QStringLiteral(" 40 Meters"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, call_combo_1x3, QStringLiteral("Call Combo - 1x3"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, master_gold, QStringLiteral("Master Gold"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, master_platinum, QStringLiteral("Master Platinum"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_band, QStringLiteral("5 Band"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_mode, QStringLiteral("5 Mode"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa_a, QStringLiteral("USA-PA - A"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa_k, QStringLiteral("USA-PA - K"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_pa, QStringLiteral("USA-PA"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, yl_om, QStringLiteral("YL/OM"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, native_american, QStringLiteral("Native American Counties"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted, QStringLiteral("Xmitted Counties"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_mg, QStringLiteral("Xmitted Counties - MG"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_mp, QStringLiteral("Xmitted Counties - MP"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_md, QStringLiteral("Xmitted Counties - MD"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, xmitted_dd, QStringLiteral("Xmitted Counties - DD"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_RebuildOneBook, polaris, QStringLiteral("(Wkd 1 Star) - Polaris"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, usa_ca, QStringLiteral("USA - CA"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo, QStringLiteral("BINGO"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, five_star, QStringLiteral("5 Star"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, star_xx, QStringLiteral("Star XX"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo_cinco, QStringLiteral("BINGO - Cinco"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_RebuildOneBook, bingo_natural, QStringLiteral("BINGO - Natural"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The larger log last, once the smaller one is no longer needed.
void BM_RebuildEveryBook_400k(benchmark::State& state) { rebuildEveryBook(state, 400000); }
BENCHMARK(BM_RebuildEveryBook_400k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_RebuildFloor_400k(benchmark::State& state) { rebuildFloor(state, 400000); }
BENCHMARK(BM_RebuildFloor_400k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The Tools screen runs inside the program's event loop, which defers work to its idle time.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    heldInstallation().reset();
    return 0;
}
