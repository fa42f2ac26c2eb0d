// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts offered to stand in a county's entry: each kind of book by its own query and
// test, nothing already credited in the book or its series neighbours.
#include "BookGridFixture.h"

#include "books/AwardBookState.h"
#include "books/CurrentSeriesBooks.h"
#include "needs/ReplacementQSOs.h"

namespace replacement_qs_os_test {

namespace {

class ReplacementQSOsTest : public BookGridTest
{
protected:
    void award(qint64 callId, int awardId, const char* date)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date]) VALUES (?, ?, ?)"),
                                  {callId, awardId, QLatin1String(date)});
    }
    // The column of the candidates' rows.
    QStringList listed(const ReplacementRequest& request, int column = 1)
    {
        candidates.FillReplacementQSOs(request);
        QStringList cells;
        for (const QStringList& row : candidates.Rows())
            cells << row.value(column);
        return cells;
    }
    static ReplacementRequest kent(const char* book, qint64 entry = 0, const char* credit = "")
    {
        return {.bookName = QLatin1String(book), .stateId = QStringLiteral("DE"), .countyText = QStringLiteral("DE Kent"), .countyId = DeKent,
                .entryQsoId = entry, .creditCell = QLatin1String(credit), .rowHasEntry = entry != 0};
    }
    ReplacementQSOs candidates{t.session()};
};

TEST_F(ReplacementQSOsTest, ACountyWithoutOtherContactsIsToldWithItsState)
{
    qso({.id = 1, .call = "W2DEF", .hisCounty = DeKent, .band = "20"});
    entry(QStringLiteral(" 20 Meters"), DeKent, 1);
    t.prompt().expectTell(QStringLiteral("No Additional Eligible QSO's for: 'Kent' in the State of: 'DE'"));
    EXPECT_TRUE(listed(kent(" 20 Meters", 1)).isEmpty());

    // With All, the state is the county cell's.
    ReplacementRequest all = kent(" 20 Meters", 1);
    all.stateId = QStringLiteral("All");
    t.prompt().expectTell(QStringLiteral("No Additional Eligible QSO's for: 'Kent' in the State of: 'DE'"));
    EXPECT_TRUE(listed(all).isEmpty());

    // No contact at all in the county.
    ReplacementRequest sussex = kent(" 20 Meters");
    sussex.countyId = DeSussex;
    sussex.countyText = QStringLiteral("DE Sussex");
    t.prompt().expectTell(QStringLiteral("No Eligible QSO's for: 'Sussex' in the State of: 'DE'"));
    EXPECT_TRUE(listed(sussex).isEmpty());
}

TEST_F(ReplacementQSOsTest, EachKindOffersWhatItsRuleCredits)
{
    constexpr qint64 Star = 1600, NoStar = 1601, Xcall = 1602;
    award(Star, 1001, "2019-01-01");
    award(Star, 1002, "2020-01-01");
    // 5 Star: the level held on the QSO date; not before the first star; not a QSO in a slot.
    qso({.id = 1, .call = "K1STA", .hisCounty = DeKent, .date = "2018-06-01", .callId = Star});
    qso({.id = 2, .call = "K1STA", .hisCounty = DeKent, .date = "2019-06-01", .callId = Star});
    qso({.id = 3, .call = "K1STA", .hisCounty = DeKent, .date = "2020-06-01", .callId = Star});
    qso({.id = 4, .call = "K1STA", .hisCounty = DeKent, .date = "2021-06-01", .callId = Star});
    qso({.id = 5, .call = "W3NOS", .hisCounty = DeKent, .date = "2021-06-01", .callId = NoStar});
    fillSlots(QStringLiteral("5 Star"), DeSussex, {4});
    EXPECT_EQ(listed(kent("5 Star")), (QStringList{"K1STA (1)", "K1STA (2)"}));

    // USA-PA - K: a K call with an X belongs to the A book and is left out once it is there.
    qso({.id = 10, .call = "K1XYZ", .hisCounty = DeKent, .callId = Xcall});
    qso({.id = 11, .call = "KB1AB", .hisCounty = DeKent});
    qso({.id = 12, .call = "N1AB", .hisCounty = DeKent});
    entry(QStringLiteral("USA-PA - A"), DeKent, 10);
    t.prompt().allowAnyTell();
    const QStringList k = listed(kent("USA-PA - K"));
    EXPECT_TRUE(k.contains(QStringLiteral("KB1AB")));
    EXPECT_FALSE(k.contains(QStringLiteral("K1XYZ")));
    EXPECT_FALSE(k.contains(QStringLiteral("N1AB")));
    // The combined book asks its letter's query.
    EXPECT_EQ(listed(kent("USA-PA", 0, "N")), QStringList{"N1AB"});

    // Xmitted Counties: the user's own mobile contacts from the county.
    qso({.id = 20, .call = "W9MOB", .hisCounty = IaAdair, .myCounty = DeKent});
    EXPECT_EQ(listed(kent("Xmitted Counties")), QStringList{"W9MOB"});
    EXPECT_EQ(listed(kent("Xmitted Counties"), 2), QStringList{"DE Kent"});

    // A book without a replacement list says so through the screen.
    EXPECT_EQ(candidates.FillReplacementQSOs(kent("5 Mode")), ReplacementQSOs::Outcome::NotAvailable);
}

TEST_F(ReplacementQSOsTest, AHeldSeriesBookOffersOnlyContactsBetweenThePreviousAwardAndItsOwn)
{
    award(Me, 1001, "2019-01-01");
    award(Me, 1002, "2020-01-01");
    AwardBookState::of(session()).currentSeriesBooks().usaCa = {QStringLiteral("Book - 3rd Time"), QStringLiteral("3rd Time"), QDate(2020, 1, 1)};
    qso({.id = 1, .call = "W1BEF", .hisCounty = DeKent, .date = "2018-06-01"});
    qso({.id = 2, .call = "W1INA", .hisCounty = DeKent, .date = "2019-06-01"});
    qso({.id = 3, .call = "W1INB", .hisCounty = DeKent, .date = "2019-07-01"});
    qso({.id = 4, .call = "W1AFT", .hisCounty = DeKent, .date = "2020-06-01"});
    // A contact credited in the previous book of the series is not offered again.
    entry(QStringLiteral("USA - CA"), DeSussex, 3);
    EXPECT_EQ(listed(kent("2nd Time")), QStringList{"W1INA"});
    EXPECT_EQ(candidates.SeriesBookBefore(), QStringLiteral("Book - USA - CA"));
    EXPECT_EQ(candidates.SeriesBookAfter(), BookCatalogue::TableOf(QStringLiteral("3rd Time")));
}

} // namespace

} // namespace replacement_qs_os_test
