// SPDX-License-Identifier: GPL-3.0-or-later
// USA - CA and its Nth Time books give a county to the QSO furthest along on its card (returned,
// then sent), the earliest among those alike, within each book's award window. Whatever the card
// screen does to a card (creates it from a print, adds a QSO to it, marks it sent or returned,
// clears its dates, takes a QSO off it, deletes it), those books must be left as a Recalculate of
// the log makes them, row for row.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/BookTables.h"
#include "directory/CountyHunterDirectory.h"
#include "reports/cards/CardNumbers.h"
#include "reports/cards/CardReports.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/clsMRC.h"
#include "support/SmallLogTest.h"

#include <QMap>
#include <functional>

namespace card_change_books_test {

namespace {

const QString UsaCa = QStringLiteral("USA - CA");
const QString Second = QStringLiteral(" 2nd Time");

// K1ABC's log (USA - CA granted on 2010-06-01, " 2nd Time" open since), with every book that
// ranks by cards. Fairfax has two QSOs in the USA - CA window and one in the " 2nd Time" window;
// Arlington one QSO; two QSOs of 2018 give my own O'Brien as self credit to " 2nd Time".
class CardChangeBooksTest : public SmallLogTest
{
public:
    enum Qso : qint64 { Earlier = 1, Later = 2, InSecond = 3, InArlington = 4, SelfFirst = 5, SelfSecond = 6 };

    void SetUp() override
    {
        SmallLogTest::SetUp();
        clsBook::Open(session());
        session().setCurrentCallId(Ids::AliceCallId);
        CountyHunterDirectory::of(session()).own().setCallID(Ids::AliceCallId);
        NthTime::State::of(session()).setWindows(1000, false, std::nullopt);
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (BookRebuild::RanksByCards(b))
                CreateBookTableOfShape(db(), b.table, b.shape);
        }
    }

    void qso(qint64 id, qint64 county, const QString& date)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, 'W2DEF', ?, ?, ?, ?, '12:00:00', 14.2, 'SSB', '20', 59, 59, 'M', 'F')"),
                  {id, Ids::BobCallId, county, Ids::IaOBrien, date});
    }
    void logOfSixQsos()
    {
        for (const char* table : {"QSO - Master", "MRC - Data", "MRC - Status", "Temp - MRC"})
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        qso(Earlier, Ids::VaFairfax, QStringLiteral("2009-05-10"));
        qso(Later, Ids::VaFairfax, QStringLiteral("2009-05-12"));
        qso(InSecond, Ids::VaFairfax, QStringLiteral("2011-01-10"));
        qso(InArlington, Ids::VaArlington, QStringLiteral("2009-05-13"));
        qso(SelfFirst, Ids::IaOsceola, QStringLiteral("2018-01-01"));
        qso(SelfSecond, Ids::MdMontgomery, QStringLiteral("2018-02-01"));
    }

    // The QSO taken on another day, at its time.
    void moveTo(qint64 id, const QString& date)
    {
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ? WHERE [QSO ID] = ?"), {date, id});
    }

    void recalculate()
    {
        QList<BookRebuild::RecalculationRow> rows;
        for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(session())) {
            if (BookRebuild::RanksByCards(*BookCatalogue::find(row.text.left(25).trimmed())))
                rows << row;
        }
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(rows), BookRebuild::Outcome::Rebuilt);
    }
    // "county:QSO" of every row of each book that ranks by cards, by book.
    QMap<QString, QStringList> books()
    {
        QMap<QString, QStringList> all;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (!BookRebuild::RanksByCards(b))
                continue;
            QStringList rows;
            SqliteStatement st = db().prepare(QStringLiteral("SELECT [County ID], [QSO ID] FROM [%1] ORDER BY 1, 2").arg(b.table));
            while (st.step())
                rows << st.text(0) + QLatin1Char(':') + st.text(1);
            all.insert(b.name, rows);
        }
        return all;
    }
    QString holder(const QString& book, qint64 county)
    {
        return db().scalar(QStringLiteral("SELECT [QSO ID] FROM [%1] WHERE [County ID] = ?").arg(BookCatalogue::find(book)->table), {county}).toString();
    }

    // A card of the log as the screens store it; a null date is none.
    void card(qint64 number, const QList<qint64>& qsos, const QVariant& sent, const QVariant& returned = {})
    {
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, ?)"),
                  {number, sent, returned, CardNumbers::KindOf(number)});
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
    }
    clsMRC record(qint64 number)
    {
        clsMRC r(session());
        r.setBook(UsaCa);
        r.setNumber(number);
        return r;
    }

    // The card screen's operations.
    void markReturned(qint64 number, const QDate& day)
    {
        clsMRC r = record(number);
        r.setDateReturned(day);
        r.PostReturnedDate();
    }
    void saveDates(qint64 number, const QDate& sent, const QDate& returned)
    {
        clsMRC r = record(number);
        r.setDateSent(sent);
        r.setDateReturned(returned);
        r.setSentVia(CardNumbers::KindOf(number));
        r.Change();
    }
    // A new card printed for the QSOs and created after the preview with the dates typed for it.
    void printAndCreate(qint64 number, const QList<qint64>& qsos, const QString& sent, const QString& returned)
    {
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [Temp - MRC] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
        CardsState& state = CardsState::of(session());
        state.setCardSentDateText(sent);
        state.setCardReturnedDateText(returned);
        state.reports().setLastRun(CardReports::Run::NewCards);
        t.prompt().expectAsk(QStringLiteral("Press 'OK' to create"), Prompt::Ok);
        record(number).PostPrintedMRCs();
    }
    void addNew(qint64 number, qint64 qsoId)
    {
        clsMRC r = record(number);
        r.setQSOID(qsoId);
        r.PostAddNew();
    }
    void addTo(qint64 number, qint64 qsoId)
    {
        clsMRC r = record(number);
        r.setQSOID(qsoId);
        r.PostAddTo(AwardBookState::of(session()).selectedCardBook());
    }
};

