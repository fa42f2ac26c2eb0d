// SPDX-License-Identifier: GPL-3.0-or-later
// The crash-safety harness. "run" kills children part-way through each operation and checks
// what they leave (see KillRun); "child" is the side that is killed: it signs in on a data
// folder, says "ready" on its standard output and runs one operation, then waits until its input
// closes; "replay" runs one power-loss kill again from what a failed kill printed.
//
//   crash_harness run [--kills N] [--seed S] [--work FOLDER] [--operations a,b,...] [--power-loss] [--plant-lost-save] [--plant P]
//   crash_harness replay OPERATION --vfs-seed S --disk-calls N [--work FOLDER] [--keep FOLDER] [--plant-lost-save] [--plant P]
//   crash_harness child OPERATION FOLDER [--record FILE] [--power-loss] [--plant-lost-save]
//                       [--vfs-seed S] [--control FILE] [--stop-after N] [--plant split-delete|split-append]
//   crash_harness recalculate FOLDER
//
// With --power-loss the child's files go through a layer that keeps every write in memory until
// its file is synced, so that the kill loses what a power failure would lose (PowerLossVfs); the
// layer's seed decides which unsynced blocks reach the disk and how the last one tears.
// --plant-lost-save makes that layer lose synced writes too, and --plant runs the operation
// with a fault of its own (CrashOperations::plants): faults the checks must find. "recalculate"
// prints the hashes of the books a Recalculate makes of a folder's QSOs (the recording child asks
// it at each boundary; it runs beside the child's own session).
//   crash_harness sign-in FOLDER
#include "CommitReports.h"
#include "CrashOperations.h"
#include "KillRun.h"
#include "KilledFolderChecks.h"
#include "PowerLossVfs.h"
#include "StateDigest.h"
#include "core/Session.h"
#include "platform/DurableFile.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/SilentPrompt.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QUuid>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// The program's durable writes of its own (DurableFile) go through the power-loss layer too.
class LayerDisk : public DurableFile::Disk
{
public:
    bool syncFile(const QString& path) override { return PowerLossVfs::syncFile(QFile::encodeName(path).toStdString()); }
    bool syncFolder(const QString& folder) override { return PowerLossVfs::syncFolder(QFile::encodeName(folder).toStdString()); }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        return PowerLossVfs::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target).toStdString(), replace);
    }
};

