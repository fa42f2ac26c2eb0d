// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/BookTables.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "reports/cards/CardNumbers.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/colMRCs.h"
#include "support/FakeClock.h"
#include "support/SmallLogTest.h"

#include <QRegularExpression>
#include <stdexcept>

namespace card_store_test {

namespace {

// Stores, numbers, lists and posts MRC and QSL cards against a small log database and checks the
// rows left behind. Hand-made QSOs, cards and book entries go in through plain SQL, a clsMRC bound
// to the session does the work, and the outcome is read back as short texts such as "1:4", card
// number and QSO. CardStoreTest prepares the sign-in, the book tables and the helpers;
// CardQueriesTest adds five cards whose contents fix the expected lists of its tests. Posting a
// new card needs its QSOs in [Temp - MRC] first, and reports back through the session's CardsState
// flags.
const QString UsaCa = QStringLiteral("USA - CA");
// The leading space is part of the book's name: the catalogue is searched with this exact text and
// records give it back unchanged, so a trimmed copy would be a different name.
const QString Second = QStringLiteral(" 2nd Time");
const QString Third = QStringLiteral(" 3rd Time");

// The small log signed in as K1ABC (USA - CA on 2010-06-01, so " 2nd Time" is his open book),
// with the three USA - CA books and hand-made QSOs and cards.
class CardStoreTest : public SmallLogTest
{
protected:
    // The base fixture runs first because the session and database used here come with it. The
    // three book tables take their shape from the catalogue, and must exist before a test inserts
    // entries or posts a card.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        clsBook::Open(session());
        signInAs(Ids::AliceCallId);
        for (const QString& book : {UsaCa, Second, Third}) {
            const BookCatalogue::Book* b = BookCatalogue::find(book);
            CreateBookTableOfShape(db(), b->table, b->shape);
        }
    }

    // Changes the call id in the session and in the directory's own record together, then sets the
    // windows state anew. A test that signs in as somebody else goes through here too, so that
    // these three do not disagree about whose book windows apply.
    void signInAs(qint64 callId)
    {
        session().setCurrentCallId(callId);
        CountyHunterDirectory::of(session()).own().setCallID(callId);
        NthTime::State::of(session()).setWindows(1000, false, std::nullopt);
    }

    // Each call gives a fresh record without a number or QSO, so a test sets those itself before
    // posting. The default book is the one open for K1ABC; the book chosen here decides which
    // dates and entries the list queries see.
    clsMRC record(const QString& book = Second)
    {
        clsMRC r(session());
        r.setBook(book);
        return r;
    }

    // Stores the same [Call ID] 1 whatever the call text, so a test that depends on the station's
    // directory entry has to insert its own row. My own county is O'Brien in all of these QSOs,
    // which matters where self credit is ranked.
    void qso(qint64 id, const QString& call, qint64 county, const QString& date, const QString& time = QStringLiteral("12:00:00"))
    {
        // Six values are bound for fourteen columns; the literal 1 stands between the call and the
        // county, so the order of the list below must follow the question marks and not the column
        // count.
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, ?, 1, ?, ?, ?, ?, 14.2, 'SSB', '20', 59, 59, 'M', 'F')"),
                  {id, call, county, Ids::IaOBrien, date, time});
    }
    // A card of the QSOs; a null date is none.
    void card(qint64 number, const QList<qint64>& qsos, const QVariant& sent = {}, const QVariant& returned = {})
    {
        // The kind is derived from the number, so card(100001, ...) is stored as "QSL" and card(4,
        // ...) as "MRC" without the test saying so.
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, ?)"),
                  {number, sent, returned, CardNumbers::KindOf(number)});
        // An empty list leaves a card that is a status row alone. The QSO ids are not looked up,
        // so a card may name QSOs the log does not hold, as the numbering cases do.
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
    }
    // Fills the table from which PostSentDate takes the QSOs of a new card. No status or data row
    // is written, so the number still counts as unused until the card is posted.
    void printed(qint64 number, const QList<qint64>& qsos)
    {
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [Temp - MRC] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
    }
    // The name must be in the catalogue, spelled exactly, since the result of the search is used
    // without a test for null.
    QString table(const QString& book) { return BookCatalogue::find(book)->table; }
    // Writes the entry directly, with no ranking and no look at the log. That allows entries the
    // posting code would not choose, such as a negative QSO id for self credit or a QSO that is
    // gone.
    void entry(const QString& book, qint64 county, qint64 qsoId)
    {
        db().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table(book)), {county, qsoId});
    }
    // "county:QSO" of every entry of the book, by county.
    QStringList entries(const QString& book)
    {
        // Sorted by county id and not by name, so an expected list with several counties has to be
        // written in id order.
        return rows(QStringLiteral("SELECT [County ID] || ':' || [QSO ID] FROM [%1] ORDER BY [County ID]").arg(table(book)));
    }
    // Turns a query into one text per row, with cells joined by "|" and NULL shown as "-". A
    // missing date therefore differs from an empty text: an unsent card 100000 reads
    // "100000|MRC|-". Numbers become text as well, which is why counts are compared with "0" in
    // quotes.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        SqliteStatement st = db().prepare(sql);
        st.bindAll(params);
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // A snapshot of both card tables for before-and-after comparison. The letter in front tells
    // status rows from QSO rows, the two NULLs give both halves the same number of columns, and
    // the sorting keeps storage order from causing a difference.
    QStringList cardRows()
    {
        return rows(QStringLiteral("SELECT 'S', [MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via] FROM [MRC - Status] "
                                   "UNION ALL SELECT 'D', [MRC ID], [QSO ID], NULL, NULL FROM [MRC - Data] ORDER BY 1, 2, 3"));
    }
    // "number:QSO" of each entry of the list.
    static QStringList listed(const colMRCs& list)
    {
        // Keeps the order of the list, so comparisons check sorting as well as content. A QSO on
        // no card has the number 0, giving for example "0:20".
        QStringList out;
        for (const clsMRC& e : list)
            out << QStringLiteral("%1:%2").arg(e.Number()).arg(e.QSOID());
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Numbering

TEST_F(CardStoreTest, TheNextNumberIsOneAboveTheLargestOfItsKindInEitherTable)
{
    // Gaps are not filled: with 5, 100001, 100002 and a status row 100009, the next QSL number is
    // 100010 and not 100003, while the next MRC number is 6. Each kind looks at its own range, so
    // the 100003 in the third case leaves the MRC answer at 8, one above 7.
    const struct
    {
        const char* name;
        QList<qint64> withQsos; // cards with a QSO row and a status row
        QList<qint64> statusOnly;
        QList<qint64> qsosOnly;
        qint64 mrc;
        qint64 qsl;
    } cases[] = {
        {"no cards", {}, {}, {}, 1, 100001},
        {"a card that is only a status row", {1, 2, 3}, {4}, {}, 5, 100001},
        {"a card that is only QSO rows", {2}, {}, {7, 100003}, 8, 100004},
        {"MRC numbers run up to 100000", {99999}, {}, {}, 100000, 100001},
        {"QSL cards", {5, 100001, 100002}, {100009}, {}, 6, 100010},
    };
    for (const auto& c : cases) {
        // The cases share one database, and a number left in either table would raise the largest
        // number seen by the next case.
        db().exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        for (qint64 n : c.withQsos)
            card(n, {n});
        for (qint64 n : c.statusOnly)
            card(n, {});
        // Inserted by hand because card() also writes a status row, and this case is about numbers
        // known from QSO rows alone.
        for (qint64 n : c.qsosOnly)
            db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, 1)"), {n});
        EXPECT_EQ(GetNextMRCNumber(session(), QStringLiteral("MRC")), c.mrc) << c.name;
        // The kind is passed in small letters here and must be understood all the same.
        EXPECT_EQ(GetNextMRCNumber(session(), QStringLiteral("qsl")), c.qsl) << c.name;
    }
}

