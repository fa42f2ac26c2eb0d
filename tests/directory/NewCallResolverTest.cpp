// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryLoad.h"
#include "directory/NewCallResolver.h"
#include "support/ScriptedPrompt.h"

#include <QFile>

namespace new_call_resolver_test {

using Fields = NewCallResolver::CallFields;

namespace {

// K1ABC's data folder with the team mate W2DEF's log beside it, and calls the user added:
// K9NEW (100001) and K9ZERO (100002) without a first name; the set's own KD4XYZ (100000) has one.
class NewCallResolverTest : public DirectoryTest
{
protected:
    // The directory is loaded at the end so that it holds the added stations. A test that adds
    // more by SQL has to load it again.
    void SetUp() override
    {
        DirectoryTest::SetUp();
        FixtureBuilder(t).createLog(QStringLiteral("W2DEF"));
        addStation(100001, QStringLiteral("K9NEW"), QString());
        // Sets NULL outright, whatever addStation stores for an empty name. K9NEW then covers a
        // missing first name and K9ZERO one made of blanks; both must count as no name.
        exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] = 100001"));
        addStation(100002, QStringLiteral("K9ZERO"), QStringLiteral("  "));
        CountyHunters::GetAll(session());
    }

    // Opens a log by the path for its call, so a test can write to logs other than the signed-in
    // user's.
    SqliteDatabase& log(const char* call) { return session().database(session().logPath(QLatin1String(call))); }
    void addQsos(const char* logCall, const QString& call, qint64 callId, int count)
    {
        // Each log numbers its QSOs on its own: one above the largest ID, or 1 when the log is
        // empty. Repeated calls for the same log therefore never collide.
        for (int i = 0; i < count; ++i)
            log(logCall).exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) "
                                             "VALUES ((SELECT COALESCE(MAX([QSO ID]), 0) + 1 FROM [QSO - Master]), ?, ?, '2024-01-01')"),
                              {call, callId});
    }
    // SQL cannot bind a column name, so it goes into the text while the Call ID is bound. A
    // station that no longer exists gives an invalid QVariant, which the deletion test relies on.
    QVariant stored(const QString& column, qint64 callId)
    {
        return common().scalar(QStringLiteral("SELECT [%1] FROM [County Hunters] WHERE [Call ID] = ?").arg(column), {callId});
    }
    ScriptedPrompt& prompt() { return t.prompt(); }

    NewCallResolver resolver{session()};
};

// Keeps the order and any repeats, so comparing the result also checks the sorting and that no
// call appears twice.
QStringList calls(const QList<NewCallResolver::SimilarCall>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.call;
    return out;
}

} // namespace

// KD4XYZ has a QSO and an ID in the same range as the other two but also a first name, so it must
// not appear. K9ZERO has no QSOs and must still be listed.
TEST_F(NewCallResolverTest, NewCallsCountTheirQsosInTheUsersLog)
{
    addQsos("K1ABC", QStringLiteral("K9NEW"), 100001, 2);
    addQsos("K1ABC", QStringLiteral("KD4XYZ"), 100000, 1);
    const QList<NewCallResolver::NewCall> rows = resolver.NewCalls();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].call, QStringLiteral("K9NEW"));
    // The count is padded to four digits: 2 shows as 0002 and none as 0000.
    EXPECT_EQ(rows[0].countText(), QStringLiteral("0002"));
    EXPECT_EQ(rows[1].call, QStringLiteral("K9ZERO"));
    EXPECT_EQ(rows[1].countText(), QStringLiteral("0000"));

    // Giving both stations a first name empties the list, even though K9NEW still has its two
    // QSOs.
    exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Named' WHERE [Call ID] IN (100001, 100002)"));
    EXPECT_TRUE(resolver.NewCalls().isEmpty());
}