int child(const QStringList& args)
{
    const auto op = args.size() >= 2 ? CrashOperations::fromName(args.at(0)) : std::nullopt;
    if (!op) {
        std::fprintf(stderr, "child: unknown operation\n");
        return 2;
    }
    const QString folder = args.at(1);
    QString recordFile;
    QString plant;
    bool powerLoss = false;
    PowerLossVfs::Options layer;
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--record") && i + 1 < args.size())
            recordFile = args.at(++i);
        else if (args.at(i) == QLatin1String("--power-loss"))
            powerLoss = true;
        else if (args.at(i) == QLatin1String("--plant-lost-save"))
            layer.forgetSyncs = true;
        else if (args.at(i) == QLatin1String("--vfs-seed") && i + 1 < args.size())
            layer.seed = args.at(++i).toULongLong();
        else if (args.at(i) == QLatin1String("--control") && i + 1 < args.size())
            layer.controlFile = args.at(++i).toStdString();
        else if (args.at(i) == QLatin1String("--stop-after") && i + 1 < args.size())
            layer.stopAfter = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--plant") && i + 1 < args.size())
            plant = args.at(++i);
    }
    // Before the first connection: every file of the run goes through the layer, and every
    // connection's commits are watched.
    if (powerLoss && !PowerLossVfs::install(layer)) {
        std::fprintf(stderr, "child: the power-loss file layer could not be installed\n");
        return 2;
    }
    static LayerDisk layerDisk;
    if (powerLoss)
        DurableFile::setDisk(&layerDisk);
    CommitReports::install();

    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.ini")));
    SilentPrompt prompt;
    // A clock that stands still, so every run of an operation writes the same rows.
    FakeClock clock;
    Session session(settings, prompt, clock);
    session.setDataFolder(folder);
    CrashOperations::signIn(session);

    // The recording run also keeps the state at every boundary, repeated states too: the parent
    // counts the marks of a killed child. Its own reading of the files is no commit of the work.
    QList<StateDigest> boundaries;
    // And the rows that disagree there: every boundary is a state a crash can leave. Its books
    // must be what a Recalculate of its QSOs makes (asked of a process of its own, once for each
    // state of what a Recalculate reads), and each QSO must hold the flags and problems it holds
    // before or after the work (known once the work is over).
    QList<QMap<QString, qint64>> disagreeing;
    QList<KilledFolderChecks::QsoRows> qsoRows;
    QHash<QByteArray, StateDigest> recalculated;
    QString recalculationFailure;
    bool reading = false;
    // The files are read again only where a commit changed them since the last boundary: a
    // rebuild passes a hundred boundaries, each of which changes one book of one log.
    StateDigest::Reader reader;
    QByteArray lastStamps;
    QMap<QString, qint64> lastDisagreements;
    const auto record = [&] {
        reading = true;
        QByteArray stamps;
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
            const QByteArray stamp = QFileInfo::exists(file.filePath() + QStringLiteral("-journal")) ? QByteArray() : StateDigest::fileStamp(file.filePath());
            if (stamp.isEmpty()) {
                stamps.clear();
                break;
            }
            stamps += file.fileName().toUtf8() + '\0' + stamp;
        }
        const bool unchanged = !stamps.isEmpty() && stamps == lastStamps && !boundaries.isEmpty();
        lastStamps = stamps;
        boundaries << reader.ofFolder(folder);
        // No file changed since the last boundary: its rows disagree as they did there.
        if (!unchanged)
            lastDisagreements = KilledFolderChecks::disagreements(folder);
        disagreeing << lastDisagreements;
        // A state repeated shares the rows of the one before (a rebuild passes a hundred).
        if (unchanged) {
            qsoRows << qsoRows.last();
        } else {
            const KilledFolderChecks::QsoRows rows = KilledFolderChecks::qsoRows(folder);
            qsoRows << (!qsoRows.isEmpty() && qsoRows.last() == rows ? qsoRows.last() : rows);
        }
        const QByteArray input = KilledFolderChecks::recalculationInput(boundaries.last());
        if (!recalculated.contains(input)) {
            QProcess recalculation;
            recalculation.start(QCoreApplication::applicationFilePath(), {QStringLiteral("recalculate"), folder});
            if (!recalculation.waitForFinished(-1) || recalculation.exitStatus() != QProcess::NormalExit || recalculation.exitCode() != 0)
                recalculationFailure = QString::fromUtf8(recalculation.readAllStandardError()).trimmed();
            recalculated.insert(input, StateDigest::parse(recalculation.readAllStandardOutput()));
        }
        KilledFolderChecks::add(disagreeing.last(), KilledFolderChecks::booksUnlikeRecalculation(boundaries.last(), recalculated.value(input)));
        if (!recalculationFailure.isEmpty())
            disagreeing.last()[QStringLiteral("the Recalculate failed: ") + recalculationFailure] = 1;
        reading = false;
    };
    if (!recordFile.isEmpty())
        record();
    // The parent places its kill by these marks: one at each boundary between units.
    const CrashOperations::BoundaryListener atBoundary = [&] {
        if (!recordFile.isEmpty())
            record();
        std::fputs("mark\n", stdout);
        std::fflush(stdout);
    };
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Each commit as it begins and as it returns: the parent holds a killed folder to every
    // commit the child had seen return.
    CommitReports::setListener([&reading](CommitReports::Event event) {
        if (reading)
            return;
        std::fputs(event == CommitReports::Event::Begins ? "commit\n" : "committed\n", stdout);
        std::fflush(stdout);
    });

    const QString error = CrashOperations::run(*op, session, atBoundary, plant);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    // The work is over; what follows is the program's own ending.
    CommitReports::setListener({});
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    // The program goes on running, its logs open, as it does once the user's save has returned:
    // a kill now must find every save kept.
    while (std::fgetc(stdin) != EOF) {
    }
    if (!recordFile.isEmpty()) {
        session.closeAll();
        record();
        for (qsizetype i = 0; i < boundaries.size(); ++i)
            KilledFolderChecks::add(disagreeing[i], KilledFolderChecks::qsoRowProblems(qsoRows.at(i), qsoRows.first(), qsoRows.last()));
        QFile out(recordFile);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        for (qsizetype i = 0; i < boundaries.size(); ++i) {
            QByteArray counts;
            for (auto it = disagreeing.at(i).cbegin(); it != disagreeing.at(i).cend(); ++it)
                counts += "#" + QByteArray::number(it.value()) + ' ' + it.key().toUtf8().replace('\n', ' ') + '\n';
            out.write(boundaries.at(i).serialise() + counts + "----\n");
        }
    }
    return 0;
}

