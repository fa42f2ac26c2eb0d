// SPDX-License-Identifier: GPL-3.0-or-later
#include "QsoFixture.h"
#include "qso/colQSO.h"
#include "platform/NullProgressReporter.h"
#include "platform/Transaction.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qso_queries_test {

namespace {

// Stores QSOs in a test log, through clsQSO or by plain INSERTs, runs one of clsQSO's selections
// and checks the rows it leaves in the session's list. The selections hand their rows over in that
// shared list and refill it on the next call, so results are checked before another selection
// runs. Some tests first move the test clock, announce an expected message to the prompt or attach
// a progress panel, and each of these must be done before the call that uses it. The last tests
// build a colQSO by hand, without a database, to check its keys, order and counties through adds,
// replaces and removals.
class QsoQueriesTest : public QsoFixture
{
protected:
    // Asked of the state on every use instead of being kept in the fixture, because a test may set
    // another list there, as the date range test does with setQsoList.
    colQSO& list() { return state().qsoList(); }

    // Keeps the list's order and its repeats, so comparing the result with a QStringList checks
    // which QSOs were found, how often, and in what order.
    QStringList calls()
    {
        QStringList result;
        for (const auto& qso : list())
            result << qso->LogCall();
        return result;
    }

    // Stores a QSO with the band and mode given (from my home county).
    qint64 addOn(const QString& call, const QDate& date, const QString& band, const QString& mode, qint64 countyId = FixtureBuilder::Ids::VaFairfax)
    {
        // Band and mode are set after fill, so the values given here stand whatever fill put
        // there. The ID is read only after AddNew has stored the record.
        clsQSO qso;
        fill(qso, call, Ids::AliceCallId, countyId, date);
        qso.setBand(band);
        qso.setMode(mode);
        qso.AddNew(session());
        return qso.QSOID();
    }

    // Rows written straight into the log, many at once, all on one date.
    void addMany(int count, const QDate& date)
    {
        // One transaction holds all the inserts. Without it SQLite would commit each row by
        // itself, which is slow for the 14,001 rows of the limit test.
        Transaction tx(db());
        // Prepared once and run again for each row; only the QSO ID and the date are bound, so the
        // rows differ in nothing but their ID.
        SqliteStatement insert = db().prepare(QStringLiteral(
            "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], "
            "[Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
            "VALUES (?, 'W2DEF', 1500, 2807, 595, ?, '12:00:00', 14.336, 'SSB', '', '20', 59, 59, 'M', 'F')"));
        // IDs run from 1 to count, so a second call within one test would write the same IDs
        // again. A count of 0 writes no row and commits an empty transaction.
        for (int i = 1; i <= count; ++i)
            insert.execute({i, date.toString(Qt::ISODate)});
        tx.commit();
    }
};

// Item takes either a number, which is a place in the list, or a text, which is the QSO ID as a
// key. Both are used here: places check the order, keys check the texts of one QSO.
TEST_F(QsoQueriesTest, ListsAreKeyedByQsoIdNewestFirstWithTheFlagTexts)
{
    clsQSO bob;
    fillFlagged(bob, QStringLiteral("0900"));
    bob.AddNew(session());
    // Same station as the flagged QSO, but without marks and an hour later, so it must be listed
    // before it.
    const qint64 plainBob = add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, QDate(2024, 3, 1), QStringLiteral("1000"));
    const qint64 carol = add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, QDate(2024, 2, 1));
    // The county ID 4321 stands for a county that cannot be looked up; the checks at the end
    // expect it to be listed as 0 with empty names.
    const qint64 nowhere = add(QStringLiteral("KD4XYZ"), Ids::DaveCallId, 4321, QDate(2024, 1, 1));

    // Even counted from June 1, a QSO of March 1 lies 92 days back, outside the 90 days.
    clsQSO().GetByLast90Days(session(), QStringLiteral("All"), QStringLiteral("All"));
    EXPECT_EQ(list().Count(), 0); // the clock stands in June 2024

    // From March 5 the 90 days reach back to December 6, 2023. The oldest QSO, of January 1, is 64
    // days old, so now all four are listed.
    t.clock().set(QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC));
    clsQSO().GetByLast90Days(session(), QStringLiteral("All"), QStringLiteral("All"));
    ASSERT_EQ(list().Count(), 4);
    EXPECT_EQ(list().Item(0)->QSOID(), plainBob);
    EXPECT_EQ(list().Item(1)->QSOID(), bob.QSOID());
    EXPECT_EQ(list().Item(3)->QSOID(), nowhere);

    const auto flagged = list().Item(QString::number(bob.QSOID()));
    EXPECT_EQ(flagged->QRP(), QStringLiteral("Yes"));
    EXPECT_EQ(flagged->BigRig(), QStringLiteral("Yes"));
    EXPECT_EQ(flagged->LogTime(), QStringLiteral("09:00"));
    EXPECT_EQ(flagged->State(), QStringLiteral("SD"));
    EXPECT_EQ(flagged->CountyMine(), QStringLiteral("O'Brien"));
    // A QSO without a big-rig mark reads "No" for Bob's station but "N/A" for Carol's below, so
    // the text depends on the station as well as on the QSO's own mark.
    EXPECT_EQ(list().Item(QString::number(plainBob))->BigRig(), QStringLiteral("No"));
    EXPECT_EQ(list().Item(QString::number(plainBob))->QRP(), QStringLiteral("No"));
    const auto yl = list().Item(QString::number(carol));
    EXPECT_EQ(yl->YL(), QStringLiteral("Yes"));
    EXPECT_EQ(yl->BigRig(), QStringLiteral("N/A"));
    const auto unknown = list().Item(QString::number(nowhere));
    EXPECT_EQ(unknown->County(), QString());
    EXPECT_EQ(unknown->State(), QString());
    EXPECT_EQ(unknown->CountyIDHis(), 0);
}

