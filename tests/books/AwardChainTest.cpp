// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "core/AwardIds.h"
#include "core/clsSettings.h"

#include <algorithm>

namespace award_chain_test {

namespace {

// Checks which counties and stations a QSO earns in the Master Gold, Master Platinum, Diamond and
// "Wkd Star" books. A QSO gets into a book in two ways: post runs it through the posting engine,
// while store leaves it to a later RecreateBook, which rebuilds the book from the log. Where a
// test uses both ways, the entries must agree. The award dates seeded in SetUp are shared by the
// tests and limit the windows of the books, so tests add or change awards before they bring in the
// QSOs that depend on them.
const QString MasterGold = QStringLiteral("Master Gold");
const qint64 MyCounty = 1234;

class AwardChainTest : public RebuildTest
{
protected:
    // The base SetUp has to run first, since the books and awards are added to what it prepares.
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({MasterGold, QStringLiteral("Master Platinum"), QStringLiteral("Mobile Diamond"), QStringLiteral("Double Diamond"),
                  QStringLiteral("(Wkd 1 Star) - Polaris"), QStringLiteral("(Wkd 2 Stars) - Gemini")});
        // I and W2DEF climb the chain together, he a year behind me.
        award(Ids::AliceCallId, AwardIds::Bingo, QDate(1990, 1, 1));
        award(Ids::AliceCallId, AwardIds::MasterGold, QDate(2000, 1, 1));
        // My award date is the last day of the book's window. Master Platinum closes on 2005-01-01
        // and Mobile Diamond on 2012-01-01, so the tests below choose their QSO dates around these
        // days.
        award(Ids::AliceCallId, AwardIds::MasterPlatinum, QDate(2005, 1, 1));
        award(Ids::AliceCallId, AwardIds::MobileDiamond, QDate(2012, 1, 1));
        award(Ids::BobCallId, AwardIds::Bingo, QDate(1991, 1, 1));
        award(Ids::BobCallId, AwardIds::MasterGold, QDate(2001, 1, 1));
        // Bob has to hold the earlier awards before the dates of the QSOs that count him: Master
        // Gold from 2001 for the Platinum QSOs of 2004, and this one from 2006 for the Diamond
        // QSOs of 2011.
        award(Ids::BobCallId, AwardIds::MasterPlatinum, QDate(2006, 1, 1));
        award(Ids::BobCallId, AwardIds::MobileDiamond, QDate(2013, 1, 1));
    }

    // The book after posting the QSO, and after rebuilding it from the log.
    QPair<Entries, Entries> postedAndRebuilt(const QString& book, const Qso& qso, qint64* id)
    {
        // Both the log and the book are emptied, because a QSO left from an earlier case would
        // already hold the county and keep the new one out.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(BookCatalogue::find(book)->table));
        *id = post(qso);
        // The entries are taken before the book is overwritten below, so that the two results can
        // be compared separately.
        const Entries posted = entries(book);
        // A false entry is put in first. If RecreateBook added to the old content instead of
        // replacing it, 999 would turn up in the second result.
        fill(book, {{Ids::AkFirst, 999}});
        EXPECT_TRUE(rebuild.RecreateBook(book));
        return {posted, entries(book)};
    }
};

// The window opens on 1994-06-01: that day earns both counties and 1994-05-31 earns nothing. Both
// entries carry the same QSO ID.
TEST_F(AwardChainTest, MasterGoldCreditsBothEndsWithOnePositiveQsoIdFromJune1994)
{
    struct Case
    {
        QDate date;
        qint64 his;
        bool mine;
        bool hisCredited;
    } cases[] = {
        {QDate(1995, 3, 1), Ids::VaFairfax, true, true},
        {QDate(1994, 6, 1), Ids::VaFairfax, true, true},
        {QDate(1994, 5, 31), Ids::VaFairfax, false, false},
        // A station without a county still counts for mine.
        {QDate(1995, 3, 1), Ids::NoCounty, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.his));
        qint64 id = 0;
        const auto [posted, rebuilt] = postedAndRebuilt(MasterGold, {.his = c.his, .mine = MyCounty, .date = c.date}, &id);
        Entries expected;
        // The two ends are expected separately, because a contact without a county leaves my
        // county as the single entry.
        if (c.mine)
            expected << qMakePair(MyCounty, id);
        if (c.hisCredited)
            expected << qMakePair(qint64(c.his), id);
        // The expected pairs are built with my county first, while the book is compared in county
        // order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(posted, expected);
        EXPECT_EQ(rebuilt, expected);
    }
}

