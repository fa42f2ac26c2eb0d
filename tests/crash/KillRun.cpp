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

// What a killed child had said of its work before it died: the unit boundaries it passed, the
// commits of the unit it was in that had returned, whether a commit had begun and not returned,
// and whether the work was over.
struct Reported
{
    int marks = 0;
    int commitsReturned = 0;
    bool insideCommit = false;
    bool done = false;
};

// The timed run of an operation: when each unit starts (the end of the work last), and per unit
// its commits (begun and returned, from the unit's start).
struct Timing
{
    QList<double> unitStarts;
    QList<QList<QPair<double, double>>> commits;
};

// A child working on one folder; started, it has signed in once it says "ready". After that it
// says "mark" at each boundary between units, "commit" when a commit begins and "committed"
// when it has returned, and "done" at the end of the work.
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

    // Waits for the next line of the child's output; false when the child ended first.
    bool nextLine(QByteArray& line)
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(kChildTimeoutMs)) {
                if (!m_process.canReadLine())
                    return false;
            }
        }
        line = m_process.readLine().trimmed();
        m_said << line;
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
    // Reads up to the beginning of the unit's nth commit (0: the first); false when the unit or
    // the work ended first.
    bool waitForCommit(int n)
    {
        QByteArray line;
        for (int seen = 0; seen <= n;) {
            if (!nextLine(line) || line == "done" || line == "mark")
                return false;
            if (line == "commit")
                ++seen;
        }
        return true;
    }
    // Times the work: the start of each unit and its commits.
    Timing timeRun()
    {
        Timing timing;
        timing.unitStarts << 0;
        timing.commits << QList<QPair<double, double>>{};
        QElapsedTimer timer;
        timer.start();
        QByteArray line;
        const auto now = [&] { return double(timer.nsecsElapsed()) / 1e6; };
        while (nextLine(line)) {
            const double at = now() - timing.unitStarts.last();
            if (line == "commit")
                timing.commits.last() << qMakePair(at, at);
            else if (line == "committed" && !timing.commits.last().isEmpty())
                timing.commits.last().last().second = at;
            if (line == "mark" || line == "done")
                timing.unitStarts << now();
            if (line == "mark")
                timing.commits << QList<QPair<double, double>>{};
            if (line == "done")
                break;
        }
        return timing;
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

    // Everything the child said before it ended, the lines not yet read included.
    Reported reported()
    {
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                m_said << line.trimmed();
        }
        Reported r;
        for (const QByteArray& line : std::as_const(m_said)) {
            if (line == "mark") {
                ++r.marks;
                r.commitsReturned = 0;
                r.insideCommit = false;
            } else if (line == "commit") {
                r.insideCommit = true;
            } else if (line == "committed") {
                r.insideCommit = false;
                ++r.commitsReturned;
            } else if (line == "done") {
                r.done = true;
            }
        }
        return r;
    }

