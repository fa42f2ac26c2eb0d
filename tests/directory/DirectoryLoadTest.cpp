// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryLoad.h"

#include <stdexcept>

namespace directory_load_test {

using namespace CountyHunters;

namespace {

TEST_F(DirectoryTest, AwardsGiveOneEntryWithTheHighestStar)
{
    addStation(4000, QStringLiteral("W0STR"), QStringLiteral("Stella"));
    for (int award : {50, 71, 1003})
        addAward(4000, award);
    addStation(4001, QStringLiteral("W0NON"), QStringLiteral("Nona")); // no award at all
    addStation(4002, QStringLiteral("W0TWO"), QStringLiteral("Tuck"));
    addAward(4002, 2002); // an award beyond the star range only: still in the directory
    addStation(4003, QStringLiteral("KD4XYZ*"), QStringLiteral("Early"));
    addAward(4003, 1002); // an earlier holder's 7-character call with an award: still in the directory

    const int count = GetAll(session());

    // The small set's four stations, the placeholder and the four above.
    EXPECT_EQ(count, 9);
    EXPECT_EQ(directory().Count(), 9);
    EXPECT_EQ(directory().Item(QStringLiteral("W0STR")).Stars(), QStringLiteral("3"));
    EXPECT_EQ(directory().Item(QStringLiteral("W0STR")).CallKey(), QStringLiteral("W0STR"));
    EXPECT_EQ(directory().Item(QStringLiteral("W0NON")).Stars(), QStringLiteral("0"));
    EXPECT_EQ(directory().Item(QStringLiteral("W0TWO")).Stars(), QStringLiteral("0"));
    EXPECT_EQ(directory().Item(QStringLiteral("W0TWO")).CallID(), 4002);
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ*")).Stars(), QStringLiteral("2"));
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ*")).ComboType(), QStringLiteral("2x3"));
    EXPECT_EQ(directory().Item(QStringLiteral("N3GHI")).Stars(), QStringLiteral("2"));
}

TEST_F(DirectoryTest, MasterEntriesUnderMiscCallsWithAwardsStayOut)
{
    const struct
    {
        int callId;
        const char* call;
        int award; // 0: none
        bool loaded;
    } cases[] = {
        {4500, "MISC1", 50, false},      // a master entry with an award
        {4501, "misc2", 2002, false},    // any case, any award
        {4502, "W0MISC", 1001, false},   // "MISC" anywhere in the call
        {4503, "MISC3", 0, true},        // without awards it loads
        {100100, "MISC4", 50, true},     // added by the user: always loads
        {4504, "W0MSC", 50, true},       // no "MISC" in it
    };
    for (const auto& c : cases) {
        addStation(c.callId, QLatin1String(c.call), QStringLiteral("Misc"));
        if (c.award)
            addAward(c.callId, c.award);
    }

    GetAll(session());

    for (const auto& c : cases)
        EXPECT_EQ(directory().find(QLatin1String(c.call)) != nullptr, c.loaded) << c.call;
    EXPECT_EQ(directory().Item(QStringLiteral("NewCall")).CallID(), -1);
}

TEST_F(DirectoryTest, UnknownKeyGivesThePlaceholder)
{
    GetAll(session());
    const clsCountyHunter& unknown = directory().Item(QStringLiteral("K9ZZZ"));
    EXPECT_EQ(unknown.CallID(), -1);
    EXPECT_EQ(unknown.FirstName(), QStringLiteral("New Call"));
    EXPECT_FALSE(directory().find(QStringLiteral("K9ZZZ")));
    // Keys are compared without regard to case.
    EXPECT_EQ(directory().Item(QStringLiteral("k1abc")).FirstName(), QStringLiteral("Alice"));
}

TEST_F(DirectoryTest, LookUpBeforeAnyLoadFails)
{
    EXPECT_THROW(directory().Item(QStringLiteral("K1ABC")), std::out_of_range);
}

TEST_F(DirectoryTest, StationRowsBecomeEntries)
{
    exec(QStringLiteral("UPDATE [County Hunters] SET [Last Name] = 'O''Brien', [Address DX] = 'united states', [Zip] = NULL, "
                        "[Phone Number] = 5551234567, [Private Phone] = 1, [E Mail Address] = 'alice@example.org', "
                        "[ZELOR Prefix] = 'Z', [ZELOR Number] = 123, [Sounds Like Alias] = 'A1AEE' WHERE [Call ID] = 2100"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Address DX] = 'Canada', [E Mail Address] = 'bob@example.org', "
                        "[Private Email] = 1 WHERE [Call ID] = 1500"));
    exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'W2DEF', 2100, 1500)"));
    exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (3000, 1)"));
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (3000, '2000-01-01')"));
    exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('IA', '5')"));
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (2100, 1, 'Cell'), (2100, 2, 'Work')"));

