// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillRun.h"
#include "KilledFolderChecks.h"
#include "PowerLossVfs.h"
#include "StateDigest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using CrashOperations::Operation;

constexpr int kChildTimeoutMs = 10 * 60 * 1000;
// A child asked to stop does so at its next call that changes the disk; one that makes none for
// this long is killed where it stands (it then writes nothing the stop could have held back).
constexpr int kStopGraceMs = 500;
const QByteArray kBoundarySeparator = "----\n";

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// The folder with its subfolders (the KwikLog folder an import reads).
void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        fail(QStringLiteral("cannot make %1").arg(to));
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            fail(QStringLiteral("cannot copy %1 to %2").arg(name, to));
    }
    for (const QString& name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(QDir(from).filePath(name), QDir(to).filePath(name));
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

// A run of an operation to its end: when each unit starts (the end of the work last), when each
// commit of the whole run begins and returns (from the start of the work), and how many commits
// each unit makes.
struct Timing
{
    QList<double> unitStarts;
    QList<QPair<double, double>> commits;
    QList<int> unitCommits;
};

// Where a kill goes: a moment anywhere in the run (after the mark that starts its unit), a moment
// inside a commit (after the child says the commit begins), or just after a commit returned.
enum class Aim { Anywhere, InsideCommit, AfterCommit };

// A child working on one folder; started, it has signed in once it says "ready". After that it
// says "mark" at each boundary between units, "commit" when a commit begins and "committed"
// when it has returned, and "done" at the end of the work; then it waits, the program still
// running, until its input closes.
class Child
{
public:
    Child(const QString& program, Operation op, const QString& folder, const QStringList& extra = {})
    {
        m_process.setProgram(program);
        m_process.setArguments(QStringList{QStringLiteral("child"), CrashOperations::nameOf(op), folder} + extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // The same rows in the same order every run, so a replay writes what the kill's run wrote.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
        m_process.setProcessEnvironment(env);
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
        take(m_process.readLine().trimmed());
        line = m_said.last();
        return true;
    }
    // Takes in the lines the child has said so far without waiting for more.
    void readSaid()
    {
        m_process.waitForReadyRead(0);
        while (m_process.canReadLine())
            take(m_process.readLine().trimmed());
    }
    void take(const QByteArray& line)
    {
        m_said << line;
        if (line == "mark")
            ++m_marks;
        else if (line == "commit")
            ++m_begun;
        else if (line == "committed")
            ++m_returned;
        else if (line == "done")
            m_done = true;
    }
    // Reads up to the nth mark (0: the start of the work, at once), the beginning of the run's
    // nth commit (1 up) or its return; false when the work ended first.
    bool waitForMark(int n) { return waitFor([&] { return m_marks >= n; }); }
    bool waitForCommit(int n) { return waitFor([&] { return m_begun >= n; }); }
    bool waitForReturn(int n) { return waitFor([&] { return m_returned >= n; }); }

    // Times the work: the start of each unit and each commit.
    Timing timeRun()
    {
        Timing timing;
        timing.unitStarts << 0;
        timing.unitCommits << 0;
        QElapsedTimer timer;
        timer.start();
        QByteArray line;
        const auto now = [&] { return double(timer.nsecsElapsed()) / 1e6; };
        while (nextLine(line)) {
            if (line == "commit") {
                timing.commits << qMakePair(now(), now());
                ++timing.unitCommits.last();
            } else if (line == "committed" && !timing.commits.isEmpty()) {
                timing.commits.last().second = now();
            } else if (line == "mark" || line == "done") {
                timing.unitStarts << now();
                if (line == "mark")
                    timing.unitCommits << 0;
            }
            if (line == "done")
                break;
        }
        return timing;
    }

    // Waits for the end of a run that is not killed; its error output when it failed.
    QString finish()
    {
        m_process.closeWriteChannel();
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kChildTimeoutMs))
            return QStringLiteral("the child did not finish");
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            return QStringLiteral("the child failed (%1): %2").arg(m_process.exitCode()).arg(QString::fromUtf8(m_process.readAllStandardError()));
        return {};
    }

    // Stops the child: asked through the file layer's control when given (it stops at its next
    // call that changes the disk), else, or when it does not, SIGKILL. A child that ended on its
    // own first must have ended well: its failure is thrown.
    void kill(PowerLossVfs::Watch* watch)
    {
        const bool running = m_process.state() == QProcess::Running && !m_process.waitForFinished(0);
        if (running && watch) {
            watch->askToStop();
            // A child that has said its work is over makes no further call that changes the
            // disk: the stop would only come by the grace running out.
            readSaid();
            if (!m_done)
                m_process.waitForFinished(kStopGraceMs);
        }
        m_process.kill();
        m_process.waitForFinished(kChildTimeoutMs);
        if (running && m_process.exitStatus() == QProcess::CrashExit)
            return;
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            fail(QStringLiteral("the child failed before the kill (%1): %2")
                     .arg(m_process.exitCode())
                     .arg(QString::fromUtf8(m_process.readAllStandardError())));
        fail(QStringLiteral("the child ended before the kill"));
    }

    // Waits for a child that stops itself (a replay); one that reaches the end of its work first
    // makes no further call that changes the disk, and is killed there. False when it failed.
    bool waitForStop()
    {
        QByteArray line;
        while (!m_done && nextLine(line)) {
        }
        m_process.kill();
        m_process.waitForFinished(kChildTimeoutMs);
        return m_process.exitStatus() == QProcess::CrashExit;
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
    bool waitFor(const std::function<bool()>& reached)
    {
        QByteArray line;
        while (!reached()) {
            if (m_done || !nextLine(line))
                return false;
        }
        return true;
    }

    QProcess m_process;
    int m_marks = 0;
    int m_begun = 0;
    int m_returned = 0;
    bool m_done = false;
    QList<QByteArray> m_said;
};

// The recorded states at the boundaries, and the rows that disagree in each ("#count key" lines).
QList<StateDigest> readBoundaries(const QString& path, QList<QMap<QString, qint64>>& disagreeing)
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
        QByteArray digest;
        QMap<QString, qint64> counts;
        for (const QByteArray& line : all.mid(from, end - from).split('\n')) {
            if (line.startsWith('#')) {
                const qsizetype space = line.indexOf(' ');
                counts.insert(QString::fromUtf8(line.mid(space + 1)), line.mid(1, space - 1).toLongLong());
            } else if (!line.isEmpty()) {
                digest += line + '\n';
            }
        }
        list << StateDigest::parse(digest);
        disagreeing << counts;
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

// The seed of one kill's file layer, from the run's seed and the kill's number.
quint64 layerSeedOf(quint64 seed, int kill)
{
    quint64 z = seed * 0x9E3779B97F4A7C15ULL + quint64(kill + 1) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) | 1;
}

} // namespace

