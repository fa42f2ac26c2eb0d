// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"

namespace call_resolution_test {

using namespace CountyHunters;

namespace {

// K5RE was reassigned on 2015-06-01: Rex holds it now, Early held it before (stored as "K5RE*").
class ReassignedCallTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        // Both holders must be stations of their own, since the reassignment row below links them
        // by their IDs: 5000 holds the call now, 5001 held it before.
        addStation(5000, QStringLiteral("K5RE"), QStringLiteral("Rex"), QStringLiteral("Present"));
        addStation(5001, QStringLiteral("K5RE*"), QStringLiteral("Early"), QStringLiteral("Before"));
        exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID], [Starting Date]) VALUES (5000, 5001, '2015-06-01')"));
    }

    // Looks the call up into a record made afresh for each call, so nothing from an earlier
    // look-up can influence the ID returned.
    qint64 resolve(const QString& call, const std::optional<QDate>& date = {})
    {
        clsCountyHunter r;
        return GetCallInfo(session(), r, call, date);
    }
};

TEST_F(ReassignedCallTest, ContactDateChoosesTheHolder)
{
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2014, 12, 31)), 5001);
    // The limit lies between these two days: 31 May still belongs to the earlier holder, 5001, and
    // the starting date itself, 1 June, already to the present one, 5000.
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2015, 5, 31)), 5001);
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2015, 6, 1)), 5000);
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2020, 1, 1)), 5000);
    // Without a contact date the present holder is taken, and lower case finds the call as well.
    EXPECT_EQ(resolve(QStringLiteral("k5re")), 5000);
}

TEST_F(ReassignedCallTest, PresentHolderWinsAClashWithAPreviousCall)
{
    // Alice once held K5RE, and W2DEF is another station's old call as well as Bob's present one.
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, 'K5RE'), (3000, 'W2DEF'), (3000, 'N3OLD')"));
    EXPECT_EQ(resolve(QStringLiteral("W2DEF")), 1500);
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2020, 1, 1)), 5000);
    // The date rule still holds for the present holder in a clash.
    EXPECT_EQ(resolve(QStringLiteral("K5RE"), QDate(2010, 1, 1)), 5001);
    // A call that is only a previous call resolves to the station that held it.
    EXPECT_EQ(resolve(QStringLiteral("N3OLD")), 3000);
    // Several previous calls of the present holder are no clash.
    EXPECT_EQ(resolve(QStringLiteral("N3GHI"), QDate(2020, 1, 1)), 3000);
}