// The calls like a typed call: by sound, by one character, by one character of an earlier call;
// each once, sorted, never the typed call.
TEST_F(NewCallResolverTest, SimilarCallsAreListedOnceAndNeverTheTypedCall)
{
    // K1ABX can be found both by sound and by its last character, which tests that it is listed
    // once. W1SND differs from K1ABC in four characters, so sound alone can find it.
    addStation(4001, QStringLiteral("K1ABX"), QStringLiteral("Xena"));
    addStation(4002, QStringLiteral("W1SND"), QStringLiteral("Sandy"));
    addStation(4003, QStringLiteral("W4REAL"), QStringLiteral("Real"));
    // The state and county belong to W4REAL. They are checked below on the row of its earlier call
    // K1ABB.
    exec(QStringLiteral("UPDATE [County Hunters] SET [State] = 'TX', [Home County] = 'Travis' WHERE [Call ID] = 4003"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (4003, 'K1ABB')"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = 'KABK' WHERE [Call ID] IN (2100, 4001, 4002)"));
    CountyHunters::GetAll(session());

    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        // Known: K1ABX and W1SND sound alike, K1ABX also differs in one character, K1ABB was W4REAL.
        {"K1ABC", {"K1ABB", "K1ABX", "W1SND"}},
        // Not in the directory: nothing by sound, only what differs in one character.
        {"K1ABD", {"K1ABB", "K1ABC", "K1ABX"}},
        {"", {}},
    };
    // An empty call must give an empty list. K1ABD has no station and so no alias to compare,
    // which is why W1SND drops out, while K1ABC, one character away, now appears.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(calls(resolver.SimilarCalls(QLatin1String(c.typed))), c.expected);
    }
    // An earlier call shows its station's present state and county.
    const auto rows = resolver.SimilarCalls(QStringLiteral("K1ABC"));
    // K1ABB sorts first, so row 0 is the earlier call and must carry the name of station 4003.
    EXPECT_EQ(rows[0].firstName, QStringLiteral("Real"));
    EXPECT_EQ(rows[0].state, QStringLiteral("TX"));
    EXPECT_EQ(rows[0].homeCounty, QStringLiteral("Travis"));
}

// Saving a listed call changes its names and address only: phones and e-mail stay, and its
// problems go in the same transaction as the change.
TEST_F(NewCallResolverTest, SavingAKnownCallKeepsItsPhonesAndEmailAndDropsItsProblems)
{
    // These values are not touched by the edits below, so a save that rewrote the whole station
    // would show up as a lost phone or address.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Phone Number] = 5551234567, [E Mail Address] = 'bob@example.org' "
                        "WHERE [Call ID] = 1500"));
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (1500, 5559990000, 'Cell'), "
                        "(1500, 5558880000, 'Work')"));
    // Two problems name the same call in different case and one names another call. The first two
    // must go together and the third must stay.
    log("K1ABC").exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data]) VALUES "
                                     "(1, 'New Call', 'W2DEF'), (2, 'New Call', 'w2def'), (3, 'New Call', 'K0OTHER')"));
    CountyHunters::GetAll(session());
    // Compares without case, so a lower-case problem left behind would still be counted.
    const auto problems = [&](const QString& data) {
        return log("K1ABC").scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [Problem Data] = ? COLLATE NOCASE"), {data}).toInt();
    };

    // Starting from the stored fields means the save differs just in what the test sets
    // afterwards.
    Fields f = resolver.FieldsOf(QStringLiteral("W2DEF"));
    f.firstName = QStringLiteral("Robert");
    f.lastName = QString(300, QLatin1Char('x')); // longer than its field: refused, nothing written
    prompt().expectTell(QStringLiteral("Call information not saved"));
    // The new first name was valid, yet it must not be stored either: one refused field refuses
    // the whole save. The result is -1, and both problems stay because they may go only with a
    // successful change.
    EXPECT_EQ(resolver.Save(QStringLiteral("W2DEF"), 1500, f), -1);
    EXPECT_EQ(problems(QStringLiteral("W2DEF")), 2);
    EXPECT_EQ(stored(QStringLiteral("First Name"), 1500).toString(), QStringLiteral("Bob"));

    f.lastName = QStringLiteral("Smith");
    // Typed in lower case to show that the test for the home country ignores case; nothing is
    // stored as a DX address.
    f.country = QStringLiteral("usa");
    EXPECT_EQ(resolver.Save(QStringLiteral("W2DEF"), 1500, f), 1500);
    EXPECT_EQ(stored(QStringLiteral("First Name"), 1500).toString(), QStringLiteral("Robert"));
    EXPECT_EQ(stored(QStringLiteral("Last Name"), 1500).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(stored(QStringLiteral("Address DX"), 1500).toString(), QString()) << "USA is no DX address";
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 1500).toLongLong(), 5551234567);
    EXPECT_EQ(stored(QStringLiteral("E Mail Address"), 1500).toString(), QStringLiteral("bob@example.org"));
    // The inner query sorts by phone type, so the Cell number comes before the Work number and the
    // joined text is stable.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT group_concat([Phone Number], ',') FROM (SELECT [Phone Number] FROM [Additional Phones] "
                                             "WHERE [Call ID] = 1500 ORDER BY [Phone Type])")).toString(),
              QStringLiteral("5559990000,5558880000"));
    EXPECT_EQ(problems(QStringLiteral("W2DEF")), 0);
    EXPECT_EQ(problems(QStringLiteral("K0OTHER")), 1);
    // The directory is not loaded again here: Save itself must have brought the entry up to date.
    const clsCountyHunter& entry = directory().Item(QStringLiteral("W2DEF"));
    EXPECT_EQ(entry.FirstName(), QStringLiteral("Robert"));
    EXPECT_EQ(entry.EmailAddress(), QStringLiteral("bob@example.org"));
}

