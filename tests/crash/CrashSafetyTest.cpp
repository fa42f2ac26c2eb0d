// A short crash run per operation: a few kills at seeded moments, each checked as the long run
// checks them (integrity, whole units, rows that agree, a clean next sign-in).
#include "CrashOperations.h"
#include "KillRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CrashOperations::Operation;

class CrashSafetyTest : public ::testing::TestWithParam<Operation>
{
};

TEST_P(CrashSafetyTest, KilledOperationLeavesWholeUnitsAndACleanSignIn)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    KillRun::Options options;
    options.program = QStringLiteral(VURIDA_CRASH_HARNESS);
    options.workFolder = work.path();
    options.killsPerOperation = 4;
    options.seed = 20261213;
    options.operations = {GetParam()};
    const QList<KillRun::Figures> figures = KillRun(options).run();
    ASSERT_EQ(figures.size(), 1);
    const KillRun::Figures& f = figures.first();
    EXPECT_EQ(f.kills, 4);
    EXPECT_GE(f.boundaries, 2);
    EXPECT_EQ(f.integrityFailures, 0);
    EXPECT_EQ(f.disagreements, 0);
    EXPECT_EQ(f.signInFailures, 0);
    EXPECT_EQ(f.halfWritten, 0);
    for (const QString& fault : f.faults)
        ADD_FAILURE() << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operations, CrashSafetyTest, ::testing::ValuesIn(CrashOperations::all()),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             QString name = CrashOperations::nameOf(info.param);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

} // namespace