// One record is carried through the whole test, so each later look-up must also overwrite or clear
// what the one before it left.
TEST_F(DirectoryTest, LookUpFillsTheRecord)
{
    exec(QStringLiteral("UPDATE [County Hunters] SET [Last Name] = 'O''Brien', [Phone Number] = 5551234567, [E Mail Address] = 'a@example.org', "
                        "[ZELOR Prefix] = 'Z', [ZELOR Number] = 77 WHERE [Call ID] = 2100"));
    // The look-up itself brings the Cell row into the record; the Work number is checked only
    // after GetAdditionalPhones.
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (2100, 5559876543, 'Cell'), "
                        "(2100, 5550000001, 'Work')"));
    exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'W2DEF', 2100, 1500)"));

    clsCountyHunter r;
    ASSERT_EQ(GetCallInfo(session(), r, QStringLiteral("K1ABC")), 2100);
    EXPECT_EQ(r.CurrentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(r.FirstName(), QStringLiteral("Alice"));
    EXPECT_EQ(r.LastName(), QStringLiteral("O'Brien"));
    EXPECT_EQ(r.CallCaption(), QStringLiteral("Alice"));
    // The number is stored as bare digits, 5551234567, and gets its dashes when the record is
    // filled.
    EXPECT_EQ(r.PhoneNumber(), QStringLiteral("555-123-4567"));
    EXPECT_EQ(r.PhoneNumberCell(), QStringLiteral("555-987-6543"));
    EXPECT_EQ(r.EmailAddress(), QStringLiteral("a@example.org"));
    EXPECT_EQ(r.ZELORNumber(), QStringLiteral("Z-77"));
    EXPECT_EQ(r.Stars(), QStringLiteral("1"));
    EXPECT_EQ(r.ComboType(), QStringLiteral("1x3"));
    // The team row names both stations, and the record gets the other one: for station 2100 that
    // is 1500, W2DEF.
    EXPECT_EQ(r.TeamMateCall(), QStringLiteral("W2DEF"));
    EXPECT_EQ(r.TeamMateID(), 1500);

    GetAdditionalPhones(session(), r, 2100);
    // GetAdditionalPhones writes the digits as stored, so it replaces the dashed 555-987-6543 the
    // look-up had put there.
    EXPECT_EQ(r.PhoneNumberCell(), QStringLiteral("5559876543"));
    EXPECT_EQ(r.PhoneNumberWork(), QStringLiteral("5550000001"));
    // Station 1500 has no additional phones. The numbers of station 2100 must go, or they would be
    // shown as those of the wrong station.
    GetAdditionalPhones(session(), r, 1500);
    EXPECT_EQ(r.PhoneNumberCell(), QString());
    EXPECT_EQ(r.PhoneNumberWork(), QString());

    // One flag hides both the main and the cell number. The empty first name shows that the
    // caption falls back to "Blank".
    exec(QStringLiteral("UPDATE [County Hunters] SET [Private Phone] = 1, [Private Email] = 1, [First Name] = '' WHERE [Call ID] = 2100"));
    ASSERT_EQ(GetCallInfo(session(), r, QStringLiteral("K1ABC")), 2100);
    EXPECT_EQ(r.PhoneNumber(), QStringLiteral("Private"));
    EXPECT_EQ(r.PhoneNumberCell(), QStringLiteral("Private"));
    EXPECT_EQ(r.EmailAddress(), QStringLiteral("Private"));
    EXPECT_EQ(r.CallCaption(), QStringLiteral("Blank"));

    // Not found: the record is cleared.
    EXPECT_EQ(GetCallInfo(session(), r, QStringLiteral("K9ZZZ")), -1);
    EXPECT_EQ(r.CallID(), -1);
    EXPECT_EQ(r.FirstName(), QString());
}

TEST_F(DirectoryTest, LookUpByCallId)
{
    clsCountyHunter r;
    // Set before the look-up so that the check of the city below can tell a value left alone from
    // one overwritten with an empty text.
    r.setCity(QStringLiteral("kept"));
    // With a call ID given, the call may be empty: the ID alone finds the station.
    EXPECT_EQ(GetCallInfo(session(), r, QString(), {}, qint64(1500)), 1500);
    EXPECT_EQ(r.CurrentCall(), QStringLiteral("W2DEF"));
    EXPECT_TRUE(r.IsBigRig());
    EXPECT_TRUE(r.BigRigActive());
    // A Null column leaves what the record held.
    EXPECT_EQ(r.City(), QStringLiteral("kept"));

    EXPECT_EQ(GetCallInfo(session(), r, QString(), {}, qint64(424242)), -1);
    EXPECT_EQ(r.CallID(), -1);
}

TEST(CallFormatTestFunction, ValidCalls)
{
    // An asterisk is accepted at the end, as the earlier holder of a reassigned call carries it,
    // and so are lower case and a leading digit.
    for (const char* call : {"K1ABC", "K1ABC*", "w2def", "4U1UN", "K1A"})
        EXPECT_TRUE(IsValidCallFormat(QLatin1String(call))) << call;
    // Refused are a dash, a slash, a call without a digit, an asterisk inside the call, the empty
    // text and "K1", which is one character short of the accepted "K1A".
    for (const char* call : {"K1-AB", "KABCD", "K1", "K*1AB", "K1AB/", ""})
        EXPECT_FALSE(IsValidCallFormat(QLatin1String(call))) << call;
}