    GetAll(session());

    const clsCountyHunter& alice = directory().Item(QStringLiteral("K1ABC"));
    EXPECT_EQ(alice.CallID(), 2100);
    EXPECT_EQ(alice.LastName(), QStringLiteral("O'Brien"));
    // "United States" counts as no DX address: state and home county come from the row.
    EXPECT_EQ(alice.AddressDX(), QStringLiteral("USA"));
    EXPECT_EQ(alice.State(), QStringLiteral("IA"));
    EXPECT_EQ(alice.HomeCounty(), QStringLiteral("O'Brien"));
    EXPECT_EQ(alice.District(), QStringLiteral("5"));
    EXPECT_EQ(alice.ZipCode(), QString());
    // The directory keeps the stored number; the private flag applies where it is shown.
    EXPECT_EQ(alice.PhoneNumber(), QStringLiteral("5551234567"));
    EXPECT_EQ(alice.EmailAddress(), QStringLiteral("alice@example.org"));
    EXPECT_EQ(alice.ZELORNumber(), QStringLiteral("Z-123"));
    EXPECT_EQ(alice.SoundsLikeAlias(), QStringLiteral("A1AEE"));
    EXPECT_EQ(alice.ComboType(), QStringLiteral("1x3"));
    EXPECT_EQ(alice.StartingDate(), QDate(1900, 1, 1));
    EXPECT_EQ(alice.TeamMateCall(), QStringLiteral("W2DEF"));
    EXPECT_EQ(alice.TeamMateID(), 1500);

    const clsCountyHunter& bob = directory().Item(QStringLiteral("W2DEF"));
    EXPECT_EQ(bob.State(), QStringLiteral("DX"));
    EXPECT_EQ(bob.HomeCounty(), QStringLiteral("None"));
    EXPECT_EQ(bob.EmailAddress(), QStringLiteral("Private"));
    EXPECT_TRUE(bob.IsBigRig());
    EXPECT_TRUE(bob.BigRigActive());
    EXPECT_EQ(bob.TeamMateCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(bob.TeamMateID(), 2100);

    const clsCountyHunter& carol = directory().Item(QStringLiteral("N3GHI"));
    EXPECT_TRUE(carol.IsYl());
    EXPECT_TRUE(carol.IsBigRig());
    EXPECT_FALSE(carol.BigRigActive());
    EXPECT_EQ(carol.SilentKeyDate(), QStringLiteral("Unknown"));
    EXPECT_EQ(carol.TeamMateCall(), QString());
    EXPECT_EQ(carol.TeamMateID(), 0);
}

TEST_F(DirectoryTest, PreviousCallsAreFiledWithTheStationsPresentData)
{
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, 'WB1OLD'), (2100, 'KA1OLD')"));
    // A station that holds awards but no star award keeps its previous calls too.
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (1500, 'W2OLD')"));

    GetAll(session());
    GetPrevious(session());

    for (const char* key : {"WB1OLD_1", "KA1OLD_1"}) {
        const clsCountyHunter& e = directory().Item(QLatin1String(key));
        EXPECT_EQ(e.CallID(), 2100) << key;
        EXPECT_EQ(e.CurrentCall(), QStringLiteral("K1ABC")) << key;
        EXPECT_EQ(e.FirstName(), QStringLiteral("Alice")) << key;
        EXPECT_EQ(e.CallKey(), QLatin1String(key)) << key;
        EXPECT_EQ(e.Stars(), QStringLiteral("1")) << key;
    }
    // The format is that of the old call.
    EXPECT_EQ(directory().Item(QStringLiteral("WB1OLD_1")).ComboType(), QStringLiteral("2x3"));
    EXPECT_EQ(directory().Item(QStringLiteral("W2OLD_1")).CallID(), 1500);
    EXPECT_EQ(directory().Item(QStringLiteral("W2OLD_1")).Stars(), QStringLiteral("0"));
    EXPECT_EQ(directory().Count(), 5 + 3);
}

