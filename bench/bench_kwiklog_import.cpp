// The first steps of a KwikLog conversion as the user waits for them, timed whole and step by
// step: 200,000 QSO records in four QSO files staged, the repeats among them found, and the
// book rows of 50 state files of 584-byte records, every slot of every one of the 3,077
// counties filled, added. The files are written before the timing starts.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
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