TEST_F(DirectoryTest, QuickLookUpTestsTheCallFirst)
{
    clsCountyHunter r;
    // The text fails the format test, so the answer is -1 and the caption reads "No Call". The
    // well-formed call after it goes on to the look-up with its contact date.
    EXPECT_EQ(GetIDByCallQuick(session(), r, QStringLiteral("K1-AB")), -1);
    EXPECT_EQ(r.CallCaption(), QStringLiteral("No Call"));
    EXPECT_EQ(GetIDByCallQuick(session(), r, QStringLiteral("N3GHI"), QDate(2024, 1, 1)), 3000);
    EXPECT_EQ(r.CallCaption(), QStringLiteral("Carol"));
}

TEST_F(DirectoryTest, InDirectoryAsksTheLookUpAndCountsAnUnreadableDirectoryAsNo)
{
    EXPECT_TRUE(IsCallInDirectory(session(), QStringLiteral("N3GHI")));
    EXPECT_FALSE(IsCallInDirectory(session(), QStringLiteral("W9NONE")));
    // Renaming the table makes the look-up fail inside the database. The question must then be
    // answered with no instead of letting the error reach the caller.
    session().logDb().exec(QStringLiteral("ALTER TABLE [County Hunters] RENAME TO [Gone]"));
    EXPECT_FALSE(IsCallInDirectory(session(), QStringLiteral("N3GHI")));
}

// ---- The call display.

class CallDisplayTest : public ReassignedCallTest
{
protected:
    // The rows go in before GetAll and GetPrevious because the display works from the loaded
    // directory. A row added later is not seen until the directory is loaded again, as the big rig
    // test does.
    void SetUp() override
    {
        ReassignedCallTest::SetUp();
        exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'W2DEF', 2100, 1500)"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (3000, 'N3OLD')"));
        // A station without a first name, for the case that shows "Blank".
        addStation(5002, QStringLiteral("W5NB"), QString());
        GetAll(session());
        GetPrevious(session());
    }

    // Acts as the entry's change handler: puts the whole text into the box, then runs GetCallData.
    // The form lives through the whole test, so what was typed before is still there when the next
    // text comes, and the team mate tests depend on that.
    void type(const QString& text, const std::optional<QDate>& date = {})
    {
        form.calls = text;
        GetCallData(session(), form, {}, date);
    }

    // Returned by reference, so a test can clear the flag first and then see whether the display
    // set it.
    bool& okToPost() { return state().flags().OKToPost; }

    FakeCallDisplay form;
};

TEST_F(CallDisplayTest, OneCallShowsNameAndInformation)
{
    struct Case
    {
        const char* typed;
        // The key under which the directory holds the station. It differs from the typed call for
        // a previous call: N3OLD is found as N3OLD_1.
        const char* key;
        const char* names;
        const char* info;
    };
    const Case cases[] = {
        {"K1ABC", "K1ABC", "Alice", "Stars 1"},
        {"n3ghi", "n3ghi", "Carol", "Stars 2, YL"},
        {"W2DEF", "W2DEF", "Bob", "Stars 0, BR"},
        {"N3OLD", "N3OLD_1", "Carol", "Stars 2, YL"}, // a previous call shows its station
        {"W5NB", "W5NB", "Blank", "Stars 0"},
        {"K9ZZZ", "", "New Call", ""},
        {"ABCD", "", "Invalid", ""},
    };
    // The log call keeps the text exactly as typed, found or not, while the key stays empty unless
    // a station was found. K9ZZZ is well formed but unknown and reads "New Call"; ABCD has no
    // digit and reads "Invalid".
    for (const Case& c : cases) {
        type(QLatin1String(c.typed));
        EXPECT_EQ(form.str1stLogCall, QLatin1String(c.typed)) << c.typed;
        EXPECT_EQ(form.str1stKeyCall, QLatin1String(c.key)) << c.typed;
        EXPECT_EQ(form.names, QLatin1String(c.names)) << c.typed;
        EXPECT_EQ(form.info, QLatin1String(c.info)) << c.typed;
        EXPECT_EQ(form.str2ndLogCall, QString()) << c.typed;
    }
}

