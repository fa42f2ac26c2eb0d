// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/XmittedCountyBooks.h"
#include "books/clsXmittedCountyDD.h"
#include "core/AwardIds.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace ylom_xmitted_test {

namespace {

// Posts QSOs to a log and checks which of them the YL/OM, Native American and Xmitted Counties
// books enter. The usual path is useBooks() to list a book, post() to store a QSO and offer it to
// that book, entries() or pair() to read the book's table, then RecreateBook(), after which the
// table must read the same. Awards decide some entries, so award() has to run before the post that
// depends on it. The DD counter is driven directly with bands and call IDs, and the DD totals are
// taken from rows written by SQL.
class YlomTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({QStringLiteral("YL/OM")});
    }
    // A mobile station in VA Fairfax on 20 m SSB: Carol is a YL, Bob is not.
    qint64 mobile(bool yl, const char* time)
    {
        Qso q;
        q.call = yl ? "N3GHI" : "W2DEF";
        q.callId = yl ? Ids::CarolCallId : Ids::BobCallId;
        q.band = "20";
        q.mode = "SSB";
        q.time = time;
        q.operationHis = "M";
        return post(q);
    }
    // Gives both slots of the county's row, or an empty list when the county has no row, so a case
    // without a pair compares with an empty list. A Null slot reads as 0, so a half-filled row
    // equals neither a pair nor the empty list.
    QList<qint64> pair()
    {
        RecordSet rs = log().query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2] FROM [Book - YL/OM] WHERE [County ID] = ?"), {Ids::VaFairfax});
        if (rs.recordCount() == 0)
            return {};
        rs.moveFirst();
        return {rs.value(0).toLongLong(), rs.value(1).toLongLong()};
    }
};

TEST_F(YlomTest, NeighbouringYlAndOmWithinTenMinutesMakeThePair)
{
    // Ten minutes still count and eleven do not: 14:02 with 14:12 pairs, 14:02 with 14:13 does
    // not. In the third case the OM at 14:14 is 14 minutes from the first YL but 9 from the
    // second, so the pair is {1, 2}. The last case puts the OM first: the slots follow time, not
    // YL before OM.
    const struct
    {
        QList<QPair<bool, const char*>> qsos; // YL?, time
        QList<int> pair;                      // indexes into the QSOs
    } cases[] = {
        {{{true, "14:02"}, {false, "14:12"}}, {0, 1}},
        {{{true, "14:02"}, {false, "14:13"}}, {}},
        {{{true, "14:00"}, {true, "14:05"}, {false, "14:14"}}, {1, 2}},
        {{{false, "14:00"}, {true, "14:03"}}, {0, 1}},
    };
    for (const auto& c : cases) {
        // All cases work the same county, so both tables are emptied each time. A row left by the
        // first case would otherwise show up as a pair in the second, which expects none.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        log().exec(QStringLiteral("DELETE FROM [Book - YL/OM]"));
        QList<qint64> ids;
        for (const auto& [yl, time] : c.qsos)
            ids << mobile(yl, time);
        QList<qint64> expected;
        for (int i : c.pair)
            expected << ids[i];
        EXPECT_EQ(pair(), expected) << c.qsos.first().second;
        // The rebuild finds the same pair.
        ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("YL/OM")));
        EXPECT_EQ(pair(), expected);
    }
}

TEST_F(RebuildTest, ACountyOffTheListIsNeverCredited)
{
    // The list is a table of the common database, not of the log. It is emptied before the insert,
    // so Oglala Lakota is the one county on it, whatever it held before.
    common().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [List of Counties - Native American] ([County ID] INTEGER)"));
    common().exec(QStringLiteral("DELETE FROM [List of Counties - Native American]"));
    common().exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID]) VALUES (?)"), {Ids::SdOglalaLakota});
    useBooks({QStringLiteral("Native American Counties")});
    // Left at the fixture's default county, VA Fairfax, which is not on the list. Its ID is not
    // kept, as no entry may carry it.
    Qso off;
    post(off);
    Qso on;
    on.his = Ids::SdOglalaLakota;
    const qint64 listed = post(on);
    EXPECT_EQ(entries(QStringLiteral("Native American Counties")), (Entries{{Ids::SdOglalaLakota, listed}}));
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Native American Counties")));
    EXPECT_EQ(entries(QStringLiteral("Native American Counties")), (Entries{{Ids::SdOglalaLakota, listed}}));
}

