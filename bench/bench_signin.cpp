// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in of a busy user's log (200,000 QSOs, a directory of 30,000 stations) as the program
// does it: the main window shown with its sign-in screen, then the time from the click on the
// call's button to the main menu shown, less the 3-second reading pause the sign-in makes on
// purpose (no club server is set, so the version check asks nothing). The first sign-in of a log
// (the schema upgrade and the date stamps do their work) and a later one (every step finds its
// work done), each in this process and in a fresh process of its own as the program signs in
// after a start; each step's mean time is reported in milliseconds beside the whole. A program
// that ended cleanly leaves its files marked so (as the program's own end does), so a later
// sign-in skips the full checks that a first sign-in or one after a crash runs.
#include "BenchSupport.h"
#include "books/BookLists.h"
#include "core/DatabaseCheckSchedule.h"
#include "core/Session.h"
#include "needs/NeedKinds.h"
#include "platform/HugePageHeap.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "core/clsSettings.h"
#include "core/SchemaNames.h"
#include "shell/DataFolderLock.h"
#include "shell/StartupSequence.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmMainMenu.h"
#include "shell/screens/frmSplash.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// The generated installation, made once; each first sign-in works on a copy of its files.
struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("signin"));
    DataGeneratorOptions options;
    GeneratedData data = DataGenerator(options).generate(folder);

    ~Installation() { QDir(folder).removeRecursively(); }

    QStringList files() const { return QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files); }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void copyFiles(const QString& to)
{
    const Installation& inst = installation();
    for (const QString& name : inst.files()) {
        QFile::remove(QDir(to).filePath(name));
        QFile::copy(QDir(inst.folder).filePath(name), QDir(to).filePath(name));
    }
}

// One program start: a session of its own and its main window shown with the sign-in screen,
// as the program starts (the last sign-in's call read, the data folder locked); run() clicks
// the call's button.
struct SignIn
{
    explicit SignIn(const QString& folder)
        : quiet(folder)
    {
        clsSettings& settings = quiet.session.userSettings();
        settings.GetLastUser();
        settings.setLastUserFolder(folder);
        settings.SaveLastUser();
        DataFolderLock::lock(quiet.session, folder);
        main = std::make_unique<frmMain>(quiet.session);
        main->showMaximized();
        QCoreApplication::processEvents();
        if (frmSplash* splash = main->signInScreen())
            splash->setPause([](int) {});
    }

    // The click on the call to the main menu shown; its milliseconds, or -1 when the main menu
    // did not open.
    double run(const QString& call)
    {
        QPointer<frmSplash> splash = main->signInScreen();
        QPushButton* button = nullptr;
        for (QPushButton* b : splash ? splash->findChildren<QPushButton*>() : QList<QPushButton*>()) {
            if (b->objectName().startsWith(QLatin1String("optCall_")) && b->text() == call)
                button = b;
        }
        if (!button)
            return -1;
        QElapsedTimer timer;
        timer.start();
        button->click();
        if (splash)
            timings = splash->startupTimings();
        // What the click left for the event loop: the main menu shown, the sign-in screen gone.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double ms = timer.nsecsElapsed() / 1e6;
        auto* menu = main->findChild<frmMainMenu*>();
        return menu && menu->isVisible() ? ms : -1;
    }

    // As the program ends: connections closed, the files marked closed cleanly.
    void endCleanly(const QString& folder)
    {
        main.reset();
        quiet.session.closeAll();
        DatabaseCheckSchedule::closedCleanly(quiet.settings, folder);
    }

    BenchSupport::QuietSession quiet;
    std::unique_ptr<frmMain> main;
    QList<StartupSequence::Timing> timings;
};

void addStepTimes(QHash<QString, double>& totals, QStringList& order, const QList<StartupSequence::Timing>& timings)
{
    for (const auto& t : timings) {
        if (!totals.contains(t.name))
            order << t.name;
        totals[t.name] += double(t.elapsedNs) / 1e6;
    }
}

void report(benchmark::State& state, const QHash<QString, double>& totals, const QStringList& order)
{
    const double runs = double(state.iterations());
    int i = 0;
    for (const QString& name : order)
        state.counters[QStringLiteral("%1 %2 ms").arg(++i, 2, 10, QLatin1Char('0')).arg(name).toStdString()] = totals.value(name) / runs;
    state.counters["QSOs"] = double(installation().data.qsos);
}

