// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace sign_in_upgrade_test {

namespace {

using Ids = FixtureBuilder::Ids;

// The whole sign-in without screens, with the upgrade, the date stamps, the master's tables and
// the F6 / F8 steps as the program runs them.
class SignInUpgradeTest : public ::testing::Test
{
protected:
    // Declared first and so destroyed last, after the hooks and the sequence that work with its
    // session.
    TestSession ts;
    // Shared by the contexts in these tests, including those of a second sign-in, so its lines
    // also end up in the list below.
    StartupHooks hooks;
    StartupSequence sequence;
    // The loading lines in the order they were reported, which lets a test check what came
    // directly before or after a step.
    QStringList lines;

    SignInUpgradeTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).createLog(QStringLiteral("W2DEF"));
        // An empty pause, so that a sign-in does not wait.
        hooks.pause = [](int) {};
        hooks.appendLoadingLine = [this](const QString& line) { lines << line; };
    }

    // Signs in as W2DEF on the fixture's sequence, whose timings can be read afterwards. Without
    // arguments it is a plain sign-in; the first flag asks for the F6 check, the second for the F8
    // repair.
    StartupSequence::Outcome run(bool checkCallIds = false, bool repairAddedCalls = false)
    {
        StartupContext ctx(ts.session(), hooks);
        ctx.call = QStringLiteral("W2DEF");
        ctx.checkCallIds = checkCallIds;
        ctx.repairAddedCalls = repairAddedCalls;
        return sequence.run(ctx);
    }

    // Asks the session each time instead of keeping a reference, because tests call closeAll
    // between two sign-ins.
    SqliteDatabase& log() { return ts.session().logDb(QStringLiteral("W2DEF")); }

    // Describes the shape of the log and of the shared database attached to it as a list of texts:
    // one "name|sql" entry for each schema object, then one "table.column type" entry for each
    // column. The fixed sort order makes two such lists comparable with a plain equality check.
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

    // Closing the databases makes the second sign-in open the files again, so it meets what the
    // first one really stored.
    ts.session().closeAll();
    StartupSequence again;
    StartupContext ctx(ts.session(), hooks);
    ctx.call = QStringLiteral("W2DEF");
    ASSERT_EQ(again.run(ctx), StartupSequence::Outcome::Completed);
    EXPECT_EQ(schema(), once);
}

TEST_F(SignInUpgradeTest, F6WithDifferentMaximaEndsTheSignIn)
{
    // The log gets a Call ID of 100005 that the shared database is not given, so the highest IDs
    // on the two sides differ.
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'K9ZZZ', 100005)"));
    ts.prompt().expectTell(QStringLiteral("are not in Sync"));
    EXPECT_EQ(run(true), StartupSequence::Outcome::EndProgram);
    // The last step timed is the check itself, so nothing ran after it.
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckMaxCallIDs"));
    EXPECT_TRUE(ts.session().quitRequested());
}

TEST_F(SignInUpgradeTest, F8RecreatesTheAddedCallsAroundTheLoading)
{
    // Two contacts whose calls the repair has to take up again. The ID of K9ZZZ may change on the
    // way, which is why the end of the test compares the row with the directory and not with
    // 100005.
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'KD4XYZ', 100000), (2, 'K9ZZZ', 100005)"));
    ASSERT_EQ(run(false, true), StartupSequence::Outcome::Completed);
    const int deleting = lines.indexOf(QStringLiteral("Deleting Calls you added"));
    const int recreated = lines.indexOf(QStringLiteral("All Calls from QSO Master recreated"));
    // indexOf gives -1 for a missing line, so the test stops here before it uses this index to
    // find the next line.
    ASSERT_GE(deleting, 0);
    EXPECT_EQ(lines.at(deleting + 1), QStringLiteral("Calls Deleted"));
    EXPECT_GT(recreated, deleting);
    EXPECT_EQ(lines.at(recreated - 1), QStringLiteral("Recreating Calls you added using QSO Master"));
    colCountyHunters& directory = CountyHunterDirectory::of(ts.session()).directory();
    ASSERT_TRUE(directory.contains(QStringLiteral("K9ZZZ")));
    // The contact must carry the ID that the directory now holds for the call; otherwise it would
    // point at nobody or at someone else.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [QSO ID] = 2")).toLongLong(),
              directory.Item(QStringLiteral("K9ZZZ")).CallID());
}

} // namespace

