// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "directory/AwardTests.h"

namespace star_bingo_books_test {

namespace {

const QString FiveStar = QStringLiteral("5 Star");
const QString StarXX = QStringLiteral("Star XX");
const QString Cinco = QStringLiteral("BINGO - Cinco");
const QString Natural = QStringLiteral("BINGO - Natural");

// W2DEF (Bob) is the station worked; the tests give him the stars or BINGO awards they need.
class StarBingoBooksTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({FiveStar, StarXX, Cinco, Natural});
    }

    void stars(qint64 callId, int first, int last, const QDate& date)
    {
        for (int id = first; id <= last; ++id)
            award(callId, id, date);
    }

    // The county's slots, 0 for an empty one; empty without a row.
    QList<qint64> slotsOf(const QString& book, qint64 county)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        QStringList columns;
        for (int k = 1; k <= b->slotCount; ++k)
            columns << QStringLiteral("COALESCE([%1], 0)").arg(b->slotColumn(k));
        RecordSet rs = log().query(QStringLiteral("SELECT %1 FROM [%2] WHERE [County ID] = ?").arg(columns.join(QStringLiteral(", ")), b->table), {county});
        QList<qint64> got;
        if (rs.recordCount() == 0)
            return got;
        rs.moveFirst();
        for (int k = 0; k < b->slotCount; ++k)
            got << rs.value(k).toLongLong();
        return got;
    }
    static QList<qint64> row(std::initializer_list<qint64> filled, int size)
    {
        QList<qint64> r(filled);
        while (r.size() < size)
            r << 0;
        return r;
    }
    qint64 rowCount(const QString& book)
    {
        return log().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(BookCatalogue::find(book)->table)).toLongLong();
    }
};

TEST_F(StarBingoBooksTest, FiveStarFillsOneSlotPerStarOfTheStationAndTheRebuildAgrees)
{
    stars(Ids::BobCallId, 1001, 1003, QDate(2015, 1, 1));
    award(Ids::BobCallId, 1004, QDate(2021, 1, 1));
    const qint64 a = post({.his = Ids::VaFairfax, .date = QDate(2020, 3, 1)});
    EXPECT_EQ(slotsOf(FiveStar, Ids::VaFairfax), row({a, a, a}, 5));
    post({.his = Ids::VaFairfax, .date = QDate(2020, 6, 1)});
    EXPECT_EQ(slotsOf(FiveStar, Ids::VaFairfax), row({a, a, a}, 5));
    const qint64 c = post({.his = Ids::VaFairfax, .date = QDate(2022, 1, 1)});
    EXPECT_EQ(slotsOf(FiveStar, Ids::VaFairfax), row({a, a, a, c}, 5));

    ASSERT_TRUE(rebuild.RecreateBook(FiveStar));
    EXPECT_EQ(slotsOf(FiveStar, Ids::VaFairfax), row({a, a, a, c}, 5));
}

TEST_F(StarBingoBooksTest, FiveStarGivesMyCountyOneSelfCreditOnly)
{
    // K1ABC (me) holds one star from 2010; W2DEF two.
    stars(Ids::BobCallId, 1001, 1002, QDate(2015, 1, 1));
    const qint64 a = post({.his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 1), .operationMine = "M"});
    post({.his = Ids::VaArlington, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 2), .operationMine = "M"});
    EXPECT_EQ(slotsOf(FiveStar, Ids::IaOsceola), row({-a}, 5));

    ASSERT_TRUE(rebuild.RecreateBook(FiveStar));
    EXPECT_EQ(slotsOf(FiveStar, Ids::IaOsceola), row({-a}, 5));
}