// Runs each pair of filters through three selections, by call, by dates and by state. All five
// QSOs share one call, one day and one state, so only band and mode can make the counts differ.
TEST_F(QsoQueriesTest, BandAndModeFiltersMeanTheSameInEverySelection)
{
    const QDate day(2024, 3, 1);
    addOn(QStringLiteral("K1ABC"), day, QStringLiteral("20"), QStringLiteral("SSB"));
    addOn(QStringLiteral("K1ABC"), day, QStringLiteral("20"), QStringLiteral("CW"));
    addOn(QStringLiteral("K1ABC"), day, QStringLiteral("20"), QStringLiteral("PSK"));
    addOn(QStringLiteral("K1ABC"), day, QStringLiteral("40"), QStringLiteral("AM"));
    // Stored as "70cm" but selected below as "70 CM": the two spellings must meet, and the list
    // gives the second one.
    addOn(QStringLiteral("K1ABC"), day, QStringLiteral("70cm"), QStringLiteral("FM"));

    struct Case {
        QString band, mode;
        int expected;
    };
    // Phone takes in SSB, AM and FM, hence 3, while the data names find the PSK QSO alone and
    // leave CW out. The case of the mode does not matter ("cw" finds "CW"). Both filters must hold
    // at once: 40 with SSB gives 0, since the only QSO on 40 is in AM.
    const Case cases[] = {{QStringLiteral("All"), QStringLiteral("All"), 5},     {QStringLiteral("All"), QStringLiteral("Data (All)"), 1},
                          {QStringLiteral("All"), QStringLiteral("Digital"), 1}, {QStringLiteral("All"), QStringLiteral("Data"), 1},
                          {QStringLiteral("All"), QStringLiteral("Phone"), 3},   {QStringLiteral("All"), QStringLiteral("PHONE (All)"), 3},
                          {QStringLiteral("20"), QStringLiteral("All"), 3},      {QStringLiteral("20"), QStringLiteral("cw"), 1},
                          {QStringLiteral("70 CM"), QStringLiteral("All"), 1},   {QStringLiteral("40"), QStringLiteral("SSB"), 0}};
    for (const Case& c : cases) {
        const std::string what = (c.band + QLatin1Char('/') + c.mode).toStdString();
        // The call is given in small letters and must still find K1ABC. Each of the three calls
        // refills the same list, so its count is checked before the next one runs.
        clsQSO().GetByCall(session(), QStringLiteral("k1abc"), c.band, c.mode);
        EXPECT_EQ(list().Count(), c.expected) << "by call " << what;
        clsQSO().GetByFromToDate(session(), day, day, c.band, c.mode);
        EXPECT_EQ(list().Count(), c.expected) << "by dates " << what;
        clsQSO().GetByState(session(), QStringLiteral("VA"), c.band, c.mode);
        EXPECT_EQ(list().Count(), c.expected) << "by state " << what;
    }
    clsQSO().GetByCall(session(), QStringLiteral("K1ABC"), QStringLiteral("70 CM"), QStringLiteral("All"));
    ASSERT_EQ(list().Count(), 1);
    EXPECT_EQ(list().Item(0)->Band(), QStringLiteral("70 CM"));
}

