// SPDX-License-Identifier: GPL-3.0-or-later
// USA - CA and its Nth Time books give a county to a QSO whose card came back before an earlier
// QSO without one. Every way the log changes after the books were recalculated (an edit or a
// delete on the log screen, a QSO posted from an entry screen, a card marked returned) must leave
// the books as a Recalculate of the changed log makes them, row for row.
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "reports/cards/clsMRC.h"
#include "runs/LogQsoEditor.h"
#include "BookSnapshot.h"
#include "RunsFixture.h"

#include <functional>

namespace card_ranked_books_test {

namespace {

class CardRankedBooksTest : public RunsFixture
{
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        listEveryBookEmpty();
    }

    // A QSO of the county on the day (within USA - CA's window), posted as an entry screen posts it.
    qint64 addOn(qint64 county, const QDate& day, const QString& band = QStringLiteral("20"))
    {
        Qso q;
        q.county = county;
        q.date = day;
        q.band = band;
        return add(q);
    }

    // A card of the QSO, as the cards are stored: sent, and returned when a day is given.
    void giveCard(qint64 qsoId, qint64 number, const QDate& returned = {})
    {
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, 'MRC')"),
                  {number, QStringLiteral("2009-04-01"), returned.isValid() ? QVariant(returned.toString(Qt::ISODate)) : QVariant()});
        db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, qsoId});
    }

    void recalculate()
    {
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    }

    // The books as they stand, and as a Recalculate of the log makes them.
    void expectBooksAsRecalculateMakesThem()
    {
        const BookSnapshot::Books made = BookSnapshot::Of(db());
        recalculate();
        const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
        for (auto it = made.cbegin(); it != made.cend(); ++it)
            EXPECT_EQ(it.value(), recalculated.value(it.key())) << it.key().toStdString();
    }

    QString usaCaHolder(qint64 county)
    {
        return db().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book - USA - CA] WHERE [County ID] = ?"), {county}).toString();
    }
};

struct Path
{
    const char* name;
    // Fairfax's QSOs: the earlier one without a card, the later one with its card back.
    std::function<void(qint64 earlier, qint64 carded)> change;
};

TEST_F(CardRankedBooksTest, EveryPathLeavesTheBooksAsRecalculateMakesThem)
{
    auto edit = [this](qint64 qsoId, const LogQsoEdit& e) {
        const LogQsoEditor::Outcome done = LogQsoEditor(session()).ChangeQSOs({qsoId}, e);
        ASSERT_TRUE(done.ok()) << done.message.toStdString();
    };
    auto remove = [this](qint64 qsoId) {
        const LogQsoEditor::Outcome done = LogQsoEditor(session()).DeleteQSOs({qsoId});
        ASSERT_TRUE(done.ok()) << done.message.toStdString();
    };
    // An edit of the earlier QSO or of the carded one.
    auto editOf = [&](bool ofCarded, const std::function<void(LogQsoEdit&)>& make) {
        return [&edit, ofCarded, make](qint64 earlier, qint64 carded) {
            LogQsoEdit e;
            make(e);
            edit(ofCarded ? carded : earlier, e);
        };
    };
    auto dayOf = [&](bool ofCarded, const QDate& day) { return editOf(ofCarded, [day](LogQsoEdit& e) { e.date = day; }); };
    const Path paths[] = {
        {"the earlier QSO's band changed", editOf(false, [](LogQsoEdit& e) { e.band = QStringLiteral("40"); })},
        {"the earlier QSO's day changed", dayOf(false, QDate(2009, 5, 11))},
        {"the carded QSO's day changed to before the earlier one", dayOf(true, QDate(2009, 5, 9))},
        {"the carded QSO's day moved into the next award's window", dayOf(true, QDate(2011, 1, 10))},
        {"the earlier QSO's day moved into the next award's window", dayOf(false, QDate(2011, 1, 10))},
        {"the carded QSO moved to another county", editOf(true, [](LogQsoEdit& e) { e.countyIdHis = Ids::VaArlington; })},
        {"the earlier QSO moved to another county and back",
         [&](qint64 earlier, qint64 carded) {
             editOf(false, [](LogQsoEdit& e) { e.countyIdHis = Ids::VaArlington; })(earlier, carded);
             editOf(false, [](LogQsoEdit& e) { e.countyIdHis = Ids::VaFairfax; })(earlier, carded);
         }},
        // Back in its county after an earlier QSO took it: its card wins it again, though that
        // QSO comes first.
        {"the carded QSO moved to another county and back",
         [&](qint64 earlier, qint64 carded) {
             editOf(true, [](LogQsoEdit& e) { e.countyIdHis = Ids::VaArlington; })(earlier, carded);
             editOf(true, [](LogQsoEdit& e) { e.countyIdHis = Ids::VaFairfax; })(earlier, carded);
         }},
        {"the carded QSO deleted", [&](qint64, qint64 carded) { remove(carded); }},
        {"the earlier QSO deleted", [&](qint64 earlier, qint64) { remove(earlier); }},
        {"a new QSO after the carded one",
         [this](qint64, qint64) { addOn(Ids::VaFairfax, QDate(2009, 5, 14)); }},
        {"a new QSO between the two",
         [this](qint64, qint64) { addOn(Ids::VaFairfax, QDate(2009, 5, 11)); }},
        {"the earlier QSO's card marked returned",
         [this](qint64 earlier, qint64) {
             clsMRC card(session());
             card.setNumber(9001);
             card.setQSOID(earlier);
             card.PostAddNew();
             card.setDateReturned(QDate(2009, 6, 1));
             card.PostReturnedDate();
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        const qint64 earlier = addOn(Ids::VaFairfax, QDate(2009, 5, 10));
        const qint64 carded = addOn(Ids::VaFairfax, QDate(2009, 5, 12), QStringLiteral("40"));
        // Arlington's QSO stands alone: a county the change leaves or enters.
        addOn(Ids::VaArlington, QDate(2009, 5, 13));
        giveCard(carded, 8001, QDate(2009, 5, 30));
        recalculate();
        ASSERT_EQ(usaCaHolder(Ids::VaFairfax), QString::number(carded));
        p.change(earlier, carded);
        expectBooksAsRecalculateMakesThem();
    }
}

} // namespace

} // namespace card_ranked_books_test