// An ID of -1 passed to Save means the call is not in the directory yet.
TEST_F(NewCallResolverTest, SavingAnUnknownCallAddsItAndANameIsNeeded)
{
    Fields f;
    f.state = QStringLiteral("TX");
    prompt().expectTell(QStringLiteral("You must put in a First Name\r\nCall information not saved"));
    // The same -1 as a result means that nothing was saved. The state alone is not enough without
    // a first name.
    EXPECT_EQ(resolver.Save(QStringLiteral("K5ADD"), -1, f), -1);
    EXPECT_FALSE(directory().find(QStringLiteral("K5ADD")));

    f.firstName = QStringLiteral("Ann");
    f.country = QStringLiteral("Canada");
    f.yl = true;
    const qint64 id = resolver.Save(QStringLiteral("K5ADD"), -1, f);
    // Stations added by hand get IDs from 100000 up. The deletion test shows the other side of
    // that line, where 99999 is refused as belonging to the master list.
    EXPECT_GE(id, 100000);
    EXPECT_EQ(resolver.CallIdOf(QStringLiteral("K5ADD")), id);
    // Another country is kept as the DX address, unlike USA in the test above.
    EXPECT_EQ(stored(QStringLiteral("Address DX"), id).toString(), QStringLiteral("Canada"));
    EXPECT_TRUE(directory().Item(QStringLiteral("K5ADD")).IsYl());
}

TEST_F(NewCallResolverTest, ReplacingMovesTheQsosOfEveryLogAndDropsTheNewCall)
{
    // The logs get different counts, 2 and 1, so a mix-up between them would be noticed.
    addQsos("K1ABC", QStringLiteral("K9NEW"), 100001, 2);
    addQsos("W2DEF", QStringLiteral("K9NEW"), 100001, 1);
    // W2DEF's log is neither the user's nor the team mate's: its books are left to its owner.
    prompt().expectTell(QStringLiteral("County Hunter - W2DEF.mdb\r\n\r\nSign in with the call of each and Recalculate its books."));
    EXPECT_TRUE(resolver.Replace(QStringLiteral("K9NEW"), QStringLiteral("N3GHI")));
    // The QSO rows must carry both the new Call ID, 3000, and the new call text; changing just one
    // would leave them pointing at two stations.
    for (const char* call : {"K1ABC", "W2DEF"})
        EXPECT_EQ(log(call).scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = 3000 AND [Call] = 'N3GHI'")).toInt(),
                  QLatin1String(call) == QLatin1String("K1ABC") ? 2 : 1)
            << call;
    EXPECT_FALSE(directory().find(QStringLiteral("K9NEW")));
    for (const auto& row : resolver.NewCalls())
        EXPECT_NE(row.call, QStringLiteral("K9NEW"));

    prompt().expectTell(QStringLiteral("K9GONE is not in the directory."));
    // Replacing needs a call that exists. An unknown one is reported and gives false.
    EXPECT_FALSE(resolver.Replace(QStringLiteral("K9GONE"), QStringLiteral("N3GHI")));
}