// The four QSOs are dated from one day ahead to two days back, which lets each selection be told
// apart by the calls it finds.
TEST_F(QsoQueriesTest, SelectionsByCountyDateAndTodayFindTheirQsos)
{
    const QDate today = t.clock().nowLocal().date();
    add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, today);
    add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaArlington, today.addDays(1));
    add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, today.addDays(-1));
    // The only QSO with Fairfax as my county; his county is another one. It therefore tells the
    // two meanings of GetByCounty's last argument apart.
    clsQSO mine;
    fill(mine, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, today.addDays(-2));
    mine.setCountyIDMine(Ids::VaFairfax);
    mine.AddNew(session());

    // The QSO dated one day ahead is listed along with today's, and before it, as the newer one.
    clsQSO().GetToday(session());
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("N3GHI"), QStringLiteral("K1ABC")}));
    // False selects by the other station's county and finds the two QSOs made with Fairfax; true
    // selects by my own county and finds only the one stored last.
    clsQSO().GetByCounty(session(), Ids::VaFairfax, false);
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W2DEF")}));
    clsQSO().GetByCounty(session(), Ids::VaFairfax, true);
    EXPECT_EQ(list().Count(), 1);
    clsQSO().GetByDate(session(), today.addDays(-1));
    EXPECT_EQ(calls(), QStringList{QStringLiteral("W2DEF")});
    // The first row is the QSO stored last, although its date is the oldest of the four, so this
    // selection does not put the newest date first.
    clsQSO().GetTopRecent(session());
    EXPECT_EQ(list().Item(0)->QSOID(), mine.QSOID());

    // Ten days on, no QSO falls on the day. The clock is moved before the message is put together,
    // because the message holds the new date, and the prompt must know the message before GetToday
    // gives it.
    t.clock().set(t.clock().nowUtc().addDays(10));
    t.prompt().expectTell(QStringLiteral("No Records For: ") + t.clock().nowLocal().date().toString(QStringLiteral("MM/dd/yyyy")));
    clsQSO().GetToday(session());
    EXPECT_EQ(list().Count(), 0);
}

TEST_F(QsoQueriesTest, RecentCallsEmptiesItsOwnListBeforeFillingIt)
{
    const QDate today = t.clock().nowUtc().date();
    add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, today.addDays(-3));
    add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, today.addDays(-1));
    add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, today);
    // Exactly 30 days old, and not expected in the result: the first day of the span is already
    // outside it.
    add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, today.addDays(-30));

    clsQSO& current = state().currentQSO();
    // Called twice on purpose. If the second call added to the rows of the first, the list would
    // hold six QSOs instead of three.
    current.GetRecentCalls(session(), 30);
    current.GetRecentCalls(session(), 30);
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("K1ABC"), QStringLiteral("W2DEF")}));
    // Compares addresses: the QSO's list and the session's list must be one object, not two with
    // equal rows.
    EXPECT_EQ(&current.colQSO(), &list());
    EXPECT_EQ(list().Item(0)->LogDate(), today);
}

// The panel is declared before the QSO that points to it, so it outlives that QSO, and it is
// attached before the load starts. Afterwards it still shows the last texts and numbers it was
// given: the count of rows as its maximum, and a value that has reached it.
TEST_F(QsoQueriesTest, FullLogLoadsEveryQsoWithProgress)
{
    addMany(1200, QDate(2023, 7, 4));
    NullProgressReporter progress;
    clsQSO qso;
    qso.setUserControl(&progress);
    qso.GetFullLog(session());
    EXPECT_EQ(list().Count(), 1200);
    EXPECT_EQ(progress.task(), QStringLiteral("1200 Records - Step 2 of 3"));
    EXPECT_EQ(progress.taskCaption(), QStringLiteral("Loading Memory:"));
    EXPECT_EQ(progress.progressMax(), 1200);
    EXPECT_EQ(progress.progressValue(), 1200);
}

