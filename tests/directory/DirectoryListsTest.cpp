// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryLists.h"

#include <QStringList>

namespace directory_lists_test {

using namespace CountyHunters;

namespace {

// A directory of a few stations written for each case: the lists read the tables, not the
// directory in memory.
class DirectoryLists : public DirectoryTest
{
protected:
    // The tables are emptied after the base has filled them, so the expected lists hold nothing
    // but the rows a test writes. Table names are put into the text because SQL can't bind an
    // identifier as a parameter.
    void SetUp() override
    {
        DirectoryTest::SetUp();
        for (const char* table : {"County Hunters", "Calls - Previous", "Calls - Reassigned", "Silent Keys", "Additional Phones",
                                  "District Directors", "District Directors - States", "County Hunters - Non Hams"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
    }

    // The home county, the mail address built from the call, and the expiry date are the same kind
    // for each station. A test that needs other values updates the row afterwards. The first name
    // is a QVariant so that an invalid one can be stored as NULL.
    void station(int callId, const QString& call, const QString& state, const QString& city = {}, const QVariant& firstName = QStringLiteral("Pat"))
    {
        exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [State], [City], [Home County], "
                            "[E Mail Address], [ZELOR Expiration Date]) VALUES (?, ?, ?, ?, ?, 'Travis', ?, ?)"),
             {callId, call, firstName, state, city, call.toLower() + QStringLiteral("@example.org"), QStringLiteral("2030-01-01")});
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // members.
    QStringList calls(const colCountyHunters& list) const
    {
        QStringList out;
        for (const auto& entry : list)
            out << entry->CurrentCall();
        return out;
    }
    QStringList search() { return calls(state().searchList()); }
    QStringList district() { return calls(state().districtList()); }
    // Comes from the test session's clock, and the expiry offsets below count from it.
    QDate today() { return t.clock().todayLocal(); }
};

} // namespace

TEST_F(DirectoryLists, StateCityAndCountyLists)
{
    station(10, QStringLiteral("K5AAA"), QStringLiteral("TX"), QStringLiteral("Austin"));
    // Expected in the TX list but not in the Austin list, although its row has that state and
    // city.
    station(11, QStringLiteral("K5MISC"), QStringLiteral("TX"), QStringLiteral("Austin"));
    station(12, QStringLiteral("K5NH"), QStringLiteral("TX"), QStringLiteral("Austin"));
    station(13, QStringLiteral("W5PHONE"), QStringLiteral("TX"), QStringLiteral("Austin"));
    // Same city name and home county as the TX stations. It must stay out of the TX city list, and
    // it alone answers the OR county query, so both queries have to filter by state too.
    station(14, QStringLiteral("N7ZZZ"), QStringLiteral("OR"), QStringLiteral("Austin"));
    // This row takes K5NH out of the state list, while the city list still has it.
    exec(QStringLiteral("INSERT INTO [County Hunters - Non Hams] ([Call ID], [Call]) VALUES (12, 'K5NH')"));
    // Two phones must not double the station either: W5PHONE is expected once in each list it
    // belongs to.
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (13, 5125550100, 'Cell'), "
                        "(13, 5125550199, 'Work')"));
    // Two rows of one station beside it (a reassignment recorded twice) still give one entry.
    exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID], [Starting Date]) VALUES "
                        "(13, 99, '2001-01-01'), (13, 98, '2002-01-01')"));

    // A query has to replace the list, not append to it. If this blank entry stayed, the first
    // case would find four entries instead of three.
    state().searchList().Add(std::make_shared<clsCountyHunter>()); // what an earlier list left
    // The queries are held as functions so that each runs inside the loop, just before its own
    // list is checked. The state with quotes in it has to be compared as plain text, which matches
    // no station.
    const struct
    {
        std::function<int()> query;
        QStringList expected;
    } cases[] = {
        {[&] { return GetByState(session(), QStringLiteral("TX")); }, {"K5AAA", "K5MISC", "W5PHONE"}},
        {[&] { return GetByState(session(), QStringLiteral("tx")); }, {"K5AAA", "K5MISC", "W5PHONE"}},
        {[&] { return GetByState(session(), QStringLiteral("WY")); }, {}},
        {[&] { return GetByCity(session(), QStringLiteral("TX"), QStringLiteral("Austin")); }, {"K5AAA", "K5NH", "W5PHONE"}},
        {[&] { return GetByHomeCounty(session(), QStringLiteral("OR"), QStringLiteral("Travis")); }, {"N7ZZZ"}},
        {[&] { return GetByState(session(), QStringLiteral("TX' OR '1'='1")); }, {}},
    };
    for (const auto& c : cases) {
        // The returned count and the stored list are checked separately. WY follows a case that
        // left three entries, so a query without hits must clear the list as well as return 0.
        EXPECT_EQ(c.query(), c.expected.size());
        EXPECT_EQ(search(), c.expected);
    }
    // The last case left the list empty, so it is filled again before at(2), which is W5PHONE,
    // third in call order after K5AAA and K5MISC.
    GetByState(session(), QStringLiteral("TX"));
    const clsCountyHunter& w5 = state().searchList().at(2);
    EXPECT_EQ(w5.CallID(), 13);
    EXPECT_EQ(w5.CallKey(), QStringLiteral("W5PHONE"));
    EXPECT_EQ(w5.EmailAddress(), QStringLiteral("w5phone@example.org"));
    // Qt treats a null and an empty string as equal, so either passes here.
    EXPECT_EQ(w5.Stars(), QString());
    EXPECT_EQ(w5.TeamMateID(), 0);
}

