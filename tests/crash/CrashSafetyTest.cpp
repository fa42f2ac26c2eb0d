// SPDX-License-Identifier: GPL-3.0-or-later
// A short crash run per operation: a few kills at seeded moments, each checked as the long run
// checks them (integrity, whole units, rows that agree, a clean next sign-in).
#include "CrashOperations.h"
#include "KillRun.h"
#include "KilledFolderChecks.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QRegularExpression>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CrashOperations::Operation;

// Four kills of the operation, checked as the long run checks: inside a commit, anywhere in the
// run, just after the last commit returned, inside a commit again. Every run's kills must leave whole
// units; a run whose kills mostly came after the child had finished its work (a busy machine
// slows the timing of the kills, not the program's saves) shows little, so it is run again with
// the next seed, up to three runs, before that counts.
KillRun::Options suiteRun(const QString& work, Operation op, bool powerLoss, int attempt)
{
    KillRun::Options options;
    options.program = QStringLiteral(VURIDA_CRASH_HARNESS);
    options.workFolder = work;
    options.killsPerOperation = 4;
    options.seed = 20261213 + attempt;
    options.operations = {op};
    options.powerLoss = powerLoss;
    options.lastCommitFirst = true;
    return options;
}

void killAndCheck(Operation op, bool powerLoss)
{
    int landedInside = 0;
    for (int attempt = 0; attempt < 3 && landedInside < 2; ++attempt) {
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QList<KillRun::Figures> figures = KillRun(suiteRun(work.path(), op, powerLoss, attempt)).run();
        ASSERT_EQ(figures.size(), 1);
        const KillRun::Figures& f = figures.first();
        EXPECT_EQ(f.kills, 4);
        EXPECT_GE(f.boundaries, 2);
        EXPECT_EQ(f.integrityFailures, 0);
        EXPECT_EQ(f.disagreements, 0);
        EXPECT_EQ(f.signInFailures, 0);
        EXPECT_EQ(f.halfWritten, 0);
        EXPECT_EQ(f.lost, 0);
        EXPECT_EQ(f.overCommitted, 0);
        for (const QString& fault : f.faults)
            ADD_FAILURE() << fault.toStdString();
        landedInside = f.kills - f.afterEnd;
    }
    // Placed from the child's own marks and its word on its commits, the kills come while it
    // works (a child faster than the timed runs may still finish first; a kill just after the
    // last commit returned comes as it says its work is over).
    EXPECT_GE(landedInside, 1);
}

// Two kills of one operation in the work folder.
KillRun::Options shortRun(const QString& work, Operation op, quint64 seed)
{
    KillRun::Options options;
    options.program = QStringLiteral(VURIDA_CRASH_HARNESS);
    options.workFolder = work;
    options.killsPerOperation = 2;
    options.seed = seed;
    options.operations = {op};
    return options;
}

std::string testName(const ::testing::TestParamInfo<Operation>& info)
{
    QString name = CrashOperations::nameOf(info.param);
    return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

class CrashSafetyTest : public ::testing::TestWithParam<Operation>
{
};

// The sign-in check counts every box a sign-in shows, the error reporter's (which carry no
// warning icon) included.
TEST(SignInCheck, EveryBoxTheSignInShowsIsAProblem)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    KillRun::Options options;
    options.program = QStringLiteral(VURIDA_CRASH_HARNESS);
    options.workFolder = work.path();
    const QString folder = KillRun(options).templateFolder();
    const QString call = CrashOperations::userCall();
    ASSERT_EQ(KilledFolderChecks::signInProblem(folder, call), QString());
    {
        // A step of the sign-in now fails; the sequence reports it and goes on to the main menu.
        SqliteDatabase log(QDir(folder).filePath(QStringLiteral("County Hunter - %1.mdb").arg(call)));
        log.exec(QStringLiteral("DROP TABLE [Book List]"));
    }
    const QString problem = KilledFolderChecks::signInProblem(folder, call);
    EXPECT_TRUE(problem.contains(QLatin1String("Has Occurred In Module"))) << problem.toStdString();
}