TEST_F(QsoQueriesTest, QsosOfOneDayAreOrderedByTheirTimeNotItsText)
{
    // By text "9:05:00" would come before "23:59:00" in a newest-first list.
    const QDate day = t.clock().nowUtc().date();
    const char* times[] = {"9:05:00", "10:00:00", "09:30:00", "23:59:00", "8:00:00"};
    // Plain INSERTs put the times into the table just as they are written above, one-digit hours
    // included. IDs start at 1 and the array at 0, hence times[id - 1].
    for (qint64 id = 1; id <= 5; ++id) {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine]) VALUES (?, 'W2DEF', ?, ?, ?, ?, ?, 14.336, 'SSB', '20', 59, 59)"),
                  {id, Ids::BobCallId, Ids::VaFairfax, Ids::IaOBrien, day.toString(Qt::ISODate), QLatin1String(times[id - 1])});
    }
    // Reads the session's list each time it is called, so the same lambda serves after every new
    // selection.
    const auto ids = [&] {
        QList<qint64> result;
        for (const auto& qso : list())
            result << qso->QSOID();
        return result;
    };
    // In time order the IDs run 23:59 (4), 10:00 (2), 09:30 (3), 9:05 (1), 8:00 (5). Sorted by
    // text, newest first, they would come out as 1, 5, 4, 2, 3.
    const QList<qint64> newestFirst{4, 2, 3, 1, 5};
    clsQSO().GetByDate(session(), day);
    EXPECT_EQ(ids(), newestFirst);
    state().currentQSO().GetRecentCalls(session(), 1);
    EXPECT_EQ(ids(), newestFirst);
    EXPECT_EQ(list().Item(3)->LogTime(), QStringLiteral("09:05"));

    // A delete hands the books the QSO's moment by its time of day, a one-digit hour too: the
    // rows are made again from 08:00, before every other QSO of the day.
    RecordingBooks books;
    state().setBookPosting(&books);
    clsQSO().Delete(session(), QStringLiteral("5"), Ids::VaFairfax, nullptr);
    // The state holds a bare pointer to a local object. It is taken back before the ASSERT below,
    // which leaves the test when it fails and would otherwise leave the pointer behind after the
    // object is gone.
    state().setBookPosting(nullptr);
    ASSERT_EQ(books.removed.size(), 1);
    EXPECT_EQ(books.removed.first().before.moment, day.toString(Qt::ISODate) + QStringLiteral(" 08:00:00"));
}

// The full log newest first: QSOs of one moment by QSO ID, undated ones last; each row's
// station texts (first name, YL, big rig) follow its Call ID, and a QSO's own marks its QSO ID.
TEST_F(QsoQueriesTest, FullLogOrdersEqualMomentsByQsoIdAndGivesEachRowItsStationsTexts)
{
    const QString day = QStringLiteral("2024-03-01");
    // A QVariant without a value is bound as Null, so QSO 3 has no station at all. It must get no
    // first name and "N/A" for its big rig, not the texts of a neighbouring row.
    const QVariant noCallId;
    struct Stored {
        qint64 id;
        QVariant callId, date;
        const char* time;
    };
    // QSOs 1 to 3 share one moment, so only their IDs can order them. QSO 4 has a late time but no
    // date, and that time must not lift it above the dated ones.
    const Stored stored[] = {{1, Ids::BobCallId, day, "12:00:00"},   {2, Ids::BobCallId, day, "12:00:00"},
                             {3, noCallId, day, "12:00:00"},         {4, Ids::CarolCallId, QVariant(), "23:00:00"},
                             {5, Ids::CarolCallId, QStringLiteral("2024-03-02"), "01:00:00"}};
    for (const Stored& q : stored) {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine]) VALUES (?, 'W2DEF', ?, ?, ?, ?, ?, 14.336, 'SSB', '20', 59, 59)"),
                  {q.id, q.callId, Ids::VaFairfax, Ids::IaOBrien, q.date, QLatin1String(q.time)});
    }
    // The two marks go to different QSOs of the same station. If a mark were looked up by station,
    // both of Bob's rows would show it.
    db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (2)"));
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (1)"));
    ASSERT_TRUE(clsQSO().GetFullLog(session()));

    struct Expected {
        qint64 id;
        bool firstName;
        const char *yl, *qrp, *bigRig;
    };
    // March 2 comes first (5), then the three equal moments with the higher ID first (3, 2, 1),
    // then the undated QSO (4).
    const Expected expected[] = {{5, true, "Yes", "No", "N/A"}, {3, false, "No", "No", "N/A"}, {2, true, "No", "Yes", "No"},
                                 {1, true, "No", "No", "Yes"},  {4, true, "Yes", "No", "N/A"}};
    // An ASSERT, since the loop below uses the list's places to index this array and must not run
    // past its end.
    ASSERT_EQ(list().Count(), int(std::size(expected)));
    for (int i = 0; i < list().Count(); ++i) {
        const auto qso = list().Item(i);
        const Expected& e = expected[i];
        EXPECT_EQ(qso->QSOID(), e.id) << "place " << i;
        EXPECT_EQ(!qso->FirstName().isEmpty(), e.firstName) << "QSO " << e.id;
        EXPECT_EQ(qso->YL(), QLatin1String(e.yl)) << "QSO " << e.id;
        EXPECT_EQ(qso->QRP(), QLatin1String(e.qrp)) << "QSO " << e.id;
        EXPECT_EQ(qso->BigRig(), QLatin1String(e.bigRig)) << "QSO " << e.id;
    }
    EXPECT_EQ(list().Item(QStringLiteral("1"))->FirstName(), list().Item(QStringLiteral("2"))->FirstName());
    EXPECT_EQ(list().Item(QStringLiteral("4"))->LogDate(), QDate());
}

