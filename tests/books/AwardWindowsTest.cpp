// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/AwardBooks.h"
#include "books/AwardWindows.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

namespace award_windows_test {

namespace {

// Checks how GetAwardSeriesWindow and GetAwardBookWindow set the start, the end and the
// neighbouring award names of a book. Both write to the one AwardWindow held by books(), and some
// calls leave part or all of it as it was, so a few tests plant old values first. The fixture
// supplies the session clock and the award tables. CreateAwardBooks comes before the window call
// where the next award's name is checked, because for the last earned book and for open books that
// name is the current series book.
class AwardWindowTest : public AwardBooksTest
{
protected:
    // A series window still open ends on the day after the local date. Staged windows end on
    // today's UTC date instead, so this helper doesn't fit them.
    QDate tomorrow() { return session().clock().nowLocal().date().addDays(1); }
    // A reference to the shared window, which changes with the next call. A test that wants to
    // compare before and after has to copy it.
    const AwardWindow& window() { return books().awardWindow(); }

    // The end day belongs to the window: an end of 2013-05-01 gives an end moment of 23:59:59 on
    // that day.
    void expectWindow(const QDate& start, const QDate& end)
    {
        EXPECT_EQ(window().startDate, start);
        EXPECT_EQ(window().endDate, end);
        EXPECT_EQ(window().startMoment, QDateTime(start, QTime(0, 0, 0)));
        EXPECT_EQ(window().endMoment, QDateTime(end, QTime(23, 59, 59)));
    }
};

// Bob holds BINGO (2012-03-15); BINGO II and III follow.
class BingoWindowTest : public AwardWindowTest
{
protected:
    // Awards and names come before CreateAwardBooks, which works out BINGO III as the current book
    // from them. The tests read that name back as the next award.
    void SetUp() override
    {
        AwardWindowTest::SetUp();
        award(Ids::BobCallId, 72, QDate(2013, 5, 1));
        awardName(73, QStringLiteral("BINGO III"));
        awardName(74, QStringLiteral("BINGO IV"));
        signInAs(Ids::BobCallId);
        CreateAwardBooks(session());
    }
};

TEST_F(BingoWindowTest, AnEarnedBookRunsFromThePreviousAwardToItsOwn)
{
    GetAwardSeriesWindow(session(), QStringLiteral("BINGO II"));
    expectWindow(QDate(2012, 3, 15), QDate(2013, 5, 1));
    EXPECT_EQ(window().previousAwardName, QStringLiteral("BINGO"));
    // BINGO II is the last earned: the next award is the current BINGO book.
    EXPECT_EQ(window().nextAwardName, QStringLiteral("BINGO III"));
}

// The lower-case name must still find the book. With no award before it, the window starts on
// 1900-01-01 and has no previous name.
TEST_F(BingoWindowTest, TheFirstBookRunsFrom1900AndNamesTheAwardAfterIt)
{
    GetAwardSeriesWindow(session(), QStringLiteral("bingo"));
    expectWindow(QDate(1900, 1, 1), QDate(2012, 3, 15));
    EXPECT_TRUE(window().previousAwardName.isEmpty());
    EXPECT_EQ(window().nextAwardName, QStringLiteral("BINGO II"));
}

// BINGO IV lies two steps past the last earned award but gets the same window as BINGO III. Even
// for BINGO IV the next award is the current book, BINGO III.
TEST_F(BingoWindowTest, AnOpenBookRunsFromTheLastAwardToTomorrow)
{
    for (const char* book : {"BINGO III", "BINGO IV"}) {
        SCOPED_TRACE(book);
        GetAwardSeriesWindow(session(), QString::fromLatin1(book));
        expectWindow(QDate(2013, 5, 1), tomorrow());
        EXPECT_EQ(window().previousAwardName, QStringLiteral("BINGO II"));
        EXPECT_EQ(window().nextAwardName, QStringLiteral("BINGO III"));
    }
}

TEST_F(AwardWindowTest, SeriesWithoutAwardsStartOnTheirFirstDay)
{
    struct Case
    {
        const char* book;
        QDate start;
    } cases[] = {
        {"USA - SSB", QDate(2015, 2, 5)},
        {"USA - SSB III", QDate(2015, 2, 5)},
        {"USA - No Star", QDate(2010, 1, 1)},
        {"USA - CW", QDate(1900, 1, 1)},
        {"Ran All USA II", QDate(1900, 1, 1)},
    };
    signInAs(Ids::DaveCallId);
    CreateAwardBooks(session());
    // Shows that the names are emptied by the call and do not merely happen to be empty.
    books().awardWindow().nextAwardName = QStringLiteral("left over");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        GetAwardSeriesWindow(session(), QString::fromLatin1(c.book));
        expectWindow(c.start, tomorrow());
        // Without an earned award of the series both names stay empty.
        EXPECT_TRUE(window().previousAwardName.isEmpty());
        EXPECT_TRUE(window().nextAwardName.isEmpty());
    }
}

TEST_F(AwardWindowTest, NthTimeBooksUseTheStarAwards)
{
    // Carol: USA - CA 2008-01-10, 2nd Time 2011-07-04; 3rd Time is current.
    signInAs(Ids::CarolCallId);
    CreateAwardBooks(session());

    // The name is given without its leading space and still finds the book, while the names read
    // back keep the space.
    GetAwardSeriesWindow(session(), QStringLiteral("2nd Time"));
    expectWindow(QDate(2008, 1, 10), QDate(2011, 7, 4));
    EXPECT_EQ(window().previousAwardName, QStringLiteral("USA - CA"));
    EXPECT_EQ(window().nextAwardName, QStringLiteral(" 3rd Time"));

    GetAwardSeriesWindow(session(), QStringLiteral("3rd Time"));
    expectWindow(QDate(2011, 7, 4), tomorrow());
}

TEST_F(AwardWindowTest, CwBooksCountOnlyAwardsWithTheFullCountyCount)
{
    awardName(61, QStringLiteral("USA - CW"));
    awardName(62, QStringLiteral("USA - CW II"));
    awardName(63, QStringLiteral("USA - CW III"));
    award(Ids::AliceCallId, 61, QDate(2012, 1, 1), 3076);
    // One county short of 3076, so CW II counts as not earned: its window starts at the award of
    // 2012 and stays open instead of ending on 2013-01-01.
    award(Ids::AliceCallId, 62, QDate(2013, 1, 1), 3075);

    GetAwardSeriesWindow(session(), QStringLiteral("USA - CW II"));
    expectWindow(QDate(2012, 1, 1), tomorrow());
    EXPECT_EQ(window().previousAwardName, QStringLiteral("USA - CW"));
}

// BINGO - Cinco (69, seeded by the installation) sits right after the last CW award; it is no
// CW award, however many counties it was earned with.
TEST_F(AwardWindowTest, BingoCincoNeitherOpensNorFollowsACwBook)
{
    ASSERT_EQ(common().scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 69")).toString(),
              QStringLiteral("BINGO - Cinco"));
    awardName(61, QStringLiteral("USA - CW"));
    awardName(62, QStringLiteral("USA - CW II"));
    award(Ids::AliceCallId, 61, QDate(2012, 1, 1));
    // The latest award of all. Taken for a CW award it would move the start of the open CW II book
    // to 2018-06-01.
    award(Ids::AliceCallId, 69, QDate(2018, 6, 1));
    CreateAwardBooks(session());

    GetAwardSeriesWindow(session(), QStringLiteral("USA - CW II"));
    expectWindow(QDate(2012, 1, 1), tomorrow());
    EXPECT_EQ(window().previousAwardName, QStringLiteral("USA - CW"));
    EXPECT_EQ(window().nextAwardName, QStringLiteral("USA - CW II"));

    GetAwardSeriesWindow(session(), QStringLiteral("USA - CW"));
    expectWindow(QDate(1900, 1, 1), QDate(2012, 1, 1));
    EXPECT_EQ(window().nextAwardName, QStringLiteral("USA - CW II"));
}

TEST_F(AwardWindowTest, AnEmptyNameRunsFrom1900ToThisMomentTomorrowAndKeepsTheNames)
{
    books().awardWindow().previousAwardName = QStringLiteral("kept");
    GetAwardSeriesWindow(session(), QString());
    EXPECT_EQ(window().startDate, QDate(1900, 1, 1));
    EXPECT_EQ(window().endDate, tomorrow());
    // Unlike the other windows, this one ends at the present time of day tomorrow and not at
    // 23:59:59, so expectWindow can't be used. The comparison relies on the session clock giving
    // the same time twice.
    EXPECT_EQ(window().endMoment, session().clock().nowLocal().addDays(1));
    EXPECT_EQ(window().previousAwardName, QStringLiteral("kept"));
}

TEST_F(AwardWindowTest, StagedBooks)
{
    // Alice: BINGO 2009-04-04, Master Gold 2011-11-11, Master Platinum 2008-08-08, Mobile Diamond 2014-04-14.
    award(Ids::AliceCallId, 71, QDate(2009, 4, 4));
    award(Ids::AliceCallId, 50, QDate(2011, 11, 11));
    award(Ids::AliceCallId, 53, QDate(2008, 8, 8));
    award(Ids::AliceCallId, 54, QDate(2014, 4, 14));
    struct Case
    {
        const char* book;
        QDate start;
        QDate end;
    } cases[] = {
        {"Master Gold", QDate(2009, 4, 4), QDate(2011, 11, 11)},
        {"Master Platinum", QDate(2003, 2, 12), QDate(2008, 8, 8)},
        {"Mobile Diamond", QDate(2010, 9, 15), QDate(2014, 4, 14)}, // 53 is earlier: the book's first day
        {"USA - SSB", QDate(2015, 2, 5), session().clock().nowUtc().date()}, // 410 not held: runs to today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        GetAwardBookWindow(session(), QString::fromLatin1(c.book));
        expectWindow(c.start, c.end);
    }
}

// The start is the later of the book's first day, 2010-09-15, and the Master Platinum award. Here
// the award is later, and with Mobile Diamond not held the end is today.
TEST_F(AwardWindowTest, MobileDiamondStartsWithMasterPlatinumAfterItsFirstDay)
{
    award(Ids::AliceCallId, 53, QDate(2012, 2, 2));
    GetAwardBookWindow(session(), QStringLiteral("Mobile Diamond"));
    expectWindow(QDate(2012, 2, 2), session().clock().nowUtc().date());
}

TEST_F(AwardWindowTest, AStagedWindowStaysAsItWasWhenItCannotBeSet)
{
    award(Ids::AliceCallId, 53, QDate(2012, 2, 2));
    GetAwardSeriesWindow(session(), QStringLiteral("BINGO"));
    // This has to be a copy, because window() returns a reference and would be compared with
    // itself.
    const AwardWindow before = window();

    GetAwardBookWindow(session(), QStringLiteral("Master Gold")); // BINGO not held
    GetAwardBookWindow(session(), QStringLiteral("USA - CA"));    // no staged book
    // Master Platinum is held, so the saved first QSO is what keeps the next call from setting a
    // window that starts on 2012-02-02.
    session().userSettings().SaveBookWindowQSO(QStringLiteral("Mobile Diamond"), clsSettings::WindowEnd::First, 42);
    GetAwardBookWindow(session(), QStringLiteral("Mobile Diamond")); // a rebuild window is set

    EXPECT_EQ(window().startMoment, before.startMoment);
    EXPECT_EQ(window().endMoment, before.endMoment);
}

} // namespace

} // namespace award_windows_test