TEST_F(CallDisplayTest, TwoCharactersShowNothing)
{
    type(QStringLiteral("K1"));
    // The fake form's labels start as "untouched", so this text proves that the display did not
    // write to them at all.
    EXPECT_EQ(form.names, QStringLiteral("untouched"));
    EXPECT_EQ(form.info, QStringLiteral("untouched"));
    EXPECT_EQ(form.str1stKeyCall, QString());
}

TEST_F(CallDisplayTest, SlashAfterACallAppendsTheTeamMateOnce)
{
    type(QStringLiteral("K1ABC"));
    type(QStringLiteral("K1ABC/"));
    EXPECT_EQ(form.calls, QStringLiteral("K1ABC/W2DEF"));
    // The completed part is left selected: "K1ABC/" has six characters, so the selection starts at
    // 6 and covers the five of W2DEF, and the operator's next key replaces it.
    EXPECT_EQ(form.selStart, 6);
    EXPECT_EQ(form.selLength, 5);
    EXPECT_EQ(form.str2ndLogCall, QStringLiteral("W2DEF"));
    EXPECT_EQ(form.str2ndKeyCall, QStringLiteral("W2DEF"));
    EXPECT_EQ(form.names, QStringLiteral("Alice / Bob"));
    EXPECT_EQ(form.info, QStringLiteral("Stars 1 / Stars 0, BR"));
    // The completion does not come back through the entry's change handler.
    EXPECT_FALSE(session().eventsSuppressed());

    // The operator deletes the completion and leaves the "/": it is not appended again.
    type(QStringLiteral("K1ABC/"));
    EXPECT_EQ(form.calls, QStringLiteral("K1ABC/"));
    // The count covers the whole test, so it is still the 1 of the first completion.
    EXPECT_EQ(form.callsWritten, 1);

    // Typing the second call by hand.
    type(QStringLiteral("K1ABC/N3GHI"));
    EXPECT_EQ(form.names, QStringLiteral("Alice / Carol"));
    EXPECT_EQ(form.info, QStringLiteral("Stars 1 / Stars 2, YL"));
    EXPECT_EQ(form.str2ndKeyCall, QStringLiteral("N3GHI"));
    EXPECT_EQ(form.callsWritten, 1);
}

TEST_F(CallDisplayTest, PastedCallWithSlashCompletesItsOwnTeamMate)
{
    // The box held another station's call before. The team mate must be that of the pasted W2DEF,
    // not one of N3GHI, and it is found from the second member of the team row as well as from the
    // first.
    type(QStringLiteral("N3GHI"));
    type(QStringLiteral("W2DEF/"));
    EXPECT_EQ(form.calls, QStringLiteral("W2DEF/K1ABC"));
    EXPECT_EQ(form.names, QStringLiteral("Bob / Alice"));
}

TEST_F(CallDisplayTest, SpotsScreenCompletesItsPostBoxToo)
{
    form.kind = CallDisplay::Kind::Spots;
    type(QStringLiteral("K1ABC"));
    type(QStringLiteral("K1ABC/"));
    // The spots screen has a second box for posting, which must get the same completed text.
    EXPECT_EQ(form.postCalls, QStringLiteral("K1ABC/W2DEF"));
}