const QDate Sent(2009, 6, 1);
const QDate Back(2009, 7, 1);
const QString SentText = Sent.toString(Qt::ISODate);
const QString BackText = Back.toString(Qt::ISODate);

struct CardChange
{
    const char* name;
    // The cards before the change; the books start as Recalculate makes them.
    std::function<void(CardChangeBooksTest&)> cards;
    std::function<void(CardChangeBooksTest&)> change;
    QString selectedCardBook = UsaCa;
};

TEST_F(CardChangeBooksTest, EveryCardChangeLeavesTheBooksAsRecalculateMakesThem)
{
    using C = CardChangeBooksTest;
    const QDate none = clsMRC::NoDate();
    const CardChange changes[] = {
        // Both rules agree.
        {"plain: the county's only QSO marked returned", [](C& c) { c.card(10, {C::InArlington}, SentText); },
         [](C& c) { c.markReturned(10, Back); }},
        {"plain: the earliest QSO printed on a card, created sent", [](C&) {},
         [](C& c) { c.printAndCreate(10, {C::Earlier}, SentText, QString()); }},
        {"plain: a new card without dates", [](C&) {}, [](C& c) { c.addNew(10, C::Later); }},
        {"plain: the county's only QSO's card deleted", [](C& c) { c.card(10, {C::InArlington}, SentText, BackText); },
         [](C& c) { c.record(10).Delete(10); }},

        // A later QSO's returned card took the entry from an earlier QSO on a returned card.
        {"later card marked returned", [](C& c) { c.card(10, {C::Earlier}, SentText, BackText); c.card(11, {C::Later}, SentText); },
         [](C& c) { c.markReturned(11, Back.addDays(1)); }},
        {"later card's returned date saved", [](C& c) { c.card(10, {C::Earlier}, SentText, BackText); c.card(11, {C::Later}, SentText); },
         [](C& c) { c.saveDates(11, Sent, Back.addDays(1)); }},
        {"later QSO printed and created returned", [](C& c) { c.card(10, {C::Earlier}, SentText, BackText); },
         [](C& c) { c.printAndCreate(11, {C::Later}, SentText, BackText); }},

        // Taking a card back left the entry.
        {"returned card deleted", [](C& c) { c.card(11, {C::Later}, SentText, BackText); }, [](C& c) { c.record(11).Delete(11); }},
        {"returned card's dates cleared", [](C& c) { c.card(11, {C::Later}, SentText, BackText); },
         [none](C& c) { c.saveDates(11, none, none); }},
        {"returned date cleared while the earlier QSO's card is sent",
         [](C& c) { c.card(10, {C::Earlier}, SentText); c.card(11, {C::Later}, SentText, BackText); },
         [none](C& c) { c.saveDates(11, Sent, none); }},
        // The holder's card went; a later QSO's card that is only sent takes the county.
        {"the earlier QSO's returned card deleted while the later QSO's card is sent",
         [](C& c) { c.card(10, {C::Earlier}, SentText, BackText); c.card(11, {C::Later}, SentText); },
         [](C& c) { c.record(10).Delete(10); }},
        {"the earlier QSO's returned date cleared while the later QSO's card came back",
         [](C& c) { c.card(10, {C::Earlier}, SentText, BackText); c.card(11, {C::Later}, SentText, BackText); },
         [none](C& c) { c.saveDates(10, Sent, none); }},
        // The earlier QSO logged at the same moment as the holder: the lower QSO ID comes first.
        {"returned card deleted while a QSO of the same moment has none",
         [](C& c) { c.moveTo(C::Earlier, QStringLiteral("2009-05-12")); c.card(11, {C::Later}, SentText, BackText); },
         [](C& c) { c.record(11).Delete(11); }},
        {"the QSO taken off its returned card", [](C& c) { c.card(11, {C::Later, C::InArlington}, SentText, BackText); },
         [](C& c) { c.record(11).DeleteQSOID(C::Later); }},

        // The card's QSO went to the selected card book whatever its date.
        {"a QSO of the next window printed and created sent", [](C&) {},
         [](C& c) { c.printAndCreate(12, {C::InSecond}, SentText, QString()); }},
        {"a QSO of the next window marked returned", [](C& c) { c.card(12, {C::InSecond}, SentText); },
         [](C& c) { c.markReturned(12, Back); }},
        {"a QSO of the next window's returned date saved", [](C& c) { c.card(12, {C::InSecond}, SentText); },
         [](C& c) { c.saveDates(12, Sent, Back); }},
        {"a QSO of the first window marked returned while the next book is selected", [](C& c) { c.card(11, {C::Later}, SentText); },
         [](C& c) { c.markReturned(11, Back); }, Second},

        // The card's QSO stands for my own county too.
        {"self credit: the later QSO marked returned", [](C& c) { c.card(13, {C::SelfSecond}, SentText); },
         [](C& c) { c.markReturned(13, Back); }},
        // My county goes back to the earlier QSO, whose own county the card does not reach.
        {"self credit: the later QSO's returned card deleted", [](C& c) { c.card(13, {C::SelfSecond}, SentText, BackText); },
         [](C& c) { c.record(13).Delete(13); }},
        // My county's QSOs whose own counties the card reaches too: the returned card still wins.
        {"self credit: both QSOs printed on a new card, the later's card returned",
         [](C& c) { c.card(13, {C::SelfSecond}, SentText, BackText); },
         [](C& c) { c.printAndCreate(14, {C::SelfFirst, C::SelfSecond}, SentText, QString()); }},
        {"self credit: the later QSO's returned date cleared", [](C& c) { c.card(13, {C::SelfSecond}, SentText, BackText); },
         [none](C& c) { c.saveDates(13, Sent, none); }},
        // A QSO put on a card that came back.
        {"a QSO added to a returned card", [](C& c) { c.card(14, {C::InArlington}, SentText, BackText); },
         [](C& c) { c.addTo(14, C::Later); }},
        // The selected book takes the QSO first, though its window does not hold it.
        {"a QSO of the first window added to a card while the next book is selected",
         [](C& c) { c.card(14, {C::InArlington}, SentText, BackText); }, [](C& c) { c.addTo(14, C::Earlier); }, Second},
    };
    for (const CardChange& change : changes) {
        SCOPED_TRACE(change.name);
        C& c = *this;
        logOfSixQsos();
        AwardBookState::of(session()).setSelectedCardBook(change.selectedCardBook);
        change.cards(c);
        recalculate();
        change.change(c);
        const QMap<QString, QStringList> made = books();
        recalculate();
        EXPECT_EQ(made, books());
        EXPECT_TRUE(t.prompt().allSatisfied());
    }
}

// The fixture's windows hold what the cases lean on.
TEST_F(CardChangeBooksTest, TheLogGivesEachBookItsOwnQsos)
{
    logOfSixQsos();
    card(13, {SelfSecond}, SentText, BackText);
    recalculate();
    EXPECT_EQ(holder(UsaCa, Ids::VaFairfax), QString::number(Earlier));
    EXPECT_EQ(holder(Second, Ids::VaFairfax), QString::number(InSecond));
    EXPECT_EQ(holder(Second, Ids::IaOBrien), QString::number(-SelfSecond)) << "a returned card's self credit comes first";
}

} // namespace

} // namespace card_change_books_test
