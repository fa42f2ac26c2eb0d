#include "ShellTestSupport.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "shell/StartupContext.h"
#include "shell/StartupSequence.h"
#include "platform/SqliteError.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A sequence run without screens: the hooks record what the screens would be asked to do.
class StartupSequenceTest : public ::testing::Test
{
protected:
    TestSession ts;
    StartupHooks hooks;
    StartupSequence sequence;
    QStringList asked;

    StartupSequenceTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).createLog(QStringLiteral("W1A"));
        hooks.pause = [this](int ms) { asked << QStringLiteral("pause %1").arg(ms); };
        hooks.openMainMenu = [this] { asked << QStringLiteral("main menu"); };
        hooks.openTools = [this] { asked << QStringLiteral("tools"); };
        hooks.setMainCaption = [this](const QString& caption) { asked << QStringLiteral("caption ") + caption; };
        hooks.setSpotOptionMenus = [this](const TeamMate& mate) {
            asked << QStringLiteral("spot menus %1 %2").arg(mate.id).arg(mate.call);
        };
        hooks.unloadSignIn = [this] { asked << QStringLiteral("unload"); };
    }

    StartupSequence::Outcome run(const QString& call)
    {
        StartupContext ctx(ts.session(), hooks);
        ctx.call = call;
        ctx.versionCaptionText = QStringLiteral("Version: x");
        return sequence.run(ctx);
    }
};

TEST_F(StartupSequenceTest, SignsInAndOpensTheMainMenuLast)
{
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    EXPECT_EQ(asked, (QStringList{QStringLiteral("spot menus 0 "), QStringLiteral("pause 3000"), QStringLiteral("main menu"),
                                  QStringLiteral("caption Vurida - W1A"), QStringLiteral("unload")}));
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    EXPECT_TRUE(ts.session().logDb().isAttached(QLatin1String(Session::CommonSchema)));

    // Every step is timed, in order.
    QStringList timed;
    for (const auto& t : sequence.timings())
        timed << t.name;
    EXPECT_EQ(timed, sequence.stepNames());
    EXPECT_EQ(timed.first(), QStringLiteral("SaveLastUser"));
    EXPECT_EQ(timed.last(), QStringLiteral("UnloadSignIn"));
    EXPECT_LT(timed.indexOf(QStringLiteral("LinkCommonTables")), timed.indexOf(QStringLiteral("UpgradeDatabases")));
    EXPECT_LT(timed.indexOf(QStringLiteral("LoadBooksAndNeeds")), timed.indexOf(QStringLiteral("Pause")));
}

TEST_F(StartupSequenceTest, TheTemplateCallOpensToolsInsteadOfTheMainMenu)
{
    bool dateStampsChecked = false;
    // The real date-stamp step stays; a stand-in for the whole step shows it still runs in order.
    ASSERT_TRUE(sequence.replaceStep(QStringLiteral("CheckDateStamps"), [&](StartupContext&) {
        dateStampsChecked = true;
        return true;
    }));
    ASSERT_EQ(run(QStringLiteral("Vurida")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(dateStampsChecked);
    EXPECT_TRUE(asked.contains(QStringLiteral("tools")));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
}

TEST_F(StartupSequenceTest, AStepThatEndsTheProgramStopsTheSequence)
{
    sequence.replaceStep(QStringLiteral("CheckDateStamps"), [](StartupContext&) { return false; });
    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckDateStamps"));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
    EXPECT_FALSE(sequence.replaceStep(QStringLiteral("NoSuchStep"), [](StartupContext&) { return true; }));
}

TEST_F(StartupSequenceTest, LinksTheTeamMatesLogAndRestoresTheUsersCall)
{
    FixtureBuilder(ts).createLog(QStringLiteral("K0TM"));
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.session.setCurrentCallId(11);
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    EXPECT_EQ(ts.session().currentCallId(), 11);
    EXPECT_TRUE(ts.session().logDb(QStringLiteral("K0TM")).isAttached(QLatin1String(Session::CommonSchema)));
    EXPECT_TRUE(asked.contains(QStringLiteral("spot menus 42 K0TM")));
}

TEST_F(StartupSequenceTest, AMissingTeamMateLogAnsweredNoEndsTheProgram)
{
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    QFile::remove(ts.filePath(QStringLiteral("County Hunters - Common.mdb")));
    ts.session().closeAll();
    ts.prompt().expectAsk(QStringLiteral("'County Hunter - W1A'"), Prompt::Yes);
    ts.prompt().expectAsk(QStringLiteral("'County Hunter - K0TM'"), Prompt::No);

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
}

TEST_F(StartupSequenceTest, AFailingStepIsReportedAndSignInGoesOn)
{
    sequence.replaceStep(QStringLiteral("SyncBookList"), [](StartupContext&) -> bool {
        throw SqliteError(1, QStringLiteral("no such table: Book List"));
    });
    ts.prompt().expectTell(QStringLiteral("Has Occurred In Module: 'SyncBookList"));
    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
}

TEST_F(StartupSequenceTest, ALogNamedInAnotherCaseIsOpenedUnderItsOwnName)
{
    QFile::rename(ts.filePath(QStringLiteral("County Hunter - W1A.mdb")), ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB")));
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - W1A.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB"))));
}

} // namespace