class XmittedTest : public RebuildTest
{
protected:
    // Posts a QSO with my station mobile and returns its ID. The worked station and the band stay
    // at the fixture's defaults, so two of these QSOs differ just in mode, time, date or my
    // county.
    qint64 mobileQso(const char* mode, const char* time, const QDate& date = QDate(2024, 3, 1), qint64 mine = Ids::IaOsceola)
    {
        Qso q;
        q.mode = mode;
        q.time = time;
        q.date = date;
        q.mine = mine;
        q.operationMine = "M";
        return post(q);
    }
};

TEST_F(XmittedTest, OneEntryPerCountyDateBandAndModeAlsoAfterARebuild)
{
    useBooks({QStringLiteral("Xmitted Counties")});
    const qint64 first = mobileQso("CW", "12:00");
    // Same county, date, band and mode as the QSO before it, so it gets no entry and its ID is
    // dropped. The next one differs in mode, which is enough for an entry of its own.
    mobileQso("CW", "12:05");
    const qint64 ssb = mobileQso("SSB", "12:10");
    const Entries expected{{Ids::IaOsceola, first}, {Ids::IaOsceola, ssb}};
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties")), expected);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties")), expected);
}

TEST_F(XmittedTest, MasterGoldBookTakesOneQsoPerDateAndNothingOnceIHoldTheAward)
{
    useBooks({QStringLiteral("Xmitted Counties - MG")});
    const qint64 first = mobileQso("CW", "12:00");
    // Another mode on the same date adds nothing here, unlike in the plain Xmitted Counties book.
    // The CW QSO of the next day does.
    mobileQso("SSB", "13:00");
    const qint64 next = mobileQso("CW", "12:00", QDate(2024, 3, 2));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MG")), (Entries{{Ids::IaOsceola, first}, {Ids::IaOsceola, next}}));
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MG")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MG")).size(), 2);

    // The award is dated before all the QSOs here. Posting then adds nothing but leaves the two
    // entries already made, while a rebuild judges those QSOs again with the award in place and
    // ends with an empty book.
    award(Ids::AliceCallId, AwardIds::MasterGold, QDate(2020, 1, 1));
    mobileQso("CW", "12:00", QDate(2024, 3, 3));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MG")).size(), 2);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MG")));
    EXPECT_TRUE(entries(QStringLiteral("Xmitted Counties - MG")).isEmpty());
}

// Posting, Recalculate of one book (by the database) and Recalculate in a run over the books
// (by the QSOs the run has read) enter the same QSOs: the first of each key.
TEST_F(XmittedTest, PostingAndBothWaysOfRecalculateEnterTheFirstQsoOfEachKey)
{
    const QString xmitted = QStringLiteral("Xmitted Counties");
    const QString masterGold = QStringLiteral("Xmitted Counties - MG");
    useBooks({xmitted, masterGold});
    const QDate first(2024, 3, 1);
    const struct
    {
        const char* band;
        const char* mode;
        const char* time;
        QDate date;
        qint64 mine;
    } qsos[] = {
        {"40", "CW", "12:00", first, Ids::IaOsceola},          // first of its county and day
        {"40", "CW", "12:00", first, Ids::IaOsceola},          // the same time: the lower QSO ID came first
        {"40", "cw ", "12:05", first, Ids::IaOsceola},         // the mode as the book compares it is the same
        {"20", "CW", "12:10", first, Ids::IaOsceola},          // another band
        {"20", "SSB", "12:15", first, Ids::IaOsceola},         // another mode
        {"40", "CW", "12:20", first, Ids::IaOBrien},           // another county
        {"40", "CW", "09:00", first.addDays(1), Ids::IaOsceola}, // another day
    };
    QList<qint64> ids;
    for (const auto& q : qsos) {
        Qso s;
        s.band = q.band;
        s.mode = q.mode;
        s.time = q.time;
        s.date = q.date;
        s.mine = q.mine;
        s.operationMine = "M";
        ids << post(s);
    }
    // Works on its own copy and orders the pairs by county ID, then QSO ID. The lists are compared
    // element by element, so the order in which the QSOs were posted must not matter.
    auto sorted = [](Entries e) {
        std::sort(e.begin(), e.end());
        return e;
    };
    // Rows 1 and 2 repeat row 0's county, date, band and mode, so five of the seven QSOs remain.
    // The MG book looks at county and date alone, which also drops rows 3 and 4 and leaves rows 0,
    // 5 and 6.
    const Entries expected = sorted({{Ids::IaOsceola, ids[0]}, {Ids::IaOsceola, ids[3]}, {Ids::IaOsceola, ids[4]}, {Ids::IaOBrien, ids[5]}, {Ids::IaOsceola, ids[6]}});
    const Entries expectedMG = sorted({{Ids::IaOsceola, ids[0]}, {Ids::IaOBrien, ids[5]}, {Ids::IaOsceola, ids[6]}});
    // What posting wrote is checked before the first Recalculate, which makes the tables again.
    EXPECT_EQ(entries(xmitted), expected);
    EXPECT_EQ(entries(masterGold), expectedMG);

    for (const QString& book : {xmitted, masterGold}) {
        ASSERT_TRUE(rebuild.RecreateBook(book));
        EXPECT_EQ(entries(book), book == xmitted ? expected : expectedMG) << "alone: " << book.toStdString();
    }
    ASSERT_EQ(rebuild.RecreateBookAll({BookRebuild::RecalculationRow::of(xmitted, QStringLiteral("All"), QStringLiteral("All")),
                                       BookRebuild::RecalculationRow::of(masterGold, QStringLiteral("All"), QStringLiteral("All"))}),
              BookRebuild::Outcome::Rebuilt);
    EXPECT_EQ(entries(xmitted), expected) << "in a run";
    EXPECT_EQ(entries(masterGold), expectedMG) << "in a run";
}