// A user who holds BINGO and Master Gold keeps "Master Gold" and "Xmitted Counties - MP" in his
// book list, with their rows, sign-in after sign-in.
TEST_F(SignInUpgradeTest, TheBooksOfAwardsTheUserHoldsStayListedWithTheirRows)
{
    // The award has to be in the shared database before run, since the sign-in decides from it
    // which award books W2DEF keeps.
    FixtureBuilder::addAward(ts.session().commonDb(), Ids::BobCallId, 50, QDate(2015, 5, 5), QStringLiteral("W2DEF"));
    ASSERT_EQ(run(), StartupSequence::Outcome::Completed);
    // Counts the rows with this book name, so an expected 1 fails for a lost book and for one
    // listed twice.
    auto listed = [&](const char* book) {
        return log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {QLatin1String(book)}).toLongLong();
    };
    ASSERT_EQ(listed("Master Gold"), 1);
    ASSERT_EQ(listed("Xmitted Counties - MP"), 1);
    // Marker rows: if the second sign-in dropped the table and made it anew, the count at the end
    // would be 0 and not 1.
    log().exec(QStringLiteral("INSERT INTO [Book - Master Gold] ([County ID], [QSO ID]) VALUES (12, 34)"));
    log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MP] ([County ID], [QSO ID]) VALUES (12, 34)"));

    ts.session().closeAll();
    StartupSequence again;
    StartupContext ctx(ts.session(), hooks);
    ctx.call = QStringLiteral("W2DEF");
    ASSERT_EQ(again.run(ctx), StartupSequence::Outcome::Completed);
    EXPECT_EQ(listed("Master Gold"), 1);
    EXPECT_EQ(listed("Xmitted Counties - MP"), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Master Gold]")).toLongLong(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Xmitted Counties - MP]")).toLongLong(), 1);
}

// The same with a team mate who holds neither award: his log loses the books, the user's keeps
// them.
TEST_F(SignInUpgradeTest, ATeamMateWithoutTheAwardsLeavesTheUsersAwardBooksListed)
{
    FixtureBuilder::addAward(ts.session().commonDb(), Ids::BobCallId, 50, QDate(2015, 5, 5), QStringLiteral("W2DEF"));
    // The row pairs W2DEF with KD4XYZ, by call and by ID, which makes KD4XYZ the team mate found
    // at sign-in. His log is created next, so there is one to work on.
    ts.session().commonDb().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
                                 {QStringLiteral("W2DEF"), QStringLiteral("KD4XYZ"), Ids::BobCallId, Ids::DaveCallId});
    FixtureBuilder(ts).createLog(QStringLiteral("KD4XYZ"));
    // Takes the call as well, because the same book must be listed in one log and absent from the
    // other.
    auto listed = [&](const QString& call, const char* book) {
        return ts.session().logDb(call).scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {QLatin1String(book)}).toLongLong();
    };
    // The second pass starts from what the first left in both logs, so a book removed or added one
    // sign-in late is caught too.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ts.session().closeAll();
        StartupSequence sequence;
        StartupContext ctx(ts.session(), hooks);
        ctx.call = QStringLiteral("W2DEF");
        ASSERT_EQ(sequence.run(ctx), StartupSequence::Outcome::Completed);
        // Without this the zero counts for KD4XYZ could come from his log never having been
        // handled as a team mate's.
        EXPECT_EQ(ts.session().teamMateCall(), QStringLiteral("KD4XYZ"));
        EXPECT_EQ(listed(QStringLiteral("W2DEF"), "Master Gold"), 1);
        EXPECT_EQ(listed(QStringLiteral("W2DEF"), "Xmitted Counties - MP"), 1);
        EXPECT_EQ(listed(QStringLiteral("KD4XYZ"), "Master Gold"), 0);
        EXPECT_EQ(listed(QStringLiteral("KD4XYZ"), "Xmitted Counties - MP"), 0);
    }
}

} // namespace sign_in_upgrade_test