TEST_F(StarBingoBooksTest, StarXXFillsAtMostTwentySlotsAndNeedsMyFiveStarsAward)
{
    stars(Ids::BobCallId, 1001, 1021, QDate(2015, 1, 1));
    const qint64 a = post({.his = Ids::VaFairfax, .date = QDate(2020, 3, 1)});
    // Without award 42 I collect no Star XX credit, and its rebuild leaves it empty.
    EXPECT_EQ(rowCount(StarXX), 0);
    ASSERT_TRUE(rebuild.RecreateBook(StarXX));
    EXPECT_EQ(rowCount(StarXX), 0);

    award(Ids::AliceCallId, 42, QDate(2012, 1, 1));
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    const qint64 b = post({.his = Ids::VaFairfax, .date = QDate(2020, 3, 1)});
    QList<qint64> twenty(20, b);
    EXPECT_EQ(slotsOf(StarXX, Ids::VaFairfax), twenty);
    // A full county takes nothing more.
    post({.his = Ids::VaFairfax, .date = QDate(2020, 4, 1)});
    EXPECT_EQ(slotsOf(StarXX, Ids::VaFairfax), twenty);

    ASSERT_TRUE(rebuild.RecreateBook(StarXX));
    EXPECT_EQ(slotsOf(StarXX, Ids::VaFairfax), twenty);
    // As posting leaves it: a row only for a credited county.
    EXPECT_EQ(rowCount(StarXX), 1);
    (void)a;
}

TEST_F(StarBingoBooksTest, TheBingoLetterTestTakesTheSuffixThePrefixDoubledLettersAndStars)
{
    struct Case
    {
        const char* call;
        const char* county;
        bool starred;
        bool bingo;
        bool natural;
    } cases[] = {
        {"W1AXB", "Osceola", false, true, false},      // X in a three-letter suffix: anywhere
        {"KX1ABC", "Lake", false, false, false},       // X only in the prefix of a three-letter suffix
        {"KX1ABC", "Lake", true, true, false},         // a star passes
        {"KD1AB", "Dallas", false, true, false},       // the prefix counts for a two-letter suffix
        {"K1BBQ", "Adams", false, true, false},        // a doubled B stands for A and C
        {"W2DEF", "Fairfax", false, true, true},
        {"N3GHI", "Prince George's", false, true, true}, // any word's initial
        {"W2ABC", "Oglala Lakota", false, false, false},
        {"WBQ", "Butte", false, true, false},          // no digit: no suffix
    };
    const QDate day(2020, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.county);
        const qint64 station = c.starred ? Ids::CarolCallId : Ids::DaveCallId;
        EXPECT_EQ(CountyHunters::IsBingoCall(session(), station, QLatin1String(c.call), day, QLatin1String(c.county)), c.bingo);
        EXPECT_EQ(CountyHunters::CallSuffixHasCountyInitial(QLatin1String(c.call), QLatin1String(c.county)), c.natural);
    }
}

TEST_F(StarBingoBooksTest, NaturalReadsTheRenamedCountyByItsOldNameBeforeTheChange)
{
    // Oglala Lakota was Shannon until 2015-05-01; the S of W2ABS is Shannon's initial only.
    const qint64 before = store({.call = "W2ABS", .his = Ids::SdOglalaLakota, .date = QDate(2015, 4, 30)});
    ASSERT_TRUE(rebuild.RecreateBook(Natural));
    EXPECT_EQ(entries(Natural), (Entries{{Ids::SdOglalaLakota, before}}));

    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    store({.call = "W2ABS", .his = Ids::SdOglalaLakota, .date = QDate(2015, 5, 2)});
    const qint64 lakota = store({.call = "W2ALB", .his = Ids::SdOglalaLakota, .date = QDate(2015, 5, 3)});
    ASSERT_TRUE(rebuild.RecreateBook(Natural));
    EXPECT_EQ(entries(Natural), (Entries{{Ids::SdOglalaLakota, lakota}}));
}