// His county is Fairfax in all cases. With mine in Arlington both counties are earned by one QSO;
// with mine in Fairfax too the QSO earns nothing, not even one entry.
TEST_F(AwardChainTest, TheDiamondBooksCreditNothingWhenBothStationsShareACounty)
{
    struct Case
    {
        const char* book;
        QDate date;
        qint64 mine;
        bool credited;
    } cases[] = {
        {"Mobile Diamond", QDate(2011, 6, 1), Ids::VaArlington, true},
        {"Mobile Diamond", QDate(2011, 6, 1), Ids::VaFairfax, false},
        {"Double Diamond", QDate(2016, 1, 1), Ids::VaArlington, true},
        {"Double Diamond", QDate(2016, 1, 1), Ids::VaFairfax, false},
        // Before the book's first day.
        {"Double Diamond", QDate(2015, 9, 14), Ids::VaArlington, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.mine) + " " + c.date.toString(Qt::ISODate).toStdString());
        qint64 id = 0;
        const auto [posted, rebuilt] = postedAndRebuilt(QLatin1String(c.book), {.his = Ids::VaFairfax, .mine = c.mine, .date = c.date}, &id);
        // Arlington is listed first because entries are compared in order of county ID, not by
        // which end the county belongs to.
        const Entries expected = c.credited ? Entries{{Ids::VaArlington, id}, {Ids::VaFairfax, id}} : Entries{};
        EXPECT_EQ(posted, expected);
        EXPECT_EQ(rebuilt, expected);
    }
}

TEST_F(AwardChainTest, WithoutAChosenFirstQsoMobileDiamondStartsTheDayAfterIEarnedMasterPlatinum)
{
    // Moves my Master Platinum from 2005 to 2011-03-01, so that this award decides the start of
    // the window.
    common().exec(QStringLiteral("UPDATE [Worked all Counties] SET [Award Date] = '2011-03-01' WHERE [Call ID] = ? AND [Award ID] = ?"),
                  {Ids::AliceCallId, AwardIds::MasterPlatinum});
    struct Case
    {
        QDate date;
        bool credited;
    } cases[] = {{QDate(2011, 3, 1), false}, {QDate(2011, 3, 2), true}, {QDate(2012, 1, 1), true}, {QDate(2012, 1, 2), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        // The QSO is stored and not posted, so what the book holds afterwards is the work of the
        // rebuild.
        const qint64 id = store({.his = Ids::VaFairfax, .mine = Ids::VaArlington, .date = c.date});
        ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Mobile Diamond")));
        // The parentheses keep the commas inside the braces from being read as separate macro
        // arguments.
        EXPECT_EQ(entries(QStringLiteral("Mobile Diamond")), c.credited ? (Entries{{Ids::VaArlington, id}, {Ids::VaFairfax, id}}) : Entries{});
    }
}

// A call book is complete at a fixed number of stations, 1000 for Polaris and 150 for Gemini. A
// new station is turned away at that size and accepted again one below it.
TEST_F(AwardChainTest, ACompletedCallBookTakesNoMoreStationsUntilOneIsRemoved)
{
    struct Case
    {
        const char* book;
        int size;
    } cases[] = {{"(Wkd 1 Star) - Polaris", 1000}, {"(Wkd 2 Stars) - Gemini", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const QString table = BookCatalogue::find(QLatin1String(c.book))->table;
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(table));
        // Fills the book with Call IDs from 1 up to its size. The negative QSO IDs keep these rows
        // distinct from an entry made by the QSO posted below.
        log().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO [%1] ([Call ID], [QSO ID]) SELECT i, -i FROM n")
                       .arg(table),
                   {c.size});
        const qint64 id = post({.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(2024, 3, 1)});
        EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(), c.size);

        // Taking out one station leaves a single free place, 999 of 1000 or 149 of 150.
        log().exec(QStringLiteral("DELETE FROM [%1] WHERE [Call ID] = 1").arg(table));
        // The same QSO is posted again without logging a second one, so the new entry must carry
        // the ID returned above.
        engine().PostAll(current(), false);
        EXPECT_EQ(log().scalar(QStringLiteral("SELECT [QSO ID] FROM [%1] WHERE [Call ID] = ?").arg(table), {Ids::CarolCallId}).toLongLong(), id);
    }
}

