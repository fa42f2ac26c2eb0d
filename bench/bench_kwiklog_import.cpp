// SPDX-License-Identifier: GPL-3.0-or-later
// A KwikLog conversion as the user waits for it, timed whole and step by step: 200,000 QSO
// records in four QSO files staged, the repeats among them found, and the book rows of 50 state
// files of 584-byte records, every slot of every one of the 3,077 counties filled, added; then
// the run on the staged rows (calls, counties, the new log, its problems and cards, every book
// made). The files are written before the timing starts. Each part is timed with its commits
// beside its floor: what it works from read once (the KwikLog files, the staging rows, the new
// log's QSOs), the rows it left in every table it wrote, written into a fresh log of the same
// tables and indexes and committed, the run's report files written beside the books' (see
// sameRowsFloorSeconds); its peak memory beside it.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/DurableSaveFile.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "core/SchemaNames.h"
#include "support/DataGenerator.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/KwikLogImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QPair>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>
#include <vector>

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

// Processor time of this thread: on a shared machine the wall clock also counts the time others
// took the processor.
qint64 threadCpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void execOrThrow(sqlite3* db, const QByteArray& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string what = error ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(what);
    }
}

// The tables a connection writes rows of while it is watched, by schema and name, in the order
// first written; the phase each was first written in.
struct WrittenTables
{
    QList<QPair<QByteArray, QByteArray>> tables;
    QList<int> phases;
    int phase = 0;
    sqlite3* db = nullptr;

    explicit WrittenTables(sqlite3* connection)
        : db(connection)
    {
        sqlite3_update_hook(db, &WrittenTables::onRow, this);
    }
    ~WrittenTables() { stop(); }
    void stop()
    {
        if (db)
            sqlite3_update_hook(db, nullptr, nullptr);
        db = nullptr;
    }
    static void onRow(void* self, int operation, const char* schema, const char* table, sqlite3_int64)
    {
        auto* w = static_cast<WrittenTables*>(self);
        if (operation == SQLITE_DELETE)
            return;
        // Compared where they stand: the hook runs for every row the part writes, and what it
        // costs is counted in the part's time.
        if (!w->tables.isEmpty() && w->tables.back().second == table && w->tables.back().first == schema)
            return;
        const QPair<QByteArray, QByteArray> key(schema, table);
        if (!w->tables.contains(key)) {
            w->tables << key;
            w->phases << w->phase;
        }
    }
};