TEST_F(CardStoreTest, CardKindsSplitAt100000AndNoMrcNumberFollowsIt)
{
    EXPECT_EQ(CardNumbers::KindOf(1), QStringLiteral("MRC"));
    EXPECT_EQ(CardNumbers::KindOf(100000), QStringLiteral("MRC"));
    EXPECT_EQ(CardNumbers::KindOf(100001), QStringLiteral("QSL"));

    // Uses up the last MRC number. One above it would be 100001, which belongs to the QSL range,
    // so the request has to fail instead of running over into the other kind.
    card(100000, {1});
    try {
        GetNextMRCNumber(session(), QStringLiteral("MRC"));
        ADD_FAILURE() << "an MRC number was handed out past 100000";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No new MRC card"), std::string::npos) << e.what();
    }
    // Card 100000 is not of the QSL kind, so QSL numbering still begins at its first number.
    EXPECT_EQ(GetNextMRCNumber(session(), QStringLiteral("QSL")), 100001);
    // An unknown kind raises another type of exception than a range that is full, so a caller can
    // tell the two apart.
    EXPECT_THROW(GetNextMRCNumber(session(), QStringLiteral("DX")), std::invalid_argument);
}

// Card 4 has just a status row and card 6 just a QSO row; either is enough to close the number.
// Number 5 is open although it lies below the largest one in use, where GetNextMRCNumber would
// offer 7.
TEST_F(CardStoreTest, ANumberIsOpenWhileNeitherTableHoldsIt)
{
    card(4, {});
    db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (6, 1)"));
    clsMRC r = record();
    EXPECT_FALSE(r.CheckOpenNumber(4));
    EXPECT_FALSE(r.CheckOpenNumber(6));
    EXPECT_TRUE(r.CheckOpenNumber(5));
}

// ---------------------------------------------------------------------------------------------
// Queries over five cards

class CardQueriesTest : public CardStoreTest
{
protected:
    // The expected lists of the tests below are worked out from these rows, so a QSO or card added
    // here changes many of them. Tests that need more QSOs add their own with ids from 30 upward,
    // clear of the ids 1 to 12 and 20 to 23 used here.
    void SetUp() override
    {
        CardStoreTest::SetUp();
        // Card 1: five QSOs with W2DEF, sent, open.
        qso(1, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, QStringLiteral("2015-03-01"));
        qso(2, QStringLiteral("W2DEF"), Ids::VaArlington, QStringLiteral("2015-03-02"));
        qso(3, QStringLiteral("W2DEF"), Ids::VaFairfax, QStringLiteral("2015-03-03"));
        qso(4, QStringLiteral("W2DEF"), Ids::MdMontgomery, QStringLiteral("2015-03-04"));
        qso(5, QStringLiteral("W2DEF"), Ids::MdPrinceGeorges, QStringLiteral("2015-03-05"));
        card(1, {1, 2, 3, 4, 5}, QStringLiteral("2015-04-01"));
        // Card 2: N3GHI, returned.
        qso(6, QStringLiteral("N3GHI"), Ids::IaOBrien, QStringLiteral("2016-01-01"));
        qso(7, QStringLiteral("N3GHI"), Ids::IaOsceola, QStringLiteral("2016-01-02"));
        card(2, {6, 7}, QStringLiteral("2016-02-01"), QStringLiteral("2016-03-01"));
        // Card 3: KD4XYZ twice in a row in Miami-Dade, then in AK First; not sent.
        qso(8, QStringLiteral("KD4XYZ"), Ids::FlMiamiDade, QStringLiteral("2017-01-01"), QStringLiteral("10:00:00"));
        qso(9, QStringLiteral("KD4XYZ"), Ids::FlMiamiDade, QStringLiteral("2017-01-01"), QStringLiteral("11:00:00"));
        qso(10, QStringLiteral("KD4XYZ"), Ids::AkFirst, QStringLiteral("2017-01-02"));
        // The QSOs are put on the card in reverse, so a list that merely followed the order of
        // insertion would begin with 10 and fail the comparisons that expect 8 first.
        card(3, {10, 9, 8});
        // QSL cards: one open, one returned.
        qso(11, QStringLiteral("W2DEF"), Ids::IaOsceola, QStringLiteral("2018-01-01"));
        card(100001, {11}, QStringLiteral("2018-02-01"));
        qso(12, QStringLiteral("N3GHI"), Ids::VaFairfax, QStringLiteral("2018-05-01"));
        card(100002, {12}, QStringLiteral("2018-06-01"), QStringLiteral("2018-07-01"));
        // W2DEF on no card: a county, a DX station, a DXCC entity and no county at all.
        qso(20, QStringLiteral("W2DEF"), Ids::VaFairfax, QStringLiteral("2019-01-01"));
        qso(21, QStringLiteral("W2DEF"), Ids::DxCounty, QStringLiteral("2019-01-02"));
        qso(22, QStringLiteral("W2DEF"), 6291, QStringLiteral("2019-01-03"));
        qso(23, QStringLiteral("W2DEF"), Ids::NoCounty, QStringLiteral("2019-01-04"));
    }
};

