// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsFixture.h"
#include "books/colBooks.h"
#include "directory/DirectoryLoad.h"
#include "shell/StartupContext.h"
#include "shell/StartupSteps.h"

namespace sign_in_needs_test {

namespace {

// Runs the sign-in step that loads the book lists and the needs, then checks what the needs engine
// and the lists hold. A test first arranges the logs and calls, then calls runStep, then reads the
// results through the fixture's helpers. A hook has to be set before runStep, because the context
// is built from the hooks there and the step has ended when it returns.
class SignInNeedsTest : public NeedsTest
{
protected:
    // The sign-in step that loads the book lists and the needs, as the sequence runs it.
    void runStep()
    {
        // The directory of county hunters is loaded here because runStep runs this one step alone,
        // without the steps of a full sign-in.
        CountyHunters::GetAll(session());
        StartupContext ctx(session(), hooks);
        // The step works for the session's current call, so a test steers it by changing that call
        // before runStep.
        ctx.call = session().currentCall();
        StartupSteps::LoadBooksAndNeeds(ctx);
    }

    StartupHooks hooks;
    int yields = 0;
};

TEST_F(SignInNeedsTest, SignInLoadsTheBookListsAndTheNeedsOfBothCalls)
{
    giveTeamMate();
    // Both calls are emptied first, so the checks of MyCall and CallTM below pass only if the step
    // itself set them.
    engine().setMyCall(QString());
    engine().setCallTM(QString());
    trackOnly({{QStringLiteral(" 20 Meters"), 1}, {QStringLiteral("Big Rig"), 1}});
    trackOnly({{QStringLiteral(" 40 Meters"), 1}}, &mateLog());
    hooks.yieldToEvents = [this] { ++yields; };

    runStep();

    EXPECT_EQ(engine().MyCall(), QLatin1String(Me));
    EXPECT_EQ(engine().CallTM(), QLatin1String(Mate));
    EXPECT_EQ(myNeededBooks(), (QStringList{QStringLiteral(" 20 Meters"), QStringLiteral("Big Rig")}));
    EXPECT_EQ(matesNeededBooks(), QStringList{QStringLiteral(" 40 Meters")});
    ASSERT_TRUE(books().userBooks());
    ASSERT_TRUE(books().teamMateBooks());
    EXPECT_TRUE(books().userBooks()->contains(QStringLiteral("Big Rig")));
    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
    EXPECT_GE(yields, 2) << "once after each call's load";

    // The sign-in screen's event loop is not kept once the step is over.
    const int seen = yields;
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(yields, seen);
}

TEST_F(SignInNeedsTest, WithoutATeamMateOnlyTheUsersNeedsLoad)
{
    trackOnly({{QStringLiteral(" 20 Meters"), 1}});
    runStep();
    EXPECT_EQ(myNeededBooks(), QStringList{QStringLiteral(" 20 Meters")});
    EXPECT_TRUE(matesNeededBooks().isEmpty());
    // The same book that the user needs counts zero for the mate, so the user's needs have not
    // leaked into the mate's.
    EXPECT_EQ(mates(QStringLiteral(" 20 Meters")).Count(), 0);
    EXPECT_FALSE(books().teamMateBooks());
}

TEST_F(SignInNeedsTest, ATeamMateWithoutALogLeavesTheUsersNeedsLoadedAndSaysNothingMore)
{
    own().setTeamMateCall(QStringLiteral("N3GHI"));
    own().setTeamMateID(Ids::CarolCallId);
    trackOnly({{QStringLiteral(" 20 Meters"), 1}});
    runStep();
    EXPECT_EQ(myNeededBooks(), QStringList{QStringLiteral(" 20 Meters")});
    EXPECT_TRUE(matesNeededBooks().isEmpty());
    EXPECT_FALSE(books().teamMateBooks());
    // Looking for the mate's needs must not create a log file for him as a side effect.
    EXPECT_FALSE(QFileInfo::exists(session().logPath(QStringLiteral("N3GHI"))));
}

TEST_F(SignInNeedsTest, TheInstallationTemplateLoadsNoNeeds)
{
    session().setCurrentCall(QLatin1String(Session::TemplateCall));
    runStep();
    EXPECT_TRUE(myNeededBooks().isEmpty());
    EXPECT_TRUE(matesNeededBooks().isEmpty());
    EXPECT_FALSE(books().userBooks());
}

} // namespace

} // namespace sign_in_needs_test