// Times one sign-in per iteration on folder, from the click to the main menu; with freshCopy
// each starts from a new copy of the generated files (copied outside the timing).
void measureSignIns(benchmark::State& state, const QString& folder, bool freshCopy)
{
    QHash<QString, double> totals;
    QStringList order;
    std::vector<double> signIns;
    for (auto _ : state) {
        if (freshCopy)
            copyFiles(folder);
        auto signIn = std::make_unique<SignIn>(folder);
        const double ms = signIn->run(installation().options.userCall);
        if (ms < 0) {
            state.SkipWithError("the sign-in did not reach the main menu");
            break;
        }
        state.SetIterationTime(ms / 1000);
        signIns.push_back(ms);
        addStepTimes(totals, order, signIn->timings);
        signIn->endCleanly(folder);
    }
    report(state, totals, order);
    BenchSupport::reportMedianAndWorst(state, signIns);
}

void BM_FirstSignIn(benchmark::State& state)
{
    installation();
    const QString folder = BenchSupport::scratchFolder(QStringLiteral("signin-first"));
    measureSignIns(state, folder, true);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_FirstSignIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SignIn(benchmark::State& state)
{
    const QString folder = BenchSupport::scratchFolder(QStringLiteral("signin-again"));
    copyFiles(folder);
    // The first sign-in of the copy has done the upgrade; the ones measured find it done.
    {
        SignIn first(folder);
        first.run(installation().options.userCall);
        first.endCleanly(folder);
    }
    measureSignIns(state, folder, false);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

const char* const ChildFlag = "--sign-in-child";
const char* const FloorFlag = "--floor-child";
// The floor child's line with its time (milliseconds).
const char* const FloorLine = "floor ms";
// The floor child's line with the time of its reads alone (milliseconds).
const char* const FloorReadsLine = "floor reads ms";
// The child's line with its peak resident memory (MB), apart from its steps' times.
const char* const PeakLine = "peak MB";
// The child's line with the time from the click to the main menu (milliseconds).
const char* const SignInLine = "click to main menu ms";

// A later sign-in in a process of its own, started for it: the time from the click to the main
// menu as the child measured it (its heap grows from nothing, as the program's does), and the
// whole process with its start and end.
void BM_SignInFreshProcess(benchmark::State& state)
{
    const QString folder = BenchSupport::scratchFolder(QStringLiteral("signin-fresh"));
    copyFiles(folder);
    {
        SignIn first(folder);
        first.run(installation().options.userCall);
        first.endCleanly(folder);
    }
    // The floor runs in a fresh process of its own just before each sign-in, so a change in the
    // machine's load meets both alike; the ratio is of their medians.
    std::vector<double> floors;
    std::vector<double> floorReads;
    double floorPeakMb = 0;
    const auto runFloor = [&] {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(FloorFlag), folder, installation().options.userCall});
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            return false;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab < 0)
                continue;
            if (line.left(tab) == FloorLine)
                floors.push_back(line.mid(tab + 1).toDouble());
            else if (line.left(tab) == FloorReadsLine)
                floorReads.push_back(line.mid(tab + 1).toDouble());
            else if (line.left(tab) == PeakLine)
                floorPeakMb = std::max(floorPeakMb, line.mid(tab + 1).toDouble());
        }
        return true;
    };
    QHash<QString, double> totals;
    QStringList order;
    double processMs = 0, peakMb = 0;
    std::vector<double> signIns;
    for (auto _ : state) {
        if (!runFloor()) {
            state.SkipWithError("the floor's child did not finish");
            break;
        }
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildFlag), folder, installation().options.userCall});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child's sign-in did not reach the main menu");
            break;
        }
        processMs += timer.nsecsElapsed() / 1e6;
        double signInMs = 0;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab < 0)
                continue;
            const QString name = QString::fromUtf8(line.left(tab));
            if (name == QLatin1String(PeakLine)) {
                peakMb = std::max(peakMb, line.mid(tab + 1).toDouble());
                continue;
            }
            const double ms = line.mid(tab + 1).toDouble();
            if (name == QLatin1String(SignInLine)) {
                signInMs = ms;
                continue;
            }
            if (!totals.contains(name))
                order << name;
            totals[name] += ms;
        }
        state.SetIterationTime(signInMs / 1000);
        signIns.push_back(signInMs);
    }
    report(state, totals, order);
    state.counters["process ms"] = processMs / double(state.iterations());
    state.counters["MB peak"] = peakMb;
    BenchSupport::reportMedianAndWorst(state, signIns);
    std::sort(floors.begin(), floors.end());
    const double floorMs = floors.empty() ? 0 : floors[floors.size() / 2];
    state.counters["floor ms"] = floorMs;
    std::sort(floorReads.begin(), floorReads.end());
    const double floorReadsMs = floorReads.empty() ? 0 : floorReads[floorReads.size() / 2];
    state.counters["floor reads ms"] = floorReadsMs;
    state.counters["floor MB peak"] = floorPeakMb;
    if (floorMs > 0 && !signIns.empty()) {
        std::vector<double> sorted = signIns;
        std::sort(sorted.begin(), sorted.end());
        state.counters["ratio median/floor"] = sorted[sorted.size() / 2] / floorMs;
        if (floorReadsMs > 0)
            state.counters["ratio median/floor reads"] = sorted[sorted.size() / 2] / floorReadsMs;
    }
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_SignInFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The child: one sign-in on the folder, its steps' times and the whole on standard output, a
// clean end.
int signInChild(const QString& folder, const QString& call)
{
    SignIn signIn(folder);
    const double ms = signIn.run(call);
    for (const auto& t : signIn.timings)
        std::printf("%s\t%f\n", t.name.toUtf8().constData(), double(t.elapsedNs) / 1e6);
    std::printf("%s\t%f\n", SignInLine, ms);
    std::printf("%s\t%f\n", PeakLine, BenchSupport::peakMemoryMB());
    signIn.endCleanly(folder);
    return ms >= 0 ? 0 : 1;
}