TEST_F(CardQueriesTest, CountsAreOfCardsAndListsAreOfQsos)
{
    const clsMRC r = record();
    // One entry stands for a whole card, shown by its first QSO. Card 3 is among them although it
    // has no sent date: what keeps a card out is a returned date, as with 2 and 100002.
    const colMRCs sent = r.Sent(QString());
    EXPECT_EQ(listed(sent), (QStringList{"1:1", "3:8", "100001:11"}));
    // A text argument finds the entry by its card number, whereas an integer argument, as in the
    // next test, picks it by position.
    EXPECT_EQ(sent.Item(QStringLiteral("100001")).QSOID(), 11);
    EXPECT_EQ(listed(r.GetOpen(QString())), (QStringList{"1:1", "1:2", "1:3", "1:4", "1:5", "3:8", "3:9", "3:10", "100001:11"}));
    EXPECT_EQ(listed(r.Returned(QString())), (QStringList{"2:6", "100002:12"}));
    EXPECT_EQ(listed(r.GetReturned(QString())), (QStringList{"2:6", "2:7", "100002:12"}));
    // A state keeps its own QSOs; the count is still of cards.
    EXPECT_EQ(listed(r.GetOpen(QStringLiteral("va"))), (QStringList{"1:2", "1:3"}));
    // Card 1 has two Virginia QSOs, 2 and 3, which GetOpen lists separately; here they still make
    // a single card.
    EXPECT_EQ(r.Sent(QStringLiteral("VA")).Count(), 1);
    // QSO 9 is missing, unlike in GetOpen above: it has the same call and county as QSO 8 right
    // before it on card 3, so it adds nothing to this list.
    EXPECT_EQ(listed(r.GetOpenMRCs()), (QStringList{"1:1", "1:2", "1:3", "1:4", "1:5", "3:8", "3:10"}));
    EXPECT_EQ(listed(r.GetOpenQSLs()), QStringList{"100001:11"});
    // One entry for each open card of the call, of both kinds. QSO 20 is W2DEF's too but is on no
    // card, so it does not appear.
    EXPECT_EQ(listed(r.GetCallMRCs(QStringLiteral("w2def"))), (QStringList{"1:1", "100001:11"}));
}

TEST_F(CardQueriesTest, EveryField)
{
    const colMRCs open = record().GetOpenQSLs();
    ASSERT_EQ(open.Count(), 1);
    const clsMRC& e = open.Item(0);
    EXPECT_EQ(e.LogCall(), QStringLiteral("W2DEF"));
    EXPECT_EQ(e.LogDate(), QDate(2018, 1, 1));
    EXPECT_EQ(e.State(), QStringLiteral("IA"));
    EXPECT_EQ(e.County(), QStringLiteral("Osceola"));
    EXPECT_EQ(e.CountyID(), Ids::IaOsceola);
    EXPECT_EQ(e.DateSent(), QDate(2018, 2, 1));
    // A date that is not stored reads as the NoDate() value and not as a null QDate, so code that
    // asks whether a card is back has to compare with NoDate().
    EXPECT_EQ(e.DateReturned(), clsMRC::NoDate());
    EXPECT_EQ(e.SentVia(), QStringLiteral("QSL"));
    // The book comes from the record that ran the query; the card tables filled here hold no book.
    EXPECT_EQ(e.Book(), Second);
}

TEST_F(CardQueriesTest, ByCallAndByBookListUncardedQsosAndOnlyCounties)
{
    const clsMRC r = record();
    // Even where the county list names the DX station, "no county" and a DXCC entity.
    session().commonDb().exec(QStringLiteral("INSERT OR IGNORE INTO [List of Counties] ([County ID], [State ID], [County]) "
                                             "VALUES (0, 'DX', 'DX'), (9999, 'XX', 'Unknown'), (6291, 'DX', 'Entity')"));
    // The insert skips ids that are already present. Counting afterwards makes sure all three are
    // really in the county list; otherwise the QSOs could be missing from the results just because
    // a join found no county for them.
    ASSERT_EQ(rows(QStringLiteral("SELECT count(*) FROM [List of Counties] WHERE [County ID] IN (0, 6291, 9999)")), QStringList{"3"});
    // By call and county, a card's QSOs before those on none.
    const QStringList w2def{"100001:11", "1:4", "1:5", "1:1", "1:2", "1:3", "0:20"};
    // Number 0 comes last within Fairfax although it is the smallest, so the order is not a plain
    // ascending one by card number.
    EXPECT_EQ(listed(r.GetByCall(QStringLiteral("w2def"))), w2def);
    const colMRCs all = r.GetByBook();
    // N3GHI's QSOs are all on returned cards; KD4XYZ's second Miami-Dade QSO repeats the first.
    EXPECT_EQ(listed(all), (QStringList{"3:10", "3:8"}) + w2def);
    // County ids of 6000 and above, such as the entity 6291, and the id 0 must stay out of the
    // list even though the county table now names them.
    for (const clsMRC& e : all) {
        EXPECT_GT(e.CountyID(), 0);
        EXPECT_LT(e.CountyID(), 6000);
        if (e.QSOID() == 20) {
            EXPECT_EQ(e.DateSent(), clsMRC::NoDate());
            EXPECT_EQ(e.DateReturned(), clsMRC::NoDate());
            EXPECT_TRUE(e.SentVia().isEmpty());
        }
    }
    // A county whose book entry is on a returned card is confirmed: none of its QSOs is offered.
    entry(Second, Ids::VaFairfax, 12);
    // Compared with the first list, 1:3 and 0:20 are gone. Neither QSO is itself on a returned
    // card; the entry for Fairfax points to QSO 12 on returned card 100002, and that settles the
    // county for the call's other QSOs.
    EXPECT_EQ(listed(r.GetByCall(QStringLiteral("W2DEF"))), (QStringList{"100001:11", "1:4", "1:5", "1:1", "1:2"}));
}