// The checks themselves: with a fault planted in the children (every sync taken as done and
// nothing kept), work the child had reported committed is gone after the kill, and the run says
// so, though the folder holds a recorded state (the one before the work).
TEST(CrashHarness, APlantedFaultThatLosesCommittedWorkFailsTheRun)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The rebuild commits each book on its own: a kill finds many books reported kept.
    KillRun::Options options = shortRun(work.path(), Operation::RebuildBooks, 20261213);
    options.plantLostSave = true;
    const QList<KillRun::Figures> figures = KillRun(options).run();
    ASSERT_EQ(figures.size(), 1);
    const KillRun::Figures& f = figures.first();
    EXPECT_FALSE(f.clean());
    EXPECT_GE(f.lost, 1);
    EXPECT_EQ(f.halfWritten, 0);
    EXPECT_EQ(f.integrityFailures, 0);

    // The failing kill names what replays it, and the replay fails alike.
    ASSERT_FALSE(f.faults.isEmpty());
    const QRegularExpressionMatch printed =
        QRegularExpression(QStringLiteral("replay: crash_harness replay rebuild-books --vfs-seed (\\d+) --disk-calls (\\d+) --plant-lost-save"))
            .match(f.faults.first());
    ASSERT_TRUE(printed.hasMatch()) << f.faults.first().toStdString();
    const KillRun::Figures again = KillRun(options).replay(Operation::RebuildBooks, printed.captured(1).toULongLong(), printed.captured(2).toULongLong());
    EXPECT_EQ(again.kills, 1);
    EXPECT_EQ(again.lost, 1) << again.faults.join(QLatin1Char('\n')).toStdString();
}

