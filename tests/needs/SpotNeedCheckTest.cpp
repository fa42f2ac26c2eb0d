// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsGridFixture.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "needs/SpotNeedCheck.h"
#include "books/colFilters.h"

namespace spot_need_check_test {

namespace {

// Asks whether a spotted station would fill a need in one county. The tests put QSOs and book
// slots in the log, choose the tracked books, and then call check, which hands band, mode and
// stations to a new SpotNeedCheck. The clock is fixed because a book's first day is judged against
// it, and the county hunters and mode lists are loaded up front for the rules about stations and
// modes.
class SpotNeedCheckTest : public NeedsGridTest
{
protected:
    void SetUp() override
    {
        NeedsGridTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
    }
    // A QSO with the station in the county, for the slot books.
    void workedBy(qint64 qsoId, qint64 callId, const QString& call, const QString& mode = QStringLiteral("CW"))
    {
        // The band is fixed at 20 and the county at O'Brien, the same county check asks about. The
        // id given here is the one a test then passes to fillSlots, which is how a slot leads back
        // to a call and a mode.
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Mode], [Band], [County ID]) VALUES (?, ?, ?, ?, '20', ?)"),
                   {qsoId, call, callId, mode, Ids::IaOBrien});
    }
    // Each station's text goes into two fields of SpotStations. Without key2 the second station is
    // empty, which is how a spot of one station is expressed.
    bool check(const char* band, const char* mode, const char* key1, const char* key2 = "")
    {
        SpotNeedCheck spots(session(), engine());
        SpotStations s{QLatin1String(key1), QLatin1String(key1), QLatin1String(key2), QLatin1String(key2)};
        return spots.CheckSpotNeed(QString::number(Ids::IaOBrien), QLatin1String(band), QLatin1String(mode), QLatin1String(Me), s);
    }
};

// One row of the rule table: the single book tracked, the spot, and the expected answer. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct SpotCase
{
    const char* name;
    const char* book;
    const char* band;
    const char* mode;
    const char* key1;
    const char* key2;
    bool met;
};

class SpotRuleTest : public SpotNeedCheckTest, public ::testing::WithParamInterface<SpotCase>
{
};

// The log and slots are the same for every case, and only the case's own book is tracked, so the
// answer comes from that book's rule alone.
TEST_P(SpotRuleTest, TheBooksRuleDecides)
{
    const SpotCase& c = GetParam();
    // 5 Mode at O'Brien holds CW and SSB; 5 Star holds two QSOs of N3GHI (star level 2).
    workedBy(101, Ids::DaveCallId, QStringLiteral("KD4XYZ"), QStringLiteral("CW"));
    workedBy(102, Ids::DaveCallId, QStringLiteral("KD4XYZ"), QStringLiteral("SSB"));
    workedBy(103, Ids::CarolCallId, QStringLiteral("N3GHI"));
    workedBy(104, Ids::CarolCallId, QStringLiteral("N3GHI"));
    // With CW and SSB held, a CW spot adds nothing to 5 Mode, while RTTY would be a new mode.
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, {101, 102});
    // N3GHI's two slots use up star level 2, so 2 - 2 leaves none. K1ABC at level 1 with no slot
    // has 1 - 0 = 1 left and is still needed.
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {103, 104});
    track({QLatin1String(c.book)});
    EXPECT_EQ(check(c.band, c.mode, c.key1, c.key2), c.met);
}

