// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "core/SchemaNames.h"
#include "directory/AwardTests.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteError.h"

namespace award_tests_test {

using namespace CountyHunters;
using Ids = FixtureBuilder::Ids;

namespace {

// Award rows go through common() into the shared database, while QSO and book rows go through
// log() into the current user's log. A test has to put each row in the right one, because the
// functions called here draw on both.
class AwardTestsTest : public DirectoryTest
{
protected:
    // The text 'X' and the county count are filler. The tests here tell awards apart by station,
    // award ID and date alone.
    void award(int callId, int awardId, const QDate& date, int counties = 3077)
    {
        FixtureBuilder::addAward(common(), callId, awardId, date, QStringLiteral("X"), counties);
    }
    SqliteDatabase& log() { return session().logDb(); }
};

// Carol holds 1001 (2008-01-10) and 1002 (2011-07-04); Alice 1001 (2010-06-01); Bob 71
// (2012-03-15) and 42 (2014-09-30).
TEST_F(AwardTestsTest, StarLevelCountsTheStarAwardsHeldByTheDate)
{
    struct Case
    {
        qint64 callId;
        QDate date;
        int stars;
    } cases[] = {
        {Ids::CarolCallId, QDate(2012, 1, 1), 2},
        {Ids::CarolCallId, QDate(2011, 7, 4), 2}, // the award day itself counts
        {Ids::CarolCallId, QDate(2011, 7, 3), 1}, // 1002 is dated after the day asked
        {Ids::CarolCallId, QDate(2008, 1, 9), 0},
        {Ids::BobCallId, QDate(2020, 1, 1), 0},   // BINGO and 5 Star are no stars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(HasStars(session(), c.callId, c.date), c.stars);
        // Both functions give the same number here because none of these stations holds 1999, the
        // award on which they part in the next test.
        EXPECT_EQ(AvailableStars(session(), c.callId, c.date), c.stars);
    }
}

TEST_F(AwardTestsTest, StarLevelIgnoresARowRecordedTwiceAndAvailableStarsLeavesOut1999)
{
    // This repeats the station, award and date of the row Alice already has. A plain count of her
    // rows would then give 3 with the 1999 below, where HasStars must give 2: one for 1001 and one
    // for 1999.
    award(Ids::AliceCallId, 1001, QDate(2010, 6, 1));
    award(Ids::AliceCallId, 1999, QDate(2011, 1, 1));
    EXPECT_EQ(HasStars(session(), Ids::AliceCallId, QDate(2012, 1, 1)), 2);
    EXPECT_EQ(AvailableStars(session(), Ids::AliceCallId, QDate(2012, 1, 1)), 1);
}

TEST_F(AwardTestsTest, AwardHolderTestsAnswerForTheirAwardOnOrBeforeTheDate)
{
    award(Ids::AliceCallId, AwardIds::MasterGold, QDate(2015, 5, 5));
    award(Ids::AliceCallId, AwardIds::MasterPlatinum, QDate(2016, 6, 6));
    // One pointer type serves the whole table, so the five functions must keep the same signature.
    // Giving one of them another parameter stops the table from compiling.
    award(Ids::AliceCallId, AwardIds::MobileDiamond, QDate(2017, 7, 7));
    using Test = bool (*)(Session&, qint64, const QDate&);
    struct Case
    {
        const char* name;
        Test test;
        qint64 callId;
        // The date on the award row. Each function is asked on that day, three years later and one
        // day before, so an error of a single day at the boundary shows up.
        QDate heldFrom;
    } cases[] = {
        {"HasBINGO", HasBINGO, Ids::BobCallId, QDate(2012, 3, 15)},
        {"Has5Stars", Has5Stars, Ids::BobCallId, QDate(2014, 9, 30)},
        {"HasMasterGold", HasMasterGold, Ids::AliceCallId, QDate(2015, 5, 5)},
        {"HasMasterPlatinum", HasMasterPlatinum, Ids::AliceCallId, QDate(2016, 6, 6)},
        {"HasMobileDiamond", HasMobileDiamond, Ids::AliceCallId, QDate(2017, 7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.test(session(), c.callId, c.heldFrom));
        EXPECT_TRUE(c.test(session(), c.callId, c.heldFrom.addYears(3)));
        EXPECT_FALSE(c.test(session(), c.callId, c.heldFrom.addDays(-1)));
        // Dave holds none of these awards. The late date leaves the station as the only reason for
        // the false answer.
        EXPECT_FALSE(c.test(session(), Ids::DaveCallId, c.heldFrom.addYears(3)));
    }
    // Another station's award is not his.
    EXPECT_FALSE(HasMasterGold(session(), Ids::BobCallId, QDate(2030, 1, 1)));
}

// OKForMasterGold takes no date, so holding the award at all is enough. Bob has award 71, while
// Alice has only a star award and is turned down.
TEST_F(AwardTestsTest, MasterGoldNeedsBingoAtAnyDate)
{
    EXPECT_TRUE(OKForMasterGold(session(), Ids::BobCallId));
    EXPECT_FALSE(OKForMasterGold(session(), Ids::AliceCallId));
}

// The credits follow the award ID: 71 gives 1 and 73 gives 3. The station holding both gets 3, the
// higher, and not the sum of 4.
TEST_F(AwardTestsTest, BingoCreditsAreTheHighestBingoAwardHeldCappedAtFive)
{
    const int station = 4000;
    addStation(station, QStringLiteral("K5BIN"), QStringLiteral("Bingo"));
    award(station, 71, QDate(2010, 1, 1));
    award(station, 73, QDate(2012, 1, 1));
    const int other = 4001;
    addStation(other, QStringLiteral("K5FIV"), QStringLiteral("Five"));
    // Counting on from 71 as 1, award 79 would give 9, so this row is the one that reaches the cap
    // of 5.
    award(other, 79, QDate(2013, 1, 1));

    struct Case
    {
        qint64 callId;
        QDate date;
        int credits;
    } cases[] = {
        {station, QDate(2012, 1, 1), 3},
        {station, QDate(2011, 12, 31), 1}, // 73 not yet held
        {station, QDate(2009, 12, 31), 0},
        {other, QDate(2013, 1, 1), 5},
        {Ids::DaveCallId, QDate(2030, 1, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(CheckForBINGOCredits(session(), c.callId, c.date), c.credits);
    }
}

// The letters of the call's suffix are matched against the initials of the words in the county
// name. A doubled suffix letter also brings in its two neighbours in the alphabet, so BB adds A,
// which fits the second word of Los Alamos. An empty county name has no initials, so K1BCD fits
// nothing there.
TEST_F(AwardTestsTest, BingoLetterRule)
{
    struct Case
    {
        const char* call;
        const char* county;
        bool counts;
    } cases[] = {
        {"K1ABX", "Los Alamos", true},   // an X in a three-letter suffix counts anywhere
        {"K1XBC", "Zapata", true},
        {"K1ALB", "Los Alamos", true},   // A and L are initials
        {"K1BCD", "Los Alamos", false},
        {"K1BBC", "Los Alamos", true},   // the doubled B adds A and C
        {"K1AAB", "Zavala", true},       // A's neighbours wrap to Z
        {"K1WWB", "Yuma", true},         // W's neighbours skip X: V and Y
        {"KL7BC", "Lake", true},         // a two-letter suffix tests the prefix too
        {"WA7BC", "Lake", false},
        {"KX7BC", "Otero", true},        // not three letters: an X anywhere in the call
        {"k1alb", "los alamos", true},   // case does not matter
        {"K1BCD", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " / " + c.county);
        // The letter rule is asked directly and then through CheckForBINGO. If only the second
        // fails, the fault lies in how the star and the letters are combined.
        EXPECT_EQ(BingoLettersFit(QString::fromLatin1(c.call), QString::fromLatin1(c.county)), c.counts);
        // Dave holds no star, so only the letters decide.
        EXPECT_EQ(CheckForBINGO(session(), Ids::DaveCallId, QString::fromLatin1(c.call), QDate(2020, 1, 1),
                                QString::fromLatin1(c.county)),
                  c.counts);
    }
}

// K1BCD does not fit Los Alamos by its letters, as BingoLetterRule shows, so a true answer here
// can come only from the star.
TEST_F(AwardTestsTest, AStationWithAStarCountsForBingoInEveryCounty)
{
    // Alice's star is dated 2010-06-01.
    EXPECT_TRUE(CheckForBINGO(session(), Ids::AliceCallId, QStringLiteral("K1BCD"), QDate(2010, 6, 1), QStringLiteral("Los Alamos")));
    // One day before the star the letters decide again, and they do not fit.
    EXPECT_FALSE(CheckForBINGO(session(), Ids::AliceCallId, QStringLiteral("K1BCD"), QDate(2010, 5, 31), QStringLiteral("Los Alamos")));
}

// The call fits when it begins with the prefix letter, whatever its case. The exception is A,
// which also takes a call with an X in it, such as KX1AB. An empty call fits no prefix.
TEST_F(AwardTestsTest, UsaPaPrefixLetters)
{
    struct Case
    {
        const char* prefix;
        const char* call;
        bool fits;
    } cases[] = {
        {"K", "K1ABC", true}, {"K", "W1ABC", false}, {"W", "w1abc", true}, {"A", "AA1AB", true},
        {"A", "KX1AB", true}, // an X puts any call under A
        {"A", "K1ABC", false}, {"A", "N1ABC", false}, {"N", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " / " + c.call);
        EXPECT_EQ(CheckForUSAPA(QString::fromLatin1(c.prefix), QString::fromLatin1(c.call)), c.fits);
    }
}

// The book row stores QSO IDs and not stations, so each slot has to be traced through its QSO to a
// Call ID. Slots 1 and 3 lead to Bob and slot 2 to Alice, hence 2 and 1.
TEST_F(AwardTestsTest, StarSlotsOfACountyCountTheStationsQsos)
{
    // Every QSO gets the same call text 'X', so only the Call ID can tell the stations apart.
    auto qso = [&](int qsoId, int callId) {
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID]) VALUES (?, 'X', ?, ?)"),
                   {qsoId, callId, Ids::IaOsceola});
    };
    qso(1, Ids::BobCallId);
    qso(2, Ids::AliceCallId);
    qso(3, Ids::BobCallId);
    log().exec(QStringLiteral("INSERT INTO [Book - 5 Star] ([County ID], [QSO ID - 1], [QSO ID - 2], [QSO ID - 3]) VALUES (?, 1, 2, 3)"),
               {Ids::IaOsceola});

    EXPECT_EQ(CheckForStars(session(), Ids::BobCallId, Ids::IaOsceola), 2);
    EXPECT_EQ(CheckForStars(session(), Ids::AliceCallId, Ids::IaOsceola), 1);
    EXPECT_EQ(CheckForStars(session(), Ids::DaveCallId, Ids::IaOsceola), 0);
    EXPECT_EQ(CheckForStars(session(), Ids::BobCallId, Ids::IaOBrien), 0); // no row for the county
}

// Polaris (award 1001) for the calls "N3GHI/K1ABC": Carol and Alice both hold it by 2012.
class PolarisGeminiTest : public AwardTestsTest
{
protected:
    // The base SetUp must run first, since GetAll needs the session and its stations. Both books
    // start open because a closed book is never reported as needed; a test that wants one closed
    // turns its flag off.
    void SetUp() override
    {
        AwardTestsTest::SetUp();
        CountyHunters::GetAll(session());
        form.str1stKeyCall = QStringLiteral("N3GHI");
        form.str2ndKeyCall = QStringLiteral("K1ABC");
        flags().PolarisOpen = true;
        flags().GeminiOpen = true;
    }
    // A reference to the program's own flags: the tests set the open flags through it and read
    // back the needed flags that ShowPolarisOrGemini writes.
    ProgramFlags& flags() { return state().flags(); }
    // The database is a parameter so that the same helper can fill the user's log or the team
    // mate's. The Call ID doubles as the QSO ID, which gives each station's row a different one. A
    // table name cannot be bound as a parameter, so it is quoted into the statement.
    void credit(SqliteDatabase& db, int callId, const QString& book = QStringLiteral("Book - (Wkd 1 Star) - Polaris"))
    {
        db.exec(QStringLiteral("INSERT INTO ") + SchemaNames::QuoteTableName(book) + QStringLiteral(" ([Call ID], [QSO ID]) VALUES (?, ?)"),
                {callId, callId});
    }
    // The call and the ID must belong to the same station, here Bob, and his log must exist before
    // his book can be counted. Only his Polaris book is opened.
    void giveTeamMate()
    {
        FixtureBuilder(t).createLog(QStringLiteral("W2DEF"));
        state().own().setTeamMateCall(QStringLiteral("W2DEF"));
        state().own().setTeamMateID(Ids::BobCallId);
        flags().PolarisOpenTeamMate = true;
    }