TEST_F(CardQueriesTest, ABooksListTakesEachOpenCardOfAQsoAndCallsOfAnyCase)
{
    // W2DEF written in small letters, on a card without dates, in a county of card 1.
    qso(40, QStringLiteral("w2def"), Ids::VaFairfax, QStringLiteral("2019-02-01"));
    card(4, {40});
    // On returned card 2 and on open card 5: the open card is listed.
    qso(41, QStringLiteral("N3GHI"), Ids::IaOBrien, QStringLiteral("2019-03-01"));
    // Card 2 already has its status row from SetUp, and card() would insert a second one, so just
    // the QSO row is added.
    db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (2, 41)"));
    card(5, {41}, QStringLiteral("2019-03-10"));
    // On card 6, whose status row is gone.
    qso(42, QStringLiteral("KD4XYZ"), Ids::AkFirst, QStringLiteral("2019-04-01"));
    // With no status row there is neither a sent nor a returned date, and the QSO is still
    // expected in the book's list under its number, as 6:42.
    db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (6, 42)"));

    const clsMRC r = record();
    // Within Fairfax the higher card number comes first, 4:40 before 1:3, and the QSO on no card
    // stays last.
    const QStringList w2def{"100001:11", "1:4", "1:5", "1:1", "1:2", "4:40", "1:3", "0:20"};
    EXPECT_EQ(listed(r.GetByCall(QStringLiteral("W2DEF"))), w2def);
    const colMRCs all = r.GetByBook();
    EXPECT_EQ(listed(all), (QStringList{"6:42", "3:10", "3:8", "5:41"}) + w2def);

    // The grids' plain entries are the records' entries, field by field.
    const auto same = [](const QList<CardListRow>& rows, const colMRCs& records) {
        // Writes both lists as one text per entry, with the ten fields in the same order on both
        // sides, so a failed comparison shows which field differs. The two blocks must be changed
        // together. The grid's texts are returned so that the caller can also check exact values,
        // since two equal lists could both be wrong.
        QStringList a;
        QStringList b;
        for (const CardListRow& e : rows)
            a << QStringList{QString::number(e.qsoId), QString::number(e.number), QString::number(e.countyId), e.call, e.state, e.county,
                             e.sentVia, e.logDate.toString(Qt::ISODate), e.dateSent.toString(Qt::ISODate),
                             e.dateReturned.toString(Qt::ISODate)}
                     .join(QLatin1Char('|'));
        for (const clsMRC& e : records)
            b << QStringList{QString::number(e.QSOID()), QString::number(e.Number()), QString::number(e.CountyID()), e.LogCall(), e.State(),
                             e.County(), e.SentVia(), e.LogDate().toString(Qt::ISODate), e.DateSent().toString(Qt::ISODate),
                             e.DateReturned().toString(Qt::ISODate)}
                     .join(QLatin1Char('|'));
        EXPECT_EQ(a, b);
        return a;
    };
    const QStringList book = same(r.GetByBookRows(), all);
    // The call keeps the small letters it was stored with even though matching ignores case, and
    // both missing dates of card 4 come out as 1900-01-01, the NoDate() value.
    EXPECT_TRUE(book.contains(QStringLiteral("40|4|%1|w2def|VA|Fairfax|MRC|2019-02-01|1900-01-01|1900-01-01").arg(Ids::VaFairfax))) << book.join('\n').toStdString();
    EXPECT_TRUE(book.contains(QStringLiteral("41|5|%1|N3GHI|IA|O'Brien|MRC|2019-03-01|2019-03-10|1900-01-01").arg(Ids::IaOBrien))) << book.join('\n').toStdString();
    same(r.GetByCallRows(QStringLiteral("w2def")), r.GetByCall(QStringLiteral("w2def")));
    same(r.GetByStateRows(QStringLiteral("VA")), r.GetByState(QStringLiteral("VA")));
    same(r.GetByMRCNumbersRows(), r.GetByMRCNumbers());
}

TEST_F(CardQueriesTest, TheWindowHoldsItsFirstAndLastDay)
{
    // K1ABC holds USA - CA from 2010-06-01: that book runs up to that day, " 2nd Time" from it.
    qso(30, QStringLiteral("W2DEF"), Ids::CityWashington, QStringLiteral("2010-05-31"));
    // The QSO on the award day itself is the important one: it falls into both windows, so 31 is
    // expected under USA - CA with 30 and under " 2nd Time" with 32. An exclusive bound on either
    // side would lose it.
    qso(31, QStringLiteral("W2DEF"), Ids::CityWashington, QStringLiteral("2010-06-01"));
    qso(32, QStringLiteral("W2DEF"), Ids::CityWashington, QStringLiteral("2010-06-02"));
    const struct
    {
        QString book;
        QStringList qsos;
    } cases[] = {
        {UsaCa, {"0:30", "0:31"}},
        {Second, {"0:31", "0:32"}},
        {QString(), {"0:30", "0:31", "0:32"}},
    };
    // An empty book name sets no window, so all three QSOs come back. They are on no card, hence
    // the number 0.
    for (const auto& c : cases)
        EXPECT_EQ(listed(record(c.book).GetByCountyID(Ids::CityWashington)), c.qsos) << c.book.toStdString();
}