TEST_F(CallDisplayTest, BigRigSignal)
{
    type(QStringLiteral("W2DEF"));
    // 1 stands for an active big rig, 0 for none and, further down, 2 for one marked inactive.
    EXPECT_EQ(form.intFlashBigRig, 1);
    EXPECT_TRUE(form.bigRigVisible);

    type(QStringLiteral("K1ABC"));
    EXPECT_EQ(form.intFlashBigRig, 0);
    EXPECT_FALSE(form.bigRigVisible);

    exec(QStringLiteral("UPDATE [Big Rigs] SET [Inactive] = 1"));
    // The display reads the loaded directory, so the changed table has no effect before this
    // reload.
    GetAll(session());
    type(QStringLiteral("W2DEF"));
    EXPECT_EQ(form.intFlashBigRig, 2);

    // Neither the DXCC nor the spots screen shows it.
    FakeCallDisplay dxcc;
    dxcc.kind = CallDisplay::Kind::Dxcc;
    // A value the display does not set by itself. K1ABC would turn it to 0 on the entry form
    // above, so finding 7 afterwards shows that the signal was left alone.
    dxcc.intFlashBigRig = 7;
    GetCallData(session(), dxcc, QStringLiteral("K1ABC"));
    EXPECT_EQ(dxcc.intFlashBigRig, 7);
    EXPECT_TRUE(dxcc.bigRigVisible);
}

TEST_F(CallDisplayTest, ToolsScreenResolvesOnly)
{
    form.kind = CallDisplay::Kind::Tools;
    type(QStringLiteral("K1ABC"));
    // The tools screen needs the key only; the name label must keep its starting text.
    EXPECT_EQ(form.str1stKeyCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(form.names, QStringLiteral("untouched"));
}

TEST_F(CallDisplayTest, ReassignedCallAsksBeforeTheStartingDate)
{
    okToPost() = false;
    // Answering No leaves the flag false and keeps the present holder, Rex, on the form.
    t.prompt().expectAsk(QStringLiteral("Call: K5RE (Rex Present) was reassigned on: "), Prompt::No);
    type(QStringLiteral("K5RE"), QDate(2014, 3, 1));
    EXPECT_FALSE(okToPost());
    EXPECT_EQ(form.str1stKeyCall, QStringLiteral("K5RE"));
    EXPECT_EQ(form.names, QStringLiteral("Rex"));
    const QString question = t.prompt().shown().last().text;
    EXPECT_TRUE(question.contains(QStringLiteral("\r\nPrevious holder was: K5RE* Early Before\r\nOK to Post"))) << question.toStdString();
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Information);

    // Answering Yes switches the form to the earlier holder: the key becomes K5RE* and the name
    // Early, and posting is allowed.
    t.prompt().expectAsk(QStringLiteral("Previous holder was: K5RE*"), Prompt::Yes);
    type(QStringLiteral("K5RE"), QDate(2014, 3, 1));
    EXPECT_TRUE(okToPost());
    EXPECT_EQ(form.str1stKeyCall, QStringLiteral("K5RE*"));
    EXPECT_EQ(form.names, QStringLiteral("Early"));

    // Settled: shown again, the call asks nothing more and stays with the earlier holder.
    type(QStringLiteral("K5RE"), QDate(2014, 3, 1));
    EXPECT_EQ(form.str1stKeyCall, QStringLiteral("K5RE*"));
    EXPECT_EQ(form.names, QStringLiteral("Early"));

    // A date on or after the reassignment needs no question.
    okToPost() = false;
    // The starting date itself already belongs to the present holder. The flag was cleared just
    // before, so the true found below was set by this call.
    type(QStringLiteral("K5RE"), QDate(2015, 6, 1));
    EXPECT_TRUE(okToPost());
    EXPECT_EQ(form.str1stKeyCall, QStringLiteral("K5RE"));

    // Without a date (1/1/1900) the question is asked, as before any reassignment.
    okToPost() = false;
    t.prompt().expectAsk(QStringLiteral("was reassigned on"), Prompt::No);
    type(QStringLiteral("K5RE"));
    EXPECT_FALSE(okToPost());
}

TEST_F(CallDisplayTest, UnknownCallSettlesOkToPost)
{
    // Cleared first, so that the true below can only come from the display: a call nobody holds
    // has no reassignment to ask about and must not block posting.
    okToPost() = false;
    type(QStringLiteral("K9ZZZ"));
    EXPECT_TRUE(okToPost());
}

} // namespace

} // namespace call_resolution_test
