#include "KillRun.h"
#include "KilledFolderChecks.h"
#include "StateDigest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using CrashOperations::Operation;

constexpr int kChildTimeoutMs = 10 * 60 * 1000;
const QByteArray kBoundarySeparator = "----\n";

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        fail(QStringLiteral("cannot make %1").arg(to));
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            fail(QStringLiteral("cannot copy %1 to %2").arg(name, to));
    }
}

// A child working on one folder; started, it has signed in once it says "ready".
class Child
{
public:
    Child(const QString& program, Operation op, const QString& folder, const QStringList& extra = {})
    {
        m_process.setProgram(program);
        m_process.setArguments(QStringList{QStringLiteral("child"), CrashOperations::nameOf(op), folder} + extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(30000))
            fail(QStringLiteral("the child did not start: %1").arg(m_process.errorString()));
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(kChildTimeoutMs))
                fail(QStringLiteral("the child ended before it was ready: %1").arg(QString::fromUtf8(m_process.readAllStandardError())));
        }
        if (m_process.readLine().trimmed() != "ready")
            fail(QStringLiteral("the child said something other than ready"));
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for the next line of the child's output ("mark" at a unit boundary, "done" at the
    // end of the work); false when the child ended first.
    bool nextLine(QByteArray& line)
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(kChildTimeoutMs)) {
                if (!m_process.canReadLine())
                    return false;
            }
        }
        line = m_process.readLine().trimmed();
        if (line == "done")
            m_done = true;
        return true;
    }
    // Reads up to the nth mark (0: the start of the work, at once); false when the work ended first.
    bool waitForMark(int n)
    {
        QByteArray line;
        while (m_marks < n) {
            if (!nextLine(line) || line == "done")
                return false;
            if (line == "mark")
                ++m_marks;
        }
        return true;
    }
    // The times of the marks from the start of the work, the end of the work last.
    QList<double> markTimes()
    {
        QList<double> times{0};
        QElapsedTimer timer;
        timer.start();
        QByteArray line;
        while (nextLine(line)) {
            if (line == "mark" || line == "done")
                times << double(timer.nsecsElapsed()) / 1e6;
            if (line == "done")
                break;
        }
        return times;
    }
    // Whether the child said its work was over (what it said before ending is read first).
    bool saidDone()
    {
        QByteArray line;
        while (!m_done && m_process.canReadLine())
            nextLine(line);
        m_done = m_done || m_process.readAllStandardOutput().contains("done");
        return m_done;
    }

    // Waits for the end of a run that is not killed; its error output when it failed.
    QString finish()
    {
        if (!m_process.waitForFinished(kChildTimeoutMs))
            return QStringLiteral("the child did not finish");
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            return QStringLiteral("the child failed (%1): %2").arg(m_process.exitCode()).arg(QString::fromUtf8(m_process.readAllStandardError()));
        return {};
    }

    // SIGKILL; true when the child was still running. A child that ended on its own first must
    // have ended well: its failure is thrown.
    bool kill()
    {
        const bool running = m_process.state() == QProcess::Running && !m_process.waitForFinished(0);
        m_process.kill();
        m_process.waitForFinished(kChildTimeoutMs);
        if (running && m_process.exitStatus() == QProcess::CrashExit)
            return true;
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            fail(QStringLiteral("the child failed before the kill (%1): %2")
                     .arg(m_process.exitCode())
                     .arg(QString::fromUtf8(m_process.readAllStandardError())));
        return false;
    }

private:
    QProcess m_process;
    int m_marks = 0;
    bool m_done = false;
};

QList<StateDigest> readBoundaries(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("the boundaries were not recorded"));
    QList<StateDigest> list;
    const QByteArray all = f.readAll();
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype end = all.indexOf(kBoundarySeparator, from);
        if (end < 0)
            end = all.size();
        list << StateDigest::parse(all.mid(from, end - from));
        from = end + kBoundarySeparator.size();
    }
    return list;
}

QString describe(const QMap<QString, qint64>& counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral("; "));
}

} // namespace

KillRun::KillRun(Options options)
    : m_options(std::move(options))
{
}

void KillRun::note(const QString& line) const
{
    if (m_options.note)
        m_options.note(line);
}

QString KillRun::templateFolder()
{
    const QString folder = QDir(m_options.workFolder).filePath(QStringLiteral("template"));
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("crash-run.ini")))) {
        note(QStringLiteral("building the template log in %1").arg(folder));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        CrashOperations::buildTemplate(folder);
    }
    return folder;
}