TEST_F(XmittedTest, MasterGoldBookTakesTheFirstFiftyDaysOfACounty)
{
    useBooks({QStringLiteral("Xmitted Counties - MG")});
    Entries expected;
    // Days 0 to 49, 1 January to 19 February 2024, fill the county's fifty places. The QSOs of 20
    // and 21 February are posted too but must not be entered, neither now nor by the rebuild.
    for (int d = 0; d < 52; ++d) {
        const qint64 id = mobileQso("CW", "12:00", QDate(2024, 1, 1).addDays(d));
        if (d < 50)
            expected << qMakePair(Ids::IaOsceola, id);
    }
    // Another county has room still.
    expected << qMakePair(Ids::IaOBrien, mobileQso("SSB", "13:00", QDate(2024, 3, 1), Ids::IaOBrien));
    // The other county's QSO was posted last, but its place in the list depends on its county ID.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MG")), expected);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MG")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MG")), expected);
}

TEST_F(XmittedTest, MasterPlatinumHolderReplacesTheLastNonHolderOfThreeOnABand)
{
    useBooks({QStringLiteral("Xmitted Counties - MD")});
    award(Ids::AliceCallId, AwardIds::MasterPlatinum, QDate(2015, 1, 1));
    const qint64 stations[] = {Ids::AliceCallId + 11, Ids::AliceCallId + 12, Ids::AliceCallId + 13};
    QList<qint64> ids;
    int n = 0;
    for (qint64 station : stations) {
        const QString call = QStringLiteral("W%1ZZ").arg(++n);
        addStation(int(station), call);
        Qso q;
        // constData() points into this array, so it is a named variable that lives until post()
        // has returned.
        const QByteArray c = call.toLatin1();
        q.call = c.constData();
        q.callId = station;
        q.band = "20";
        q.mine = Ids::IaOsceola;
        q.operationMine = "M";
        ids << post(q);
    }
    // The band must be full before the holder comes, or his QSO could simply be added and no
    // replacement would be tested.
    ASSERT_EQ(entries(QStringLiteral("Xmitted Counties - MD")).size(), 3);
    // Bob holds Master Platinum: he replaces the non-holder with the highest QSO ID.
    award(Ids::BobCallId, AwardIds::MasterPlatinum, QDate(2016, 1, 1));
    Qso bob;
    bob.band = "20";
    bob.operationMine = "M";
    bob.mine = Ids::IaOsceola;
    const qint64 holder = post(bob);
    Entries got = entries(QStringLiteral("Xmitted Counties - MD"));
    // The book stays at three entries. Of the non-holders ids[2] has the highest QSO ID and gives
    // way; ids[0] and ids[1] keep their places.
    Entries expected{{Ids::IaOsceola, ids[0]}, {Ids::IaOsceola, ids[1]}, {Ids::IaOsceola, holder}};
    EXPECT_EQ(got, expected);
    // The rebuild gives the same entries.
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MD")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MD")), expected);
}

