// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/Session.h"
#include "platform/InstanceLock.h"
#include "shell/DataFolderLock.h"
#include "shell/StartupContext.h"
#include "shell/StartupSequence.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace data_folder_lock_test {

namespace {

const char* const FolderVariable = "VURIDA_LOCKED_FOLDER";

// The other copy of the program: this test program run again with only this test, the folder
// in the environment and a runtime folder of its own. It holds the folder's lock until killed.
TEST(DataFolderLockChild, HoldsTheFolderNamedInTheEnvironment)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the child process of OtherCopy";
    TestSession ts;
    ASSERT_TRUE(DataFolderLock::lock(ts.session(), folder));
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    std::getchar();
}

// Another copy of the program holding the data folder of this test, with its own runtime folder.
class OtherCopy : public ::testing::Test
{
protected:
    TestSession ts;
    QTemporaryDir otherRuntime;
    QProcess other;

    void startOther()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FolderVariable), ts.folder());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DataFolderLockChild.*"), QStringLiteral("--gtest_brief=1")});
        ASSERT_TRUE(other.waitForStarted());
        QByteArray said;
        while (!said.contains("locked\n") && other.state() == QProcess::Running) {
            other.waitForReadyRead(1000);
            said += other.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("locked\n")) << said.toStdString();
    }

    ~OtherCopy() override
    {
        other.kill();
        other.waitForFinished();
    }
};

TEST_F(OtherCopy, KeepsThisCopyOutOfTheFolderUntilItIsGone)
{
    startOther();
    ts.prompt().expectTell(QStringLiteral("Vurida is already running."));
    EXPECT_FALSE(DataFolderLock::lock(ts.session(), ts.folder()));
    EXPECT_EQ(ts.prompt().shown().size(), 1);

    // A copy that was killed leaves its lock file behind; it no longer counts.
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(QFileInfo::exists(InstanceLock::pathFor(ts.folder())));
    EXPECT_TRUE(DataFolderLock::lock(ts.session(), ts.folder()));
}

TEST_F(OtherCopy, StopsSignInAtItsFirstStep)
{
    FixtureBuilder(ts).installSmall();
    FixtureBuilder(ts).createLog(QStringLiteral("W1A"));
    ts.session().closeAll();
    startOther();
    ts.prompt().expectTell(QStringLiteral("Vurida is already running."));
    StartupHooks hooks;
    hooks.pause = [](int) { ADD_FAILURE() << "the sign-in went on"; };
    StartupContext ctx(ts.session(), hooks);
    ctx.call = QStringLiteral("W1A");

    StartupSequence sequence;
    EXPECT_EQ(sequence.run(ctx), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(sequence.timings().size(), 1);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
}

TEST(DataFolderLock, SitsBesideTheFolderAndFollowsTheSessionToAnotherFolder)
{
    QTemporaryDir parent;
    const QString first = parent.filePath(QStringLiteral("Vurida Data"));
    const QString second = parent.filePath(QStringLiteral("Other Data"));
    EXPECT_EQ(InstanceLock::pathFor(first + QLatin1Char('/')), parent.filePath(QStringLiteral(".Vurida Data.lock")));

    TestSession ts;
    ASSERT_TRUE(DataFolderLock::lock(ts.session(), first));
    EXPECT_TRUE(QFileInfo::exists(parent.filePath(QStringLiteral(".Vurida Data.lock"))));
    EXPECT_TRUE(DataFolderLock::lock(ts.session(), first)); // held already: no second lock file
    ASSERT_TRUE(DataFolderLock::lock(ts.session(), second));
    EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral(".Vurida Data.lock"))));
    EXPECT_TRUE(QFileInfo::exists(parent.filePath(QStringLiteral(".Other Data.lock"))));
}

// A folder whose parent takes no new files (a drive's top folder, a parent owned by another
// user) keeps its lock inside; root may write anywhere, so the parent's answer is given here.
TEST(DataFolderLock, FallsBackIntoTheFolderWhenItsParentTakesNoFiles)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("Vurida Data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString canonicalParent = QFileInfo(parent.path()).canonicalFilePath();
    const auto parentTakesNoFiles = [&](const QString& dir) { return QFileInfo(dir).canonicalFilePath() != canonicalParent; };

    const QString path = InstanceLock::pathFor(folder, parentTakesNoFiles);
    EXPECT_EQ(path, QDir(QFileInfo(folder).canonicalFilePath()).filePath(QStringLiteral(".Vurida Data.lock")));
    // The same answer for every copy: a second lock on that path is refused while the first holds.
    InstanceLock first(path);
    ASSERT_TRUE(first.tryLock());
    InstanceLock second(InstanceLock::pathFor(folder + QLatin1Char('/'), parentTakesNoFiles));
    EXPECT_FALSE(second.tryLock());
}

TEST(DataFolderLock, ALinkToTheFolderMeetsTheSameLock)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("Vurida Data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = parent.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_EQ(InstanceLock::pathFor(link), InstanceLock::pathFor(folder));

    TestSession ts;
    ASSERT_TRUE(DataFolderLock::lock(ts.session(), folder));
    TestSession other;
    other.prompt().expectTell(QStringLiteral("Vurida is already running."));
    EXPECT_FALSE(DataFolderLock::lock(other.session(), link));
}

} // namespace

} // namespace data_folder_lock_test