// The least a part's work takes: what it works from read once, and the rows it left in every
// table it wrote (all of them, or those first written in phase when phase >= 0) written into a
// fresh log file that has those tables as the program made them, on a connection opened as the
// program opens its log, in one committed transaction, each table's indexes made after its rows.
// The rows are read from the program's files, attached. What the part works from: the tables of
// the program's log named in inputs, each value read in the type it is stored in, and the files
// named in inputFiles, read whole. Foreign keys are not checked (the fresh file lacks the tables
// they point to). The reports the part left, when it left any, are written again after the
// commit as the program writes them, each in place of the one of its name once on the disk.
// Once timed, every table of the floor is held to the program's: the same rows and the same
// indexes, or the floor throws. Seconds.
// A column a later step of the part sets on its own, in a transaction it commits whatever the
// steps after it do (a step the user can stop): once the rows are committed the floor sets it
// again on the rows that hold it, one by one in the table's order, and commits again. The rows
// of that table a step after the marks added (from laterRowsFrom on, by rowid), in a transaction
// of its own, the floor adds after the marks in one of its own too: they are copied whole as the
// others are, from a file of their own made before the timing.
struct LaterMark
{
    QString table;
    QString column;
    QVariant value;
    qint64 laterRowsFrom = 0; // none when 0
};
double sameRowsFloorSeconds(SqliteDatabase& program, const WrittenTables& written, const QString& floorPath, qint64& rows, int phase = -1,
                            const QStringList& inputs = {}, const QList<QByteArray>& reports = {}, const QStringList& inputFiles = {},
                            const std::optional<LaterMark>& mark = std::nullopt, double* cpuSeconds = nullptr)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(floorPath + suffix);
    QHash<QByteArray, QString> files;
    {
        SqliteStatement list = program.prepare(QStringLiteral("PRAGMA database_list"));
        while (list.step())
            files.insert(list.text(1).toUtf8(), list.text(2));
    }
    SqliteDatabase floor(floorPath, SqliteDatabase::Mode::ReadWriteCreate);
    floor.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    struct Table
    {
        QString from, to;
        QStringList indexes;
        QString name, alias;
    };
    QList<Table> tables;
    QString laterFrom, laterTo; // the later step's rows, and the table they go into
    QSet<QByteArray> attached;
    for (qsizetype i = 0; i < written.tables.size(); ++i) {
        if (phase >= 0 && written.phases[i] != phase)
            continue;
        const QByteArray& schema = written.tables[i].first;
        // A temporary table is no durable work.
        if (schema == "temp")
            continue;
        const QString name = QString::fromUtf8(written.tables[i].second);
        const QString alias = QStringLiteral("src_") + QString::fromUtf8(schema);
        if (!attached.contains(schema)) {
            floor.exec(QStringLiteral("ATTACH DATABASE ? AS [%1]").arg(alias), {files.value(schema)});
            attached.insert(schema);
        }
        Table t{QStringLiteral("[%1].%2").arg(alias, SchemaNames::QuoteTableName(name)), SchemaNames::QuoteTableName(name), {}, name, alias};
        QString createTable;
        SqliteStatement sql = floor.prepare(QStringLiteral("SELECT type, sql FROM [%1].sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                                                           "AND type IN ('table', 'index') ORDER BY type = 'index'").arg(alias));
        sql.bindAll({name});
        while (sql.step()) {
            if (sql.text(0) == QLatin1String("table")) {
                createTable = sql.text(1);
                floor.exec(createTable);
            } else {
                t.indexes << sql.text(1);
            }
        }
        // The marked table's rows in two files, the later step's apart: each is copied whole.
        if (mark && mark->laterRowsFrom > 0 && schema == "main" && name == mark->table) {
            for (int part = 0; part < 2; ++part) {
                const QString path = floorPath + QStringLiteral(".part%1").arg(part);
                for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
                    QFile::remove(path + suffix);
                {
                    SqliteDatabase split(path, SqliteDatabase::Mode::ReadWriteCreate);
                    split.exec(createTable);
                    split.exec(QStringLiteral("ATTACH DATABASE ? AS [src]"), {files.value(schema)});
                    split.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM [src].%1 WHERE rowid %2 ? ORDER BY rowid")
                                   .arg(t.to, part == 0 ? QStringLiteral("<") : QStringLiteral(">=")),
                               {mark->laterRowsFrom});
                }
                const QString partAlias = QStringLiteral("src_part%1").arg(part);
                floor.exec(QStringLiteral("ATTACH DATABASE ? AS [%1]").arg(partAlias), {path});
                (part == 0 ? t.from : laterFrom) = QStringLiteral("[%1].%2").arg(partAlias, t.to);
            }
            laterTo = t.to;
            // The copies' memory goes back to the system as the program's idle trim left it
            // before the floor: the floor's page cache is not served from memory they touched.
            malloc_trim(0);
        }
        tables << t;
    }
    if (!inputs.isEmpty() && !attached.contains("main")) {
        floor.exec(QStringLiteral("ATTACH DATABASE ? AS [src_main]"), {files.value("main")});
        attached.insert("main");
    }
    // The rows the later step marks, read before the timing as the step has them at hand. The
    // rows go in whole with the rest (each keeps its rowid), the marks with them: setting each
    // again on its own afterwards rewrites and commits the pages the step's marks do.
    std::vector<qint64> marked;
    if (mark) {
        SqliteStatement st = program.prepare(QStringLiteral("SELECT rowid FROM main.%1 WHERE %2 = ? ORDER BY rowid")
                                                 .arg(SchemaNames::QuoteTableName(mark->table), SchemaNames::QuoteColumnName(mark->column)));
        st.bindAll({mark->value});
        while (st.step())
            marked.push_back(st.integer(0));
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = threadCpuNow();
    rows = 0;
    execOrThrow(floor.handle(), "BEGIN");
    qint64 bytes = 0;
    for (const QString& path : inputFiles) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("the floor's input file cannot be read");
        bytes += in.readAll().size();
    }
    // Each value as it is stored: a number read as text would be a conversion the part never makes.
    double sum = 0;
    for (const QString& input : inputs) {
        SqliteStatement read = floor.prepare(QStringLiteral("SELECT * FROM [src_main].%1").arg(SchemaNames::QuoteTableName(input)));
        sqlite3_stmt* h = read.handle();
        while (read.step()) {
            for (int c = 0, n = sqlite3_column_count(h); c < n; ++c) {
                switch (sqlite3_column_type(h, c)) {
                case SQLITE_INTEGER: bytes += sqlite3_column_int64(h, c); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(h, c); break;
                case SQLITE_NULL: break;
                default:
                    sqlite3_column_text(h, c);
                    bytes += sqlite3_column_bytes(h, c);
                }
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(sum);
    for (const Table& t : std::as_const(tables)) {
        rows += floor.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2").arg(t.to, t.from));
        for (const QString& index : t.indexes)
            floor.exec(index);
    }
    execOrThrow(floor.handle(), "COMMIT");
    if (mark) {
        execOrThrow(floor.handle(), "BEGIN");
        SqliteStatement set = floor.prepare(QStringLiteral("UPDATE main.%1 SET %2 = ? WHERE rowid = ?")
                                                .arg(SchemaNames::QuoteTableName(mark->table), SchemaNames::QuoteColumnName(mark->column)));
        for (const qint64 rowid : marked) {
            set.bindAll({mark->value, rowid});
            set.step();
            set.reset();
        }
        execOrThrow(floor.handle(), "COMMIT");
        if (!laterFrom.isEmpty()) {
            execOrThrow(floor.handle(), "BEGIN");
            rows += floor.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2").arg(laterTo, laterFrom));
            execOrThrow(floor.handle(), "COMMIT");
        }
    }
    for (qsizetype i = 0; i < reports.size(); ++i) {
        DurableSaveFile out(floorPath + QStringLiteral(".report%1.txt").arg(i));
        if (!out.open(QIODevice::WriteOnly) || out.write(reports[i]) != reports[i].size() || !out.commit())
            throw std::runtime_error("the floor's report file cannot be written");
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (cpuSeconds)
        *cpuSeconds = double(threadCpuNow() - cpuStart) / 1e9;
    // A floor that wrote fewer rows or indexes than the part would be no floor.
    for (const Table& t : std::as_const(tables)) {
        const QString count = QStringLiteral("SELECT count(*) FROM %1");
        const QString program = QStringLiteral("[%1].%2").arg(t.alias, t.to);
        if (floor.scalar(count.arg(QStringLiteral("main.") + t.to)).toLongLong() != floor.scalar(count.arg(program)).toLongLong())
            throw std::runtime_error("the floor's rows are not the program's: " + t.to.toStdString());
        const QString indexes = QStringLiteral("SELECT group_concat(name, '|') FROM (SELECT name FROM %1.sqlite_master WHERE type = 'index' "
                                               "AND tbl_name = ? ORDER BY name)");
        if (floor.scalar(indexes.arg(QStringLiteral("main")), {t.name}) != floor.scalar(indexes.arg(QLatin1Char('[') + t.alias + QLatin1Char(']')), {t.name}))
            throw std::runtime_error("the floor's indexes are not the program's: " + t.to.toStdString());
    }
    return seconds;
}

void BM_KwikLogFirstSteps(benchmark::State& state)
{
    for (auto _ : state) {
        Installation inst; // not timed
        NullProgressReporter progress;
        KwikLogConversion conversion(inst.quiet->session, progress, inst.kwikLog);
        BenchSupport::resetPeakMemory();
        WrittenTables written(inst.quiet->session.logDb().handle());
        const qint64 cpuStart = threadCpuNow();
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
        const double tookCpu = double(threadCpuNow() - cpuStart) / 1e9;
        written.stop();
        // The program is idle again once the result is shown: what waits for that (the heap's
        // trim) runs there, outside the time the user waited.
        QCoreApplication::processEvents();
        state.SetIterationTime(took);
        state.counters["total_s"] = took;
        state.counters["total_cpu_s"] = tookCpu;
        state.counters["qso_rows"] = double(qsos.rows);
        state.counters["duplicates"] = double(repeats.rows);
        state.counters["book_rows"] = double(books.rows);
        state.counters["counties"] = double(inst.counties);
        state.counters["states"] = double(books.converted.size());
        state.counters["MB peak"] = BenchSupport::peakMemoryMB();
        sqlite3_memory_highwater(1);
        qint64 floorRows = 0;
        // The steps work from the KwikLog files: the floor reads them once.
        QStringList files;
        for (const QFileInfo& file : QDir(inst.kwikLog).entryInfoList(QDir::Files))
            files << file.filePath();
        // Step 05 marks the repeats in a transaction of its own, which it commits even when the
        // user stops the next step: the floor commits them apart too, after the rows of Step 04
        // and before those of Step 06 (the book rows, no QSOs), each step's in a commit of its own.
        const qint64 bookRowsFrom =
            inst.quiet->session.logDb().scalar(QStringLiteral("SELECT min(rowid) FROM [Temp - QSOs] WHERE [QSO] = 0")).toLongLong();
        double floorCpu = 0;
        const double floor = sameRowsFloorSeconds(inst.quiet->session.logDb(), written, inst.folder + QStringLiteral("/floor.db"), floorRows, -1, {}, {},
                                                  files, LaterMark{QStringLiteral("Temp - QSOs"), QStringLiteral("Duplicate Record"), 1, bookRowsFrom},
                                                  &floorCpu);
        state.counters["floor_s"] = floor;
        state.counters["floor_cpu_s"] = floorCpu;
        state.counters["floor_rows"] = double(floorRows);
        state.counters["floor SQLite MB peak"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
        state.counters["ratio total/floor"] = took / floor;
        if (qsos.outcome != KwikLogConversion::Done || repeats.outcome != KwikLogConversion::Done || books.outcome != KwikLogConversion::Done)
            state.SkipWithError("a step did not finish");
    }
}

BENCHMARK(BM_KwikLogFirstSteps)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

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
        WrittenTables* written = nullptr;
        qint64 booksAt = -1, booksCpuAt = -1;
        double peakBeforeBooksMb = 0;
        struct Mark {
            QString caption;
            qint64 wall, cpu;
        };
        QList<Mark> captions;
        static qint64 cpuNow() { return threadCpuNow(); }
        void setThinkingCaption(const QString& text) override
        {
            NullProgressReporter::setThinkingCaption(text);
            if (clock->isValid())
                captions.append({text, clock->nsecsElapsed(), cpuNow()});
            if (booksAt < 0 && text == QLatin1String("Building books")) {
                booksAt = clock->nsecsElapsed();
                booksCpuAt = cpuNow();
                peakBeforeBooksMb = BenchSupport::peakMemoryMB();
                if (written)
                    written->phase = 1;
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
        WrittenTables written(inst.quiet->session.logDb().handle());
        progress.written = &written;
        total.start();
        progress.captions.append({QStringLiteral("(reading the staging rows)"), 0, cpuStart});
        const KwikLogImport::Result result = run.Run();
        const double took = double(total.nsecsElapsed()) / 1e9;
        written.stop();
        // The program is idle again once the result is shown: what waits for that (the heap's
        // trim) runs there, outside the time the user waited.
        QCoreApplication::processEvents();
        state.SetIterationTime(took);
        const double steps = double(progress.booksAt) / 1e9;
        state.counters["total_s"] = took;
        state.counters["steps_07_to_13_s"] = steps;
        state.counters["steps_07_to_13_cpu_s"] = double(progress.booksCpuAt - cpuStart) / 1e9;
        state.counters["books_s"] = took - steps;
        state.counters["qsos"] = double(result.qsos);
        state.counters["MB before"] = residentBefore;
        state.counters["MB peak before books"] = progress.peakBeforeBooksMb;
        state.counters["MB peak"] = BenchSupport::peakMemoryMB();
        // The floors run after the run, on what it left. Their memory is SQLite's own at its
        // highest while they ran: the process's resident size then still holds what the run's
        // heap kept. The tables first written before the books began are the steps' floor, the
        // others the books'.
        sqlite3_memory_highwater(1);
        qint64 stepsRows = 0, bookRows = 0;
        SqliteDatabase& log = inst.quiet->session.logDb();
        // The steps work from the staging rows: their floor reads them once.
        const double stepsFloor =
            sameRowsFloorSeconds(log, written, inst.folder + QStringLiteral("/floor.db"), stepsRows, 0, {QStringLiteral("Temp - QSOs")});
        // The books are made from the new log's QSOs: the books' floor reads them once. The
        // report files are written once the log and its books are committed, in the same wait:
        // the books' floor writes them too.
        QList<QByteArray> reports;
        for (const QString& path : {run.errorFilePath(), run.bookQsoReportPath(), run.sortedErrorFilePath()}) {
            QFile report(path);
            if (report.open(QIODevice::ReadOnly))
                reports << report.readAll();
        }
        qint64 reportBytes = 0;
        for (const QByteArray& report : std::as_const(reports))
            reportBytes += report.size();
        state.counters["report_MB"] = double(reportBytes) / (1024.0 * 1024.0);
        const double booksFloor = sameRowsFloorSeconds(log, written, inst.folder + QStringLiteral("/floor.db"), bookRows, 1,
                                                       {QStringLiteral("QSO - Master")}, reports);
        state.counters["floor_steps_07_to_13_s"] = stepsFloor;
        state.counters["floor_books_s"] = booksFloor;
        state.counters["floor_s"] = stepsFloor + booksFloor;
        state.counters["floor_rows_steps"] = double(stepsRows);
        state.counters["floor_rows_books"] = double(bookRows);
        state.counters["floor SQLite MB peak"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
        state.counters["ratio total/floor"] = took / (stepsFloor + booksFloor);
        state.counters["ratio steps_07_to_13/floor"] = steps / stepsFloor;
        state.counters["ratio books/floor"] = (took - steps) / booksFloor;
        for (qsizetype i = 0; i < written.tables.size(); ++i)
            qInfo("written in %s: %s.%s", written.phases[i] ? "books" : "steps 07 to 13", written.tables[i].first.constData(),
                  written.tables[i].second.constData());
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

int main(int argc, char** argv)
{
    // The import runs inside the program's event loop, which defers work to its idle time.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const SqliteError& e) {
        qCritical("%s\n%s", e.what(), qPrintable(e.sql()));
        return 1;
    } catch (const std::exception& e) {
        qCritical("%s", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
