// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "platform/DatabaseFileCheck.h"
#include "platform/SqliteDatabase.h"
#include "shell/LogFolder.h"
#include "support/FixtureBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace first_start_test {

namespace {

const QString kCommon = QString::fromLatin1(Session::CommonFileName);
// A built folder, sorted: the three databases between the two alert sounds.
const QStringList kBuilt{QStringLiteral("Cannot Parse.wav"), QString::fromLatin1(InstallationBuilder::TemplateLogFileName),
                         QString::fromLatin1(Session::CommonFileName), QString::fromLatin1(Session::MasterFileName),
                         QStringLiteral("Vurida - Spots.wav")};
const QString kMaster = QString::fromLatin1(Session::MasterFileName);
const QString kTemplate = QString::fromLatin1(InstallationBuilder::TemplateLogFileName);
const char* const FolderVariable = "VURIDA_FIRST_START_FOLDER";

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// A finished installation: the three databases and the alert sounds, each database sound, the shared database
// and the master filled, and the sign-in screen offering the template's call.
void expectComplete(const QString& folder)
{
    EXPECT_EQ(filesIn(folder), kBuilt);
    for (const QString& name : {kCommon, kMaster, kTemplate})
        EXPECT_EQ(DatabaseFileCheck::problemOf(QDir(folder).filePath(name)), QString()) << name.toStdString();
    for (const QString& name : {kCommon, kMaster}) {
        SqliteDatabase db(QDir(folder).filePath(name), SqliteDatabase::Mode::ReadOnly);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999")).toInt(), 3077)
            << name.toStdString();
    }
    SqliteDatabase log(QDir(folder).filePath(kTemplate), SqliteDatabase::Mode::ReadOnly);
    EXPECT_TRUE(log.tableExists(QStringLiteral("QSO - Master")));
    EXPECT_EQ(LogFolder::calls(folder), QStringList{QStringLiteral("Vurida")});
}

// The first start of the program as a process of its own: this test program run again with only
// this test and the folder in the environment. It says when it begins and then builds.
TEST(FirstStartChild, BuildsTheFolderNamedInTheEnvironment)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the child process of FirstStartKilled";
    std::fputs("building\n", stdout);
    std::fflush(stdout);
    const QString error = InstallationBuilder().completeFirstStart(folder);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

// Starts a first start on the folder and waits until it begins building.
void startFirstStart(QProcess& child, const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FolderVariable), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FirstStartChild.*"), QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("building\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        said += child.readAllStandardOutput();
    }
}

TEST(FirstStartKilled, TheNextStartCompletesTheInstallation)
{
    // How long a whole first start builds, so the kills fall anywhere in it.
    qint64 buildMs = 0;
    {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("Vurida Data"));
        QProcess child;
        startFirstStart(child, folder);
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(child.waitForFinished(60000));
        buildMs = timer.elapsed();
        ASSERT_EQ(child.exitCode(), 0);
        expectComplete(folder);
    }

    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);
    int interrupted = 0;
    for (int run = 0; run < 20; ++run) {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Vurida Data"));
        const int delay = int(random.bounded(quint32(buildMs + 1)));
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed after " << delay << " ms");

        QProcess child;
        startFirstStart(child, folder);
        child.waitForFinished(delay);
        child.kill();
        child.waitForFinished();

        const QStringList left = filesIn(folder);
        if (left != kBuilt)
            ++interrupted;

        // The next start finishes what the killed one began.
        EXPECT_EQ(InstallationBuilder().completeFirstStart(folder), QString()) << left.join(QLatin1Char(',')).toStdString();
        expectComplete(folder);
    }
    // Kills that all came too late would prove nothing.
    EXPECT_GT(interrupted, 0);
}

struct Leftover
{
    const char* name;
    QStringList present; // databases a killed start had finished
    bool partial;        // a work file (and its journal) of the next one
};

class NextStart : public ::testing::TestWithParam<Leftover>
{
};

TEST_P(NextStart, BuildsWhatIsMissingAndClearsWorkFiles)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Vurida Data"));
    const InstallationBuilder builder(FixtureBuilder::smallReferenceDataFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : GetParam().present) {
        const QString error = name == kCommon ? builder.createCommon(folder)
                              : name == kMaster ? builder.createMaster(folder)
                                                : builder.createTemplateLog(folder);
        ASSERT_EQ(error, QString());
    }
    QFile partial(InstallationBuilder::partialPathOf(folder, kMaster));
    QFile journal(partial.fileName() + QStringLiteral("-journal"));
    if (GetParam().partial) {
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write("SQLite format 3");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("half");
    }

    EXPECT_EQ(builder.completeFirstStart(folder), QString());

    // The small reference data ships no sounds.
    EXPECT_EQ(filesIn(folder), (QStringList{kTemplate, kCommon, kMaster}));
    EXPECT_EQ(LogFolder::calls(folder), QStringList{QStringLiteral("Vurida")});
}

INSTANTIATE_TEST_SUITE_P(
    KilledFirstStarts, NextStart,
    ::testing::Values(Leftover{"EmptyFolder", {}, false}, Leftover{"WorkFilesOnly", {}, true},
                      Leftover{"SharedOnly", {kCommon}, true}, Leftover{"SharedAndMaster", {kCommon, kMaster}, false},
                      Leftover{"TemplateOnly", {kTemplate}, false}),
    [](const ::testing::TestParamInfo<Leftover>& info) { return std::string(info.param.name); });

TEST(NextStart, LeavesAFolderInUseAsItIsButForWorkFiles)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Vurida Data"));
    const InstallationBuilder builder(FixtureBuilder::smallReferenceDataFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(builder.createTemplateLog(folder), QString());
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(kTemplate), QDir(folder).filePath(QStringLiteral("County Hunter - W9JNK.mdb"))));
    QFile partial(InstallationBuilder::partialPathOf(folder, kCommon));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.close();

    EXPECT_EQ(builder.completeFirstStart(folder), QString());

    // The user's missing shared database is reported at sign-in, not replaced by an empty one.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("County Hunter - W9JNK.mdb")});
}

} // namespace

} // namespace first_start_test