    FakeCallDisplay form;
    // Later than both holders' 1001 awards, 2008-01-10 for Carol and 2010-06-01 for Alice, so two
    // holders count in each Polaris test.
    const QDate qsoDate{2012, 1, 1};
};

// Two of the calls hold the award. With one credited in the book, 1 is less than 2 and the book is
// needed; with both credited it is not.
TEST_F(PolarisGeminiTest, NeededWhileTheOpenBookHoldsFewerOfTheHoldersThanHoldTheAward)
{
    credit(log(), Ids::CarolCallId);
    ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate);
    EXPECT_TRUE(flags().PolarisNeeded);

    credit(log(), Ids::AliceCallId);
    ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate);
    EXPECT_FALSE(flags().PolarisNeeded);
}

TEST_F(PolarisGeminiTest, AClosedBookNeedsNothing)
{
    // The book is empty and two holders are present, so the closed flag alone keeps the result
    // false.
    flags().PolarisOpen = false;
    ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate);
    EXPECT_FALSE(flags().PolarisNeeded);
}

TEST_F(PolarisGeminiTest, NoHolderClearsTheUsersAndTheTeamMatesFlags)
{
    // Both flags start as true so that the test sees them cleared, not merely left at false.
    flags().GeminiNeeded = true;
    flags().GeminiNeededTeamMate = true;
    // Only Carol holds Gemini (1002), from 2011-07-04.
    ShowPolarisOrGemini(session(), form, AwardIds::Gemini, QDate(2011, 7, 3));
    EXPECT_FALSE(flags().GeminiNeeded);
    EXPECT_FALSE(flags().GeminiNeededTeamMate);

    // From this day Carol is the one holder, and the empty book has 0 of 1.
    ShowPolarisOrGemini(session(), form, AwardIds::Gemini, QDate(2011, 7, 4));
    EXPECT_TRUE(flags().GeminiNeeded);
}