TEST_F(DirectoryLists, NewCallsAreAddedCallsWithoutAFirstName)
{
    // This and the next row pin the limit. Both lack a first name, but 99999 is left out and
    // 100000 is taken.
    station(99999, QStringLiteral("K1OLD"), QStringLiteral("TX"), {}, QVariant());
    station(100000, QStringLiteral("K1NUL"), QStringLiteral("TX"), {}, QVariant());
    // A name of blanks alone counts as no name.
    station(100001, QStringLiteral("K1BLK"), QStringLiteral("TX"), {}, QStringLiteral("  "));
    station(100002, QStringLiteral("K1NAM"), QStringLiteral("TX"), {}, QStringLiteral("Sam"));
    EXPECT_EQ(GetNewCalls(session()), 2);
    // Sorted by call: K1BLK comes first although it was written after K1NUL.
    EXPECT_EQ(search(), (QStringList{"K1BLK", "K1NUL"}));
}

TEST_F(DirectoryLists, SimilarCallsDifferInOnePlace)
{
    // K1AB and K1ABCD test the length, which must be equal. W1ABD differs from K1ABC in two
    // places, the first and the last, so it is no match.
    for (const auto& [id, call] : std::initializer_list<std::pair<int, const char*>>{
             {1, "K1ABC"}, {2, "K1ABD"}, {3, "K2ABC"}, {4, "K1AB"}, {5, "K1ABCD"}, {6, "W1ABD"}, {7, "k1xbc"}, {8, "K1A%C"}})
        station(id, QLatin1String(call), QStringLiteral("TX"));
    const struct
    {
        const char* call;
        QStringList expected;
    } cases[] = {
        {"K1ABC", {"K1A%C", "K1ABC", "K1ABD", "k1xbc", "K2ABC"}}, // in call order without regard to case
        // The call's own "%" and "_" are characters, no wildcards: K1ABD and k1xbc differ from
        // these in two places.
        {"K1A%C", {"K1A%C", "K1ABC"}},
        {"K1A_C", {"K1A%C", "K1ABC"}},
        {"", {}},
    };
    // The empty call comes last and must clear the two entries left by K1A_C.
    for (const auto& c : cases) {
        EXPECT_EQ(GetSimiliarCalls(session(), QLatin1String(c.call)), c.expected.size()) << c.call;
        EXPECT_EQ(search(), c.expected) << c.call;
    }
    // One pattern for each place, four here. That place becomes a bare underscore, the wildcard
    // for one character, and special characters elsewhere get a backslash. In the second pattern A
    // stays, the percent sign turns into the wildcard, and the underscore and the backslash are
    // escaped.
    EXPECT_EQ(SimilarCallPatterns(QStringLiteral("A%_\\")),
              (QStringList{"_\\%\\_\\\\", "A_\\_\\\\", "A\\%_\\\\", "A\\%\\__"}));
}