void printFigures(const QList<KillRun::Figures>& figures)
{
    std::printf("%-20s %6s %7s %6s %6s %6s %6s %6s %6s %9s %9s %6s %6s %10s %8s %6s\n", "operation", "units", "commits", "op ms", "kills", "inside",
                "commit", "after", "midway", "put right", "integrity", "half", "lost", "disagree", "sign-in", "over");
    for (const KillRun::Figures& f : figures)
        std::printf("%-20s %6d %7d %6.0f %6d %6d %6d %6d %6d %9d %9d %6d %6d %10d %8d %6d\n", CrashOperations::nameOf(f.operation).toUtf8().constData(),
                    f.boundaries - 1, f.commits, f.operationMs, f.kills, f.landedInside, f.insideCommit, f.afterEnd, f.landedMidway, f.putRight,
                    f.integrityFailures, f.halfWritten, f.lost, f.disagreements, f.signInFailures, f.overCommitted);
}

// "run" and "replay": the options after the mode (and, for a replay, its operation).
int runKills(const QStringList& args, bool replay)
{
    KillRun::Options options;
    options.program = QCoreApplication::applicationFilePath();
    options.workFolder = QDir::temp().filePath(QStringLiteral("vurida-crash-") + QUuid::createUuid().toString(QUuid::Id128));
    bool ownFolder = true;
    std::optional<CrashOperations::Operation> replayed;
    quint64 layerSeed = 0;
    qint64 diskCalls = -1;
    QString keepIn;
    int from = 0;
    if (replay) {
        replayed = args.isEmpty() ? std::nullopt : CrashOperations::fromName(args.first());
        if (!replayed) {
            std::fprintf(stderr, "replay: unknown operation\n");
            return 2;
        }
        from = 1;
    }
    for (int i = from; i < args.size(); i += 2) {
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
        } else if (key == QLatin1String("--vfs-seed")) {
            layerSeed = value.toULongLong();
        } else if (key == QLatin1String("--disk-calls")) {
            diskCalls = value.toLongLong();
        } else if (key == QLatin1String("--plant")) {
            if (!CrashOperations::plants().contains(value)) {
                std::fprintf(stderr, "unknown plant %s\n", value.toUtf8().constData());
                return 2;
            }
            options.plant = value;
        } else if (key == QLatin1String("--keep")) {
            keepIn = value;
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
    if (replay && (layerSeed == 0 || diskCalls < 0)) {
        std::fprintf(stderr, "replay wants --vfs-seed and --disk-calls\n");
        return 2;
    }
    options.note = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    if (!replay)
        std::printf("crash runs%s: %d kills per operation, seed %llu, work folder %s\n", options.powerLoss ? " (power loss)" : "",
                    options.killsPerOperation, static_cast<unsigned long long>(options.seed), options.workFolder.toUtf8().constData());
    bool clean = true;
    try {
        KillRun run(options);
        const QList<KillRun::Figures> figures = replay ? QList<KillRun::Figures>{run.replay(*replayed, layerSeed, quint64(diskCalls), keepIn)}
                                                       : run.run();
        if (replay) {
            for (const QString& fault : figures.first().faults)
                std::printf("  FAULT %s\n", fault.toUtf8().constData());
            std::printf("bytes left on the disk: %s\n", figures.first().powerCuts.value(0).folderBytes.constData());
        }
        printFigures(figures);
        for (const KillRun::Figures& f : figures)
            clean = clean && f.clean();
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
        if (mode == QLatin1String("run") || mode == QLatin1String("replay"))
            return runKills(args, mode == QLatin1String("replay"));
        // Runs the sign-in's recovery of cut-short postings on a folder, as the checks do.
        if (mode == QLatin1String("recover") && args.size() == 1) {
            const KilledFolderChecks::Recovery recovery = KilledFolderChecks::recoverAsSignInDoes(args.at(0));
            std::printf("%d put right%s%s\n", recovery.putRight, recovery.problem.isEmpty() ? "" : ": ", recovery.problem.toUtf8().constData());
            return recovery.problem.isEmpty() ? 0 : 1;
        }
        if (mode == QLatin1String("recalculate") && args.size() == 1) {
            const QByteArray books = KilledFolderChecks::recalculatedBooks(args.at(0)).serialise();
            std::fwrite(books.constData(), 1, size_t(books.size()), stdout);
            return 0;
        }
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
    std::fprintf(stderr, "usage: crash_harness run [--kills N] [--seed S] [--work FOLDER] [--operations a,b] [--power-loss] [--plant P]\n"
                         "       crash_harness replay OPERATION --vfs-seed S --disk-calls N [--work FOLDER] [--keep FOLDER] [--plant P]\n"
                         "       crash_harness recalculate FOLDER\n"
                         "       crash_harness child OPERATION FOLDER [--record FILE]\n"
                         "       crash_harness sign-in FOLDER\n"
                         "       crash_harness recover FOLDER\n");
    return 2;
}