private:
    QProcess m_process;
    int m_marks = 0;
    QList<QByteArray> m_said;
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
    QStringList childOptions;
    if (m_options.powerLoss || m_options.plantLostSave)
        childOptions << QStringLiteral("--power-loss");
    if (m_options.plantLostSave)
        childOptions << QStringLiteral("--plant-lost-save");

    // The states at the unit boundaries, recorded by a child run to the end: the state before
    // the work, one at each mark, and the state after the work.
    const QString recorded = work.filePath(name + QStringLiteral("-recorded"));
    const QString boundaryFile = work.filePath(name + QStringLiteral("-boundaries.txt"));
    copyFolder(source, recorded);
    {
        // The recording run keeps what it writes: the planted fault is for the killed runs only.
        Child child(m_options.program, op, recorded, QStringList{QStringLiteral("--record"), boundaryFile});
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
    // The start of each unit, from the child's marks; the end of the work last. Two timed runs,
    // each unit taken at its shorter length: a first run slowed by cold caches would otherwise
    // put kills past the end of the work. A unit's commits are counted when both runs agree.
    QList<double> unitStarts;
    QList<QList<QPair<double, double>>> commits;
    for (int run = 0; run < 2; ++run) {
        copyFolder(source, timed);
        Child child(m_options.program, op, timed, m_options.plantLostSave ? QStringList{} : childOptions);
        const Timing timing = child.timeRun();
        if (const QString error = child.finish(); !error.isEmpty())
            fail(name + QStringLiteral(": the timed run failed: ") + error);
        if (timing.unitStarts.size() != boundaries.size())
            fail(name + QStringLiteral(": the timed run did not mark the recorded units and the end of its work"));
        if (run == 0) {
            unitStarts = timing.unitStarts;
            commits = timing.commits;
            continue;
        }
        QList<double> shorter{0};
        for (qsizetype i = 1; i < timing.unitStarts.size(); ++i)
            shorter << shorter.last() + std::min(timing.unitStarts.at(i) - timing.unitStarts.at(i - 1), unitStarts.at(i) - unitStarts.at(i - 1));
        unitStarts = shorter;
        for (qsizetype u = 0; u < commits.size(); ++u) {
            if (commits.at(u).size() != timing.commits.at(u).size())
                commits[u].clear();
        }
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
    // A unit, and a moment anywhere inside it, its commits included: the kill waits for the mark
    // that starts the unit, so a child slower than the timed one is still killed inside its
    // work. One kill in three is aimed at a commit of the unit: it waits for the child to say
    // the commit begins, then lets a share of the commit's timed length pass.
    std::uniform_int_distribution<int> unitOf(0, int(unitStarts.size()) - 2);
    std::uniform_real_distribution<double> shareOf(0.0, 1.0);
    std::uniform_int_distribution<int> aimOf(0, 2);
    const QString killed = work.filePath(name + QStringLiteral("-killed"));
    for (int i = 0; i < m_options.killsPerOperation; ++i) {
        const int unit = unitOf(random);
        const QList<QPair<double, double>>& unitCommits = commits.at(unit);
        const bool atCommit = aimOf(random) == 0 && !unitCommits.isEmpty();
        const int commit = atCommit ? std::uniform_int_distribution<int>(0, int(unitCommits.size()) - 1)(random) : -1;
        const double length = atCommit ? unitCommits.at(commit).second - unitCommits.at(commit).first
                                       : unitStarts.at(unit + 1) - unitStarts.at(unit);
        const qint64 delay = qint64(shareOf(random) * length * 1000);
        const QString where = QStringLiteral("%1 kill %2 (seed %3, unit %4%5, %6 us)")
                                  .arg(name)
                                  .arg(i + 1)
                                  .arg(seed)
                                  .arg(unit + 1)
                                  .arg(atCommit ? QStringLiteral(", commit %1").arg(commit + 1) : QString())
                                  .arg(delay);
        copyFolder(source, killed);
        bool ended = false;
        Reported said;
        {
            Child child(m_options.program, op, killed, childOptions);
            if (child.waitForMark(unit) && (!atCommit || child.waitForCommit(commit)))
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            ended = !child.kill();
            said = child.reported();
            if (ended)
                ++figures.endedBeforeKill;
            else if (!said.done)
                ++figures.landedInside;
            if (!ended && said.insideCommit)
                ++figures.insideCommit;
        }
        ++figures.kills;
        // The boundary the folder must have reached at least: every unit the child said was
        // kept, and the unit it was in when all of that unit's commits had returned.
        int reached = said.done ? int(boundaries.size()) - 1 : std::min(said.marks, int(boundaries.size()) - 1);
        if (!said.done && reached < boundaries.size() - 1 && !commits.at(reached).isEmpty()
            && said.commitsReturned >= commits.at(reached).size())
            ++reached;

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
        // The latest recorded boundary the folder matches (boundaries may repeat a state).
        qsizetype at = -1;
        for (qsizetype j = boundaries.size() - 1; j >= 0 && at < 0; --j) {
            if (boundaries.at(j) == state)
                at = j;
        }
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
        } else if (at < reached) {
            ++figures.lost;
            figures.faults << where + QStringLiteral(": work the child had reported kept is lost: the folder is at boundary %1, "
                                                     "the child had reported boundary %2 (%3 marks, %4 commits of the next unit returned%5)")
                                          .arg(at)
                                          .arg(reached)
                                          .arg(said.marks)
                                          .arg(said.commitsReturned)
                                          .arg(said.done ? QStringLiteral(", done") : QString());
        } else if (at > 0 && at < boundaries.size() - 1) {
            ++figures.landedMidway;
        }
        note(QStringLiteral("%1: %2").arg(where, ended ? QStringLiteral("ended before the kill")
                                                : at < 0 ? QStringLiteral("no unit boundary")
                                                         : QStringLiteral("at boundary %1 of %2, %3 reported%4")
                                                               .arg(at)
                                                               .arg(boundaries.size() - 1)
                                                               .arg(reached)
                                                               .arg(said.insideCommit ? QStringLiteral(", inside a commit") : QString())));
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
    note(QStringLiteral("%1: %2 kills (%3 inside the work, %4 inside a commit), %5 ended first, %6 between units, %7 put right at "
                        "sign-in; %8 integrity, %9 half-written, %10 lost, %11 disagreeing, %12 sign-in failures")
             .arg(name)
             .arg(figures.kills)
             .arg(figures.landedInside)
             .arg(figures.insideCommit)
             .arg(figures.endedBeforeKill)
             .arg(figures.landedMidway)
             .arg(figures.putRight)
             .arg(figures.integrityFailures)
             .arg(figures.halfWritten)
             .arg(figures.lost)
             .arg(figures.disagreements)
             .arg(figures.signInFailures));
    for (const QString& fault : std::as_const(figures.faults))
        note(QStringLiteral("  FAULT ") + fault);
    return figures;
}
