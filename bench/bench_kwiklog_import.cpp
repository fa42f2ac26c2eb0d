// SPDX-License-Identifier: GPL-3.0-or-later
// The first steps of a KwikLog conversion as the user waits for them, timed whole and step by
// step: 200,000 QSO records in four QSO files staged, the repeats among them found, and the
// book rows of 50 state files of 584-byte records, every slot of every one of the 3,077
// counties filled, added. The files are written before the timing starts. Each part prints its
// physical floor (the same rows read and written with the C API) and its peak memory beside it.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "support/DataGenerator.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/KwikLogImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int kQsoRecords = 200000;
constexpr int kQsoFiles = 4;

void put(QByteArray& record, int offset, int width, const QByteArray& text)
{
    for (int i = 0; i < width; ++i)
        record[offset + i] = i < text.size() ? text[i] : ' ';
}

struct County {
    QByteArray state, name;
};

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("kwiklog-import"));
    QString kwikLog = folder + QStringLiteral("/KwikLog");
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    QStringList states;
    qint64 counties = 0;

    Installation()
    {
        DataGeneratorOptions options;
        options.qsoCount = 0;
        options.stationCount = 20000;
        DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        quiet->session.setCurrentCall(options.userCall);
        quiet->session.setUserCall(options.userCall);
        QDir().mkpath(kwikLog);
        states = KwikLogConversion::StateList(quiet->session);

        SqliteDatabase& log = quiet->session.logDb();
        QList<QByteArray> calls;
        RecordSet rc = log.query(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE length([Current Call]) <= 6 LIMIT 20000"));
        for (rc.moveFirst(); !rc.eof(); rc.moveNext())
            calls << rc.text(QStringLiteral("Current Call")).toLatin1();
        QList<County> list;
        QHash<QByteArray, QList<QByteArray>> byState;
        RecordSet rl = log.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 "
                                                "ORDER BY [County ID]"));
        for (rl.moveFirst(); !rl.eof(); rl.moveNext()) {
            const County c{rl.text(QStringLiteral("State ID")).toLatin1(), rl.text(QStringLiteral("County")).toUpper().toLatin1()};
            list << c;
            byState[c.state] << c.name;
        }
        writeQsoFiles(calls, list);
        writeStateFiles(calls, byState);
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    void writeQsoFiles(const QList<QByteArray>& calls, const QList<County>& list)
    {
        const char* bands[] = {"20", "40", "  ", "15", "80"};
        const char* freqs[] = {"14.336", "7.188", "18.136", "21.336", "3.862"};
        QByteArray previous;
        for (int f = 0; f < kQsoFiles; ++f) {
            QFile out(kwikLog + QStringLiteral("/Log%1.%2").arg(f).arg(f % 2 ? QStringLiteral("QSO") : QStringLiteral("log")));
            out.open(QIODevice::WriteOnly);
            QByteArray block;
            for (int i = f * (kQsoRecords / kQsoFiles); i < (f + 1) * (kQsoRecords / kQsoFiles); ++i) {
                QByteArray r(128, ' ');
                const County& c = list[(i * 7) % list.size()];
                const int b = i % 5;
                const QDate date = QDate(1995, 1, 1).addDays(i / 30);
                put(r, 0, 6, calls[i % calls.size()]);
                put(r, 19, 6, freqs[b]);
                put(r, 25, 3, i % 3 ? "SSB" : "CW");
                put(r, 28, 2, bands[b]);
                put(r, 30, 6, date.toString(QStringLiteral("yyMMdd")).toLatin1());
                put(r, 36, 4, QTime(0, 0).addSecs((i % 1440) * 60).toString(QStringLiteral("HHmm")).toLatin1());
                put(r, 40, 3, "59");
                put(r, 43, 3, "57");
                put(r, 46, 2, "IA");
                put(r, 48, 15, "POLK");
                put(r, 66, 2, c.state);
                put(r, 68, 15, c.name);
                put(r, 99, 1, "Y");
                put(r, 100, 1, "N");
                // One record in fifty repeats the one before it.
                block += i % 50 == 49 ? previous : r;
                previous = r;
            }
            out.write(block);
        }
    }

    void writeStateFiles(const QList<QByteArray>& calls, const QHash<QByteArray, QList<QByteArray>>& byState)
    {
        const int shortSlots[] = {40, 54, 68, 82, 96};
        const int longSlots[] = {111, 131, 157, 177, 197, 217, 237, 257, 277, 297, 317, 337, 357, 479};
        const int prefixSlots[] = {403, 422, 441, 460};
        int n = 0;
        for (const QString& state : states) {
            QByteArray file;
            for (const QByteArray& name : byState.value(state.toLatin1())) {
                QByteArray r(584, ' ');
                auto call = [&] { return calls[n++ % calls.size()]; };
                put(r, 0, 15, name);
                put(r, 15, 6, call());
                put(r, 21, 19, "1999061220SSBYY0123");
                for (const int at : shortSlots) {
                    put(r, at, 6, call());
                    put(r, at + 6, 8, "20010203");
                }
                for (const int at : longSlots) {
                    put(r, at, 6, call());
                    put(r, at + 6, 14, "2001020340CW Y");
                }
                put(r, 377, 6, call());
                put(r, 383, 8, "20010203");
                put(r, 391, 6, call());
                put(r, 397, 6, "10SSBY");
                for (const int at : prefixSlots) {
                    put(r, at, 6, call());
                    put(r, at + 6, 13, "20010203SSB15");
                }
                file += r;
                ++counties;
            }
            QFile out(kwikLog + QLatin1Char('/') + state);
            out.open(QIODevice::WriteOnly);
            out.write(file);
        }
    }
};