TEST_F(CardQueriesTest, ACardListsOneCallAndCountyOnceWhileItsQsosFollowEachOther)
{
    // QSOs 8 and 9 share call and county and stand next to each other, so the second is dropped;
    // QSO 10 is in another county and stays.
    const colMRCs qsos = record().GetByMRCNumber(3);
    EXPECT_EQ(listed(qsos), (QStringList{"3:8", "3:10"}));
    // Every row of the card is still there for the card-by-card list.
    EXPECT_EQ(listed(record().GetByMRCNumbers()).filter(QRegularExpression(QStringLiteral("^3:"))), (QStringList{"3:8", "3:9", "3:10"}));
}

TEST_F(CardQueriesTest, CountiesWithoutACardIncludeSelfCredit)
{
    entry(Second, Ids::IaOBrien, -50);        // self credit
    entry(Second, Ids::VaArlington, 2);       // on card 1
    entry(Second, Ids::VaFairfax, 20);        // on no card
    entry(Second, Ids::MdMontgomery, 999);    // a QSO the log no longer holds
    const clsMRC r = record();
    // QSO 2 is left out because card 1 holds it. The ids -50 and 999 match no QSO of the log, so
    // the list must start from the book's entries and may not demand a log row, or both counties
    // would vanish.
    EXPECT_EQ(listed(r.NoMRC(QString())), (QStringList{"0:-50", "0:999", "0:20"}));
    EXPECT_EQ(listed(r.NoMRC(QStringLiteral("IA"))), QStringList{"0:-50"});
    // By state every county is listed with its entry's card.
    const colMRCs va = r.GetByState(QStringLiteral("VA"));
    EXPECT_EQ(listed(va), (QStringList{"1:2", "0:20"}));
    EXPECT_EQ(va.Item(0).County(), QStringLiteral("Arlington"));
}

TEST_F(CardQueriesTest, ConfirmedCountiesAreTheUsaCaEntriesOnReturnedCards)
{
    entry(UsaCa, Ids::IaOBrien, 6);    // returned card 2
    entry(UsaCa, Ids::VaFairfax, 12);  // returned QSL card
    entry(UsaCa, Ids::VaArlington, 2); // open card 1
    // The entries were put into USA - CA alone, yet a record set to " 2nd Time" gives the same
    // answer: confirmation is read from USA - CA whatever the record's book is.
    for (const QString& book : {UsaCa, Second}) {
        const clsMRC r = record(book);
        EXPECT_EQ(listed(r.GetConfirmedCounties()), (QStringList{"100002:12", "2:6"})) << book.toStdString();
        EXPECT_EQ(listed(r.GetConfirmedCounties(QStringLiteral("IA"))), QStringList{"2:6"});
        // Virginia has two entries, but Arlington's QSO 2 is on open card 1, so just Fairfax
        // counts.
        EXPECT_EQ(r.GetConfirmedStateCountyCount(QStringLiteral("VA")), 1);
        EXPECT_EQ(r.GetConfirmedStateCountyCount(QStringLiteral("MD")), 0);
    }
}

TEST_F(CardQueriesTest, ABookWithoutItsTableIsNamed)
{
    // With the table dropped, the query must fail with a message that names the book, and not
    // return an empty list that looks like a book without QSOs.
    db().exec(QStringLiteral("DROP TABLE [%1]").arg(table(Second)));
    try {
        record().GetByBook();
        ADD_FAILURE() << "a book without its table was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("2nd Time"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------------------------
// Changes

TEST_F(CardQueriesTest, DeletingACardRanksItsCountiesAsRecalculateDoes)
{
    entry(Second, Ids::SdOglalaLakota, 1);
    // QSO 2 dates from 2015, after USA - CA ended for K1ABC in 2010. The entry is placed there on
    // purpose, to see that ranking the county again takes it out.
    entry(UsaCa, Ids::VaArlington, 2);
    record().Delete(1);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [MRC - Data] WHERE [MRC ID] = 1")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [MRC - Status] WHERE [MRC ID] = 1")), QStringList{"0"});
    // Cards 3 and 100001 remain open.
    EXPECT_EQ(record().Sent(QString()).Count(), 2);

    // Card 1's QSOs (of 2015, in the " 2nd Time" window) and my O'Brien, their own county as
    // self credit, ranked again: Fairfax goes to the QSO of the returned QSL card, O'Brien to the
    // QSO of returned card 2 before the later self credits, and no QSO of 2015 stays in USA - CA.
    const QStringList reached{QStringLiteral("%1:6").arg(Ids::IaOBrien), QStringLiteral("%1:4").arg(Ids::MdMontgomery),
                              QStringLiteral("%1:5").arg(Ids::MdPrinceGeorges), QStringLiteral("%1:1").arg(Ids::SdOglalaLakota),
                              QStringLiteral("%1:2").arg(Ids::VaArlington), QStringLiteral("%1:12").arg(Ids::VaFairfax)};
    // Deleting a card does not take its counties away: QSOs 1, 2, 4 and 5 still hold theirs while
    // on no card. Fairfax alone passes from the deleted card's QSO to another one, number 12.
    EXPECT_EQ(entries(Second), reached);
    EXPECT_TRUE(entries(UsaCa).isEmpty());
    // Those are the rows a Recalculate of the log gives the counties.
    BookRebuild rebuild(session());
    // Both books are rebuilt from the log as a reference. The quick ranking done by Delete and the
    // full rebuild have to agree, or a later Recalculate would change the user's books without any
    // new QSO.
    ASSERT_TRUE(rebuild.RecreateBook(UsaCa));
    ASSERT_TRUE(rebuild.RecreateBook(Second));
    // The rebuild goes through the whole log and may fill counties that Delete had no reason to
    // touch, so the comparison keeps just the six it ranked. The "^" and the colon make the whole
    // county id match, so 12 would not also select 112.
    const QRegularExpression ofReached(QStringLiteral("^(%1):").arg(QStringList{QString::number(Ids::SdOglalaLakota), QString::number(Ids::IaOBrien),
                                                                             QString::number(Ids::MdMontgomery), QString::number(Ids::MdPrinceGeorges),
                                                                             QString::number(Ids::VaArlington), QString::number(Ids::VaFairfax)}
                                                                     .join(QLatin1Char('|'))));
    EXPECT_EQ(entries(Second).filter(ofReached), reached);
    EXPECT_TRUE(entries(UsaCa).filter(ofReached).isEmpty());
}