// A station counts once a county and band: one entered before it held the award does not come
// in again, in another's place, once it holds it; posting and the rebuild agree.
TEST_F(XmittedTest, AStationEnteredBeforeItHeldTheAwardIsNotEnteredAgain)
{
    useBooks({QStringLiteral("Xmitted Counties - MD")});
    award(Ids::AliceCallId, AwardIds::MasterPlatinum, QDate(2015, 1, 1));
    const qint64 stations[] = {Ids::AliceCallId + 11, Ids::AliceCallId + 12, Ids::AliceCallId + 13};
    QList<qint64> ids;
    int n = 0;
    auto postStation = [&](qint64 station, const QString& call) {
        Qso q;
        const QByteArray c = call.toLatin1();
        q.call = c.constData();
        q.callId = station;
        q.band = "20";
        q.mine = Ids::IaOsceola;
        q.operationMine = "M";
        return post(q);
    };
    for (qint64 station : stations) {
        const QString call = QStringLiteral("W%1ZZ").arg(++n);
        addStation(int(station), call);
        ids << postStation(station, call);
    }
    const Entries expected{{Ids::IaOsceola, ids[0]}, {Ids::IaOsceola, ids[1]}, {Ids::IaOsceola, ids[2]}};
    ASSERT_EQ(entries(QStringLiteral("Xmitted Counties - MD")), expected);
    // The award's date lies before the station's first QSO as well, so the rebuild meets W1ZZ as a
    // holder from the start. It must still arrive at the entries that posting made while W1ZZ held
    // nothing.
    award(stations[0], AwardIds::MasterPlatinum, QDate(2016, 1, 1));
    // A holder's QSO on a full band, which would push out ids[2] if the station were new. W1ZZ is
    // already there through ids[0], so nothing changes and the new ID is not kept.
    postStation(stations[0], QStringLiteral("W1ZZ"));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MD")), expected);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MD")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MD")), expected);
}

TEST(XmittedCountyDD, ARunOfThreeOnOneBandSixContactsAndAHolderCompleteACounty)
{
    // The first case has three contacts on 40 m, but the 20 m one breaks the run, so
    // int3Contacts() does not end at 3. The second has an unbroken run yet only three contacts, so
    // Test() stays false. The third reaches six contacts without two neighbours on the same band.
    const struct
    {
        QStringList bands;
        bool run;
        bool six;
    } cases[] = {
        {{QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("40")}, false, false},
        {{QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("40")}, true, false},
        {{QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("10")}, false, true},
    };
    for (const auto& c : cases) {
        // The counter asks this function whether a call ID held the award on a date, so it needs
        // no log. Here nobody is a holder.
        clsXmittedCountyDD counter([](qint64, const QDate&) { return false; });
        counter.setCountyID(100);
        for (const QString& b : c.bands)
            counter.setBand(b);
        EXPECT_EQ(counter.int3Contacts() == 3, c.run) << c.bands.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(counter.Test(), c.six);
    }

    // Only call ID 7 is a holder, and it comes as the last of six contacts on 40 m. The county
    // therefore has its run and its six contacts before the holder completes it.
    clsXmittedCountyDD counter([](qint64 callId, const QDate&) { return callId == 7; });
    counter.setCountyID(100);
    for (int i = 0; i < 6; ++i) {
        counter.setCallID(i == 5 ? 7 : 1);
        // setBand() is what counts a contact, so it is called for each one even when the band is
        // unchanged. The holder question follows setCallID(), as it concerns the current call; its
        // result is not used here, the call is made for what the counter notes.
        counter.setBand(QStringLiteral("40"));
        counter.IsMobileDiamondHolder();
    }
    EXPECT_TRUE(counter.IsDDCountyComplete());
    // Another county starts afresh.
    counter.setCountyID(101);
    // One contact after the change of county gives a count of 1, not 7: setCountyID() has dropped
    // the six contacts and the holder of county 100.
    counter.setBand(QStringLiteral("40"));
    EXPECT_FALSE(counter.IsDDCountyComplete());
    EXPECT_EQ(counter.int6Contacts(), 1);
}

TEST_F(XmittedTest, FiveHundredCompleteCountiesNeedNone)
{
    useBooks({QStringLiteral("Xmitted Counties - DD")});
    award(Ids::BobCallId, AwardIds::MobileDiamond, QDate(2016, 1, 1));
    // Six 40 m contacts with Bob from each of 500 counties, written straight into the book.
    Transaction tx(log());
    // The 6000 inserts share one transaction, which spares a commit for each, and it is committed
    // before the count reads the tables.
    for (qint64 county = 1; county <= 500; ++county) {
        for (int i = 0; i < 6; ++i) {
            // Ten numbers are set aside for each county and six are used, so no ID repeats: county
            // 1 gets 100010 to 100015, county 2 starts at 100020.
            const qint64 id = 100000 + county * 10 + i;
            log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Band], [Mode], "
                                      "[Operation - Mine], [Operation - His]) VALUES (?, 'W2DEF', ?, 2807, ?, '2024-03-01', '12:00', '40', 'CW', 'M', 'F')"),
                       {id, Ids::BobCallId, county});
            log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - DD] ([County ID], [QSO ID], [Mobile Diamond Holder]) VALUES (?, ?, 1)"),
                       {county, id});
        }
    }
    tx.commit();
    const XmittedCountyBooks::Counts counts = XmittedCountyBooks::CountXmittedCountiesDD(session());
    EXPECT_EQ(counts.worked, 500);
    EXPECT_EQ(counts.needed, 0);
}

} // namespace