// What every kill of an operation is held to: the states at the unit boundaries, the commits each
// unit makes, and the rows that disagree before or after the work already (the generated data's).
struct KillRun::Reference
{
    QList<StateDigest> boundaries;
    QList<int> unitCommits;
    QMap<QString, qint64> allowed;
    // The rows that disagree at each boundary, as the recording run found them.
    QList<QMap<QString, qint64>> boundaryDisagreements;
    // Each QSO's flags and problems before and after the work.
    KilledFolderChecks::QsoRows qsosBefore;
    KilledFolderChecks::QsoRows qsosAfter;
    // What the recording run's units made beyond the operation's commits, one line each.
    QStringList overCommitted;
};

KillRun::KillRun(Options options)
    : m_options(std::move(options))
{
}

QStringList KillRun::plantOptions() const
{
    return m_options.plant.isEmpty() ? QStringList{} : QStringList{QStringLiteral("--plant"), m_options.plant};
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

QByteArray KillRun::folderBytes(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        hash.addData(name.toUtf8());
        hash.addData(QByteArray::number(f.size()));
        hash.addData(&f);
    }
    return hash.result().toHex();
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

KillRun::Reference KillRun::reference(Operation op)
{
    const QString name = CrashOperations::nameOf(op);
    const QString source = templateFolder();
    const QDir work(m_options.workFolder);
    // The states at the unit boundaries, recorded by a child run to the end: the state before
    // the work, one at each mark, and the state after the work.
    const QString recorded = work.filePath(name + QStringLiteral("-recorded"));
    const QString boundaryFile = work.filePath(name + QStringLiteral("-boundaries.txt"));
    copyFolder(source, recorded);
    CrashOperations::prepare(op, recorded);
    Reference ref;
    ref.qsosBefore = KilledFolderChecks::qsoRows(recorded);
    {
        // The recording run keeps what it writes: the planted loss of saves is for the killed
        // runs only (a planted fault of the operation is the operation's, in every run).
        Child child(m_options.program, op, recorded, QStringList{QStringLiteral("--record"), boundaryFile} + plantOptions());
        ref.unitCommits = child.timeRun().unitCommits;
        if (const QString error = child.finish(); !error.isEmpty())
            fail(name + QStringLiteral(": the recording run failed: ") + error);
    }
    ref.qsosAfter = KilledFolderChecks::qsoRows(recorded);
    ref.boundaries = readBoundaries(boundaryFile, ref.boundaryDisagreements);
    if (ref.boundaries.size() < 2)
        fail(name + QStringLiteral(": fewer than two boundaries were recorded"));
    if (ref.unitCommits.size() != ref.boundaries.size() - 1)
        fail(name + QStringLiteral(": the recording run did not mark its units"));
    // A second commit inside a unit leaves a state no whole unit leaves; the operation says how
    // many its units make.
    for (qsizetype u = 0; u < ref.unitCommits.size(); ++u) {
        if (ref.unitCommits.at(u) > CrashOperations::commitsPerUnit(op))
            ref.overCommitted << QStringLiteral("%1 unit %2 of the recording run made %3 commits; the operation makes at most %4 in a unit")
                                     .arg(name)
                                     .arg(u + 1)
                                     .arg(ref.unitCommits.at(u))
                                     .arg(CrashOperations::commitsPerUnit(op));
    }
    // Only rows that disagree before the operation begins are not the kill's: the state the
    // operation is given to put right (the start-up's clean-ups, the books a rebuild makes again).
    // What the operation leaves disagreeing at its end is its own fault, and fails every kill.
    ref.allowed = ref.boundaryDisagreements.first();
    if (const QString problem = KilledFolderChecks::signInProblem(recorded, CrashOperations::userCall()); !problem.isEmpty())
        fail(name + QStringLiteral(": the sign-in after a whole run fails: ") + problem);
    QDir(recorded).removeRecursively();
    return ref;
}

namespace {

// Checks a killed folder against the reference and counts what it finds into the figures.
template<typename Reference, typename Figures>
void checkKilled(const QString& killed, const Reported& said, const Reference& ref, const QString& where, bool afterEnd, Figures& figures,
                 const std::function<void(const QString&)>& note)
{
    const QList<StateDigest>& boundaries = ref.boundaries;
    ++figures.kills;
    if (afterEnd)
        ++figures.afterEnd;
    else if (!said.done)
        ++figures.landedInside;
    if (said.insideCommit && !said.done)
        ++figures.insideCommit;
    // The boundary the folder must have reached at least: every unit the child said was kept,
    // and the unit it was in when all of that unit's commits had returned.
    int reached = said.done ? int(boundaries.size()) - 1 : std::min(said.marks, int(boundaries.size()) - 1);
    if (!said.done && reached < boundaries.size() - 1 && ref.unitCommits.at(reached) > 0 && said.commitsReturned >= ref.unitCommits.at(reached))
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
        return;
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
    if (note)
        note(QStringLiteral("%1: %2").arg(where, at < 0 ? QStringLiteral("no unit boundary")
                                                        : QStringLiteral("at boundary %1 of %2, %3 reported%4%5")
                                                              .arg(at)
                                                              .arg(boundaries.size() - 1)
                                                              .arg(reached)
                                                              .arg(said.insideCommit ? QStringLiteral(", inside a commit") : QString())
                                                              .arg(said.done ? QStringLiteral(", after the end") : QString())));
    QMap<QString, qint64> excess;
    QMap<QString, qint64> counts = KilledFolderChecks::disagreements(killed);
    KilledFolderChecks::add(counts, KilledFolderChecks::qsoRowProblems(KilledFolderChecks::qsoRows(killed), ref.qsosBefore, ref.qsosAfter));
    // A state the recording run passed had its books held to a Recalculate there; any other is
    // held to one now.
    if (at < 0)
        KilledFolderChecks::add(counts, KilledFolderChecks::booksUnlikeRecalculation(killed));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > ref.allowed.value(it.key()))
            excess.insert(it.key(), it.value());
    }
    if (!excess.isEmpty()) {
        ++figures.disagreements;
        figures.faults << where + QStringLiteral(": rows disagree: ") + describe(excess);
    }
}

} // namespace