TEST_F(StarBingoBooksTest, CincoGivesAStationOneSlotPerBingoAwardInAll)
{
    // W2DEF holds BINGO since 2012; BINGO II from 2016, BINGO III from 2018.
    award(Ids::BobCallId, 72, QDate(2016, 1, 1));
    const qint64 a = post({.his = Ids::VaFairfax, .date = QDate(2017, 1, 1)});
    post({.his = Ids::VaFairfax, .date = QDate(2017, 2, 1)});
    EXPECT_EQ(slotsOf(Cinco, Ids::VaFairfax), row({a, a}, 5));
    award(Ids::BobCallId, 73, QDate(2018, 1, 1));
    const qint64 c = post({.his = Ids::VaFairfax, .date = QDate(2019, 1, 1)});
    EXPECT_EQ(slotsOf(Cinco, Ids::VaFairfax), row({a, a, c}, 5));

    ASSERT_TRUE(rebuild.RecreateBook(Cinco));
    EXPECT_EQ(slotsOf(Cinco, Ids::VaFairfax), row({a, a, c}, 5));
}

TEST_F(StarBingoBooksTest, AFullCincoCountyTakesNothingAndIsNotPosted)
{
    stars(Ids::BobCallId, 72, 75, QDate(2016, 1, 1));
    const qint64 a = post({.his = Ids::VaFairfax, .date = QDate(2017, 1, 1)});
    EXPECT_EQ(slotsOf(Cinco, Ids::VaFairfax), QList<qint64>(5, a));
    current().GetQSOInfo(session(), store({.his = Ids::VaFairfax, .date = QDate(2017, 2, 1)}));
    EXPECT_FALSE(engine().PostBook(current(), Cinco, false));
    EXPECT_EQ(slotsOf(Cinco, Ids::VaFairfax), QList<qint64>(5, a));
}

TEST_F(StarBingoBooksTest, MySelfCreditNeedsTheWorkedStationsAwardAndTheRebuildAgrees)
{
    // Me (K1ABC) one star, 5 Stars and BINGO from 2016; W2DEF two stars, 5 Stars (2014) and BINGO
    // (2012). KD4XYZ holds nothing: a QSO with him from my county gives it no self credit, the
    // next with W2DEF does, with my level.
    award(Ids::AliceCallId, 42, QDate(2016, 1, 1));
    award(Ids::AliceCallId, 71, QDate(2016, 1, 1));
    stars(Ids::BobCallId, 1001, 1002, QDate(2015, 1, 1));
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    post({.call = "KD4XYZ", .callId = Ids::DaveCallId, .his = Ids::VaArlington, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 1), .operationMine = "M"});
    const qint64 b = post({.his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 2), .operationMine = "M"});
    const struct
    {
        QString book;
        QList<qint64> mine;
        QList<qint64> his;
    } cases[] = {
        {FiveStar, row({-b}, 5), row({b, b}, 5)},
        {StarXX, row({-b}, 20), row({b, b}, 20)},
        {Cinco, row({-b}, 5), row({b}, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book.toStdString());
        EXPECT_EQ(slotsOf(c.book, Ids::IaOsceola), c.mine);
        EXPECT_EQ(slotsOf(c.book, Ids::VaFairfax), c.his);
        EXPECT_TRUE(slotsOf(c.book, Ids::VaArlington).isEmpty());
        ASSERT_TRUE(rebuild.RecreateBook(c.book));
        EXPECT_EQ(slotsOf(c.book, Ids::IaOsceola), c.mine);
        EXPECT_EQ(slotsOf(c.book, Ids::VaFairfax), c.his);
    }
}

TEST_F(StarBingoBooksTest, TheTeamMatesSelfCreditCountsHisOwnStars)
{
    // In N3GHI's log his two stars fill his county's slots, not my one.
    stars(Ids::BobCallId, 1001, 1002, QDate(2015, 1, 1));
    giveTeamMate(QStringLiteral("N3GHI"), Ids::CarolCallId);
    const ScopedCallSwitch switched(session(), QStringLiteral("N3GHI"), Ids::CarolCallId);
    useBooks({FiveStar});
    const qint64 a = post({.his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 2), .operationMine = "M"});
    EXPECT_EQ(slotsOf(FiveStar, Ids::IaOsceola), row({-a, -a}, 5));
    ASSERT_TRUE(rebuild.RecreateBook(FiveStar));
    EXPECT_EQ(slotsOf(FiveStar, Ids::IaOsceola), row({-a, -a}, 5));
}

} // namespace

} // namespace star_bingo_books_test