// The floor's child, a fresh process as the sign-in's is: what a later sign-in cannot do
// without, with the C API on the program's own connection (its schema and settings, the shared
// database attached): the directory's nine queries, every row of each tracked book's table and
// the county list with the states' county counts, every column read, nothing kept; and the two
// writes to disk the user waits for, which no sign-in can leave out: the log and the shared
// database marked in use in the settings (the mark that sends a crashed session's files to the
// full check), and the date stamps of both files written in one transaction. The floor writes
// the stamps they hold and, after the timing, ends as the program does (the files marked closed
// cleanly), so the sign-in after it finds the files as after a sign-in's clean end. The schema
// checks, the upgrade's look at the log, the screens and the building of the directory and
// needs are not in it.
int floorChild(const QString& folder, const QString& call)
{
    QElapsedTimer timer;
    timer.start();
    // The same room for what is read as the sign-in has.
    const HugePageHeap room(StartupSequence::HeapRoom);
    BenchSupport::QuietSession quiet(folder);
    quiet.session.setCurrentCall(call);
    SqliteDatabase& log = quiet.session.logDb();
    QStringList queries = BenchSupport::directoryFloorQueries();
    queries << QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties]")
            << QStringLiteral("SELECT [State ID], [County Count] FROM [States]");
    {
        SqliteStatement books = log.prepare(QStringLiteral("SELECT [Book Name] FROM [Book List] WHERE ") + BookLists::TrackedCondition());
        while (books.step()) {
            const std::optional<NeedKinds::Kind> kind = NeedKinds::of(books.text(0).trimmed());
            if (kind)
                queries << QStringLiteral("SELECT * FROM main.") + SchemaNames::QuoteTableName(kind->book->table);
        }
    }
    qint64 bytes = 0;
    for (const QString& sql : queries) {
        SqliteStatement s = log.prepare(sql);
        sqlite3_stmt* h = s.handle();
        const int columns = sqlite3_column_count(h);
        while (s.step()) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(h, c) == SQLITE_INTEGER)
                    bytes += sqlite3_column_int64(h, c);
                else
                    bytes += sqlite3_column_bytes(h, c) + (sqlite3_column_text(h, c) != nullptr);
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    const double readsMs = timer.nsecsElapsed() / 1e6;
    // The files marked in use, as the sign-in marks them: one write of the settings.
    DatabaseCheckSchedule::inUse(quiet.settings, {quiet.session.logPath(), quiet.session.commonPath()});
    // Both date stamps in one transaction across the two files, as the sign-in writes them.
    log.exec(QStringLiteral("BEGIN IMMEDIATE"));
    log.exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = [Date Stamp]"));
    log.exec(QStringLiteral("UPDATE common.[Date Stamp - Common] SET [Date Stamp] = [Date Stamp] WHERE [User ID] = "
                            "(SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = ? COLLATE NOCASE LIMIT 1)"),
             {call});
    log.exec(QStringLiteral("COMMIT"));
    std::printf("%s\t%f\n", FloorLine, timer.nsecsElapsed() / 1e6);
    std::printf("%s\t%f\n", FloorReadsLine, readsMs);
    // As the program ends: the files marked closed cleanly with their new size and time, so
    // the sign-in after the floor skips the full checks as it does after a sign-in's clean end.
    quiet.session.closeAll();
    DatabaseCheckSchedule::closedCleanly(quiet.settings, folder);
    std::printf("%s\t%f\n", PeakLine, BenchSupport::peakMemoryMB());
    std::printf("statements\t%d\n", int(queries.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], FloorFlag) == 0) {
        QCoreApplication app(argc, argv);
        return floorChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    if (argc == 4 && std::strcmp(argv[1], ChildFlag) == 0) {
        QApplication app(argc, argv);
        return signInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
