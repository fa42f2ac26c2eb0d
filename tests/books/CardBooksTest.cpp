// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/BookCatalogue.h"
#include "books/CardBooks.h"
#include "books/NthTimeWindows.h"
#include "core/BookTables.h"

#include <stdexcept>

namespace card_books_test {

namespace {

// Checks which award book a county's QSO card is posted to and when it replaces the entry already
// there. Confirmed cards are placed by QSO date, using the windows between the user's awards; sent
// and returned cards go to the book selected on the card screen. The windows live in session state
// shared by successive CardBooks objects, so a test that changes awards must clear or reload them.
// The helpers write entries and cards directly with SQL, which lets each test build the state
// before a post and read the rows after it.
class CardBooksTest : public AwardBooksTest
{
protected:
    static constexpr qint64 County = Ids::VaFairfax;

    void SetUp() override
    {
        AwardBooksTest::SetUp();
        // Dave holds no award until a test gives him some.
        signInAs(Ids::DaveCallId);
        // These three books are the ones the tests post to, so their tables must exist first;
        // posting to a book without a table is an error, as a later test shows.
        for (const char* book : {"USA - CA", " 2nd Time", " 3rd Time"}) {
            const BookCatalogue::Book* b = BookCatalogue::find(QLatin1String(book));
            CreateBookTableOfShape(log(), b->table, b->shape);
        }
    }

    // The lookup result is used directly, so only names the catalogue knows may be passed.
    QString table(const QString& book) { return BookCatalogue::find(book)->table; }
    // The county's entries of the book (QSO IDs).
    QList<qint64> entries(const QString& book, qint64 county = County)
    {
        // A list, not a single ID, so that a comparison also fails when a post adds a second row
        // instead of replacing the first.
        QList<qint64> ids;
        SqliteStatement st = log().prepare(QStringLiteral("SELECT [QSO ID] FROM [%1] WHERE [County ID] = ?").arg(table(book)));
        st.bindAll({county});
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }
    // Writes the row without going through CardBooks, to set up what a later post will meet.
    void entry(const QString& book, qint64 qsoId, qint64 county = County)
    {
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table(book)), {county, qsoId});
    }
    // A card holding the QSO, with the dates given (null when invalid).
    void card(qint64 mrcId, qint64 qsoId, const QDate& sent, const QDate& returned)
    {
        log().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date]) VALUES (?, ?, ?)"),
                   {mrcId, sent, returned});
        log().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {mrcId, qsoId});
    }
    // Stores no windows at all, so the next lookup has to work them out from the awards now in the
    // database instead of reusing those of the previous case.
    void forgetWindows() { NthTime::State::of(session()).setWindows(1000, false, std::nullopt); }
};

TEST_F(CardBooksTest, AConfirmedCardGoesToTheUsaCaBookInForceOnItsDate)
{
    const QString usaCa = QStringLiteral("USA - CA");
    const QString second = QStringLiteral(" 2nd Time");
    const QString third = QStringLiteral(" 3rd Time");
    // With awards on 1 May 2010 and 1 May 2015, dates up to and including the first award belong
    // to USA - CA, later dates up to and including the second to the 2nd Time, and anything after
    // that to the 3rd Time. Without awards even a 2016 QSO goes to USA - CA.
    const struct
    {
        bool awards;
        QDate qsoDate;
        QString book;
    } cases[] = {
        {false, QDate(2016, 1, 1), usaCa},
        {true, QDate(2008, 6, 1), usaCa},
        {true, QDate(2010, 5, 1), usaCa}, // the award's own day stays in the earlier book
        {true, QDate(2012, 1, 1), second},
        {true, QDate(2015, 5, 1), second},
        {true, QDate(2016, 1, 1), third},
    };
    qint64 qsoId = 100;
    for (const auto& c : cases) {
        // Cases with and without awards alternate on one station, so its awards are rebuilt each
        // time.
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = ?"), {Ids::DaveCallId});
        if (c.awards) {
            award(Ids::DaveCallId, 1001, QDate(2010, 5, 1));
            award(Ids::DaveCallId, 1002, QDate(2015, 5, 1));
        }
        forgetWindows();
        CardBooks cards(session());
        EXPECT_EQ(cards.GetUSACABookName(c.qsoDate), c.book) << c.qsoDate.toString(Qt::ISODate).toStdString();
        // A new QSO ID per case shows that the latest card is the one kept, not one left from an
        // earlier case.
        cards.PostConfirmed(County, c.qsoDate, ++qsoId);
        EXPECT_EQ(cards.BookName(), c.book);
        EXPECT_EQ(entries(c.book), QList<qint64>{qsoId}) << c.qsoDate.toString(Qt::ISODate).toStdString();
    }
    // The confirmed QSO replaced the county's entry each time, never adding a second row.
    EXPECT_EQ(entries(usaCa).size(), 1);
}

