// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace termination_signals_test {

namespace {

const char* const kChildVariable = "VURIDA_TERMINATION_SIGNALS_CHILD";

// Run by the test below as a program of its own: it says which signal reached it and ends.
TEST(TerminationSignalsChild, SaysWhichSignalEndsIt)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "run by TerminationSignalsTest";
    TerminationSignals handler;
    ASSERT_TRUE(handler.isActive());
    QObject::connect(&handler, &TerminationSignals::received, [](int number) {
        std::printf("RECEIVED %d\n", number);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, [] {
        std::printf("READY\n");
        std::fflush(stdout);
    });
    QCoreApplication::exec();
}

struct IgnoredCase {
    const char* name;
    int ignored;
};

class TerminationSignalsTest : public ::testing::TestWithParam<IgnoredCase>
{
};

// A program started with a signal ignored (nohup, a script) keeps it ignored: that signal does
// not end it, and SIGTERM still does.
TEST_P(TerminationSignalsTest, ASignalIgnoredAtStartStaysIgnored)
{
    const int ignored = GetParam().ignored;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TerminationSignalsChild.*")});
    ASSERT_TRUE(child.waitForStarted(-1));
    QByteArray output;
    while (!output.contains("READY\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("READY\n")) << output.toStdString();
    ::kill(pid_t(child.processId()), ignored);
    // Sent after it, so a program that took the ignored signal has read that one first.
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(-1));
    output += child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(output.contains(QByteArray("RECEIVED ") + QByteArray::number(ignored) + '\n')) << output.toStdString();
    EXPECT_TRUE(output.contains(QByteArray("RECEIVED ") + QByteArray::number(SIGTERM) + '\n')) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(IgnoredCase{"Hangup", SIGHUP}, IgnoredCase{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace termination_signals_test