namespace {

TEST_F(XmittedTest, MasterPlatinumBookNeverFromNoCountyOrBeforeItsFirstDay)
{
    useBooks({QStringLiteral("Xmitted Counties - MP")});
    // The QSO of 13 February 2003 is entered under these same awards, so the two before it stay
    // out for their day and their missing county, not for want of an award.
    award(Ids::AliceCallId, AwardIds::MasterGold, QDate(2000, 1, 1));
    award(Ids::BobCallId, AwardIds::MasterGold, QDate(2000, 1, 1));
    mobileQso("CW", "12:00", QDate(2003, 2, 12));
    mobileQso("CW", "12:00", QDate(2024, 3, 1), Ids::NoCounty);
    EXPECT_TRUE(entries(QStringLiteral("Xmitted Counties - MP")).isEmpty());
    const qint64 first = mobileQso("CW", "12:00", QDate(2003, 2, 13));
    // A later day and another mode bring no second entry for the county.
    mobileQso("SSB", "12:00", QDate(2024, 3, 1));
    const Entries expected{{Ids::IaOsceola, first}};
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MP")), expected);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Xmitted Counties - MP")));
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - MP")), expected);
}

TEST_F(XmittedTest, ThreeHolderEntriesTakeNothingMoreAndTheSameCallIsEnteredOnce)
{
    useBooks({QStringLiteral("Xmitted Counties - DD")});
    award(Ids::AliceCallId, AwardIds::MobileDiamond, QDate(2016, 1, 1));
    QList<qint64> ids;
    for (int n = 1; n <= 3; ++n) {
        const qint64 station = Ids::AliceCallId + 20 + n;
        const QString call = QStringLiteral("K%1DD").arg(n);
        addStation(int(station), call);
        award(station, AwardIds::MobileDiamond, QDate(2016, 1, 1));
        const QByteArray c = call.toLatin1();
        Qso q;
        q.call = c.constData();
        q.callId = station;
        q.operationMine = "M";
        q.mine = Ids::IaOsceola;
        ids << post(q);
        // The same call again on the band is not entered a second time.
        q.time = "12:30";
        post(q);
    }
    // Bob is a holder too, but the three places are taken by holders, so there is no non-holder
    // for him to replace and his QSO stays out.
    award(Ids::BobCallId, AwardIds::MobileDiamond, QDate(2016, 1, 1));
    Qso bob;
    bob.operationMine = "M";
    bob.mine = Ids::IaOsceola;
    post(bob);
    Entries expected;
    for (qint64 id : ids)
        expected << qMakePair(qint64(Ids::IaOsceola), id);
    EXPECT_EQ(entries(QStringLiteral("Xmitted Counties - DD")), expected);
}

} // namespace

namespace {

TEST_F(XmittedTest, TestModeTracesTheCountInsideTheDataFolder)
{
    useBooks({QStringLiteral("Xmitted Counties - DD")});
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Band], [Mode], "
                              "[Operation - Mine], [Operation - His]) VALUES (1, 'W2DEF', ?, 2807, ?, '2024-03-01', '12:00', '40', 'CW', 'M', 'F')"),
               {Ids::BobCallId, Ids::IaOsceola});
    // A single contact with a station that is no holder cannot complete a county, so the count is
    // 0 worked and the full 500 needed.
    log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - DD] ([County ID], [QSO ID], [Mobile Diamond Holder]) VALUES (?, 1, 0)"), {Ids::IaOsceola});
    // Has to be set before the count, which writes the trace file as it goes through the entries.
    session().setTestMode(true);
    const XmittedCountyBooks::Counts counts = XmittedCountyBooks::CountXmittedCountiesDD(session());
    EXPECT_EQ(counts.worked, 0);
    EXPECT_EQ(counts.needed, 500);
    QFile trace(QDir(session().dataFolder()).filePath(QStringLiteral("Xmitted Counties.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("1 County ID %1 ").arg(Ids::IaOsceola))) << text.toStdString();
    // One entry in the book gives one line in the trace.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
}

} // namespace

} // namespace ylom_xmitted_test