TEST_F(DirectoryTest, LoadWithoutRowsKeepsTheDirectory)
{
    GetAll(session());
    const auto alice = directory().find(QStringLiteral("K1ABC"));
    exec(QStringLiteral("DELETE FROM [County Hunters]"));

    EXPECT_EQ(GetAll(session()), 5);
    EXPECT_EQ(directory().find(QStringLiteral("K1ABC")), alice);
}

// The stations load whether or not there are previous calls to make room for.
TEST_F(DirectoryTest, StationsLoadWithoutAPreviousCallsTable)
{
    exec(QStringLiteral("DROP TABLE [Calls - Previous]"));

    EXPECT_EQ(GetAll(session()), 5);
    EXPECT_EQ(directory().Item(QStringLiteral("K1ABC")).CallID(), 2100);
}

TEST_F(DirectoryTest, ReloadKeepsRecordsHeldElsewhereValid)
{
    GetAll(session());
    const auto held = directory().find(QStringLiteral("K1ABC"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Alicia' WHERE [Call ID] = 2100"));
    GetAll(session());
    EXPECT_EQ(held->FirstName(), QStringLiteral("Alice"));
    EXPECT_EQ(directory().Item(QStringLiteral("K1ABC")).FirstName(), QStringLiteral("Alicia"));
}

TEST_F(DirectoryTest, StationsSharingACallAreFiledOnce)
{
    // A stray blank and another letter case: the same trimmed call.
    addStation(4100, QStringLiteral("k1abc "), QStringLiteral("Other"));
    EXPECT_NO_THROW(GetAll(session()));
    EXPECT_EQ(directory().Item(QStringLiteral("K1ABC")).CallID(), 2100);
    EXPECT_EQ(directory().Count(), 5);
}

TEST_F(DirectoryTest, OwnRecordComesFromTheUsersEntry)
{
    exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('W2DEF', 'K1ABC', 1500, 2100)"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Last Name] = 'O''Neil', [City] = 'Sheldon', [Zip] = '51201' WHERE [Call ID] = 2100"));
    GetAll(session());

    const clsCountyHunter& me = SetUpCountyHunterMe(session());
    EXPECT_EQ(&me, &state().own());
    EXPECT_EQ(me.CallID(), 2100);
    EXPECT_EQ(me.CurrentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(me.FirstName(), QStringLiteral("Alice"));
    EXPECT_EQ(me.LastName(), QStringLiteral("O'Neil"));
    EXPECT_EQ(me.HomeCounty(), QStringLiteral("O'Brien"));
    EXPECT_EQ(me.City(), QStringLiteral("Sheldon"));
    EXPECT_EQ(me.ZipCode(), QStringLiteral("51201"));
    EXPECT_EQ(me.ComboType(), QStringLiteral("1x3"));
    EXPECT_EQ(me.TeamMateCall(), QStringLiteral("W2DEF"));
    EXPECT_EQ(me.TeamMateID(), 1500);

    // A user the directory does not know yet keeps the own call, not the placeholder's.
    session().setUserCall(QStringLiteral("K0NEW"));
    const clsCountyHunter& stranger = SetUpCountyHunterMe(session());
    EXPECT_EQ(stranger.CallID(), -1);
    EXPECT_EQ(stranger.CurrentCall(), QStringLiteral("K0NEW"));
    EXPECT_EQ(stranger.FirstName(), QString());
}

TEST_F(DirectoryTest, TeamUpdatesChangeTheDirectoryOnly)
{
    GetAll(session());
    AddTeamMembers(session(), QStringLiteral("K1ABC"), QStringLiteral("N3GHI"), 2100, 3000);
    EXPECT_EQ(directory().Item(QStringLiteral("K1ABC")).TeamMateCall(), QStringLiteral("N3GHI"));
    EXPECT_EQ(directory().Item(QStringLiteral("N3GHI")).TeamMateID(), 2100);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM [Teams]")).toInt(), 0);

    // A call the directory lacks leaves the placeholder alone.
    AddTeamMembers(session(), QStringLiteral("K9ZZZ"), QStringLiteral("K1ABC"), 9, 2100);
    EXPECT_EQ(directory().Item(QStringLiteral("NewCall")).TeamMateCall(), QString());

    RemoveTeamMembers(session(), QStringLiteral("K1ABC"), QStringLiteral("N3GHI"));
    EXPECT_EQ(directory().Item(QStringLiteral("K1ABC")).TeamMateCall(), QString());
    EXPECT_EQ(directory().Item(QStringLiteral("N3GHI")).TeamMateID(), 0);
}

TEST_F(DirectoryTest, StoredValuesReadAsTheyAreStored)
{
    // Null and '' stay apart (statements bind them as Null and ''), texts outside ASCII survive,
    // and a phone stored as anything but a whole number reads as its number.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Address] = '', [Zip] = NULL, [City] = 'München', [Middle Initial] = '', "
                        "[Phone Number] = 5.5, [E Mail Address] = NULL, [Sounds Like Alias] = '' WHERE [Call ID] = 2100"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Address] = NULL, [Zip] = '', [Last Name] = 'Øster', [Phone Number] = 'abc', "
                        "[E Mail Address] = '' WHERE [Call ID] = 1500"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Phone Number] = -42 WHERE [Call ID] = 3000"));

    GetAll(session());

    const clsCountyHunter& alice = directory().Item(QStringLiteral("K1ABC"));
    EXPECT_FALSE(alice.Address().isNull());
    EXPECT_TRUE(alice.Address().isEmpty());
    EXPECT_TRUE(alice.ZipCode().isNull());
    EXPECT_TRUE(alice.EmailAddress().isNull());
    EXPECT_FALSE(alice.MiddleInitial().isNull());
    EXPECT_FALSE(alice.SoundsLikeAlias().isNull());
    EXPECT_TRUE(alice.SoundsLikeAlias().isEmpty());
    EXPECT_EQ(alice.City(), QStringLiteral("München"));
    EXPECT_EQ(alice.PhoneNumber(), QStringLiteral("6"));

    const clsCountyHunter& bob = directory().Item(QStringLiteral("W2DEF"));
    EXPECT_TRUE(bob.Address().isNull());
    EXPECT_FALSE(bob.ZipCode().isNull());
    EXPECT_FALSE(bob.EmailAddress().isNull());
    EXPECT_EQ(bob.LastName(), QStringLiteral("Øster"));
    EXPECT_EQ(bob.PhoneNumber(), QString());

    EXPECT_EQ(directory().Item(QStringLiteral("N3GHI")).PhoneNumber(), QStringLiteral("-42"));
}