// Delete Call counts the QSOs of the Call ID in every log of the data folder, never takes the
// station of the user, of the team mate or of another log of the folder, and asks before it
// deletes. The user's own station here is an added one, as the new-user steps make it offline.
TEST_F(NewCallResolverTest, DeleteCallIsRefusedWhileAnyLogHoldsTheCall)
{
    // Moves the user's station above 99999. With its old ID the master list refusal would answer
    // first and the rule about the user's own call would not be reached.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Call ID] = 100004 WHERE [Call ID] = ?"), {FixtureBuilder::Ids::AliceCallId});
    // The session keeps the user's Call ID separately, so it must follow the changed row.
    session().setCurrentCallId(100004);
    addStation(100003, QStringLiteral("K9MATE"), QStringLiteral("Mate"));
    session().setTeamMateCall(QStringLiteral("K9MATE"));
    addStation(100005, QStringLiteral("K9LOG"), QStringLiteral("Logger"));
    FixtureBuilder(t).createLog(QStringLiteral("K9LOG"));
    CountyHunters::GetAll(session());
    // The single QSO is in W2DEF's log and not in the user's, so the refusal of K9NEW proves that
    // other logs are counted.
    addQsos("W2DEF", QStringLiteral("K9NEW"), 100001, 1);
    struct Case
    {
        const char* call;
        qint64 callId;
        const char* message; // told, or nullptr
        // Left empty where the call must be refused before the user is asked.
        std::optional<Prompt::Answer> asked;
        bool deleted;
    };
    const Case cases[] = {
        {"W2DEF", 99999, "You cannot delete 'W2DEF'\r\nIt is in the Master List of ZELOR!", {}, false},
        {"K1ABC", 100004, "You cannot delete 'K1ABC'\r\nIt is your own call.", {}, false},
        {"k9mate", 100003, "You cannot delete 'k9mate'\r\nIt is your team mate's call.", {}, false},
        {"K9LOG", 100005, "You cannot delete 'K9LOG'\r\nIt is the call of a log in your data folder.", {}, false},
        {"K9NEW", 100001, "You Cannot Delete Call 'K9NEW'\r\nThere are 1 Records in your QSO - Master", {}, false},
        {"K9ZERO", 100002, nullptr, Prompt::No, false},
        {"K9ZERO", 100002, "Call 'K9ZERO' Has Been Deleted", Prompt::Yes, true},
    };
    // The order matters for K9ZERO: "No" has to come first, since the "Yes" case removes the
    // station.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.asked)
            prompt().expectAsk(QStringLiteral("Delete '%1' from the County Hunters directory?").arg(QLatin1String(c.call)), *c.asked);
        if (c.message)
            prompt().expectTell(QLatin1String(c.message));
        EXPECT_EQ(resolver.DeleteCall(QLatin1String(c.call), c.callId), c.deleted);
        // Checking the prompts inside the loop ties a message that never came to the case that
        // expected it.
        prompt().verify();
        // CallIdOf gives a negative number for an unknown call, so this checks that the station is
        // gone exactly when the deletion was reported.
        EXPECT_EQ(resolver.CallIdOf(QLatin1String(c.call)) >= 0, !c.deleted);
    }
    EXPECT_EQ(stored(QStringLiteral("Call ID"), 100002), QVariant());

    // A log that cannot be read may hold QSOs of the call: it refuses the deletion, named.
    log("W2DEF").exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    // 4096 bytes of 'x' lack the header of an SQLite database, so a file with the name of a log
    // exists but cannot be read as one.
    QFile bad(session().logPath(QStringLiteral("W9BAD")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
    // Closing writes the bytes out before DeleteCall looks at the file.
    bad.close();
    prompt().expectTell(QStringLiteral("County Hunter - W9BAD.mdb"));
    // W2DEF's QSOs were just removed, so the unreadable log is the remaining reason to refuse. No
    // question is expected.
    EXPECT_FALSE(resolver.DeleteCall(QStringLiteral("K9NEW"), 100001));
    EXPECT_GE(resolver.CallIdOf(QStringLiteral("K9NEW")), 0);
}

// A YL or Big Rig mark goes with the station deleted by hand, so the question names it; a
// station another shared row names (a previous call here) is not deleted, and the user is told.
TEST_F(NewCallResolverTest, DeleteCallNamesTheMarksThatGoWithTheStation)
{
    // K9YL carries both marks and K9PREV carries a previous call, which separates rows that go
    // with a station from rows that keep it.
    addStation(100006, QStringLiteral("K9YL"), QStringLiteral("Yolanda"));
    exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (100006)"));
    exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (100006, 0)"));
    addStation(100007, QStringLiteral("K9PREV"), QStringLiteral("Pete"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (100007, 'K9OLD')"));
    CountyHunters::GetAll(session());
    const QString question =
        QStringLiteral("Delete 'K9YL' from the County Hunters directory?\r\nIts YL mark and its Big Rig mark will be deleted with it.");
    const auto rows = [&](const char* table) {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Call ID] = 100006").arg(QLatin1String(table))).toInt();
    };

    prompt().expectAsk(question, Prompt::No);
    // Answering "No" must leave the marks as well as the station, so the marks may not be removed
    // before the question.
    EXPECT_FALSE(resolver.DeleteCall(QStringLiteral("K9YL"), 100006));
    prompt().verify();
    EXPECT_EQ(rows("YLs"), 1);
    EXPECT_EQ(rows("Big Rigs"), 1);

    prompt().expectAsk(question, Prompt::Yes);
    prompt().expectTell(QStringLiteral("Call 'K9YL' Has Been Deleted"));
    EXPECT_TRUE(resolver.DeleteCall(QStringLiteral("K9YL"), 100006));
    prompt().verify();
    // The station row and both marks must go together; a mark left behind would name a station
    // that no longer exists.
    for (const char* table : {"County Hunters", "YLs", "Big Rigs"})
        EXPECT_EQ(rows(table), 0) << table;

    prompt().expectTell(QStringLiteral("You Cannot Delete Call 'K9PREV'\r\nIt is named in: Calls - Previous"));
    // No question is expected before this refusal. The message names the table that still refers
    // to the station.
    EXPECT_FALSE(resolver.DeleteCall(QStringLiteral("K9PREV"), 100007));
    prompt().verify();
    EXPECT_EQ(resolver.CallIdOf(QStringLiteral("K9PREV")), 100007);
}

TEST(NewCallFieldCheck, ComparesTextsWithoutCaseAndTheBoxesByValue)
{
    Fields loaded;
    loaded.firstName = QStringLiteral("Bob");
    loaded.state = QStringLiteral("SD");
    using Check = NewCallResolver::FieldCheck;
    // The last case shows that a missing first name gets its own result, while the other changes
    // share one as long as the name is there. Blanks around a text count as little as its case: "
    // BOB " equals "Bob".
    const struct {
        const char* what;
        void (*change)(Fields&);
        Check expected;
    } cases[] = {
        {"nothing", [](Fields&) {}, Check::Unchanged},
        {"case and blanks only", [](Fields& f) { f.firstName = QStringLiteral(" BOB "); }, Check::Unchanged},
        {"county", [](Fields& f) { f.homeCounty = QStringLiteral("Lincoln"); }, Check::ChangedWithFirstName},
        {"big rig", [](Fields& f) { f.bigRig = true; }, Check::ChangedWithFirstName},
        {"first name gone", [](Fields& f) { f.firstName.clear(); }, Check::ChangedWithoutFirstName},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        Fields shown = loaded;
        c.change(shown);
        EXPECT_EQ(NewCallResolver::CheckFields(shown, loaded), c.expected) << c.what;
    }
}

} // namespace new_call_resolver_test
