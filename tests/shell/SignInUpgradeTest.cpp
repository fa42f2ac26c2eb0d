#include "core/Schema.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "shell/StartupContext.h"
#include "shell/StartupSequence.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Ids = FixtureBuilder::Ids;

// The whole sign-in without screens, with the upgrade, the date stamps, the master's tables and
// the F6 / F8 steps as the program runs them.
class SignInUpgradeTest : public ::testing::Test
{
protected:
    TestSession ts;
    StartupHooks hooks;
    StartupSequence sequence;
    QStringList lines;

    SignInUpgradeTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).createLog(QStringLiteral("W2DEF"));
        hooks.pause = [](int) {};
        hooks.appendLoadingLine = [this](const QString& line) { lines << line; };
    }

    StartupSequence::Outcome run(bool checkCallIds = false, bool repairAddedCalls = false)
    {
        StartupContext ctx(ts.session(), hooks);
        ctx.call = QStringLiteral("W2DEF");
        ctx.checkCallIds = checkCallIds;
        ctx.repairAddedCalls = repairAddedCalls;
        return sequence.run(ctx);
    }

    SqliteDatabase& log() { return ts.session().logDb(QStringLiteral("W2DEF")); }

    QStringList schema()
    {
        QStringList out;
        for (const char* name : {"main", "common"}) {
            RecordSet rs = log().query(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master ORDER BY type, name").arg(QLatin1String(name)));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                out << rs.text(QStringLiteral("name")) + QLatin1Char('|') + rs.text(QStringLiteral("sql"));
            const auto columns = Schema::databaseColumns(log(), QLatin1String(name));
            for (auto it = columns.begin(); it != columns.end(); ++it)
                for (const auto& c : it.value())
                    out << it.key() + QLatin1Char('.') + c.first + QLatin1Char(' ') + c.second;
        }
        return out;
    }
};

TEST_F(SignInUpgradeTest, SignInMakesTheTablesOfTheUsersAwardsAndASecondSignInChangesNoShape)
{
    ASSERT_EQ(run(), StartupSequence::Outcome::Completed);
    // W2DEF holds BINGO and 5 Stars.
    EXPECT_TRUE(log().tableExists(QStringLiteral("Book - Master Gold")));
    EXPECT_TRUE(log().tableExists(QStringLiteral("Book - Star XX")));
    EXPECT_FALSE(log().tableExists(QStringLiteral("Book - Mobile Diamond")));
    EXPECT_TRUE(log().tableExists(QStringLiteral("Date Stamp")));
    EXPECT_TRUE(log().tableExists(QStringLiteral("Date Stamp - Common"), QStringLiteral("common")));
    const QStringList once = schema();

    ts.session().closeAll();
    StartupSequence again;
    StartupContext ctx(ts.session(), hooks);
    ctx.call = QStringLiteral("W2DEF");
    ASSERT_EQ(again.run(ctx), StartupSequence::Outcome::Completed);
    EXPECT_EQ(schema(), once);
}

TEST_F(SignInUpgradeTest, F6WithDifferentMaximaEndsTheSignIn)
{
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'K9ZZZ', 100005)"));
    ts.prompt().expectTell(QStringLiteral("are not in Sync"));
    EXPECT_EQ(run(true), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckMaxCallIDs"));
    EXPECT_TRUE(ts.session().quitRequested());
}

TEST_F(SignInUpgradeTest, F8RecreatesTheAddedCallsAroundTheLoading)
{
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'KD4XYZ', 100000), (2, 'K9ZZZ', 100005)"));
    ASSERT_EQ(run(false, true), StartupSequence::Outcome::Completed);
    const int deleting = lines.indexOf(QStringLiteral("Deleting Calls you added"));
    const int recreated = lines.indexOf(QStringLiteral("All Calls from QSO Master recreated"));
    ASSERT_GE(deleting, 0);
    EXPECT_EQ(lines.at(deleting + 1), QStringLiteral("Calls Deleted"));
    EXPECT_GT(recreated, deleting);
    EXPECT_EQ(lines.at(recreated - 1), QStringLiteral("Recreating Calls you added using QSO Master"));
    colCountyHunters& directory = CountyHunterDirectory::of(ts.session()).directory();
    ASSERT_TRUE(directory.contains(QStringLiteral("K9ZZZ")));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [QSO ID] = 2")).toLongLong(),
              directory.Item(QStringLiteral("K9ZZZ")).CallID());
}

} // namespace