void execOrThrow(sqlite3* db, const QByteArray& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string what = error ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(what);
    }
}

// The physical floor beside Steps 04 to 06, with the C API on the program's own connection (its
// schema and settings), in a transaction that is rolled back: every row they staged read and
// written to [Temp - QSOs] again, the columns they set bound. Reading the fixed-length files is
// not in it. Seconds.
double stagingFloorSeconds(SqliteDatabase& log, qint64& written)
{
    static const char* const columns[] = {"Record ID", "Call", "His State", "His County", "My State", "My County", "Log Date", "Log Time",
                                          "Frequency", "Band", "Mode", "His RST", "My RST", "QSO File", "They Mobile", "You Mobile",
                                          "Card Number", "Award", "Special", "QSO", "Confirmed", "Big Rig"};
    QStringList names, marks;
    for (const char* column : columns) {
        names << QStringLiteral("[%1]").arg(QLatin1String(column));
        marks << QStringLiteral("?");
    }
    sqlite3* db = log.handle();
    QElapsedTimer timer;
    timer.start();
    execOrThrow(db, "BEGIN");
    {
        const qint64 last = log.scalar(QStringLiteral("SELECT max(rowid) FROM [Temp - QSOs]")).toLongLong();
        SqliteStatement rows = log.prepare(QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
                                           + QStringLiteral(" FROM [Temp - QSOs] WHERE rowid <= ? ORDER BY rowid"));
        rows.bindInteger(1, last);
        SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO [Temp - QSOs] (") + names.join(QStringLiteral(", "))
                                             + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
        sqlite3_stmt* from = rows.handle();
        sqlite3_stmt* to = insert.handle();
        written = 0;
        while (rows.step()) {
            for (int c = 0; c < int(std::size(columns)); ++c)
                sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
            insert.run();
            ++written;
        }
    }
    execOrThrow(db, "ROLLBACK");
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_KwikLogFirstSteps(benchmark::State& state)
{
    for (auto _ : state) {
        Installation inst; // not timed
        NullProgressReporter progress;
        KwikLogConversion conversion(inst.quiet->session, progress, inst.kwikLog);
        BenchSupport::resetPeakMemory();
        QElapsedTimer total;
        total.start();
        QElapsedTimer step;
        step.start();
        const KwikLogConversion::StepResult qsos = conversion.ConvertQSOFiles();
        state.counters["qso_files_s"] = double(step.nsecsElapsed()) / 1e9;
        step.start();
        const KwikLogConversion::StepResult repeats = conversion.FindDuplicateQSORecords();
        state.counters["duplicates_s"] = double(step.nsecsElapsed()) / 1e9;
        step.start();
        const KwikLogConversion::StepResult books = conversion.ConvertStateFiles(inst.states);
        state.counters["state_files_s"] = double(step.nsecsElapsed()) / 1e9;
        const double took = double(total.nsecsElapsed()) / 1e9;
        state.SetIterationTime(took);
        state.counters["total_s"] = took;
        state.counters["qso_rows"] = double(qsos.rows);
        state.counters["duplicates"] = double(repeats.rows);
        state.counters["book_rows"] = double(books.rows);
        state.counters["counties"] = double(inst.counties);
        state.counters["states"] = double(books.converted.size());
        state.counters["MB peak"] = BenchSupport::peakMemoryMB();
        sqlite3_memory_highwater(1);
        qint64 floorRows = 0;
        const double floor = stagingFloorSeconds(inst.quiet->session.logDb(), floorRows);
        state.counters["floor_s"] = floor;
        state.counters["floor_rows"] = double(floorRows);
        state.counters["floor SQLite MB peak"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
        state.counters["ratio total/floor"] = took / floor;
        if (qsos.outcome != KwikLogConversion::Done || repeats.outcome != KwikLogConversion::Done || books.outcome != KwikLogConversion::Done)
            state.SkipWithError("a step did not finish");
    }
}

BENCHMARK(BM_KwikLogFirstSteps)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// The physical floor beside Steps 07 to 13, with the C API on the program's own connection (its
// schema and settings), in a transaction that is rolled back: every staging row stepped through
// as the steps read it, the tables of the old log emptied, and the new log's QSOs written from
// the numbered staging rows into [QSO - Master] with its look-up indexes set aside and made again.
// Neither the checks nor the problem rows are in it. Seconds.
double stepsFloorSeconds(SqliteDatabase& log, qint64& written)
{
    sqlite3* db = log.handle();
    QElapsedTimer timer;
    timer.start();
    execOrThrow(db, "BEGIN");
    qint64 bytes = 0;
    {
        SqliteStatement staged = log.prepare(QStringLiteral(
            "SELECT rowid, [Record ID], [Call], [His State], [His County], [My State], [My County], [Log Date], [Log Time], [Frequency], "
            "[Band], [Mode], [His RST], [My RST], [QSO File], [They Mobile], [You Mobile], [Card Number], [Award], [Call ID], "
            "[His County ID], [My County ID], [QSO ID], [QSO], [Duplicate Record], [Bad Date], [Confirmed], [Big Rig] "
            "FROM [Temp - QSOs] ORDER BY [Record ID], rowid"));
        sqlite3_stmt* h = staged.handle();
        while (staged.step()) {
            for (int c = 0; c < 2; ++c)
                bytes += sqlite3_column_int64(h, c);
            for (int c = 2; c < 19; ++c)
                bytes += sqlite3_column_bytes(h, c) + (sqlite3_column_text(h, c) != nullptr);
            for (int c = 19; c < 28; ++c)
                bytes += sqlite3_column_int64(h, c);
        }
    }
    QList<QByteArray> tables;
    {
        SqliteStatement t = log.prepare(QStringLiteral(
            "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name <> 'Temp - QSOs' "
            "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'QSO ID' COLLATE NOCASE)"));
        while (t.step())
            tables << t.text(0).toUtf8();
    }
    for (const QByteArray& table : tables)
        execOrThrow(db, "DELETE FROM \"" + table + "\"");
    QList<QByteArray> names, indexes;
    {
        SqliteStatement i = log.prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QSO - Master' AND sql IS NOT NULL"));
        while (i.step()) {
            names << i.text(0).toUtf8();
            indexes << i.text(1).toUtf8();
        }
    }
    for (const QByteArray& name : names)
        execOrThrow(db, "DROP INDEX \"" + name + "\"");
    {
        SqliteStatement rows = log.prepare(QStringLiteral(
            "SELECT [QSO ID], [His County ID], [My County ID], [Call ID], [Call], [Log Time], [Log Date], [Mode], NULL, [Frequency], "
            "[My RST], [His RST], [You Mobile], [They Mobile], [Band] FROM [Temp - QSOs] WHERE [Duplicate Record] = 0 AND [QSO ID] > 0 "
            "ORDER BY [QSO ID], [QSO] DESC"));
        SqliteStatement insert = log.prepare(QStringLiteral(
            "INSERT INTO [QSO - Master] ([QSO ID], [County ID], [County ID - Mine], [Call ID], [Call], [Time], [Date], [Mode], "
            "[Sub Mode], [Frequency], [RST - Mine], [RST - His], [Operation - Mine], [Operation - His], [Band]) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        sqlite3_stmt* from = rows.handle();
        sqlite3_stmt* to = insert.handle();
        qint64 previous = -1;
        written = 0;
        while (rows.step()) {
            const qint64 id = sqlite3_column_int64(from, 0);
            if (id == previous)
                continue;
            previous = id;
            for (int c = 0; c < 15; ++c)
                sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
            insert.run();
            ++written;
        }
    }
    for (const QByteArray& sql : indexes)
        execOrThrow(db, sql);
    execOrThrow(db, "ROLLBACK");
    benchmark::DoNotOptimize(bytes);
    return double(timer.nsecsElapsed()) / 1e9;
}

// The rest of the run on the staged files: calls, counties and book records, the new log with
// its problems and cards in one transaction, then every book rebuilt.
void BM_KwikLogConversionRun(benchmark::State& state)
{
    // Notes when the books begin, so the two halves of the run are timed apart.
    // On a shared machine the wall clock also counts the time others took the processor: the
    // processor time of this thread is noted beside it.
    class Watch : public NullProgressReporter
    {
    public:
        QElapsedTimer* clock = nullptr;
        qint64 booksAt = -1, booksCpuAt = -1;
        double peakBeforeBooksMb = 0;
        struct Mark {
            QString caption;
            qint64 wall, cpu;
        };
        QList<Mark> captions;
        static qint64 cpuNow()
        {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        }
        void setThinkingCaption(const QString& text) override
        {
            NullProgressReporter::setThinkingCaption(text);
            if (clock->isValid())
                captions.append({text, clock->nsecsElapsed(), cpuNow()});
            if (booksAt < 0 && text == QLatin1String("Building books")) {
                booksAt = clock->nsecsElapsed();
                booksCpuAt = cpuNow();
                peakBeforeBooksMb = BenchSupport::peakMemoryMB();
            }
        }
    };
    for (auto _ : state) {
        Installation inst; // not timed
        NullProgressReporter quiet;
        KwikLogConversion files(inst.quiet->session, quiet, inst.kwikLog);
        files.ConvertQSOFiles();
        files.FindDuplicateQSORecords();
        files.ConvertStateFiles(inst.states);
        Watch progress;
        QElapsedTimer total;
        progress.clock = &total;
        KwikLogImport run(inst.quiet->session, progress);
        const qint64 cpuStart = Watch::cpuNow();
        const double residentBefore = BenchSupport::residentMemoryMB();
        BenchSupport::resetPeakMemory();
        total.start();
        progress.captions.append({QStringLiteral("(reading the staging rows)"), 0, cpuStart});
        const KwikLogImport::Result result = run.Run();
        const double took = double(total.nsecsElapsed()) / 1e9;
        state.SetIterationTime(took);
        state.counters["total_s"] = took;
        state.counters["steps_07_to_13_s"] = double(progress.booksAt) / 1e9;
        state.counters["steps_07_to_13_cpu_s"] = double(progress.booksCpuAt - cpuStart) / 1e9;
        state.counters["books_s"] = took - double(progress.booksAt) / 1e9;
        state.counters["qsos"] = double(result.qsos);
        state.counters["MB before"] = residentBefore;
        state.counters["MB peak before books"] = progress.peakBeforeBooksMb;
        state.counters["MB peak"] = BenchSupport::peakMemoryMB();
        // The floor runs after the run, on the staging rows it numbered, so it warms nothing the
        // run reads. Its memory is SQLite's own at its highest while it ran: the process's
        // resident size then still holds what the run's heap kept.
        sqlite3_memory_highwater(1);
        qint64 floorQsos = 0;
        const double floor = stepsFloorSeconds(inst.quiet->session.logDb(), floorQsos);
        state.counters["floor_steps_07_to_13_s"] = floor;
        state.counters["floor_qsos"] = double(floorQsos);
        state.counters["floor SQLite MB peak"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
        state.counters["ratio steps_07_to_13/floor"] = double(progress.booksAt) / 1e9 / floor;
        // How long each part of Steps 07 to 13 took, by the caption that began it.
        for (qsizetype i = 0; i + 1 < progress.captions.size() && progress.captions[i].caption != QLatin1String("Building books"); ++i)
            qInfo("%-50s %6.2f s, processor %6.2f s", qPrintable(progress.captions[i].caption),
                  double(progress.captions[i + 1].wall - progress.captions[i].wall) / 1e9,
                  double(progress.captions[i + 1].cpu - progress.captions[i].cpu) / 1e9);
        if (result.outcome != KwikLogImport::Done)
            state.SkipWithError("the run did not finish");
    }
}

BENCHMARK(BM_KwikLogConversionRun)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