KillRun::Figures KillRun::runOperation(Operation op, quint64 seed)
{
    const QString name = CrashOperations::nameOf(op);
    const QString source = templateFolder();
    const QDir work(m_options.workFolder);
    Figures figures;
    figures.operation = op;
    const bool powerLoss = m_options.powerLoss || m_options.plantLostSave;
    QStringList childOptions;
    if (powerLoss)
        childOptions << QStringLiteral("--power-loss");
    if (m_options.plantLostSave)
        childOptions << QStringLiteral("--plant-lost-save");

    const Reference ref = reference(op);
    figures.boundaries = int(ref.boundaries.size());
    figures.overCommitted = int(ref.overCommitted.size());
    figures.faults << ref.overCommitted;
    // Every boundary is a state a crash can leave, the one after any commit: its rows must agree
    // as well as the states before and after the work.
    for (qsizetype b = 0; b < ref.boundaryDisagreements.size(); ++b) {
        QMap<QString, qint64> excess;
        const QMap<QString, qint64>& counts = ref.boundaryDisagreements.at(b);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > ref.allowed.value(it.key()))
                excess.insert(it.key(), it.value());
        }
        if (!excess.isEmpty()) {
            ++figures.disagreements;
            figures.faults << QStringLiteral("%1 boundary %2 of the recording run: rows disagree: %3").arg(name).arg(b).arg(describe(excess));
        }
    }

    // The operation alone, timed; it must end where the recording run ended. Two timed runs,
    // each unit and commit taken at its shorter length: a first run slowed by cold caches would
    // otherwise put kills past the end of the work.
    const QString timed = work.filePath(name + QStringLiteral("-timed"));
    Timing timing;
    for (int run = 0; run < 2; ++run) {
        copyFolder(source, timed);
        CrashOperations::prepare(op, timed);
        Child child(m_options.program, op, timed,
                    (m_options.plantLostSave ? QStringList{QStringLiteral("--power-loss")} : childOptions) + plantOptions());
        const Timing t = child.timeRun();
        if (const QString error = child.finish(); !error.isEmpty())
            fail(name + QStringLiteral(": the timed run failed: ") + error);
        if (t.unitStarts.size() != ref.boundaries.size() || t.unitCommits != ref.unitCommits)
            fail(name + QStringLiteral(": the timed run did not mark the recorded units and commits"));
        if (run == 0) {
            timing = t;
            continue;
        }
        for (qsizetype i = 1; i < t.unitStarts.size(); ++i)
            timing.unitStarts[i] = timing.unitStarts[i - 1]
                                   + std::min(t.unitStarts.at(i) - t.unitStarts.at(i - 1), timing.unitStarts.at(i) - timing.unitStarts.at(i - 1));
        for (qsizetype c = 0; c < t.commits.size(); ++c) {
            const double length = std::min(t.commits.at(c).second - t.commits.at(c).first, timing.commits.at(c).second - timing.commits.at(c).first);
            timing.commits[c] = qMakePair(timing.commits.at(c).first, timing.commits.at(c).first + length);
        }
    }
    figures.operationMs = timing.unitStarts.last();
    figures.commits = int(timing.commits.size());
    const StateDigest after = StateDigest::ofFolder(timed);
    if (after != ref.boundaries.last())
        fail(name + QStringLiteral(": two runs of the operation end in different states: ") +
             after.differingTables(ref.boundaries.last()).join(QStringLiteral(", ")));
    QDir(timed).removeRecursively();
    note(QStringLiteral("%1: %2 boundaries, %3 commits, %4 ms").arg(name).arg(figures.boundaries).arg(figures.commits).arg(figures.operationMs, 0, 'f', 0));

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> shareOf(0.0, 1.0);
    const QString killed = work.filePath(name + QStringLiteral("-killed"));
    const QString controlFile = work.filePath(name + QStringLiteral("-control"));
    for (int i = 0; i < m_options.killsPerOperation; ++i) {
        // The kinds take turns, so a short run has each: inside a commit, anywhere, just after a commit.
        Aim aim = i % 3 == 0 ? Aim::InsideCommit : i % 3 == 1 ? Aim::Anywhere : Aim::AfterCommit;
        if (timing.commits.isEmpty())
            aim = Aim::Anywhere;
        int unit = 0;
        int commit = 0;
        qint64 delay = 0;
        const double share = shareOf(random);
        if (aim == Aim::Anywhere) {
            // A moment of the whole run; the kill waits for the mark that starts its unit, so a
            // child slower than the timed one is still killed inside its work.
            const double at = share * timing.unitStarts.last();
            while (unit + 2 < timing.unitStarts.size() && timing.unitStarts.at(unit + 1) <= at)
                ++unit;
            delay = qint64((at - timing.unitStarts.at(unit)) * 1000);
        } else {
            commit = 1 + std::min(int(share * timing.commits.size()), int(timing.commits.size()) - 1);
            if (aim == Aim::AfterCommit && i == 2 && m_options.lastCommitFirst)
                commit = int(timing.commits.size());
            if (aim == Aim::InsideCommit) {
                const QPair<double, double>& c = timing.commits.at(commit - 1);
                delay = qint64(shareOf(random) * (c.second - c.first) * 1000);
            }
        }
        const quint64 layerSeed = layerSeedOf(seed, i);
        QString where = QStringLiteral("%1 kill %2 (seed %3, %4, %5 us")
                            .arg(name)
                            .arg(i + 1)
                            .arg(seed)
                            .arg(aim == Aim::Anywhere       ? QStringLiteral("unit %1").arg(unit + 1)
                                 : aim == Aim::InsideCommit ? QStringLiteral("inside commit %1").arg(commit)
                                                            : QStringLiteral("after commit %1").arg(commit))
                            .arg(delay);
        copyFolder(source, killed);
        CrashOperations::prepare(op, killed);
        Reported said;
        bool afterEnd = false;
        PowerCut cut;
        {
            std::unique_ptr<PowerLossVfs::Watch> watch;
            QStringList options = childOptions + plantOptions();
            if (powerLoss) {
                watch = std::make_unique<PowerLossVfs::Watch>(controlFile.toStdString());
                if (!watch->valid())
                    fail(QStringLiteral("the control file %1 cannot be made").arg(controlFile));
                options << QStringLiteral("--vfs-seed") << QString::number(layerSeed) << QStringLiteral("--control") << controlFile;
            }
            Child child(m_options.program, op, killed, options);
            const bool found = aim == Aim::Anywhere       ? child.waitForMark(unit)
                               : aim == Aim::InsideCommit ? child.waitForCommit(commit)
                                                          : child.waitForReturn(commit);
            if (found && delay > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            child.kill(watch.get());
            said = child.reported();
            afterEnd = said.done;
            if (watch) {
                cut.layerSeed = layerSeed;
                cut.diskCalls = watch->calls();
                cut.folderBytes = folderBytes(killed);
                where += QStringLiteral("; replay: crash_harness replay %1 --vfs-seed %2 --disk-calls %3%4%5")
                             .arg(name)
                             .arg(layerSeed)
                             .arg(cut.diskCalls)
                             .arg(m_options.plantLostSave ? QStringLiteral(" --plant-lost-save") : QString())
                             .arg(m_options.plant.isEmpty() ? QString() : QStringLiteral(" --plant ") + m_options.plant);
            }
        }
        where += QLatin1Char(')');
        if (powerLoss)
            figures.powerCuts << cut;
        checkKilled(killed, said, ref, where, afterEnd, figures, m_options.note);
    }
    QDir(killed).removeRecursively();
    QFile::remove(controlFile);
    note(QStringLiteral("%1: %2 kills (%3 inside the work, %4 inside a commit, %5 after its end), %6 between units, %7 put right at "
                        "sign-in; %8 integrity, %9 half-written, %10 lost, %11 disagreeing, %12 sign-in failures, %13 units over their commits")
             .arg(name)
             .arg(figures.kills)
             .arg(figures.landedInside)
             .arg(figures.insideCommit)
             .arg(figures.afterEnd)
             .arg(figures.landedMidway)
             .arg(figures.putRight)
             .arg(figures.integrityFailures)
             .arg(figures.halfWritten)
             .arg(figures.lost)
             .arg(figures.disagreements)
             .arg(figures.signInFailures)
             .arg(figures.overCommitted));
    for (const QString& fault : std::as_const(figures.faults))
        note(QStringLiteral("  FAULT ") + fault);
    return figures;
}