// A kill with the power failing is replayed from what it printed: the same seed of the file
// layer, stopped after the same number of calls that change the disk, leaves the same bytes.
TEST(CrashHarness, APowerLossKillReplaysToTheSameBytes)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    KillRun::Options options = shortRun(work.path(), Operation::EditQsos, 20261214);
    options.powerLoss = true;
    KillRun run(options);
    const QList<KillRun::Figures> figures = run.run();
    ASSERT_EQ(figures.size(), 1);
    ASSERT_EQ(figures.first().powerCuts.size(), 2);
    for (const KillRun::PowerCut& cut : figures.first().powerCuts) {
        const KillRun::Figures again = run.replay(Operation::EditQsos, cut.layerSeed, cut.diskCalls);
        ASSERT_EQ(again.powerCuts.size(), 1);
        EXPECT_EQ(again.powerCuts.first().folderBytes, cut.folderBytes) << "seed " << cut.layerSeed << ", " << cut.diskCalls << " calls";
        EXPECT_TRUE(again.clean()) << again.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(CrashSafetyTest, KilledOperationLeavesWholeUnitsAndACleanSignIn) { killAndCheck(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Operations, CrashSafetyTest, ::testing::ValuesIn(CrashOperations::all()), testName);

// The same operations and checks with the power failing: of the writes the child had not synced,
// only a random part reaches the disk, the last one torn, and files made or deleted since their
// folder was last synced are not made or still there.
class PowerLossTest : public ::testing::TestWithParam<Operation>
{
};

TEST_P(PowerLossTest, PowerLostMidOperationLeavesWholeUnitsAndACleanSignIn) { killAndCheck(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Operations, PowerLossTest, ::testing::ValuesIn(CrashOperations::all()), testName);

// The checks of a state against a Recalculate and against each QSO's flags and problems: a QSO
// left with no credits, flags or problems (as a delete that committed its book rows before its
// QSO row leaves it) is found, though no row names a QSO the log lacks.
TEST(KilledFolderChecks, AQsoWithoutItsCreditsFlagsAndProblemsIsFound)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    KillRun::Options options;
    options.program = QStringLiteral(VURIDA_CRASH_HARNESS);
    options.workFolder = work.path();
    const QString folder = KillRun(options).templateFolder();
    // The template's books are what a Recalculate makes of its QSOs, and no row of it names a
    // missing QSO or station: a kill is held to rows that all agree.
    EXPECT_EQ(KilledFolderChecks::booksUnlikeRecalculation(folder), (QMap<QString, qint64>{}));
    const QMap<QString, qint64> orphansBefore = KilledFolderChecks::disagreements(folder);
    for (auto it = orphansBefore.cbegin(); it != orphansBefore.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString();
    const KilledFolderChecks::QsoRows before = KilledFolderChecks::qsoRows(folder);

    const QString logFile = QStringLiteral("County Hunter - %1.mdb").arg(CrashOperations::userCall());
    {
        // A QSO with problem rows that a book credits: its credits and problems gone, the QSO kept.
        SqliteDatabase log(QDir(folder).filePath(logFile));
        QStringList books;
        for (const QString& table : log.tableNames()) {
            if (table.startsWith(QLatin1String("Book - ")) && log.columnNames(table).contains(QStringLiteral("QSO ID")))
                books << table;
        }
        qint64 qso = 0;
        QString credited;
        for (const QString& book : std::as_const(books)) {
            qso = log.scalar(QStringLiteral("SELECT MIN(b.[QSO ID]) FROM %1 b JOIN [QSO - Problems] p ON p.[QSO ID] = b.[QSO ID]")
                                 .arg(SqliteDatabase::quoteIdentifier(book)))
                      .toLongLong();
            if (qso > 0) {
                credited = book;
                break;
            }
        }
        ASSERT_GT(qso, 0) << "no book credits a QSO with problems";
        for (const QString& book : std::as_const(books))
            log.exec(QStringLiteral("DELETE FROM %1 WHERE [QSO ID] = ?").arg(SqliteDatabase::quoteIdentifier(book)), {qso});
        log.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] = ?"), {qso});
        const QMap<QString, qint64> unlike = KilledFolderChecks::booksUnlikeRecalculation(folder);
        EXPECT_TRUE(unlike.contains(logFile + QStringLiteral(": ") + credited + QStringLiteral(" is not what a Recalculate of the QSOs makes")))
            << QStringList(unlike.keys()).join(QLatin1Char('\n')).toStdString();
    }
    // The rows that name a missing QSO are as they were: that check alone sees nothing.
    EXPECT_EQ(KilledFolderChecks::disagreements(folder), orphansBefore);
    const QMap<QString, qint64> rows = KilledFolderChecks::qsoRowProblems(KilledFolderChecks::qsoRows(folder), before, before);
    EXPECT_EQ(rows.value(logFile + QStringLiteral(": QSOs without the flags and problems they hold before or after the work")), 1);
}

// Faults planted in the operations (never in the program): a delete that commits each QSO's
// book rows, flags and problems before its QSO row, and an Append import that commits half its
// QSO rows apart. The suite's short runs, plain and with the power failing, fail with them: the
// recording run's units make more commits than the operation makes, and a kill between the two
// commits leaves a state no unit leaves, whose books are not what a Recalculate makes.
struct Planted
{
    Operation operation;
    const char* plant;
    bool powerLoss;
};

class PlantedSplitTest : public ::testing::TestWithParam<Planted>
{
};

TEST_P(PlantedSplitTest, TheShortRunFails)
{
    const Planted& p = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    KillRun::Options options = suiteRun(work.path(), p.operation, p.powerLoss, 0);
    options.plant = QLatin1String(p.plant);
    const QList<KillRun::Figures> figures = KillRun(options).run();
    ASSERT_EQ(figures.size(), 1);
    const KillRun::Figures& f = figures.first();
    EXPECT_FALSE(f.clean());
    EXPECT_GE(f.overCommitted, 1);
    EXPECT_EQ(f.integrityFailures, 0);
    EXPECT_EQ(f.lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedSplitTest,
                         ::testing::Values(Planted{Operation::DeleteQsos, "split-delete", false}, Planted{Operation::DeleteQsos, "split-delete", true},
                                           Planted{Operation::AppendImport, "split-append", false},
                                           Planted{Operation::AppendImport, "split-append", true}),
                         [](const ::testing::TestParamInfo<Planted>& info) {
                             return QString::fromLatin1(info.param.plant).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString()
                                    + (info.param.powerLoss ? "_power_loss" : "_plain");
                         });

} // namespace
