// The ADIF import as a user meets it, posting on, each run timed whole and phase by phase:
// - NewInstallation: a first New Import of a 200,000-QSO file into a new installation's log, with
//   the books a new log has;
// - KnownCalls: 100,000 records appended to a log of 200,000 QSOs with 30 tracked books, every
//   call in the directory;
// - TenPercentNewCalls: the same with one record in ten from a call the directory does not hold.
// The files use the generated directory's calls and the real county list, four records to a line
// in places and a few records that cannot be read.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"
#include "transfer/clsADIF.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

constexpr int kBooks = 30;

// The processor time this thread has used: on a busy machine it tells a phase's own work from
// the time it waited for a processor.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Notes when each phase begins; Cancel stays live (polled) but is never pressed.
class PhaseClock : public NullProgressReporter
{
public:
    QMap<QString, double> seconds;
    QMap<QString, double> cpuSeconds;
    void setTaskCaption(const QString& text) override
    {
        close();
        m_phase = text;
        m_cpuStart = threadSeconds();
        m_timer.start();
    }
    void close()
    {
        if (!m_phase.isEmpty()) {
            seconds[m_phase] += double(m_timer.nsecsElapsed()) / 1e9;
            cpuSeconds[m_phase] += threadSeconds() - m_cpuStart;
        }
        m_phase.clear();
    }

private:
    QString m_phase;
    QElapsedTimer m_timer;
    double m_cpuStart = 0;
};

struct Case
{
    const char* name;
    int logQsos;     // QSOs of the generated log before the import
    int records;     // records of the file
    int newCallEvery; // one record in this many has a call new to the directory; 0: none
    bool trackedBooks; // 30 tracked books made in the log; otherwise the new log's own
    bool newImport;
};

struct Installation
{
    const Case& c;
    QString folder = BenchSupport::scratchFolder(QStringLiteral("adif-import"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    QString file = folder + QStringLiteral("/import.adi");

    explicit Installation(const Case& which)
        : c(which)
    {
        options.qsoCount = c.logQsos;
        data = DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = quiet->session;
        s.setCurrentCall(options.userCall);
        s.setUserCall(options.userCall);
        s.setCurrentCallId(1);
        CountyHunters::GetAll(s);
        SqliteDatabase& log = s.logDb();
        if (c.trackedBooks) {
            Transaction tx(log);
            int n = 0;
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                if (b.kind != BookCatalogue::Kind::SingleSlot && b.kind != BookCatalogue::Kind::MultiSlot)
                    continue;
                if (n++ == kBooks)
                    break;
                CreateBookTableOfShape(log, b.table, b.shape);
                AddBookListRow(log, b.name, 1);
            }
            tx.commit();
        }
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
        writeFile();
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    void writeFile()
    {
        SqliteDatabase& log = quiet->session.logDb();
        QStringList calls;
        RecordSet rc = log.query(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] > 1 ORDER BY [Call ID] LIMIT 20000"));
        for (rc.moveFirst(); !rc.eof(); rc.moveNext())
            calls << rc.text(QStringLiteral("Current Call"));
        QStringList counties;
        RecordSet rl = log.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999"));
        for (rl.moveFirst(); !rl.eof(); rl.moveNext())
            counties << rl.text(QStringLiteral("State ID")) + QLatin1Char(',') + rl.text(QStringLiteral("County"));
        const char* bands[] = {"20M", "40M", "17M", "15M", "80M"};
        const char* freqs[] = {"14.336", "7.188", "18.136", "21.336", "3.862"};
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("Generated for the benchmark\n<ADIF_VER:5>3.1.0 <EOH>\n");
        auto field = [](const char* tag, const QByteArray& v) { return "<" + QByteArray(tag) + ":" + QByteArray::number(v.size()) + ">" + v; };
        // Dates a real file holds: a new installation's file is the user's whole log from another
        // program, over the generated log's years; an appended file starts after the log's last
        // day, so its records are new QSOs. Either way every date is past, never one the import
        // refuses as after today.
        const QDate first = c.logQsos == 0 ? options.firstDate : options.firstDate.addYears(options.years);
        const QDate last(2026, 6, 30);
        const qint64 perDay = (c.records + first.daysTo(last)) / (first.daysTo(last) + 1);
        for (int i = 0; i < c.records; ++i) {
            const QDate date = first.addDays(i / perDay);
            const int b = i % 5;
            const QByteArray call = c.newCallEvery > 0 && i % c.newCallEvery == 0 ? "KN" + QByteArray::number(i) + "X"
                                                                                  : calls[i % calls.size()].toUtf8();
            QByteArray rec = field("CALL", call) + field("QSO_DATE", date.toString(QStringLiteral("yyyyMMdd")).toUtf8())
                             + field("TIME_ON", QTime(0, 0).addSecs((i % 1440) * 60).toString(QStringLiteral("HHmm")).toUtf8())
                             + field("BAND", bands[b]) + field("FREQ", freqs[b]) + field("MODE", i % 3 ? "SSB" : "CW")
                             + field("RST_SENT", i % 3 ? "59" : "599") + field("RST_RCVD", i % 3 ? "57" : "579")
                             + field("CNTY", counties[(i * 7) % counties.size()].toUtf8()) + field("QSL_RCVD", i % 10 ? "N" : "Y");
            if (i % 5000 == 4999)
                rec = "<CALL:x>BROKEN";
            f.write(rec + "<EOR>" + (i % 4 == 3 ? "\r\n" : " "));
        }
    }
};

void BM_AdifImport(benchmark::State& state, const Case& c)
{
    for (auto _ : state) {
        Installation inst(c); // not timed: the manual time below is the import's own
        PhaseClock clock;
        clsADIF adif(inst.quiet->session, clock);
        AdifImportSettings& s = adif.settings();
        s.fileName = QStringLiteral("import.adi");
        s.myState = QStringLiteral("IA");
        s.myCounty = QStringLiteral("Polk");
        s.myCountyId = 9999;
        adif.setNewImport(c.newImport);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadSeconds();
        const clsADIF::Result r = adif.Import(inst.file);
        const double took = double(timer.nsecsElapsed()) / 1e9;
        state.counters["total_cpu_s"] = threadSeconds() - cpuStart;
        clock.close();
        state.SetIterationTime(took);
        state.counters["new_qsos"] = double(r.newQsos);
        state.counters["staged_rows"] = double(r.stagedRows);
        state.counters["unreadable"] = r.malformedRecords;
        state.counters["total_s"] = took;
        for (auto it = clock.seconds.cbegin(); it != clock.seconds.cend(); ++it) {
            const std::string phase = "phase" + it.key().section(QLatin1Char(' '), 1, 1).toStdString();
            state.counters[phase + "_s"] = it.value();
            state.counters[phase + "_cpu_s"] = clock.cpuSeconds.value(it.key());
        }
    }
}

const Case kNewInstallation{"NewInstallation", 0, 200000, 0, false, true};
const Case kKnownCalls{"KnownCalls", 200000, 100000, 0, true, false};
const Case kTenPercentNewCalls{"TenPercentNewCalls", 200000, 100000, 10, true, false};

BENCHMARK_CAPTURE(BM_AdifImport, NewInstallation, kNewInstallation)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_AdifImport, KnownCalls, kKnownCalls)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_AdifImport, TenPercentNewCalls, kTenPercentNewCalls)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