// The user's log has both credits and the team mate's has none, so the two flags must differ.
// Counting both from one log would make them equal.
TEST_F(PolarisGeminiTest, TheTeamMatesBookIsCountedInHisLog)
{
    giveTeamMate();
    credit(log(), Ids::CarolCallId);
    credit(log(), Ids::AliceCallId);
    ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate);
    EXPECT_FALSE(flags().PolarisNeeded);
    EXPECT_TRUE(flags().PolarisNeededTeamMate);
    // Counting in the team mate's log must not leave his call as the current one.
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));

    credit(session().logDb(QStringLiteral("W2DEF")), Ids::CarolCallId);
    credit(session().logDb(QStringLiteral("W2DEF")), Ids::AliceCallId);
    ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate);
    EXPECT_FALSE(flags().PolarisNeededTeamMate);
}

// With the table dropped from the team mate's log, his count throws. The error must reach the
// caller, and the user's call and Call ID must both be back in place by then; otherwise later work
// would go on under the wrong station.
TEST_F(PolarisGeminiTest, TheCurrentCallComesBackWhenTheTeamMatesCountFails)
{
    giveTeamMate();
    // Set explicitly so that the ID expected after the throw is a known one, different from the
    // team mate's.
    session().setCurrentCallId(Ids::AliceCallId);
    session().logDb(QStringLiteral("W2DEF")).exec(QStringLiteral("DROP TABLE [Book - (Wkd 1 Star) - Polaris]"));

    EXPECT_THROW(ShowPolarisOrGemini(session(), form, AwardIds::Polaris, qsoDate), SqliteError);
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);
}

} // namespace

} // namespace award_tests_test
