// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallIdCheck.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace call_id_check_test {

namespace {

// Compares the largest Call ID in the common directory with the largest one logged in [QSO -
// Master] and checks the message and quit request that follow. The constructor installs the small
// fixture, signs in and links the common tables; a test then logs QSOs and queues the expected
// message before it calls the check.
class CallIdCheckTest : public ::testing::Test
{
protected:
    TestSession ts;

    CallIdCheckTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        LinkCommonTables(ts.session());
    }
    void logQso(int qsoId, qint64 callId)
    {
        // The call text is a constant because the outcome turns on the Call ID.
        ts.session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (?, 'X', ?)"), {qsoId, callId});
    }
};

TEST_F(CallIdCheckTest, EqualMaximaAreInSync)
{
    // The largest Call ID of the small directory is the added call's.
    logQso(1, FixtureBuilder::Ids::DaveCallId);
    // A lower ID logged last shows that the maximum counts and not the latest row.
    logQso(2, FixtureBuilder::Ids::AliceCallId);
    ts.prompt().expectTell(QStringLiteral("Your Common Maximum Call ID =: 100000\r\n"
                                          "Your QSO - Master Maximum QSO Call ID =: 100000\r\n"
                                          "Your Databases: County Hunter - K1ABC and County Hunter - Common \r\n"
                                          "are in Sync"));
    EXPECT_TRUE(CheckMaxCallIDs(ts.session()));
    EXPECT_FALSE(ts.session().quitRequested());
}

TEST_F(CallIdCheckTest, DifferentMaximaEndTheProgram)
{
    // The directory ends at 100000, so this QSO points past it by five.
    logQso(1, 100005);
    ts.prompt().expectTell(QStringLiteral("There is a problem with your Common - Maximum Common Call ID =: 100000\r\n"
                                          "Maximum QSO Call ID =: 100005\r\n"
                                          "Your Databases: County Hunter - K1ABC and County Hunter - Common \r\n"
                                          "are not in Sync\r\n"
                                          "Reload your Common and restart Vurida\r\n"
                                          "ZELOR Vurida Ending"));
    EXPECT_FALSE(CheckMaxCallIDs(ts.session()));
    EXPECT_TRUE(ts.session().quitRequested());
}

} // namespace

} // namespace call_id_check_test