TEST_F(CardQueriesTest, TakingTheLastQsoOffACardDeletesTheCard)
{
    clsMRC r = record();
    // No number is set on the record, so the card has to be found from the QSO id. QSO 7 is still
    // on card 2 after this call, which is why the status row must survive until the next one.
    r.DeleteQSOID(6);
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID] FROM [MRC - Status] WHERE [MRC ID] = 2")), QStringList{"2"});
    r.DeleteQSOID(7);
    EXPECT_TRUE(rows(QStringLiteral("SELECT [MRC ID] FROM [MRC - Status] WHERE [MRC ID] = 2")).isEmpty());
    // So its number is not handed out again while a row of it stays.
    EXPECT_TRUE(r.CheckOpenNumber(2));
}

TEST_F(CardQueriesTest, ANewCardAndAQsoAddedToIt)
{
    qso(40, QStringLiteral("N3GHI"), Ids::MdMontgomery, QStringLiteral("2020-01-01"));
    qso(41, QStringLiteral("N3GHI"), Ids::MdPrinceGeorges, QStringLiteral("2020-01-01"));
    qso(42, QStringLiteral("N3GHI"), Ids::AkFirst, QStringLiteral("2020-01-01"));
    clsMRC r = record();
    // The two numbers lie on either side of the split between kinds, so one call has to store
    // "MRC" and the other "QSL" although the kind is never set. The sent date stays NULL, as
    // adding a card does not send it.
    for (const auto& [number, id] : {std::pair<qint64, qint64>{100000, 40}, {100003, 42}}) {
        r.setNumber(number);
        r.setQSOID(id);
        r.PostAddNew();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [Sent Via], [MRC Sent Date] FROM [MRC - Status] WHERE [MRC ID] >= 100000 ORDER BY 1")),
              (QStringList{"100000|MRC|-", "100001|QSL|2018-02-01", "100002|QSL|2018-06-01", "100003|QSL|-"}));
    // A number taken, by a card or by QSO rows alone, is refused and nothing is written.
    const QStringList before = cardRows();
    r.setNumber(1);
    EXPECT_THROW(r.PostAddNew(), std::runtime_error);
    // Number 50 is free in both tables, but the log holds no QSO 777, and the call still has to
    // throw and write nothing.
    r.setNumber(50);
    r.setQSOID(777);
    EXPECT_THROW(r.PostAddNew(), std::runtime_error);
    EXPECT_EQ(cardRows(), before);

    // PostAddTo works on a card that is already stored, here the one made in the loop above. It
    // adds the QSO row and then ranks the QSO's county in the book that is passed in.
    r.setNumber(100000);
    r.setQSOID(41);
    r.PostAddTo(Second);
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID] FROM [MRC - Data] WHERE [MRC ID] = 100000 ORDER BY 1")), (QStringList{"40", "41"}));
    // Prince George's goes to QSO 5 of 2015, on sent card 1, before QSO 41 on a card not sent.
    EXPECT_TRUE(entries(Second).contains(QStringLiteral("%1:5").arg(Ids::MdPrinceGeorges)));
    // Only to a card that exists.
    r.setNumber(60);
    EXPECT_THROW(r.PostAddTo(Second), std::runtime_error);
}

// A QSO added to a card meets a book as Recalculate does: by the QRP and Big Rig marks it was
// stored with, whatever a screen logged last and whether or not its station is a big rig.
TEST_F(CardQueriesTest, AQsoAddedToACardIsCreditedByItsOwnMarks)
{
    const QString bigRig = QStringLiteral("Big Rig");
    const QString qrp = QStringLiteral("USA - QRP");
    // SetUp creates just the three USA - CA tables, so these two books need theirs before a QSO
    // can be credited to them.
    for (const QString& book : {bigRig, qrp}) {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        CreateBookTableOfShape(db(), b->table, b->shape);
    }
    // W2DEF is a big rig of the directory; QSO 41 is marked QRP and big rig, QSO 40 is not.
    for (const auto& [id, county] : {std::pair<qint64, qint64>{40, Ids::MdMontgomery}, {41, Ids::MdPrinceGeorges}})
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, 'W2DEF', ?, ?, ?, '2020-01-01', '12:00:00', 14.2, 'SSB', '20', 59, 59, 'M', 'F')"),
                  {id, Ids::BobCallId, county, Ids::IaOBrien});
    // The marks are rows in separate tables keyed by QSO id. QSO 40 has none, so it must earn
    // nothing in either book.
    db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (41)"));
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (41)"));
    // The last QSO logged on a screen was QRP with a big rig.
    LoggingState::of(session()).currentQSO().setQRP(QStringLiteral("Yes"));
    // Both screen values are set to "Yes" as a trap: if the posting read them, QSO 40 would be
    // credited too. The two QSOs are in different counties, so a wrong credit would show up as an
    // extra entry and not be hidden behind QSO 41.
    LoggingState::of(session()).currentQSO().setBigRig(QStringLiteral("Yes"));

    clsMRC r = record();
    r.setNumber(1);
    // Each QSO is posted to card 1 twice, once per book, so adding a QSO the card already holds
    // must be accepted and still reach the second book.
    for (qint64 id : {40, 41}) {
        r.setQSOID(id);
        r.PostAddTo(bigRig);
        r.PostAddTo(qrp);
    }
    EXPECT_EQ(entries(bigRig), QStringList{QStringLiteral("%1:41").arg(Ids::MdPrinceGeorges)});
    EXPECT_EQ(entries(qrp), QStringList{QStringLiteral("%1:41").arg(Ids::MdPrinceGeorges)});
}