TEST_F(DirectoryTest, CallsAreFiledTrimmedAndFoundWithoutRegardToCase)
{
    const struct
    {
        int callId;
        const char* stored;
        const char* lookUp;
        int found; // the Call ID found, -1: not filed
    } cases[] = {
        {4600, " w0pad\t", "W0PAD", 4600},       // blanks and tabs around the call
        {4601, "W0NB\u00a0", "w0nb", 4601},      // a no-break space is a blank too
        {4602, "DL1\u00c4BC", "dl1\u00e4bc", 4602}, // letters beyond ASCII in either case
        {4603, "K\u00df1", "K\u00df1", 4604},     // its upper-case form is "KSS1", the key of
        {4604, "kss1", "KSS1", 4604},             // this call, which sorts first and keeps it
        {4605, "   ", "   ", -1},                  // blank: not filed
    };
    for (const auto& c : cases)
        addStation(c.callId, QString::fromUtf8(c.stored), QStringLiteral("Pad"));

    GetAll(session());

    for (const auto& c : cases) {
        const auto entry = directory().find(QString::fromUtf8(c.lookUp));
        EXPECT_EQ(entry ? entry->CallID() : -1, c.found) << c.stored;
    }
    EXPECT_EQ(directory().Item(QStringLiteral("w0pad")).CurrentCall(), QStringLiteral("w0pad"));
    EXPECT_EQ(directory().Item(QStringLiteral("W0NB")).CallKey(), QStringLiteral("W0NB"));
}

