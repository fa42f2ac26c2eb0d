// Sign-in of a busy user's log (200,000 QSOs, a directory of 30,000 stations) up to the main
// menu through the start-up sequence, without screens and without the 3-second reading pause:
// the first sign-in of a log (the schema upgrade and the date stamps do their work) and a later
// one (every step finds its work done). Each step's mean time is reported in milliseconds.
#include "BenchSupport.h"
#include "core/Session.h"
#include "shell/StartupContext.h"
#include "shell/StartupHooks.h"
#include "shell/StartupSequence.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <memory>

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

// One program start: a session of its own and the sequence run to the main menu.
struct SignIn
{
    explicit SignIn(const QString& folder)
        : quiet(folder)
    {
        hooks.pause = [](int) {};
        hooks.openMainMenu = [this] { menuOpened = true; };
    }

    bool run()
    {
        StartupContext ctx(quiet.session, hooks);
        ctx.call = installation().options.userCall;
        ctx.versionCaptionText = QStringLiteral("Version: ");
        return sequence.run(ctx) == StartupSequence::Outcome::Completed && menuOpened;
    }

    BenchSupport::QuietSession quiet;
    StartupHooks hooks;
    StartupSequence sequence;
    bool menuOpened = false;
};

void addStepTimes(QHash<QString, double>& totals, QStringList& order, const StartupSequence& sequence)
{
    for (const auto& t : sequence.timings()) {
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

// Times one sign-in per iteration on folder; with freshCopy each starts from a new copy of the
// generated files (copied outside the timing).
void measureSignIns(benchmark::State& state, const QString& folder, bool freshCopy)
{
    QHash<QString, double> totals;
    QStringList order;
    for (auto _ : state) {
        state.PauseTiming();
        if (freshCopy)
            copyFiles(folder);
        auto signIn = std::make_unique<SignIn>(folder);
        state.ResumeTiming();
        if (!signIn->run())
            state.SkipWithError("the sign-in did not reach the main menu");
        state.PauseTiming();
        addStepTimes(totals, order, signIn->sequence);
        signIn.reset();
        state.ResumeTiming();
    }
    report(state, totals, order);
}

void BM_FirstSignIn(benchmark::State& state)
{
    installation();
    const QString folder = BenchSupport::scratchFolder(QStringLiteral("signin-first"));
    measureSignIns(state, folder, true);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_FirstSignIn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SignIn(benchmark::State& state)
{
    const QString folder = BenchSupport::scratchFolder(QStringLiteral("signin-again"));
    copyFiles(folder);
    // The first sign-in of the copy has done the upgrade; the ones measured find it done.
    SignIn(folder).run();
    measureSignIns(state, folder, false);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