TEST_F(CardQueriesTest, ChangeWritesTheDatesOfTheCardsOwnNumber)
{
    clsMRC r = record();
    r.setNumber(3);
    r.setDateSent(QDate(2017, 2, 1));
    // NoDate() is written as NULL, not as its 1900 date; the row read back below shows "-".
    r.setDateReturned(clsMRC::NoDate());
    r.setSentVia(QStringLiteral("MRC"));
    r.Change();
    // The same record is pointed at another card, so Change must go by the number set now. Card
    // 100001 had a sent date of 2018-02-01, which is cleared here, and the small "qsl" is stored
    // in capitals.
    r.setNumber(100001);
    r.setDateSent(clsMRC::NoDate());
    r.setSentVia(QStringLiteral("qsl"));
    r.Change();
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via] FROM [MRC - Status] "
                                  "WHERE [MRC ID] IN (3, 100001) ORDER BY 1")),
              (QStringList{"3|2017-02-01|-|MRC", "100001|-|-|QSL"}));
    // Text other than the known kinds is refused when saving, not when it is set.
    r.setSentVia(QStringLiteral("Mail"));
    EXPECT_THROW(r.Change(), std::runtime_error);
}

// ---------------------------------------------------------------------------------------------
// Sent and returned posting

TEST_F(CardStoreTest, PostingASentDateCreatesTheCardOnce)
{
    qso(1, QStringLiteral("W2DEF"), Ids::VaArlington, QStringLiteral("2015-03-01"));
    qso(2, QStringLiteral("W2DEF"), Ids::VaFairfax, QStringLiteral("2015-03-02"));
    qso(3, QStringLiteral("N3GHI"), Ids::IaOsceola, QStringLiteral("2015-03-03"));
    // PostSentDate takes its book from the session's selected card book, so this has to be set
    // before the first post.
    AwardBookState::of(session()).setSelectedCardBook(Second);
    const struct
    {
        qint64 number;
        QString text;
        QList<qint64> qsos;
        QString status;
    } cases[] = {
        {7, QString(), {1, 2}, "7|-|MRC"},
        {100000, QStringLiteral("2020-01-05"), {3}, "100000|2020-01-05|MRC"},
        {100001, QStringLiteral(" "), {3}, "100001|-|QSL"},
    };
    for (const auto& c : cases) {
        printed(c.number, c.qsos);
        // Lowered again for each case, so that the flag found raised afterwards comes from this
        // post and not from the one before.
        CardsState::of(session()).setCardCreated(false);
        clsMRC r = record();
        r.setNumber(c.number);
        r.PostSentDate(c.text);
        EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date], [Sent Via] FROM [MRC - Status] WHERE [MRC ID] = ?"), {c.number}),
                  QStringList{c.status});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [MRC - Data] WHERE [MRC ID] = ?"), {c.number}),
                  QStringList{QString::number(c.qsos.size())});
        EXPECT_TRUE(CardsState::of(session()).CardCreated());
        EXPECT_TRUE(CardsState::of(session()).CardPreviewClosed());
    }
    // Sent QSOs take the entries of the selected book.
    EXPECT_EQ(entries(Second), (QStringList{QStringLiteral("%1:3").arg(Ids::IaOsceola), QStringLiteral("%1:1").arg(Ids::VaArlington),
                                            QStringLiteral("%1:2").arg(Ids::VaFairfax)}));
    EXPECT_TRUE(entries(UsaCa).isEmpty());

    // A card that exists keeps its sent date and QSOs; its QSOs are posted as sent again.
    db().exec(QStringLiteral("DELETE FROM [%1]").arg(table(Second)));
    // QSO 3 is offered for a card that already exists. It must not join the card: the stored rows
    // stay 1 and 2, and so the emptied book gets two entries back, not three.
    printed(7, {3});
    clsMRC again = record();
    again.setNumber(7);
    again.PostSentDate(QStringLiteral("2021-01-01"));
    // The record in memory takes the new date while the stored row keeps its NULL, so the two
    // differ after this call.
    EXPECT_EQ(again.DateSent(), QDate(2021, 1, 1));
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC Sent Date] FROM [MRC - Status] WHERE [MRC ID] = 7")), QStringList{"-"});
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID] FROM [MRC - Data] WHERE [MRC ID] = 7 ORDER BY 1")), (QStringList{"1", "2"}));
    EXPECT_EQ(entries(Second).size(), 2);
}