TEST_F(CardBooksTest, ADatePastEveryWindowIsRefusedAndNoBookIsWritten)
{
    // The user's windows end with the last award held: no open window follows it.
    colNthTime windows;
    // The last two dates bound the window. The second one starts on the day the first one ends,
    // and the shared day counts for the earlier book.
    windows.Add({1001, QStringLiteral("USA - CA"), QDate(2010, 5, 1), QDate(1900, 1, 1), QDate(2010, 5, 1)});
    windows.Add({1002, QStringLiteral(" 2nd Time"), QDate(2015, 5, 1), QDate(2010, 5, 1), QDate(2015, 5, 1)});
    NthTime::State::of(session()).setWindows(1000, false, windows);
    // Known entries are planted in both books, so a refused post that still wrote something would
    // show as a changed ID.
    entry(QStringLiteral("USA - CA"), 7);
    entry(QStringLiteral(" 2nd Time"), 8);

    CardBooks cards(session());
    // 1 May 2015 is the last day of the last window and is accepted; the very next day is refused.
    const struct
    {
        QDate qsoDate;
        const char* book; // empty: refused
    } cases[] = {
        {QDate(2008, 6, 1), "USA - CA"},
        {QDate(2015, 5, 1), " 2nd Time"},
        {QDate(2015, 5, 2), ""},
        {QDate(2020, 1, 1), ""},
    };
    for (const auto& c : cases) {
        const std::string at = c.qsoDate.toString(Qt::ISODate).toStdString();
        if (*c.book) {
            EXPECT_EQ(cards.GetUSACABookName(c.qsoDate), QLatin1String(c.book)) << at;
            continue;
        }
        // The exception is caught by hand because its text is checked too: it must contain the
        // date in ISO form, so the user can tell which card was refused.
        try {
            cards.PostConfirmed(County, c.qsoDate, 99);
            ADD_FAILURE() << "posted a card of " << at;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(at), std::string::npos) << e.what();
        }
        EXPECT_EQ(entries(QStringLiteral("USA - CA")), QList<qint64>{7}) << at;
        EXPECT_EQ(entries(QStringLiteral(" 2nd Time")), QList<qint64>{8}) << at;
    }
}

TEST_F(CardBooksTest, TheWindowsLoadedAtSignInDecide)
{
    award(Ids::DaveCallId, 1001, QDate(2010, 5, 1));
    // The windows are computed here from the first award alone. If the second award were taken
    // into account, the 2016 date below would fall into the 3rd Time book.
    LoadNthTimeWindows(session());
    // An award added after sign-in changes nothing until the windows are loaded again.
    award(Ids::DaveCallId, 1002, QDate(2015, 5, 1));
    CardBooks cards(session());
    EXPECT_EQ(cards.GetUSACABookName(QDate(2016, 1, 1)), QStringLiteral(" 2nd Time"));
}