// Most rules appear with both a spot that meets them and one that does not, changing as little as
// possible between the two. For YL/OM the spot of N3GHI alone fails, and adding W2DEF as the
// second station meets it.
INSTANTIATE_TEST_SUITE_P(
    Rules, SpotRuleTest,
    ::testing::Values(SpotCase{"BandBookOnItsBand", " 40 Meters", "40", "CW", "KD4XYZ", "", true},
                      SpotCase{"BandBookOnAnotherBand", " 40 Meters", "20", "CW", "KD4XYZ", "", false},
                      SpotCase{"SeventyCm", " 70 CM", "70CM", "FM", "KD4XYZ", "", true},
                      SpotCase{"FiveModeNewMode", "5 Mode", "20", "RTTY", "KD4XYZ", "", true},
                      SpotCase{"FiveModeWorkedMode", "5 Mode", "20", "CW", "KD4XYZ", "", false},
                      SpotCase{"FiveStarLevelTwoHoldingTwoSlots", "5 Star", "20", "CW", "N3GHI", "", false},
                      SpotCase{"FiveStarLevelOneNoSlot", "5 Star", "20", "CW", "K1ABC", "", true},
                      SpotCase{"FiveStarNoStars", "5 Star", "20", "CW", "KD4XYZ", "", false},
                      SpotCase{"YlAlone", "YL", "20", "SSB", "N3GHI", "", true},
                      SpotCase{"YlOmNeedsTwoStations", "YL/OM", "20", "SSB", "N3GHI", "", false},
                      SpotCase{"YlOmPair", "YL/OM", "20", "SSB", "N3GHI", "W2DEF", true},
                      SpotCase{"BigRigActive", "Big Rig", "20", "SSB", "W2DEF", "", true},
                      SpotCase{"NoBigRig", "Big Rig", "20", "SSB", "N3GHI", "", false},
                      SpotCase{"MasterGoldHolderOfBingo", "Master Gold", "20", "SSB", "W2DEF", "", false}, // waits for BINGO II
                      SpotCase{"DigitalRtty", "USA - Digital", "20", "RTTY", "KD4XYZ", "", true},
                      SpotCase{"DigitalFm", "USA - Digital", "20", "FM", "KD4XYZ", "", false},
                      SpotCase{"NoStarStationWithoutStars", "USA - No Star", "20", "SSB", "KD4XYZ", "", true},
                      SpotCase{"NoStarStationHoldingStars", "USA - No Star", "20", "SSB", "N3GHI", "", false},
                      SpotCase{"MobileToMobileNever", "Mobile To Mobile", "20", "SSB", "KD4XYZ", "", false}),
    [](const ::testing::TestParamInfo<SpotCase>& info) { return std::string(info.param.name); });