TEST_F(CardStoreTest, BadSentDatesAndEmptyCardsAreRefusedNamingTheCard)
{
    qso(1, QStringLiteral("W2DEF"), Ids::VaArlington, QStringLiteral("2015-03-01"));
    printed(7, {1});
    // Two separate reasons to refuse: card 7 has a printed QSO but a date in a form that is not
    // accepted, and card 8 has an acceptable empty date but no printed QSOs.
    for (const auto& [number, text] : {std::pair<qint64, QString>{7, QStringLiteral("03/01/15")}, {8, QString()}}) {
        clsMRC r = record();
        r.setNumber(number);
        try {
            r.PostSentDate(text);
            ADD_FAILURE() << "card " << number << " was stored";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Card " + std::to_string(number)), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(cardRows().isEmpty());
    // The preview counts as closed after a refusal as well; a caller has to look at CardCreated to
    // learn whether a card was stored.
    EXPECT_TRUE(CardsState::of(session()).CardPreviewClosed());
    EXPECT_FALSE(CardsState::of(session()).CardCreated());
}

TEST_F(CardStoreTest, AReturnedCardPutsEachQsoInTheUsaCaBookOfItsDate)
{
    // Replaces the sign-in from SetUp, because the windows depend on the award dates of the call
    // that is signed in.
    signInAs(Ids::DaveCallId);
    // The two award dates cut time into three windows: up to 2010-05-01, from there to 2015-05-01,
    // and after that. The QSOs of 2008, 2012 and 2016 fall into one each.
    FixtureBuilder::addAward(session().commonDb(), Ids::DaveCallId, 1001, QDate(2010, 5, 1), QStringLiteral("KD4XYZ"));
    FixtureBuilder::addAward(session().commonDb(), Ids::DaveCallId, 1002, QDate(2015, 5, 1), QStringLiteral("KD4XYZ"));
    qso(1, QStringLiteral("W2DEF"), Ids::VaArlington, QStringLiteral("2008-06-01"));
    qso(2, QStringLiteral("W2DEF"), Ids::VaFairfax, QStringLiteral("2012-06-01"));
    qso(3, QStringLiteral("W2DEF"), Ids::MdMontgomery, QStringLiteral("2016-06-01"));
    printed(5, {1, 2, 3});

    clsMRC r = record(UsaCa);
    r.setNumber(5);
    // The card has to be stored before it can be returned. PostReturnedDate takes no argument and
    // reads the date from the record, so it must be set between the two calls.
    r.PostSentDate(QStringLiteral("2016-07-01"));
    r.setDateReturned(QDate(2016, 8, 1));
    r.PostReturnedDate();

    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC Sent Date], [MRC Returned Date] FROM [MRC - Status] WHERE [MRC ID] = 5")),
              QStringList{"2016-07-01|2016-08-01"});
    // Each QSO is in the book of its date alone, whichever book is selected for cards.
    EXPECT_EQ(entries(UsaCa), QStringList{QStringLiteral("%1:1").arg(Ids::VaArlington)});
    EXPECT_EQ(entries(Second), QStringList{QStringLiteral("%1:2").arg(Ids::VaFairfax)});
    EXPECT_EQ(entries(Third), QStringList{QStringLiteral("%1:3").arg(Ids::MdMontgomery)});

    // Saving the card's dates with Change ranks its QSOs' counties again, whatever it saves.
    db().exec(QStringLiteral("DELETE FROM [%1]").arg(table(Second)));
    // These are the values already stored, so the county comes back into the emptied book without
    // any date having changed.
    r.setDateSent(QDate(2016, 7, 1));
    r.setSentVia(QStringLiteral("MRC"));
    r.Change();
    EXPECT_EQ(entries(Second), QStringList{QStringLiteral("%1:2").arg(Ids::VaFairfax)});
}

TEST_F(CardStoreTest, AFailureAtTheThirdQsoLeavesNoCardAndNoBookChange)
{
    // Five different counties, so that each QSO would make an entry of its own and a half-finished
    // post could be seen in the book.
    const qint64 counties[] = {Ids::SdOglalaLakota, Ids::VaArlington, Ids::VaFairfax, Ids::MdMontgomery, Ids::MdPrinceGeorges};
    for (qint64 id = 1; id <= 5; ++id)
        qso(id, QStringLiteral("W2DEF"), counties[id - 1], QStringLiteral("2015-03-0%1").arg(id));
    // A marker entry in the other book: if a failed post touched Fairfax in USA - CA and was not
    // undone, this row would be changed or missing.
    entry(UsaCa, Ids::VaFairfax, 90);
    // The QSOs of 2015 stand in " 2nd Time", which refuses the third.
    const QString book = table(Second);
    // The failure strikes at QSO 3, when earlier QSOs may already have been written, so real work
    // has to be rolled back. Insert and update are both covered because a book entry can be
    // written either way.
    db().execScript(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON [%1] WHEN NEW.[QSO ID] = 3 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                                   "CREATE TRIGGER refuse_update BEFORE UPDATE ON [%1] WHEN NEW.[QSO ID] = 3 BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                        .arg(book));
    const QStringList books = entries(UsaCa);
    const QStringList second = entries(Second);

    // Creating the card.
    printed(9, {1, 2, 3, 4, 5});
    clsMRC r = record(UsaCa);
    r.setNumber(9);
    try {
        r.PostSentDate(QStringLiteral("2015-04-01"));
        ADD_FAILURE() << "the card was stored";
    } catch (const std::runtime_error& e) {
        // The message must carry both the card's number and the underlying database error, so that
        // the user knows which card failed and why.
        EXPECT_NE(std::string(e.what()).find("Card 9"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("disk full"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(cardRows().isEmpty());
    EXPECT_EQ(entries(UsaCa), books);
    EXPECT_EQ(entries(Second), second);
    EXPECT_FALSE(CardsState::of(session()).CardCreated());

    // Returning a card that exists.
    card(9, {1, 2, 3, 4, 5}, QStringLiteral("2015-04-01"));
    // Taken after the card is stored, so the comparison shows that the failed return left the sent
    // date, the empty returned date and all five QSO rows as they were.
    const QStringList stored = cardRows();
    r.setDateReturned(QDate(2015, 5, 1));
    EXPECT_THROW(r.PostReturnedDate(), std::runtime_error);
    EXPECT_EQ(cardRows(), stored);
    EXPECT_EQ(entries(UsaCa), books);
    EXPECT_EQ(entries(Second), second);
}

TEST_F(CardStoreTest, TheCardValuesAreTheSessions)
{
    // The address comparison below matters: of() must hand out the session's own object, since a
    // copy would lose values one screen sets for another.
    CardsState& state = CardsState::of(session());
    state.setCardLinesPerCard(10);
    state.setCardSentDateText(QStringLiteral("2024-01-01"));
    state.currentCard().setNumber(12);
    EXPECT_EQ(&CardsState::of(session()), &state);
    EXPECT_EQ(CardsState::of(session()).currentCard().Number(), 12);
    // The current card reads the log of its session.
    EXPECT_TRUE(state.currentCard().CheckOpenNumber(12));
    // A record made without a session has no log to look in, and says so with a logic_error
    // instead of reporting the number as open.
    EXPECT_THROW(clsMRC().CheckOpenNumber(1), std::logic_error);
}

} // namespace

} // namespace card_store_test