TEST_F(CardBooksTest, SentAndReturnedCardsTakeTheEntryUnlessItsCardIsAsFarAlong)
{
    const QDate sent(2024, 1, 10);
    const QDate back(2024, 2, 1);
    enum class Entry { None, NoCard, CardNotSent, SentCard, ReturnedCard };
    // The incoming QSO takes the entry only if its card is further along than the one behind the
    // entry. A sent card therefore yields to a sent or returned one, while a returned card
    // replaces a sent one and yields only to another returned one.
    const struct
    {
        const char* name;
        bool returned; // PostReturned, else PostSent
        Entry entry;
        bool takes;
    } cases[] = {
        {"sent: no entry", false, Entry::None, true},
        {"sent: entry on no card", false, Entry::NoCard, true},
        {"sent: entry on an unsent card", false, Entry::CardNotSent, true},
        {"sent: entry on a sent card", false, Entry::SentCard, false},
        {"sent: entry on a returned card", false, Entry::ReturnedCard, false},
        {"returned: no entry", true, Entry::None, true},
        {"returned: entry on no card", true, Entry::NoCard, true},
        {"returned: entry on a sent card", true, Entry::SentCard, true},
        {"returned: entry on a returned card", true, Entry::ReturnedCard, false},
    };
    const QString book = QStringLiteral("USA - CA");
    for (const auto& c : cases) {
        // The three tables are emptied because every case reuses card IDs 1 and 2 and QSO IDs 10
        // and 20.
        log().exec(QStringLiteral("DELETE FROM [Book - USA - CA]"));
        log().exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        log().exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        const qint64 old = 10;
        const qint64 incoming = 20;
        if (c.entry != Entry::None)
            entry(book, old);
        if (c.entry == Entry::CardNotSent)
            card(1, old, {}, {});
        if (c.entry == Entry::SentCard)
            card(1, old, sent, {});
        if (c.entry == Entry::ReturnedCard)
            card(1, old, sent, back);
        // The incoming card always has a sent date; the returned date is filled only when
        // PostReturned is tested.
        card(2, incoming, sent, c.returned ? back : QDate());

        CardBooks cards(session());
        if (c.returned)
            cards.PostReturned(County, incoming);
        else
            cards.PostSent(County, incoming);
        // Exactly one QSO is expected either way, so a post that kept both entries fails as well.
        const QList<qint64> expected{c.takes ? incoming : old};
        EXPECT_EQ(entries(book), expected) << c.name;
    }
}

TEST_F(CardBooksTest, AnEmptyCardBookBecomesUsaCaAndStays)
{
    // With no book selected, the first post both uses USA - CA and saves it as the selection, so
    // later posts go to the same book.
    books().setSelectedCardBook(QString());
    CardBooks cards(session());
    cards.PostSent(County, 31);
    EXPECT_EQ(books().selectedCardBook(), QStringLiteral("USA - CA"));
    EXPECT_EQ(entries(QStringLiteral("USA - CA")), QList<qint64>{31});

    // A book chosen on the card screen is used as it is.
    books().setSelectedCardBook(QStringLiteral(" 2nd Time"));
    cards.PostReturned(County, 32);
    EXPECT_EQ(entries(QStringLiteral(" 2nd Time")), QList<qint64>{32});
    EXPECT_EQ(books().selectedCardBook(), QStringLiteral(" 2nd Time"));
}

TEST_F(CardBooksTest, ABookThatCannotTakeACardIsRefusedAndNothingIsWritten)
{
    CardBooks cards(session());
    // Slots, not one entry per county.
    books().setSelectedCardBook(QStringLiteral("5 Star"));
    EXPECT_THROW(cards.PostSent(County, 41), std::runtime_error);
    // Not a book at all, and a book the log has no table for.
    books().setSelectedCardBook(QStringLiteral("Book - x]; DROP TABLE [QSO - Master"));
    EXPECT_THROW(cards.PostSent(County, 42), std::runtime_error);
    log().exec(QStringLiteral("DROP TABLE IF EXISTS [Book -  3rd Time]"));
    books().setSelectedCardBook(QStringLiteral(" 3rd Time"));
    // Caught by hand instead of with EXPECT_THROW, because the message must name the book whose
    // table is missing.
    try {
        cards.PostReturned(County, 43);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("3rd Time")));
    }
    EXPECT_TRUE(hasTable(QStringLiteral("QSO - Master")));
    // None of the refused posts may fall back to the default book.
    EXPECT_TRUE(entries(QStringLiteral("USA - CA")).isEmpty());

    // A county the directory does not list gets no entry.
    books().setSelectedCardBook(QStringLiteral("USA - CA"));
    // An unlisted county is skipped quietly: the call does not throw, unlike the unsuitable books
    // above.
    cards.PostSent(Ids::NoCounty + 1, 44);
    EXPECT_TRUE(entries(QStringLiteral("USA - CA"), Ids::NoCounty + 1).isEmpty());
}

} // namespace

} // namespace card_books_test
