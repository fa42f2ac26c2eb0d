// The crash-safety harness. "run" kills children part-way through each operation and checks
// what they leave (see KillRun); "child" is the side that is killed: it signs in on a data
// folder, says "ready" on its standard output and runs one operation.
//
//   crash_harness run [--kills N] [--seed S] [--work FOLDER] [--operations a,b,...] [--power-loss] [--plant-lost-save]
//   crash_harness child OPERATION FOLDER [--record FILE] [--power-loss] [--plant-lost-save]
//
// With --power-loss the child's files go through a layer that keeps every write in memory until
// its file is synced, so that the kill loses what a power failure would lose (PowerLossVfs).
// --plant-lost-save makes that layer lose synced writes too: a fault the checks must find.
//   crash_harness sign-in FOLDER
#include "CommitReports.h"
#include "CrashOperations.h"
#include "KillRun.h"
#include "KilledFolderChecks.h"
#include "PowerLossVfs.h"
#include "StateDigest.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/SilentPrompt.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <cstdio>
#include <exception>

namespace {

int child(const QStringList& args)
{
    const auto op = args.size() >= 2 ? CrashOperations::fromName(args.at(0)) : std::nullopt;
    if (!op) {
        std::fprintf(stderr, "child: unknown operation\n");
        return 2;
    }
    const QString folder = args.at(1);
    QString recordFile;
    bool powerLoss = false;
    PowerLossVfs::Options layer;
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--record") && i + 1 < args.size())
            recordFile = args.at(++i);
        else if (args.at(i) == QLatin1String("--power-loss"))
            powerLoss = true;
        else if (args.at(i) == QLatin1String("--plant-lost-save"))
            layer.forgetSyncs = true;
    }
    // Before the first connection: every file of the run goes through the layer, and every
    // connection's commits are watched.
    if (powerLoss && !PowerLossVfs::install(layer)) {
        std::fprintf(stderr, "child: the power-loss file layer could not be installed\n");
        return 2;
    }
    CommitReports::install();

    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.ini")));
    SilentPrompt prompt;
    // A clock that stands still, so every run of an operation writes the same rows.
    FakeClock clock;
    Session session(settings, prompt, clock);
    session.setDataFolder(folder);
    CrashOperations::signIn(session);

    QList<StateDigest> boundaries;
    CrashOperations::BoundaryListener atBoundary;
    if (!recordFile.isEmpty()) {
        // Every boundary, repeated states too: the parent counts the marks of a killed child.
        atBoundary = [&] { boundaries << StateDigest::ofFolder(folder); };
        atBoundary();
    } else {
        // The parent places its kill by these marks: one at each boundary between units.
        atBoundary = [] {
            std::fputs("mark\n", stdout);
            std::fflush(stdout);
        };
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Each commit as it begins and as it returns: the parent holds a killed folder to every
    // commit the child had seen return.
    if (recordFile.isEmpty()) {
        CommitReports::setListener([](CommitReports::Event event) {
            std::fputs(event == CommitReports::Event::Begins ? "commit\n" : "committed\n", stdout);
            std::fflush(stdout);
        });
    }

    const QString error = CrashOperations::run(*op, session, atBoundary);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    // The work is over; what follows is the program's own ending.
    CommitReports::setListener({});
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    if (!recordFile.isEmpty()) {
        session.closeAll();
        atBoundary();
        QFile out(recordFile);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        for (const StateDigest& b : std::as_const(boundaries))
            out.write(b.serialise() + "----\n");
    }
    return 0;
}

int runKills(const QStringList& args)
{
    KillRun::Options options;
    options.program = QCoreApplication::applicationFilePath();
    options.workFolder = QDir::temp().filePath(QStringLiteral("vurida-crash-") + QUuid::createUuid().toString(QUuid::Id128));
    bool ownFolder = true;
    for (int i = 0; i < args.size(); i += 2) {
        const QString& key = args.at(i);
        if (key == QLatin1String("--power-loss") || key == QLatin1String("--plant-lost-save")) {
            (key == QLatin1String("--power-loss") ? options.powerLoss : options.plantLostSave) = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "option %s wants a value\n", key.toUtf8().constData());
            return 2;
        }
        const QString& value = args.at(i + 1);
        if (key == QLatin1String("--kills")) {
            options.killsPerOperation = value.toInt();
        } else if (key == QLatin1String("--seed")) {
            options.seed = value.toULongLong();
        } else if (key == QLatin1String("--work")) {
            options.workFolder = value;
            ownFolder = false;
        } else if (key == QLatin1String("--operations")) {
            options.operations.clear();
            for (const QString& name : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto op = CrashOperations::fromName(name.trimmed());
                if (!op) {
                    std::fprintf(stderr, "unknown operation %s\n", name.toUtf8().constData());
                    return 2;
                }
                options.operations << *op;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.toUtf8().constData());
            return 2;
        }
    }
    options.note = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    std::printf("crash runs%s: %d kills per operation, seed %llu, work folder %s\n", options.powerLoss ? " (power loss)" : "",
                options.killsPerOperation, static_cast<unsigned long long>(options.seed), options.workFolder.toUtf8().constData());
    bool clean = true;
    try {
        KillRun run(options);
        std::printf("%-20s %6s %6s %8s %6s %6s %6s %6s %9s %9s %6s %6s %10s %8s\n", "operation", "units", "op ms", "kills", "inside",
                    "commit", "ended", "midway", "put right", "integrity", "half", "lost", "disagree", "sign-in");
        for (const KillRun::Figures& f : run.run()) {
            std::printf("%-20s %6d %6.0f %8d %6d %6d %6d %6d %9d %9d %6d %6d %10d %8d\n", CrashOperations::nameOf(f.operation).toUtf8().constData(),
                        f.boundaries - 1, f.operationMs, f.kills, f.landedInside, f.insideCommit, f.endedBeforeKill, f.landedMidway,
                        f.putRight, f.integrityFailures, f.halfWritten, f.lost, f.disagreements, f.signInFailures);
            clean = clean && f.clean();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the crash runs could not be set up: %s\n", e.what());
        clean = false;
    }
    if (ownFolder)
        QDir(options.workFolder).removeRecursively();
    return clean ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString mode = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (mode == QLatin1String("child"))
            return child(args);
        if (mode == QLatin1String("run"))
            return runKills(args);
        // Signs in on a folder as it stands (a kept copy of a killed run's files).
        if (mode == QLatin1String("sign-in") && args.size() == 1) {
            const QString problem = KilledFolderChecks::signInProblem(args.at(0), CrashOperations::userCall());
            std::printf("%s\n", problem.isEmpty() ? "clean" : problem.toUtf8().constData());
            return problem.isEmpty() ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: crash_harness run [--kills N] [--seed S] [--work FOLDER] [--operations a,b]\n"
                         "       crash_harness child OPERATION FOLDER [--record FILE]\n"
                         "       crash_harness sign-in FOLDER\n");
    return 2;
}