// Before the book's first day no spot fills its needs.
TEST_F(SpotNeedCheckTest, NoStarNeedsAreNotMetBeforeTheBooksFirstDay)
{
    // The book is tracked once and only the clock moves afterwards, so the check must read the day
    // when it is called. The first day counts from 00:00 UTC.
    track({QStringLiteral("USA - No Star")});
    t.clock().set(QDateTime(QDate(2009, 12, 31), QTime(23, 0), Qt::UTC));
    EXPECT_FALSE(check("20", "SSB", "KD4XYZ"));
    t.clock().set(QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(check("20", "SSB", "KD4XYZ"));
}

TEST_F(SpotNeedCheckTest, AFilterThatRefusesTheSpotSkipsTheBook)
{
    // Two books are tracked to show that a refusing filter skips its own book only. KD4XYZ on 40
    // CW is refused by the 40 Meters filter and does not meet YL either, so the answer is false.
    track({Forty, QStringLiteral("YL")});
    narrowFilter(Forty, QStringLiteral("All"), QStringLiteral("SSB"));
    EXPECT_FALSE(check("40", "CW", "KD4XYZ"));
    EXPECT_TRUE(check("40", "SSB", "KD4XYZ"));
    // The YL book is met on any band; a filter of another band skips it.
    EXPECT_TRUE(check("20", "CW", "N3GHI"));
    // Now the YL filter wants 40 and the spot is on 20. The 40 Meters book cannot meet it on that
    // band, so nothing is left.
    narrowFilter(QStringLiteral("YL"), QStringLiteral("40"), QStringLiteral("All"));
    EXPECT_FALSE(check("20", "CW", "N3GHI"));
}

TEST_F(SpotNeedCheckTest, ACountyNoBookNeedsIsNotMet)
{
    // Band and station would satisfy the 40 Meters book, but it needs only Fairfax and the spot is
    // in O'Brien.
    needOnly(Forty, {Ids::VaFairfax});
    track({Forty});
    EXPECT_FALSE(check("40", "CW", "KD4XYZ"));
}

TEST_F(SpotNeedCheckTest, NoNeededBooksAnswerFalseWithoutReadingTheLog)
{
    // The tables are dropped after tracking, so only the check itself has to manage without them.
    track({});
    // Any statement would now fail.
    log().exec(QStringLiteral("DROP TABLE [QSO - Master]"));
    log().exec(QStringLiteral("DROP TABLE [Book List]"));
    EXPECT_FALSE(check("40", "CW", "N3GHI"));
}

// The same county and station are checked for the team mate while the user's own book already
// holds them. Only the mate's log may decide: first it lacks the county, then it holds it.
TEST_F(SpotNeedCheckTest, TheTeamMatesUsaPaNeedIsCheckedAgainstHisOwnLog)
{
    giveTeamMate();
    const QString book = QStringLiteral("USA-PA - W");
    const QString table = SchemaNames::QuoteTableName(BookCatalogue::TableOf(book));
    auto mateFilters = std::make_unique<colFilters>();
    mateFilters->Add(QStringLiteral("All"), QStringLiteral("All"), book);
    // The books take ownership of the filters here, and mateFilters is empty afterwards.
    books().replaceTeamMateFilters(std::move(mateFilters));
    trackOnly({{book, 1}}, &mateLog());
    engine().LoadAllBooksNeeds(QLatin1String(Mate));
    ASSERT_TRUE(engine().failedBooks().isEmpty());
    // The user has O'Brien in his W book from a W station; the team mate has nothing there.
    workedBy(201, Ids::BobCallId, QStringLiteral("W2DEF"), QStringLiteral("SSB"));
    credit(book, {Ids::IaOBrien});
    // The statement has no WHERE, so every row of the book's table points to QSO 201. The table
    // name is put in as text because SQL cannot bind a name as a parameter.
    log().exec(QStringLiteral("UPDATE %1 SET [QSO ID] = 201").arg(table));

    SpotNeedCheck spots(session(), engine());
    const SpotStations w{QStringLiteral("W2DEF"), QStringLiteral("W2DEF"), {}, {}};
    EXPECT_TRUE(spots.CheckSpotNeed(QString::number(Ids::IaOBrien), QStringLiteral("20"), QStringLiteral("SSB"), QLatin1String(Mate), w));
    // Checking for the mate must leave the session on the user, both call and id.
    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);

    // Once his own W book holds the county from a W station, the spot is no need of his.
    mateLog().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Mode], [Band], [County ID]) VALUES (301, 'W2DEF', ?, 'SSB', '20', ?)"),
                   {Ids::BobCallId, Ids::IaOBrien});
    credit(book, {Ids::IaOBrien}, &mateLog());
    mateLog().exec(QStringLiteral("UPDATE %1 SET [QSO ID] = 301").arg(table));
    // The same SpotNeedCheck object now answers differently, so it must not keep its earlier
    // answer.
    EXPECT_FALSE(spots.CheckSpotNeed(QString::number(Ids::IaOBrien), QStringLiteral("20"), QStringLiteral("SSB"), QLatin1String(Mate), w));
}

TEST_F(SpotNeedCheckTest, AvailabilityCountsTheStarsAndCreditsLeft)
{
    workedBy(103, Ids::CarolCallId, QStringLiteral("N3GHI"));
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {103});
    const QDate today(2026, 12, 12);
    // Star level 2 less the one slot held by N3GHI leaves 1. The day passed in decides the level,
    // so the same call for 2010 gives 0.
    EXPECT_EQ(SpotNeedCheck::AvailableStars(session(), today, Ids::CarolCallId, Ids::IaOBrien), 1);
    EXPECT_EQ(SpotNeedCheck::AvailableStars(session(), QDate(2010, 1, 1), Ids::CarolCallId, Ids::IaOBrien), 0);
    EXPECT_EQ(SpotNeedCheck::AvailableStars(session(), today, Ids::DaveCallId, Ids::IaOBrien), 0);
    // W2DEF holds BINGO (award 71): one credit.
    EXPECT_EQ(SpotNeedCheck::AvailableCredits(session(), today, Ids::BobCallId, Ids::IaOBrien), 1);
    // Star XX waits for the logging station's 5 Stars award.
    EXPECT_EQ(SpotNeedCheck::AvailableStarsStarXX(session(), today, Ids::CarolCallId, Ids::IaOBrien), 0);
    FixtureBuilder::addAward(common(), Ids::AliceCallId, 42, QDate(2020, 1, 1), QStringLiteral("K1ABC"));
    // The slot in 5 Star is not charged to Star XX, so both of N3GHI's stars are still available
    // there.
    EXPECT_EQ(SpotNeedCheck::AvailableStarsStarXX(session(), today, Ids::CarolCallId, Ids::IaOBrien), 2);
}

} // namespace

} // namespace spot_need_check_test