TEST_F(AwardChainTest, CallBooksAreRebuiltWithEachStationsFirstQsoAfterItsAward)
{
    const qint64 before = store({.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(1980, 1, 1)});
    const qint64 first = store({.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(2024, 3, 1)});
    store({.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(2024, 3, 2)});
    // This QSO is a month earlier than the expected one and differs from it in the county. It must
    // not become the station's entry.
    store({.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::CityFairfax, .date = QDate(2024, 2, 1)});
    // The 1980 QSO has the lower ID, so a rebuild that simply took the station's first row would
    // choose it and fail.
    ASSERT_GT(first, before);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("(Wkd 1 Star) - Polaris")));
    EXPECT_EQ(entries(QStringLiteral("(Wkd 1 Star) - Polaris")), (Entries{{Ids::CarolCallId, first}}));
}

TEST_F(AwardChainTest, MasterPlatinumKeepsPerCountyTheEarliestQsoWithAHolderOfTheMasterDirectory)
{
    award(Ids::DaveCallId, AwardIds::MasterGold, QDate(2000, 1, 1));
    // Carol's date lies between her two Arlington QSOs: the one of 2004-01-01 comes before her
    // award and is passed over, the one of 2004-07-01 counts.
    award(Ids::CarolCallId, AwardIds::MasterGold, QDate(2004, 6, 1));
    // My end is given a county that yields no entry in this book, so the result shows his counties
    // alone.
    auto qso = [](const char* call, qint64 callId, qint64 his, const QDate& date, const char* time) {
        return Qso{.call = call, .callId = callId, .his = his, .mine = Ids::DxCounty, .date = date, .time = time};
    };
    // Arlington: a station added by me, one that earned the award later, then two at one moment.
    store(qso("KD4XYZ", Ids::DaveCallId, Ids::VaArlington, QDate(2004, 1, 1), "10:00"));
    store(qso("N3GHI", Ids::CarolCallId, Ids::VaArlington, QDate(2004, 1, 1), "11:00"));
    const qint64 arlington = store(qso("N3GHI", Ids::CarolCallId, Ids::VaArlington, QDate(2004, 7, 1), "12:00"));
    store(qso("W2DEF", Ids::BobCallId, Ids::VaArlington, QDate(2004, 7, 1), "12:00"));
    // Montgomery: the later stored QSO was made earlier in the day.
    store(qso("W2DEF", Ids::BobCallId, Ids::MdMontgomery, QDate(2004, 7, 1), "12:00"));
    // Logged second but made at 09:30 against 12:00, so it wins: the time of the QSO goes before
    // the order in the log.
    const qint64 montgomery = store(qso("N3GHI", Ids::CarolCallId, Ids::MdMontgomery, QDate(2004, 7, 1), "09:30"));
    // After I earned Master Platinum: outside the book's window.
    store(qso("W2DEF", Ids::BobCallId, Ids::VaFairfax, QDate(2005, 1, 2), "12:00"));

    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Master Platinum")));
    EXPECT_EQ(entries(QStringLiteral("Master Platinum")), (Entries{{Ids::MdMontgomery, montgomery}, {Ids::VaArlington, arlington}}));
}