TEST_F(DirectoryTest, TheTablesBesideTheStationsReachEveryCallId)
{
    // Call IDs close to the others and far from them (below 0, in the billions, added by the
    // user), and two stations that share a Call ID: each gets what the tables beside hold for
    // it, the first row of each table counting, and its old calls find it.
    exec(QStringLiteral("DROP INDEX IF EXISTS [County Hunters.Call ID]"));
    const struct
    {
        qint64 callId;
        const char* call;
    } stations[] = {
        {-7, "W7NEG"}, {0, "W7ZRO"}, {1501, "W7NER"}, {100200, "W7USR"}, {5000000000LL, "W7BIG"}, {6000, "W7TWO"}, {6000, "W7ONE"},
    };
    for (const auto& st : stations) {
        exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [State], [Home County]) "
                            "VALUES (?, ?, 'Far', 'IA', 'Story')"),
             {st.callId, QLatin1String(st.call)});
        const QVariantList id{st.callId};
        exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), id);
        exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 1), (?, 0)"), {st.callId, st.callId});
        exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (?, '2003-04-05'), (?, '2004-01-01')"),
             {st.callId, st.callId});
        exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID], [Starting Date]) VALUES "
                            "(?, 1, '2017-06-07'), (?, 2, '2018-01-01')"),
             {st.callId, st.callId});
        exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID]) VALUES (?, 1002), (?, 1006), (?, 50)"),
             {st.callId, st.callId, st.callId});
        exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES "
                            "(?, ' W7MAT ', ?, 77), (?, 'W7LAT', ?, 78)"),
             {QLatin1String(st.call), st.callId, QLatin1String(st.call), st.callId});
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, ?)"),
             {st.callId, QStringLiteral("OLD%1").arg(st.callId)});
    }
    // Rows of Call IDs no station has, close by and far off.
    for (const qint64 none : {-8LL, 1502LL, 5000000001LL}) {
        exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {none});
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, ?)"), {none, QStringLiteral("OLD%1").arg(none)});
    }

    GetAll(session());
    GetPrevious(session());

    for (const auto& st : stations) {
        SCOPED_TRACE(st.call);
        const auto entry = directory().find(QLatin1String(st.call));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->CallID(), st.callId);
        EXPECT_TRUE(entry->IsYl());
        EXPECT_TRUE(entry->IsBigRig());
        EXPECT_FALSE(entry->BigRigActive());
        EXPECT_EQ(entry->SilentKeyDate(), QStringLiteral("2003-04-05"));
        EXPECT_EQ(entry->StartingDate(), QDate(2017, 6, 7));
        EXPECT_EQ(entry->Stars(), QStringLiteral("6"));
        EXPECT_EQ(entry->TeamMateCall(), QStringLiteral("W7MAT"));
        EXPECT_EQ(entry->TeamMateID(), 77);
    }
    // Of the two stations of 6000 the one whose call files first stands for it.
    const struct
    {
        qint64 callId;
        const char* currentCall; // nullptr: not filed
    } old[] = {
        {-7, "W7NEG"}, {0, "W7ZRO"}, {1501, "W7NER"}, {100200, "W7USR"}, {5000000000LL, "W7BIG"}, {6000, "W7ONE"},
        {-8, nullptr}, {1502, nullptr}, {5000000001LL, nullptr},
    };
    for (const auto& o : old) {
        const auto entry = directory().find(QStringLiteral("OLD%1_1").arg(o.callId));
        EXPECT_EQ(entry ? entry->CurrentCall() : QString(), o.currentCall ? QLatin1String(o.currentCall) : QString()) << o.callId;
    }
}

TEST_F(DirectoryTest, StationsAreFiledInTheOrderOfTheirCalls)
{
    // Calls alike in their first characters and told apart later, beyond ASCII, in either case,
    // and long calls two stations share: filed by call without regard to (ASCII) case, then by
    // Call ID, so the lower Call ID keeps a shared call.
    const struct
    {
        int callId;
        const char* call;
    } cases[] = {
        {4700, "W1LONGCALL2"}, {4701, "w1longcall1"}, {4702, "W1LONGCA"}, {4703, "W1LONGC"}, {4704, "w1longcall1"},
        {4705, "W1\u00c4BC"},  {4706, "W1\u00e4BC"},  {4707, "W1ZZZ"},    {4708, "W1_AB"},   {4709, "W1aab"},
        {4710, "W1\u00c4AB"},  {4711, "W1LONGCALL10"}, {4699, "W1LONGCALL1"},
    };
    for (const auto& c : cases)
        addStation(c.callId, QString::fromUtf8(c.call), QStringLiteral("Order"));

    GetAll(session());

    QStringList filed;
    for (int i = 0; i < directory().Count(); ++i) {
        const QString call = directory().at(i).CurrentCall();
        if (call.startsWith(QLatin1String("W1"), Qt::CaseInsensitive))
            filed << QStringLiteral("%1 %2").arg(call).arg(directory().CallIdAt(i));
    }
    // W1äBC shares its upper-case form with W1ÄBC, which files first.
    EXPECT_EQ(filed, QStringList({QStringLiteral("W1_AB 4708"), QStringLiteral("W1aab 4709"), QStringLiteral("W1LONGC 4703"),
                                  QStringLiteral("W1LONGCA 4702"), QStringLiteral("W1LONGCALL1 4699"), QStringLiteral("W1LONGCALL10 4711"),
                                  QStringLiteral("W1LONGCALL2 4700"), QStringLiteral("W1ZZZ 4707"), QStringLiteral("W1\u00c4AB 4710"),
                                  QStringLiteral("W1\u00c4BC 4705")}));
}