QList<KillRun::Figures> KillRun::run()
{
    QDir().mkpath(m_options.workFolder);
    templateFolder();
    QList<Figures> figures;
    for (Operation op : std::as_const(m_options.operations))
        figures << runOperation(op, m_options.seed + quint64(op));
    return figures;
}

KillRun::Figures KillRun::runOperation(Operation op, quint64 seed)
{
    const QString name = CrashOperations::nameOf(op);
    const QString source = templateFolder();
    const QDir work(m_options.workFolder);
    Figures figures;
    figures.operation = op;
    const QStringList childOptions = m_options.powerLoss ? QStringList{QStringLiteral("--power-loss")} : QStringList{};

    // The states at the unit boundaries, recorded by a child run to the end.
    const QString recorded = work.filePath(name + QStringLiteral("-recorded"));
    const QString boundaryFile = work.filePath(name + QStringLiteral("-boundaries.txt"));
    copyFolder(source, recorded);
    {
        Child child(m_options.program, op, recorded, QStringList{QStringLiteral("--record"), boundaryFile} + childOptions);
        if (const QString error = child.finish(); !error.isEmpty())
            fail(name + QStringLiteral(": the recording run failed: ") + error);
    }
    const QList<StateDigest> boundaries = readBoundaries(boundaryFile);
    if (boundaries.size() < 2)
        fail(name + QStringLiteral(": fewer than two boundaries were recorded"));
    figures.boundaries = int(boundaries.size());
    QDir(recorded).removeRecursively();

    // The operation alone, timed; it must end where the recording run ended.
    const QString timed = work.filePath(name + QStringLiteral("-timed"));
    copyFolder(source, timed);
    // The start of each unit, from the child's marks; the end of the work last. Two timed runs,
    // each unit taken at its shorter length: a first run slowed by cold caches would otherwise
    // put kills past the end of the work.
    QList<double> unitStarts;
    for (int run = 0; run < 2; ++run) {
        if (run > 0)
            copyFolder(source, timed);
        Child child(m_options.program, op, timed, childOptions);
        const QList<double> marks = child.markTimes();
        if (const QString error = child.finish(); !error.isEmpty())
            fail(name + QStringLiteral(": the timed run failed: ") + error);
        if (marks.size() < 2 || (run > 0 && marks.size() != unitStarts.size()))
            fail(name + QStringLiteral(": the timed run did not mark its units and the end of its work"));
        if (run == 0) {
            unitStarts = marks;
            continue;
        }
        QList<double> shorter{0};
        for (qsizetype i = 1; i < marks.size(); ++i)
            shorter << shorter.last() + std::min(marks.at(i) - marks.at(i - 1), unitStarts.at(i) - unitStarts.at(i - 1));
        unitStarts = shorter;
    }
    figures.operationMs = unitStarts.last();
    const StateDigest after = StateDigest::ofFolder(timed);
    if (after != boundaries.last())
        fail(name + QStringLiteral(": two runs of the operation end in different states: ") +
             after.differingTables(boundaries.last()).join(QStringLiteral(", ")));
    // Rows that disagree already before or after the operation are the generated data's, not
    // the kill's: each kill is held to the larger count.
    QMap<QString, qint64> allowed = KilledFolderChecks::disagreements(source);
    const QMap<QString, qint64> afterCounts = KilledFolderChecks::disagreements(timed);
    for (auto it = afterCounts.cbegin(); it != afterCounts.cend(); ++it)
        allowed[it.key()] = std::max(allowed.value(it.key()), it.value());
    if (const QString problem = KilledFolderChecks::signInProblem(timed, CrashOperations::userCall()); !problem.isEmpty())
        fail(name + QStringLiteral(": the sign-in after a whole run fails: ") + problem);
    QDir(timed).removeRecursively();
    note(QStringLiteral("%1: %2 boundaries, %3 ms").arg(name).arg(figures.boundaries).arg(figures.operationMs, 0, 'f', 0));

    std::mt19937_64 random(seed);
    // A unit, and a moment inside it: the kill waits for the mark that starts the unit, so a
    // child slower than the timed one is still killed inside its work. The moment stays in the
    // first part of the unit: on a busy machine the timed runs can be slower than the killed
    // one, and a moment near the unit's timed end would then come after the work is over.
    std::uniform_int_distribution<int> unitOf(0, int(unitStarts.size()) - 2);
    std::uniform_real_distribution<double> shareOf(0.0, 0.6);
    const QString killed = work.filePath(name + QStringLiteral("-killed"));
    for (int i = 0; i < m_options.killsPerOperation; ++i) {
        const int unit = unitOf(random);
        const qint64 delay = qint64(shareOf(random) * (unitStarts.at(unit + 1) - unitStarts.at(unit)) * 1000);
        const QString where = QStringLiteral("%1 kill %2 (seed %3, unit %4, %5 us)").arg(name).arg(i + 1).arg(seed).arg(unit + 1).arg(delay);
        copyFolder(source, killed);
        bool ended = false;
        {
            Child child(m_options.program, op, killed, childOptions);
            if (child.waitForMark(unit))
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            ended = !child.kill();
            if (ended)
                ++figures.endedBeforeKill;
            else if (!child.saidDone())
                ++figures.landedInside;
        }
        ++figures.kills;

        // The next start meets the files as the kill left them, journals and all; the checks
        // below open (and so roll back) the originals.
        const QString nextStart = killed + QStringLiteral("-next-start");
        copyFolder(killed, nextStart);
        if (const QString problem = KilledFolderChecks::signInProblem(nextStart, CrashOperations::userCall()); !problem.isEmpty()) {
            ++figures.signInFailures;
            figures.faults << where + QStringLiteral(": sign-in: ") + problem;
        }
        QDir(nextStart).removeRecursively();

        if (const QStringList problems = KilledFolderChecks::integrityProblems(killed); !problems.isEmpty()) {
            ++figures.integrityFailures;
            figures.faults << where + QStringLiteral(": integrity: ") + problems.join(QStringLiteral("; "));
            continue;
        }
        // The next start finishes or takes back what a crash cut short before anything else
        // reads the logs; the folder is held to the recorded states after that step.
        const KilledFolderChecks::Recovery recovery = KilledFolderChecks::recoverAsSignInDoes(killed);
        if (!recovery.problem.isEmpty()) {
            ++figures.signInFailures;
            figures.faults << where + QStringLiteral(": recovery at sign-in: ") + recovery.problem;
        }
        if (recovery.putRight > 0)
            ++figures.putRight;
        const StateDigest state = StateDigest::ofFolder(killed);
        const qsizetype at = boundaries.indexOf(state);
        if (at < 0) {
            ++figures.halfWritten;
            // The nearest boundary says which tables were caught half-way.
            QStringList nearest = state.differingTables(boundaries.first());
            for (const StateDigest& b : boundaries) {
                const QStringList differing = state.differingTables(b);
                if (differing.size() < nearest.size())
                    nearest = differing;
            }
            figures.faults << where + QStringLiteral(": no unit boundary; differs from the nearest in ") + nearest.join(QStringLiteral(", "));
            figures.halfWrittenTables << nearest;
            figures.halfWrittenTables.removeDuplicates();
        } else if (at > 0 && at < boundaries.size() - 1) {
            ++figures.landedMidway;
        }
        note(QStringLiteral("%1: %2").arg(where, ended ? QStringLiteral("ended before the kill")
                                                : at < 0 ? QStringLiteral("no unit boundary")
                                                         : QStringLiteral("at boundary %1 of %2").arg(at).arg(boundaries.size() - 1)));
        QMap<QString, qint64> excess;
        const QMap<QString, qint64> counts = KilledFolderChecks::disagreements(killed);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > allowed.value(it.key()))
                excess.insert(it.key(), it.value());
        }
        if (!excess.isEmpty()) {
            ++figures.disagreements;
            figures.faults << where + QStringLiteral(": rows disagree: ") + describe(excess);
        }
    }
    QDir(killed).removeRecursively();
    note(QStringLiteral("%1: %2 kills (%10 inside the work), %3 ended first, %4 between units, %9 put right at sign-in; %5 integrity, "
                        "%6 half-written, %7 disagreeing, %8 sign-in failures")
             .arg(name)
             .arg(figures.kills)
             .arg(figures.endedBeforeKill)
             .arg(figures.landedMidway)
             .arg(figures.integrityFailures)
             .arg(figures.halfWritten)
             .arg(figures.disagreements)
             .arg(figures.signInFailures)
             .arg(figures.putRight)
             .arg(figures.landedInside));
    for (const QString& fault : std::as_const(figures.faults))
        note(QStringLiteral("  FAULT ") + fault);
    return figures;
}