KillRun::Figures KillRun::replay(Operation op, quint64 layerSeed, quint64 diskCalls, const QString& keepIn)
{
    QDir().mkpath(m_options.workFolder);
    const QString name = CrashOperations::nameOf(op);
    const QString source = templateFolder();
    const Reference ref = reference(op);
    Figures figures;
    figures.operation = op;
    figures.boundaries = int(ref.boundaries.size());
    const QString killed = QDir(m_options.workFolder).filePath(name + QStringLiteral("-replayed"));
    copyFolder(source, killed);
    CrashOperations::prepare(op, killed);
    QStringList options = QStringList{QStringLiteral("--power-loss"), QStringLiteral("--vfs-seed"), QString::number(layerSeed),
                                      QStringLiteral("--stop-after"), QString::number(diskCalls)}
                          + plantOptions();
    if (m_options.plantLostSave)
        options << QStringLiteral("--plant-lost-save");
    Reported said;
    {
        Child child(m_options.program, op, killed, options);
        if (!child.waitForStop())
            fail(name + QStringLiteral(": the replay failed before it had made %1 calls that change the disk").arg(diskCalls));
        said = child.reported();
    }
    figures.powerCuts << PowerCut{layerSeed, diskCalls, folderBytes(killed)};
    if (!keepIn.isEmpty())
        copyFolder(killed, keepIn);
    const QString where = QStringLiteral("%1 replay (vfs seed %2, stopped after %3 calls that change the disk)").arg(name).arg(layerSeed).arg(diskCalls);
    checkKilled(killed, said, ref, where, said.done, figures, m_options.note);
    QDir(killed).removeRecursively();
    return figures;
}