TEST_F(DirectoryTest, ChangesToAnEntryStay)
{
    GetAll(session());
    directory().Item(QStringLiteral("K1ABC")).setCity(QStringLiteral("Sibley"));
    EXPECT_EQ(directory().Item(QStringLiteral("k1abc")).City(), QStringLiteral("Sibley"));
    EXPECT_EQ(directory().find(QStringLiteral("K1ABC")), directory().find(QStringLiteral("K1ABC")));
    bool seen = false;
    for (const auto& entry : directory())
        seen = seen || (entry->CallID() == 2100 && entry->City() == QLatin1String("Sibley"));
    EXPECT_TRUE(seen);
}

TEST_F(DirectoryTest, PreviousCallsCarryTheDataTheStationHadWhenTheyWereFiled)
{
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, 'WB1OLD'), (1500, 'W2OLD')"));
    // Two spellings of one old call of one station: the first row files it.
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (3000, ' n3old '), (3000, 'N3OLD')"));
    GetAll(session());
    // Changed before the previous calls are filed: they carry the change.
    AddTeamMembers(session(), QStringLiteral("K1ABC"), QStringLiteral("N3GHI"), 2100, 3000);
    GetPrevious(session());
    // Changed after: they do not.
    AddTeamMembers(session(), QStringLiteral("W2DEF"), QStringLiteral("KD4XYZ"), 1500, 100000);

    EXPECT_EQ(directory().Item(QStringLiteral("WB1OLD_1")).TeamMateCall(), QStringLiteral("N3GHI"));
    EXPECT_EQ(directory().Item(QStringLiteral("W2OLD_1")).TeamMateCall(), QString());
    EXPECT_EQ(directory().Item(QStringLiteral("W2DEF")).TeamMateCall(), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(directory().Item(QStringLiteral("N3OLD_1")).CallKey(), QStringLiteral("n3old_1"));
    EXPECT_EQ(directory().Item(QStringLiteral("N3OLD_1")).ComboType(), QStringLiteral("1x3"));
}

TEST_F(DirectoryTest, OneStationsOldCallInManySpellingsFilesTheFirstRowsSpelling)
{
    // Every letter-case spelling of one old call, one row each: the sort must not pick among
    // them at random.
    QStringList spellings;
    for (int mask = 31; mask >= 0; --mask) {
        QString call = QStringLiteral("wbold");
        for (int i = 0; i < 5; ++i) {
            if (mask & (1 << i))
                call[i] = call[i].toUpper();
        }
        spellings << call;
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, ?)"), {call});
    }
    GetAll(session());
    GetPrevious(session());
    EXPECT_EQ(directory().Item(QStringLiteral("WBOLD_1")).CallKey(), spellings.first() + QStringLiteral("_1"));
}

TEST_F(DirectoryTest, RemovingEntriesKeepsTheOthersFound)
{
    GetAll(session());
    colCountyHunters& dir = directory();
    // Enough keys to make the index grow more than once.
    for (int i = 0; i < 300; ++i)
        dir.Add(nullptr, QStringLiteral("K%1XX").arg(i));
    for (int i = 0; i < 300; i += 3)
        EXPECT_TRUE(dir.Remove(QStringLiteral("k%1xx").arg(i)));
    EXPECT_TRUE(dir.Remove(QStringLiteral("W2DEF")));
    EXPECT_FALSE(dir.Remove(QStringLiteral("W2DEF")));

    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(dir.contains(QStringLiteral("K%1XX").arg(i)), i % 3 != 0) << i;
    for (const char* call : {"K1ABC", "N3GHI", "KD4XYZ", "NewCall"})
        EXPECT_TRUE(dir.contains(QLatin1String(call))) << call;
    EXPECT_EQ(dir.Count(), 4 + 200);
    EXPECT_THROW(dir.Add(nullptr, QStringLiteral("k1abc")), std::invalid_argument);
    for (int i = 0; i < dir.Count(); ++i)
        EXPECT_EQ(dir.CallIdAt(i), dir.at(i).CallID()) << i;
}

} // namespace

} // namespace directory_load_test