// Two QSOs made at one moment, the station of the lower Call ID (and the lower county) logged
// second: the one logged first keeps the counties, posted QSO by QSO or rebuilt.
TEST_F(AwardChainTest, OfTwoQsosAtOneMomentTheOneLoggedFirstKeepsTheCountyPostedOrRebuilt)
{
    // Carol needs Master Gold before the QSO of 2004 and Master Platinum before that of 2011,
    // otherwise her QSOs would not count in the two books.
    award(Ids::CarolCallId, AwardIds::MasterGold, QDate(2000, 1, 1));
    award(Ids::CarolCallId, AwardIds::MasterPlatinum, QDate(2005, 6, 1));
    const struct
    {
        const char* book;
        QDate date;
    } cases[] = {{"Master Platinum", QDate(2004, 7, 1)}, {"Mobile Diamond", QDate(2011, 6, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        const QString book = QLatin1String(c.book);
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(BookCatalogue::find(book)->table));
        const qint64 first = post({.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = c.date, .time = "12:00"});
        const qint64 second = post({.call = "W2DEF", .callId = Ids::BobCallId, .his = Ids::VaArlington, .mine = Ids::IaOsceola, .date = c.date, .time = "12:00"});
        // Osceola is my county in both QSOs and goes to the first one. A tie settled by Call ID or
        // by county ID would give it to the second.
        const Entries expected{{Ids::IaOsceola, first}, {Ids::VaArlington, second}, {Ids::VaFairfax, first}};
        EXPECT_EQ(entries(book), expected);
        ASSERT_TRUE(rebuild.RecreateBook(book));
        EXPECT_EQ(entries(book), expected);
    }
}

// Once I hold Master Gold a QSO earns my county as well as his; the first QSO to earn a county,
// either end, keeps it, whether the book is posted QSO by QSO or rebuilt, and a QSO within my own
// county earns neither end.
TEST_F(AwardChainTest, MasterPlatinumGivesEachCountyToItsFirstQsoAtEitherEndInPostingAndRebuild)
{
    const QString book = QStringLiteral("Master Platinum");
    // Earns two counties at once, Arlington at his end and Montgomery at mine.
    const qint64 first = post({.his = Ids::VaArlington, .mine = Ids::MdMontgomery, .date = QDate(2004, 1, 1)});
    // Montgomery is already taken by my end of the first QSO, so this one adds nothing.
    post({.his = Ids::MdMontgomery, .mine = Ids::DxCounty, .date = QDate(2004, 2, 1)});
    post({.his = Ids::VaFairfax, .mine = Ids::VaFairfax, .date = QDate(2004, 3, 1)});
    // Fairfax is still free, because the March QSO had Fairfax at both ends and earned neither.
    // The April QSO therefore gets it.
    const qint64 fairfax = post({.his = Ids::VaFairfax, .mine = Ids::DxCounty, .date = QDate(2004, 4, 1)});
    const Entries expected{{Ids::MdMontgomery, first}, {Ids::VaArlington, first}, {Ids::VaFairfax, fairfax}};
    EXPECT_EQ(entries(book), expected);
    ASSERT_TRUE(rebuild.RecreateBook(book));
    EXPECT_EQ(entries(book), expected);
}

TEST_F(AwardChainTest, AChosenFirstQsoStartsTheWindow)
{
    const qint64 early = store({.mine = MyCounty, .date = QDate(1995, 3, 1)});
    const qint64 later = store({.his = Ids::VaArlington, .mine = MyCounty, .date = QDate(1996, 3, 1)});
    // The saved QSO opens the window, so the QSO of 1995 falls outside although the book itself
    // already runs from June 1994.
    session().userSettings().SaveBookWindowQSO(MasterGold, clsSettings::WindowEnd::First, later);
    ASSERT_TRUE(rebuild.RecreateBook(MasterGold));
    EXPECT_EQ(entries(MasterGold), (Entries{{MyCounty, later}, {Ids::VaArlington, later}}));
    // The earlier QSO also has the lower ID. Without the chosen start it would have kept my
    // county, so the result can't be explained by log order.
    EXPECT_GT(later, early);
}

} // namespace

} // namespace award_chain_test
