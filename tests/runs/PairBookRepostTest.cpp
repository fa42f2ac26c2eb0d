// SPDX-License-Identifier: GPL-3.0-or-later
// The YL/OM book pairs a YL and an OM mobile worked within ten minutes in a county. After a
// Recalculate, a change of QSOs reposts the county day by day: each day's QSOs, and no other
// day's, are offered to that day's pair, and the book ends as a Recalculate of the changed log
// makes it.
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "runs/LogQsoEditor.h"
#include "BookSnapshot.h"
#include "RunsFixture.h"

namespace pair_book_repost_test {

namespace {

class PairBookRepostTest : public RunsFixture
{
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        listEveryBookEmpty();
    }

    // A mobile in VA Fairfax on 20 m SSB: Carol is a YL, Bob is not.
    qint64 mobile(bool yl, const QDate& day, const char* time)
    {
        Qso q;
        q.call = yl ? QStringLiteral("N3GHI") : QStringLiteral("W2DEF");
        q.callId = yl ? Ids::CarolCallId : Ids::BobCallId;
        q.date = day;
        q.time = QString::fromLatin1(time);
        return add(q);
    }

    QString fairfaxPair()
    {
        RecordSet rs = db().query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2] FROM [Book - YL/OM] WHERE [County ID] = ?"), {Ids::VaFairfax});
        if (rs.recordCount() == 0)
            return {};
        rs.moveFirst();
        return rs.value(0).toString() + QLatin1Char(' ') + rs.value(1).toString();
    }
};

TEST_F(PairBookRepostTest, AChangeOffersEachDayOfTheCountyItsOwnQsos)
{
    const QDate first(2024, 6, 15), second(2024, 6, 16), third(2024, 6, 17);
    const struct
    {
        const char* name;
        const char* time; // the changed QSOs' new time
        bool firstDayToo; // the first day's YL changed with the second day's
        bool pairedOnSecondDay;
    } cases[] = {
        {"the second day's QSOs brought within ten minutes", "12:05", true, true},
        {"the second day's QSOs kept apart", "12:40", true, false},
        // The first day's QSO is reposted first, though no change reaches its day.
        {"the second day's QSOs alone brought within ten minutes", "12:05", false, true},
        {"the second day's QSOs alone kept apart", "12:40", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        const qint64 firstYl = mobile(true, first, "1200");
        const qint64 secondOm = mobile(false, second, "1200");
        const qint64 secondYl = mobile(true, second, "1230");
        const qint64 thirdYl = mobile(true, third, "1200");
        const qint64 thirdOm = mobile(false, third, "1205");
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        ASSERT_EQ(fairfaxPair(), QStringLiteral("%1 %2").arg(thirdYl).arg(thirdOm));

        LogQsoEdit edit;
        edit.time = QString::fromLatin1(c.time);
        const LogQsoEditor::Outcome done = LogQsoEditor(session()).ChangeQSOs(c.firstDayToo ? QList<qint64>{firstYl, secondYl} : QList<qint64>{secondYl}, edit);
        ASSERT_TRUE(done.ok()) << done.message.toStdString();
        const QString changed = fairfaxPair();
        EXPECT_EQ(changed.contains(QString::number(secondOm)), c.pairedOnSecondDay) << changed.toStdString();

        const BookSnapshot::Books made = BookSnapshot::Of(db());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
        for (auto it = made.cbegin(); it != made.cend(); ++it)
            EXPECT_EQ(it.value(), recalculated.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(fairfaxPair(), changed);
    }
}

} // namespace

} // namespace pair_book_repost_test