TEST_F(DirectoryLists, SimilarPreviousCallsCarryTheOldCallAndThePresentData)
{
    station(20, QStringLiteral("W9NEW"), QStringLiteral("WI"), QStringLiteral("Fond du Lac"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (20, 'K9OLD'), (20, 'KB9XYZ')"));
    // K9OLE differs from K9OLD in the last place only, and KB9XYZ has another length, so one of
    // the two old calls matches.
    EXPECT_EQ(GetSimiliarCallsPrevious(session(), QStringLiteral("K9OLE")), 1);
    const clsCountyHunter& entry = state().searchList().at(0);
    // The old call stands in the field for the current one, while the ID and city come from the
    // station's present row.
    EXPECT_EQ(entry.CurrentCall(), QStringLiteral("K9OLD"));
    EXPECT_EQ(entry.CallID(), 20);
    EXPECT_EQ(entry.City(), QStringLiteral("Fond du Lac"));
    // W9NEW would match itself if present calls were searched, so 0 shows that only old calls are.
    EXPECT_EQ(GetSimiliarCallsPrevious(session(), QStringLiteral("W9NEW")), 0);
}

TEST_F(DirectoryLists, SoundsLikeCallsNeedAnAlias)
{
    station(30, QStringLiteral("K1SND"), QStringLiteral("TX"));
    station(31, QStringLiteral("K1SNT"), QStringLiteral("TX"));
    station(32, QStringLiteral("K1NON"), QStringLiteral("TX"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = 'KSNT' WHERE [Call ID] IN (30, 31)"));
    // An empty alias in the table is what makes the empty searches below meaningful: compared
    // plainly, it would equal the empty argument and K1NON would be found.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = '' WHERE [Call ID] = 32"));
    EXPECT_EQ(GetSoundsLikeCalls(session(), QStringLiteral("KSNT")), 2);
    // Qt keeps null and empty strings apart, so both are tried.
    EXPECT_EQ(GetSoundsLikeCalls(session(), QString()), 0);
    EXPECT_EQ(GetSoundsLikeCalls(session(), QStringLiteral("")), 0);
    // The two hits for KSNT must be gone after a search that finds nothing.
    EXPECT_TRUE(search().isEmpty());
}

TEST_F(DirectoryLists, DistrictMembers)
{
    // The list is built for the user's own station, so this ID must be set before the query.
    // Station 500 directs South, which covers TX and OK but not OR.
    state().own().setCallID(500);
    exec(QStringLiteral("INSERT INTO [District Directors] ([Call ID], [District ID]) VALUES (500, 'South')"));
    exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('TX', 'South'), ('OK', 'South'), "
                        "('OR', 'West')"));
    station(40, QStringLiteral("K5IN"), QStringLiteral("TX"));
    station(41, QStringLiteral("K5OUT"), QStringLiteral("TX"));
    station(42, QStringLiteral("K5SK"), QStringLiteral("OK"));
    station(43, QStringLiteral("K5NOM"), QStringLiteral("OK"));
    station(44, QStringLiteral("K7WST"), QStringLiteral("OR"));
    station(45, QStringLiteral("K5AOK"), QStringLiteral("OK"));
    // The two dates lie on either side of the limit: expired 29 days ago is still listed, 31 days
    // ago is not.
    exec(QStringLiteral("UPDATE [County Hunters] SET [ZELOR Expiration Date] = ? WHERE [Call ID] = 40"), {today().addDays(-29)});
    exec(QStringLiteral("UPDATE [County Hunters] SET [ZELOR Expiration Date] = ? WHERE [Call ID] = 41"), {today().addDays(-31)});
    // A station without a mail address is left out, as is the silent key K5SK.
    exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = '' WHERE [Call ID] = 43"));
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (42, '2020-05-01')"));
    EXPECT_EQ(GetDistrictMembers(session()), 2);
    EXPECT_EQ(district(), (QStringList{"K5AOK", "K5IN"})); // by state, then call
    // Index 1 is K5IN, since OK sorts before TX. The entry carries the district through which its
    // state was found.
    EXPECT_EQ(state().districtList().at(1).District(), QStringLiteral("South"));

    // No row for 501 gives 0, and the two members found before must be cleared.
    state().own().setCallID(501); // directs no district
    EXPECT_EQ(GetDistrictMembers(session()), 0);
    EXPECT_TRUE(district().isEmpty());
}

TEST_F(DirectoryLists, LoggerUsersComeFromTheirTableWhenTheMasterDefinedIt)
{
    station(50, QStringLiteral("K1USR"), QStringLiteral("TX"));
    station(51, QStringLiteral("RAVENSK"), QStringLiteral("TX"));
    station(52, QStringLiteral("K1OLDM"), QStringLiteral("TX"));
    station(53, QStringLiteral("K1NOT"), QStringLiteral("TX"));
    exec(QStringLiteral("UPDATE [County Hunters] SET [ZELOR Expiration Date] = ? WHERE [Call ID] = 52"), {today().addDays(-181)});
    // A missing table has to give 0 rather than an error. The table is created only after this
    // check.
    EXPECT_EQ(GetZelorLoggerUsers(session()), 0); // no table of users
    exec(QStringLiteral("CREATE TABLE [Logger Users] ([Call ID] INTEGER)"));
    // Station 50 is entered twice but expected once. RAVENSK is left out although it is in the
    // table, and K1OLDM because it expired 181 days ago. K1NOT has no row here, so 1 is the count.
    exec(QStringLiteral("INSERT INTO [Logger Users] ([Call ID]) VALUES (50), (51), (52), (50)"));
    EXPECT_EQ(GetZelorLoggerUsers(session()), 1);
    EXPECT_EQ(search(), QStringList{"K1USR"});
}

} // namespace directory_lists_test