// A panel on which the user presses Cancel at a given point of the full-log load.
class CancellingProgress : public NullProgressReporter
{
public:
    bool cancelOnFirstYield = false; // while the load is still counting (step 1)
    qint64 cancelAtRow = 0;          // 0: never

    // The value is recorded by the base class before the cancel is asked for, so the panel still
    // shows how far the load came. The test is "at or past" the row, because a load that reports
    // in steps may skip the exact number.
    void setProgressValue(qint64 value) override
    {
        NullProgressReporter::setProgressValue(value);
        if (cancelAtRow > 0 && value >= cancelAtRow)
            requestCancel();
    }

protected:
    void yieldNow() override
    {
        NullProgressReporter::yieldNow();
        // Reads the flag and clears it in one step, so the cancel is asked for at the first yield
        // only and not again at later ones.
        if (std::exchange(cancelOnFirstYield, false))
            requestCancel();
    }
};

// One row of the cancel table. The last field is both the result expected of GetFullLog and what
// decides the expected count: all the rows, or none.
struct CancelCase {
    const char* name;
    int rows;
    bool cancelWhileCounting;
    qint64 cancelAtRow;
    bool completed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CancelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class QsoFullLogCancelTest : public QsoQueriesTest, public ::testing::WithParamInterface<CancelCase>
{
};

// An empty log and a cancelled load both leave no rows, so the count cannot tell them apart; only
// the returned value does. A load cancelled at row 500 of 1200 must leave an empty list, not the
// first 500 rows.
TEST_P(QsoFullLogCancelTest, TellsACancelledLoadFromAnEmptyLog)
{
    const CancelCase& c = GetParam();
    addMany(c.rows, QDate(2023, 7, 4));
    CancellingProgress progress;
    progress.cancelOnFirstYield = c.cancelWhileCounting;
    progress.cancelAtRow = c.cancelAtRow;
    clsQSO qso;
    qso.setUserControl(&progress);
    EXPECT_EQ(qso.GetFullLog(session()), c.completed);
    EXPECT_EQ(list().Count(), c.completed ? c.rows : 0);
}

// The names become part of the test names, so they must be unique and hold only characters
// GoogleTest accepts there, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Table, QsoFullLogCancelTest,
                         ::testing::Values(CancelCase{"Completes", 1200, false, 0, true}, CancelCase{"EmptyLogCompletes", 0, false, 0, true},
                                           CancelCase{"CancelledWhileCounting", 1200, true, 0, false},
                                           CancelCase{"CancelledMidLoad", 1200, false, 500, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

struct LimitCase {
    int rows;
    bool loads;
};

class QsoDateRangeLimitTest : public QsoQueriesTest, public ::testing::WithParamInterface<LimitCase>
{
};

// 14,000 rows is the last size that loads, and one more is refused as a whole: the list stays
// empty, overLimit is set and the user is told. Within the limit overLimit must be false.
TEST_P(QsoDateRangeLimitTest, LoadsUpTo14000Rows)
{
    const QDate day(2023, 7, 4);
    addMany(GetParam().rows, day);
    // The session's earlier list is dropped, so the count checked below cannot come from rows left
    // by something before.
    state().setQsoList(nullptr);
    if (!GetParam().loads)
        t.prompt().expectTell(QStringLiteral("Log selection is 14,001 which exceeds the limit of 14,000 records of the grid"));
    clsQSO().GetByFromToDate(session(), day, day, QStringLiteral("All"), QStringLiteral("All"));
    EXPECT_EQ(list().Count(), GetParam().loads ? GetParam().rows : 0);
    EXPECT_EQ(state().overLimit, !GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Limit, QsoDateRangeLimitTest, ::testing::Values(LimitCase{14000, true}, LimitCase{14001, false}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return "Rows" + std::to_string(info.param.rows); });

} // namespace

namespace {

// A list hands out copies of its QSOs: a change reaches it through Replace, and a copy of the
// list (the grid's) keeps what it held. Keys find their QSOs whatever was removed before them.
TEST_F(QsoQueriesTest, AListHandsOutCopiesTakesChangesByReplaceAndKeepsItsKeysAfterARemoval)
{
    const qint64 oldest = add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    const qint64 middle = add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::SdOglalaLakota, QDate(2024, 3, 2));
    const qint64 newest = add(QStringLiteral("KD4XYZ"), Ids::DaveCallId, Ids::VaFairfax, QDate(2024, 3, 3));
    ASSERT_TRUE(clsQSO().GetFullLog(session()));
    ASSERT_EQ(list().Count(), 3);
    // A copy taken before any change; the checks on it show that neither Replace nor Remove on the
    // session's list reaches it.
    const colQSO shown = list();
    const QString key = QString::number(middle);

    const auto record = list().Item(key);
    EXPECT_EQ(record->County(), list().Item(key)->County());
    record->setLogCall(QStringLiteral("N3GHI/M"));
    // Set as "70" and read back from the list as "70 CM".
    record->setBand(QStringLiteral("70"));
    EXPECT_EQ(list().Item(key)->LogCall(), QStringLiteral("N3GHI"));
    list().Replace(*record);
    EXPECT_EQ(list().Item(key)->LogCall(), QStringLiteral("N3GHI/M"));
    EXPECT_EQ(list().Item(key)->Band(), QStringLiteral("70 CM"));
    EXPECT_EQ(shown.Item(key)->LogCall(), QStringLiteral("N3GHI"));

    // The first row leaves and the others move up one place: the middle QSO is now at 0 and the
    // oldest at 1, while their keys stay the same.
    list().Remove(QString::number(newest));
    EXPECT_FALSE(list().Contains(QString::number(newest)));
    EXPECT_EQ(list().Item(QString::number(oldest))->QSOID(), oldest);
    EXPECT_EQ(list().Item(1)->QSOID(), oldest);
    // Add refuses a QSO whose ID is already listed, and Replace below refuses one that is not.
    // Neither does the other's work: they throw different exceptions and leave the list to the
    // caller.
    EXPECT_THROW(list().Add(list().Item(0)), std::invalid_argument);
    EXPECT_THROW(list().Item(QString::number(newest)), std::out_of_range);
    clsQSO stranger;
    stranger.setQSOID(newest);
    EXPECT_THROW(list().Replace(stranger), std::out_of_range);
    EXPECT_EQ(shown.Count(), 3);
    EXPECT_TRUE(shown.Contains(QString::number(newest)));
}

// Several QSOs taken out at once: the others keep their order and their keys, IDs the list does
// not hold are passed over, a copy keeps what it held, and a list that holds none of the IDs
// goes on sharing its rows with its copy instead of copying them.
TEST_F(QsoQueriesTest, SeveralQsosLeaveAListAtOnceAndAListThatHoldsNoneOfThemStaysShared)
{
    // Stored oldest first but listed newest first, so ids.at(4) ends up at place 0 and ids.at(0)
    // at the end.
    QList<qint64> ids;
    for (int day = 1; day <= 5; ++day)
        ids << add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, QDate(2024, 3, day));
    ASSERT_TRUE(clsQSO().GetFullLog(session()));
    ASSERT_EQ(list().Count(), 5);
    const colQSO shown = list();
    const qint64 unknown = ids.last() + 100;

    EXPECT_EQ(list().RemoveQsos({unknown}), 0);
    // Compares the addresses of the first rows. They are equal only while the list and its copy
    // use the same stored rows.
    EXPECT_EQ(&list().row(0), &shown.row(0)) << "nothing to take out: the rows stay shared";

    // Four IDs are given, but one is unknown and one is there twice. The result counts the rows
    // taken out, which is 2, not the IDs passed in.
    EXPECT_EQ(list().RemoveQsos({ids.at(3), unknown, ids.at(1), ids.at(3)}), 2);
    ASSERT_EQ(list().Count(), 3);
    // Newest first.
    EXPECT_EQ(list().Item(0)->QSOID(), ids.at(4));
    EXPECT_EQ(list().Item(1)->QSOID(), ids.at(2));
    EXPECT_EQ(list().Item(2)->QSOID(), ids.at(0));
    for (const qint64 kept : {ids.at(0), ids.at(2), ids.at(4)})
        EXPECT_EQ(list().Item(QString::number(kept))->QSOID(), kept);
    EXPECT_FALSE(list().Contains(QString::number(ids.at(1))));
    EXPECT_FALSE(list().Contains(QString::number(ids.at(3))));
    EXPECT_EQ(shown.Count(), 5);
    EXPECT_TRUE(shown.Contains(QString::number(ids.at(3))));
    EXPECT_EQ(list().RemoveQsos({}), 0);
}

// Rows taken out anywhere in a list (first, last, side by side, far apart, all of them, among
// IDs it does not hold or holds between): the rest keep their order, their keys and what the
// list tells of their counties.
TEST(QsoListRemoval, TheRowsLeftAreTheListsOthersInTheirOrder)
{
    // Newest first, as a log is listed, with IDs out of step with the order and gaps between.
    const std::vector<qint64> listed{40, 12, 39, 7, 25, 26, 3, 90, 14, 15, 1, 60};
    struct Case
    {
        const char* what;
        QList<qint64> removed;
    };
    // "IDs between held ones" includes 14, which the list does hold, so one row goes and the four
    // others given are passed over. "One ID twice" takes out two rows, 7 and 90.
    const Case cases[] = {
        {"the first row", {40}},
        {"the last row", {60}},
        {"two rows side by side", {25, 26}},
        {"the first and the last", {60, 40}},
        {"every other row", {40, 39, 25, 3, 14, 1}},
        {"every row", {40, 12, 39, 7, 25, 26, 3, 90, 14, 15, 1, 60}},
        {"IDs between held ones", {13, 14, 16, 2, 61}},
        {"one ID twice", {7, 7, 90}},
        {"IDs below and above all", {0, -5, 91, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        colQSO list;
        // Each QSO gets a county ID of its own, 1000 plus its QSO ID, so a county must vanish from
        // the list's answers exactly when its one row does.
        for (const qint64 id : listed) {
            clsQSO q;
            q.setQSOID(id);
            q.setCountyIDHis(1000 + id);
            list.Add(q);
        }
        // Asked before, so the answers kept must follow the removal.
        for (const qint64 id : listed)
            ASSERT_TRUE(list.holdsHisCounty(1000 + id));
        std::vector<qint64> expected;
        for (const qint64 id : listed) {
            if (!c.removed.contains(id))
                expected.push_back(id);
        }
        // The number removed follows from what is left, not from the IDs given: for 7, 7, 90 it is
        // 12 listed less 10 kept, so 2.
        EXPECT_EQ(list.RemoveQsos(c.removed), int(listed.size() - expected.size()));
        std::vector<qint64> left;
        for (int i = 0; i < list.Count(); ++i)
            left.push_back(list.row(i).qsoId);
        EXPECT_EQ(left, expected);
        for (const qint64 id : listed) {
            const bool kept = std::find(expected.cbegin(), expected.cend(), id) != expected.cend();
            EXPECT_EQ(list.Contains(QString::number(id)), kept) << id;
            EXPECT_EQ(list.holdsHisCounty(1000 + id), kept) << id;
            if (kept)
                EXPECT_EQ(list.Item(QString::number(id))->QSOID(), id);
        }
    }
}

// A key finds its QSO whatever its QSO ID: ones far beyond the list's length (imported, or
// typed by hand in the stored log) and a negative one alike, after records were filed one by one,
// replaced, and taken out before them.
TEST(QsoListKeysTest, EveryQsoIdFindsItsRecordThroughAddsReplacesAndRemovals)
{
    // The IDs stand out of order and lie on both sides of 65536, with two too large for 32 bits
    // and one negative, so an index that cut an ID short or took it for a place would go wrong
    // here.
    const QList<qint64> ids{7, 3000000000LL, 2, 70000, -4, 1, 65535, 65536, 9000000000000LL};
    colQSO list;
    for (qint64 id : ids) {
        clsQSO q;
        q.setQSOID(id);
        q.setLogCall(QStringLiteral("W%1").arg(id));
        list.Add(q);
    }
    auto callOf = [&](qint64 id) { return list.Item(QString::number(id))->LogCall(); };
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(list.Contains(QString::number(id)));
        EXPECT_EQ(callOf(id), QStringLiteral("W%1").arg(id));
    }
    // Near misses: 3, 3000000001 and 65537 follow held IDs directly, and -7 is a held ID with its
    // sign turned.
    for (qint64 absent : {0LL, 3LL, 3000000001LL, -7LL, 65537LL})
        EXPECT_FALSE(list.Contains(QString::number(absent))) << absent;

    // A replaced record keeps the texts it did not change and takes the new ones.
    auto record = list.Item(QStringLiteral("70000"));
    // QSO 2 already has the call "W2", so now two records hold equal texts. The checks after
    // Replace make sure that both read it correctly.
    record->setLogCall(QStringLiteral("W2"));
    record->setRSTHis(QString());
    list.Replace(*record);
    EXPECT_EQ(callOf(70000), QStringLiteral("W2"));
    EXPECT_EQ(callOf(2), QStringLiteral("W2"));
    EXPECT_TRUE(list.Item(QStringLiteral("70000"))->RSTHis().isEmpty());

    // The first row leaves and then one from the middle, so the rows behind them move by one or
    // two places and their keys must follow.
    list.Remove(QStringLiteral("7"));
    list.Remove(QStringLiteral("-4"));
    EXPECT_FALSE(list.Contains(QStringLiteral("7")));
    EXPECT_FALSE(list.Contains(QStringLiteral("-4")));
    for (qint64 id : {3000000000LL, 2LL, 70000LL, 1LL, 65535LL, 65536LL, 9000000000000LL})
        EXPECT_EQ(list.Item(QString::number(id))->QSOID(), id);
    EXPECT_THROW(list.Item(QStringLiteral("7")), std::out_of_range);
    clsQSO again;
    again.setQSOID(3000000000LL);
    // The ID is still listed after the removals, so adding it again must still be refused.
    EXPECT_THROW(list.Add(again), std::invalid_argument);
}

// The QSO ID index stays whole through a removal of several QSOs at once, for IDs it holds by
// position and those it holds apart (far beyond the list's length, negative): every QSO left is
// found by its key at its new place, a removed ID can be listed again, a kept one cannot, and a
// record filed again under a moved QSO's key changes that QSO alone.
TEST(QsoListKeysTest, KeysFindTheirRowsAfterSeveralQsosLeaveAtOnce)
{
    // The last ID, 8, is in none of the removal cases, so the checks on the last row hold for each
    // of them.
    const std::vector<qint64> listed{5, 3000000000LL, 2, 70000, -4, 1, 65535, 9, 9000000000000LL, 8};
    struct Case
    {
        const char* what;
        QList<qint64> removed;
    };
    const Case cases[] = {
        {"the first row", {5}},
        {"a row held apart, near the front", {3000000000LL}},
        {"rows of both kinds far apart", {2, 65535, 9}},
        {"rows held apart side by side with others", {-4, 1, 9000000000000LL}},
        {"every row but the last", {5, 3000000000LL, 2, 70000, -4, 1, 65535, 9, 9000000000000LL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        colQSO list;
        for (const qint64 id : listed) {
            clsQSO q;
            q.setQSOID(id);
            q.setLogCall(QStringLiteral("W%1").arg(id));
            list.Add(q);
        }
        ASSERT_TRUE(list.Contains(QStringLiteral("5"))) << "the index is made before the removal";
        // The size of the removed list can serve as the expected count because every ID in these
        // cases is listed and none is repeated.
        ASSERT_EQ(list.RemoveQsos(c.removed), int(c.removed.size()));
        for (int i = 0; i < list.Count(); ++i) {
            const qint64 id = list.row(i).qsoId;
            SCOPED_TRACE(id);
            EXPECT_EQ(list.Item(QString::number(id))->LogCall(), QStringLiteral("W%1").arg(id));
            clsQSO again;
            again.setQSOID(id);
            // Add must find the ID at its new place; an index that lost a moved row would let the
            // same QSO in twice.
            EXPECT_THROW(list.Add(again), std::invalid_argument);
        }
        for (const qint64 id : c.removed) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(list.Contains(QString::number(id)));
        }
        // The last row always stays and has moved up past every removed row.
        auto last = list.Item(QStringLiteral("8"));
        last->setLogCall(QStringLiteral("K8"));
        list.Replace(*last);
        EXPECT_EQ(list.row(list.Count() - 1).qsoId, 8);
        EXPECT_EQ(list.Item(list.Count() - 1)->LogCall(), QStringLiteral("K8"));
        // Goes up to the row before the last, whose call has just been changed. With one row left,
        // as when all but the last are removed, it checks nothing.
        for (int i = 0; i + 1 < list.Count(); ++i)
            EXPECT_EQ(list.Item(i)->LogCall(), QStringLiteral("W%1").arg(list.row(i).qsoId));
        clsQSO back;
        back.setQSOID(c.removed.first());
        back.setLogCall(QStringLiteral("N1"));
        // A removed ID is free again. The QSO is added at the end, after 8, and with its new call,
        // so no trace of the old row is found under its key.
        list.Add(back);
        EXPECT_EQ(list.Item(QString::number(c.removed.first()))->LogCall(), QStringLiteral("N1"));
        EXPECT_EQ(list.Item(list.Count() - 1)->QSOID(), c.removed.first());
    }
}

} // namespace

} // namespace qso_queries_test
