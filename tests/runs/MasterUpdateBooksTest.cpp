// SPDX-License-Identifier: GPL-3.0-or-later
// Update From Master changes what the books read of the stations worked: a station's awards, its
// YL or big-rig mark, the Call ID of a station the user added that the master now lists, and the
// awards of the user and the team mate themselves (the windows of whole series). After the
// update every book of the user's log and of the team mate's equals a Recalculate of it, row for
// row; an update that changes none of it leaves every book as it was.
#include "BookSnapshot.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/StationQsoBooks.h"
#include "directory/UpdateFromMaster.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "runs/TeamBooksFixture.h"
#include "qso/QsoStationMove.h"
#include "runs/LogQsoEditor.h"
#include "qso/clsQSO.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

namespace master_update_books_test {

namespace {

const QString UserCall = QStringLiteral("K0BEN");
const QString MateCall = QStringLiteral("K0MAT");
constexpr qint64 UserId = 1;
constexpr qint64 MateId = 2;
constexpr qint64 StarId = 4321;  // W3HMI: the master gives her USA - CA (1001) from 2010-06-01 and a YL mark
constexpr qint64 RigId = 4322;   // N0RIG: the master makes him a big rig
constexpr qint64 ListedId = 4400; // N0NEW, added by hand, which the master lists under this Call ID

enum Side { User, Mate };

// What the master changes besides the stations worked.
enum class Own { Same, Changed };

class MasterUpdateBooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        clsBook::Open(session());
        t.clock().set(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));

        SqliteDatabase& common = session().commonDb();
        FixtureBuilder::addCountyHunter(common, UserId, UserCall, QStringLiteral("Ben"), QStringLiteral("IA"), QStringLiteral("Osceola"));
        FixtureBuilder::addCountyHunter(common, MateId, MateCall, QStringLiteral("Mat"), QStringLiteral("IA"), QStringLiteral("Osceola"));
        FixtureBuilder::addCountyHunter(common, StarId, QStringLiteral("W3HMI"), QStringLiteral("Helen"), QStringLiteral("PA"), QStringLiteral("Bucks"));
        FixtureBuilder::addCountyHunter(common, RigId, QStringLiteral("N0RIG"), QStringLiteral("Rig"), QStringLiteral("NE"), QStringLiteral("Adams"));
        AddTeamSeriesAwards(common, UserId, UserCall, MateId, MateCall);

        // Every book listed and empty in the user's log; the team mate's log is a copy of it.
        BookSnapshot::ListEveryBookEmpty(session().logDb());
        const QString userLog = session().logPath(UserCall);
        session().closeAll();
        ASSERT_TRUE(QFile::copy(userLog, session().logPath(MateCall)));

        session().setUserCall(UserCall);
        session().setCurrentCall(UserCall);
        session().setCurrentCallId(UserId);
        session().setTeamMateCall(MateCall);
        signIn();

        // The master starts as the shared database stands, without the stations the user adds.
        for (const char* table : {"County Hunters", "YLs", "Big Rigs", "Worked all Counties"})
            copyToMaster(QLatin1String(table));
        master().exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = '2010-01-01' WHERE [Item] = 'ZELOR Vurida - Master'"));

        clsCountyHunter added;
        added.setCurrentCall(QStringLiteral("N0NEW"));
        added.setFirstName(QStringLiteral("New"));
        CountyHunters::AddNew(session(), added, addedId, false, false);
        ASSERT_GE(addedId, 100000);
    }

    Session& session() { return t.session(); }

    // What a sign-in leaves in memory for the books.
    void signIn()
    {
        CountyHunters::GetAll(session());
        clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        own.setCallID(UserId);
        own.setCurrentCall(UserCall);
        own.setTeamMateCall(MateCall);
        own.setTeamMateID(MateId);
        session().userSettings().GetPreferences();
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
        LoadNthTimeWindows(session());
    }

    SqliteDatabase& master()
    {
        if (!m_master)
            m_master = std::make_unique<SqliteDatabase>(session().masterPath());
        return *m_master;
    }

    // The master's table made the shared database's rows, in the fields both have.
    void copyToMaster(const QString& table)
    {
        const QStringList theirs = master().columnNames(table);
        QStringList both;
        for (const QString& column : session().commonDb().columnNames(table)) {
            if (theirs.contains(column, Qt::CaseInsensitive))
                both << SchemaNames::QuoteColumnName(column);
        }
        const QString fields = both.join(QStringLiteral(", "));
        master().exec(QStringLiteral("ATTACH DATABASE ? AS shared"), {session().commonPath()});
        master().exec(QStringLiteral("DELETE FROM main.%1").arg(SchemaNames::QuoteTableName(table)));
        master().exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM shared.%1").arg(SchemaNames::QuoteTableName(table), fields));
        master().exec(QStringLiteral("DETACH DATABASE shared"));
    }

    // The club's news: W3HMI's star award and YL mark, N0RIG a big rig, N0NEW listed under a
    // master Call ID with a star award of its own; with Own::Changed also the user's third star
    // a year earlier and a second star for the team mate.
    void masterChanges(Own own)
    {
        SqliteDatabase& m = master();
        m.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {StarId});
        FixtureBuilder::addAward(m, int(StarId), 1001, QDate(2010, 6, 1), QStringLiteral("W3HMI"));
        m.exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 0)"), {RigId});
        FixtureBuilder::addCountyHunter(m, int(ListedId), QStringLiteral("N0NEW"), QStringLiteral("New"), QStringLiteral("OH"), QStringLiteral("Adams"));
        m.exec(QStringLiteral("UPDATE [County Hunters] SET [Date of Last Update] = '2024-01-01' WHERE [Call ID] = ?"), {ListedId});
        FixtureBuilder::addAward(m, int(ListedId), 1001, QDate(2012, 1, 1), QStringLiteral("N0NEW"));
        if (own == Own::Changed) {
            m.exec(QStringLiteral("UPDATE [Worked all Counties] SET [Award Date] = '2011-05-05' WHERE [Call ID] = ? AND [Award ID] = 1003"), {UserId});
            FixtureBuilder::addAward(m, int(MateId), 1002, QDate(2012, 2, 2), MateCall);
        }
    }

    template <typename Work>
    void onSide(Side side, Work&& work)
    {
        std::optional<ScopedCallSwitch> switched;
        if (side == Mate)
            switched.emplace(session(), MateCall, MateId);
        work();
    }

    // One QSO stored in the current call's log and posted to its books, as an entry screen does;
    // bigRig: the QSO is marked as one with a big rig.
    void post(qint64 qsoId, const QString& call, qint64 callId, qint64 county, const QDate& date, bool bigRig = false,
              const QString& time = QStringLiteral("12:00:00"), const QString& band = QStringLiteral("20"))
    {
        SqliteDatabase& log = session().logDb();
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                "[Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                "VALUES (?, ?, ?, ?, 600, ?, ?, '14.336', 'SSB', '', ?, '59', '59', 'M', 'F')"),
                 {qsoId, call, callId, county, date.toString(Qt::ISODate), time, band});
        if (bigRig)
            log.exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {qsoId});
        clsQSO q;
        q.ReadStored(session(), qsoId);
        clsBook::of(session()).PostAll(q, false);
    }

    // In each log: six mobile QSOs with N0NEW (his counties 5 to 10), logged under the calls
    // given in turn, two with W3HMI and two with N0RIG (marked big rig QSOs), over the years of the
    // series windows.
    void postTheQsos(const QStringList& addedCalls = {QStringLiteral("N0NEW")})
    {
        const QList<QDate> days{{2011, 4, 1}, {2012, 4, 2}, {2013, 4, 3}, {2015, 4, 4}, {2016, 4, 5}, {2018, 4, 6}};
        for (Side side : {User, Mate}) {
            onSide(side, [&] {
                for (int i = 0; i < 6; ++i)
                    post(i + 1, addedCalls.at(i % addedCalls.size()), addedId, 5 + i, days.at(i));
                post(7, QStringLiteral("W3HMI"), StarId, 11, QDate(2009, 4, 7));
                post(8, QStringLiteral("W3HMI"), StarId, 12, QDate(2014, 4, 7));
                post(9, QStringLiteral("N0RIG"), RigId, 13, QDate(2011, 8, 8), true);
                post(10, QStringLiteral("N0RIG"), RigId, 14, QDate(2017, 8, 8), true);
            });
        }
    }

    UpdateFromMaster::Result update()
    {
        QList<MasterTableEntry> entries;
        for (const char* name : {"County Hunters", "YLs", "Big Rigs", "Worked All Counties"})
            entries.append({QLatin1String(name), true});
        t.prompt().allowAnyTell();
        NullProgressReporter progress;
        UpdateFromMaster run(session(), progress);
        run.setReloadHook([this](Session&) { signIn(); });
        return run.run(entries);
    }

    BookSnapshot::Books booksOf(Side side)
    {
        BookSnapshot::Books books;
        onSide(side, [&] { books = BookSnapshot::Of(session().logDb()); });
        return books;
    }

    // Every book of both logs against a Recalculate of it.
    void expectRecalculateAgrees(const char* after)
    {
        for (Side side : {User, Mate}) {
            onSide(side, [&] {
                const char* name = side == User ? "user" : "team mate";
                const BookSnapshot::Books changed = BookSnapshot::Of(session().logDb());
                BookRebuild rebuild(session());
                ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt) << name;
                const BookSnapshot::Books rebuilt = BookSnapshot::Of(session().logDb());
                int filled = 0;
                for (auto it = rebuilt.cbegin(); it != rebuilt.cend(); ++it) {
                    filled += it.value().isEmpty() ? 0 : 1;
                    EXPECT_EQ(changed.value(it.key()), it.value()) << name << ", book \"" << it.key().toStdString() << "\": " << after << " against Recalculate";
                }
                for (const char* book : {"YL", "(Wkd 1 Star) - Polaris", "Big Rig"})
                    EXPECT_FALSE(rebuilt.value(QLatin1String(book)).isEmpty()) << name << ", " << book;
                EXPECT_GT(filled, 10) << name;
            });
        }
    }

    qint64 noted(Side side)
    {
        qint64 rows = 0;
        onSide(side, [&] {
            SqliteDatabase& log = session().logDb();
            const QString table = QLatin1String(StationQsoBooks::NotedQsosTable);
            rows = log.tableExists(table) ? log.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong() : 0;
        });
        return rows;
    }

    TestSession t;
    std::unique_ptr<SqliteDatabase> m_master;
    qint64 addedId = 0;
};

class MasterUpdateBooksCases : public MasterUpdateBooksTest, public ::testing::WithParamInterface<Own>
{
};

TEST_P(MasterUpdateBooksCases, EveryBookOfBothLogsIsWhatRecalculateMakes)
{
    postTheQsos();
    masterChanges(GetParam());
    const UpdateFromMaster::Result r = update();
    ASSERT_TRUE(r.completed()) << r.message.toStdString();

    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ?"), {ListedId}).toInt(), 6);
        });
        EXPECT_EQ(noted(side), 0) << "the books owe nothing once the update is over";
    }
    expectRecalculateAgrees(GetParam() == Own::Same ? "after an update of the stations worked" : "after an update of our own awards too");
}

INSTANTIATE_TEST_SUITE_P(Master, MasterUpdateBooksCases, ::testing::Values(Own::Same, Own::Changed),
                         [](const ::testing::TestParamInfo<Own>& info) { return info.param == Own::Same ? std::string("StationsWorked") : std::string("OwnAwardsToo"); });

struct StoredCall
{
    const char* name;
    const char* stored;
};

class StoredCallForms : public MasterUpdateBooksTest, public ::testing::WithParamInterface<StoredCall>
{
};

// The station the user added is stored under a form of its call of its own (case, blanks
// around it) and its QSOs under others (a mobile suffix): the master's listing still takes its
// QSOs to the master's Call ID, and the books follow them there as Recalculate makes them.
TEST_P(StoredCallForms, QsosMoveToTheMastersCallIdAndEveryBookIsWhatRecalculateMakes)
{
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [Current Call] = ? WHERE [Call ID] = ?"), {QLatin1String(GetParam().stored), addedId});
    postTheQsos({QStringLiteral("N0NEW/M"), QStringLiteral("n0new"), QStringLiteral(" N0NEW"), QStringLiteral("N0NEW/P")});
    masterChanges(Own::Same);
    const UpdateFromMaster::Result r = update();
    ASSERT_TRUE(r.completed()) << r.message.toStdString();

    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ?"), {ListedId}).toInt(), 6);
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ?"), {addedId}).toInt(), 0);
        });
        EXPECT_EQ(noted(side), 0);
    }
    EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {addedId}).toInt(), 0);
    expectRecalculateAgrees("after the added station's QSOs moved to the master's Call ID");
}

INSTANTIATE_TEST_SUITE_P(Master, StoredCallForms,
                         ::testing::Values(StoredCall{"AsListed", "N0NEW"}, StoredCall{"LowerCase", "n0new"}, StoredCall{"BlanksAround", " N0NEW  "},
                                           StoredCall{"MixedCaseBlanksAfter", "n0New   "}),
                         [](const ::testing::TestParamInfo<StoredCall>& info) { return std::string(info.param.name); });

// The YL/OM book (listed alone) keeps a county's first pair of mobiles, one a YL, on one day,
// band and mode, found when a QSO of that day, band and mode is posted. W3HMI becomes a YL: her
// QSOs on two days of one county, one of them (or none) now a pair with an OM worked minutes
// later, beside a pair that K0YL and K0OM made already on another day.
struct PairDays
{
    const char* name;
    bool pairBetween;   // K0YL and K0OM on the day between W3HMI's two days
    bool pairAfter;     // ... on a day after both
    bool firstDayPair;  // K0OM minutes after W3HMI on her first day
    bool secondDayPair; // ... on her second day
    int expected;       // the day of the pair kept: 1 her first, 2 the day between, 3 her second, 4 the day after,
                        // 5 her second on 40 meters
    bool earlierYl = false; // her second day also: K0YL on 40 meters early, her pair with K0OM on 40 meters late
};

class YlomPairDays : public MasterUpdateBooksTest, public ::testing::WithParamInterface<PairDays>
{
};

TEST_P(YlomPairDays, TheFirstPairIsKeptAsRecalculateKeepsIt)
{
    constexpr qint64 YlId = 4323;
    constexpr qint64 OmId = 4324;
    constexpr qint64 County = 20;
    SqliteDatabase& common = session().commonDb();
    FixtureBuilder::addCountyHunter(common, int(YlId), QStringLiteral("K0YL"), QStringLiteral("Yvonne"), QStringLiteral("KS"), QStringLiteral("Allen"));
    FixtureBuilder::addCountyHunter(common, int(OmId), QStringLiteral("K0OM"), QStringLiteral("Otto"), QStringLiteral("KS"), QStringLiteral("Allen"));
    common.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {YlId});
    for (const char* table : {"County Hunters", "YLs"})
        copyToMaster(QLatin1String(table));
    // No other book reads the county's QSOs for it.
    for (Side side : {User, Mate})
        onSide(side, [&] { session().logDb().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] <> 'YL/OM'")); });
    signIn();
    const PairDays& c = GetParam();
    const QList<QDate> days{{2012, 1, 10}, {2013, 1, 10}, {2014, 1, 10}, {2015, 1, 10}};
    // The QSO IDs of the pair each day would give.
    const QList<QList<qint64>> pairOf{{101, 102}, {103, 104}, {105, 106}, {107, 108}, {110, 111}};
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            post(101, QStringLiteral("W3HMI"), StarId, County, days.at(0));
            if (c.firstDayPair)
                post(102, QStringLiteral("K0OM"), OmId, County, days.at(0), false, QStringLiteral("12:05:00"));
            if (c.pairBetween) {
                post(103, QStringLiteral("K0YL"), YlId, County, days.at(1));
                post(104, QStringLiteral("K0OM"), OmId, County, days.at(1), false, QStringLiteral("12:05:00"));
            }
            post(105, QStringLiteral("W3HMI"), StarId, County, days.at(2));
            if (c.secondDayPair)
                post(106, QStringLiteral("K0OM"), OmId, County, days.at(2), false, QStringLiteral("12:05:00"));
            if (c.earlierYl) {
                // A YL worked first that day on 40 meters, whose pair there (with her, 14:00-14:05)
                // is completed after hers on 20 (12:00-12:05).
                post(109, QStringLiteral("K0YL"), YlId, County, days.at(2), false, QStringLiteral("09:00:00"), QStringLiteral("40"));
                post(110, QStringLiteral("W3HMI"), StarId, County, days.at(2), false, QStringLiteral("14:00:00"), QStringLiteral("40"));
                post(111, QStringLiteral("K0OM"), OmId, County, days.at(2), false, QStringLiteral("14:05:00"), QStringLiteral("40"));
            }
            if (c.pairAfter) {
                post(107, QStringLiteral("K0YL"), YlId, County, days.at(3));
                post(108, QStringLiteral("K0OM"), OmId, County, days.at(3), false, QStringLiteral("12:05:00"));
            }
        });
    }
    // Her mark alone: a second change of her QSOs would post them again from her first day.
    master().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {StarId});
    const UpdateFromMaster::Result r = update();
    ASSERT_TRUE(r.completed()) << r.message.toStdString();

    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            const RecordSet row = session().logDb().query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2] FROM [Book - YL/OM] WHERE [County ID] = ?"), {County});
            ASSERT_EQ(row.recordCount(), 1) << c.name;
            EXPECT_EQ((QList<qint64>{row.row(0).at(0).toLongLong(), row.row(0).at(1).toLongLong()}), pairOf.at(c.expected - 1)) << c.name;
            const BookSnapshot::Books changed = BookSnapshot::Of(session().logDb());
            ASSERT_TRUE(BookRebuild(session()).RecreateBook(QStringLiteral("YL/OM")));
            EXPECT_EQ(changed.value(QStringLiteral("YL/OM")), BookSnapshot::Of(session().logDb()).value(QStringLiteral("YL/OM"))) << c.name << " against Recalculate";
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Master, YlomPairDays,
                         ::testing::Values(PairDays{"PairBetweenHerDays", true, false, false, true, 2},
                                           PairDays{"PairBetweenAndOnHerFirstDay", true, false, true, true, 1},
                                           PairDays{"NoPairBeforeHerSecondDay", false, false, false, true, 3},
                                           PairDays{"LaterPairComesBack", false, true, false, false, 4},
                                           PairDays{"HerSecondDayBeforeALaterPair", false, true, false, true, 3},
                                           PairDays{"HerFirstDayBeforeALaterPair", false, true, true, true, 1},
                                           PairDays{"AnEarlierYlThatDayLeavesHerPairCompletedFirst", false, false, false, true, 3, true}),
                         [](const ::testing::TestParamInfo<PairDays>& info) { return std::string(info.param.name); });

// USA - CA and its Nth Time books give a county to a QSO whose card came back before an earlier
// QSO without one. An earlier QSO of the county that moves to the master's station is posted
// again with the county's later QSOs, oldest first; the county still goes to the carded QSO, as
// Recalculate gives it, whichever book of the series holds it.
TEST_F(MasterUpdateBooksTest, ACardedQsoKeepsItsCountyWhenAnEarlierQsoMovesToTheMastersStation)
{
    postTheQsos();
    const QList<QDate> years{{2011, 4, 10}, {2012, 4, 10}, {2013, 4, 10}, {2015, 4, 10}, {2016, 4, 10}, {2018, 4, 10}};
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            SqliteDatabase& log = session().logDb();
            // In each year's county: N0NEW's QSO, then W3HMI's on no card, then N0RIG's with its card back.
            for (int i = 0; i < years.size(); ++i) {
                const qint64 county = 30 + i;
                const qint64 first = 100 + 3 * i;
                post(first, QStringLiteral("N0NEW"), addedId, county, years.at(i), false, QStringLiteral("10:00:00"));
                post(first + 1, QStringLiteral("W3HMI"), StarId, county, years.at(i), false, QStringLiteral("11:00:00"));
                post(first + 2, QStringLiteral("N0RIG"), RigId, county, years.at(i), false, QStringLiteral("12:00:00"));
                log.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, '2019-01-01', '2019-02-01', 'MRC')"),
                         {first + 2});
                log.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {first + 2, first + 2});
            }
            // The books as Recalculate makes them with the cards.
            BookRebuild rebuild(session());
            ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        });
    }
    // The carded QSOs hold their counties in the series before the update.
    auto cardedHolders = [this](Side side) {
        qint64 held = 0;
        onSide(side, [&] {
            SqliteDatabase& log = session().logDb();
            for (const QString& table : log.tableNames()) {
                const BookCatalogue::Book* book = BookCatalogue::find(table);
                if (!book || !BookRebuild::RanksByCards(*book))
                    continue;
                held += log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] BETWEEN 30 AND 35 AND [QSO ID] IN (102, 105, 108, 111, 114, 117)")
                                       .arg(SchemaNames::QuoteTableName(table)))
                            .toLongLong();
            }
        });
        return held;
    };
    for (Side side : {User, Mate})
        ASSERT_GT(cardedHolders(side), 0);
    masterChanges(Own::Same);
    const UpdateFromMaster::Result r = update();
    ASSERT_TRUE(r.completed()) << r.message.toStdString();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ?"), {ListedId}).toInt(), 12);
        });
    }
    expectRecalculateAgrees("after an update that moves earlier QSOs of counties held by carded QSOs");
}

// A master with nothing new reposts nothing: no book row moves and no note is left.
TEST_F(MasterUpdateBooksTest, AnUpdateThatChangesNothingLeavesEveryBookAsItWas)
{
    postTheQsos();
    const BookSnapshot::Books user = booksOf(User);
    const BookSnapshot::Books mate = booksOf(Mate);
    const UpdateFromMaster::Result r = update();
    ASSERT_TRUE(r.completed()) << r.message.toStdString();
    EXPECT_EQ(booksOf(User), user);
    EXPECT_EQ(booksOf(Mate), mate);
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_FALSE(session().logDb().tableExists(QLatin1String(StationQsoBooks::NotedQsosTable))) << "nothing was noted";
        });
    }
}

// The update refills the awards and merges the marks with rows the shared database holds
// already: no station changed, so no QSO of either log is noted for its books to follow.
TEST_F(MasterUpdateBooksTest, RowsWrittenAgainAsTheyWereNoteNoQso)
{
    postTheQsos();
    struct Counting : StationQsoBooks
    {
        std::shared_ptr<StationQsoBooks> real;
        qint64 finished = 0;
        qint64 MoveQsos(const QString& a, qint64 b, qint64 c, qint64 d, const QString& e) override { return real->MoveQsos(a, b, c, d, e); }
        qint64 RepostQsos(const QString& a, qint64 b, qint64 c) override { return real->RepostQsos(a, b, c); }
        void NoteStationQsos(const QString& a, qint64 b, qint64 c) override { real->NoteStationQsos(a, b, c); }
        void RolledBack() override { real->RolledBack(); }
        qint64 FinishNotedQsos(const QString& call, qint64 id) override
        {
            const qint64 rows = real->FinishNotedQsos(call, id);
            finished += rows;
            return rows;
        }
    };
    auto counting = std::make_shared<Counting>();
    counting->real = std::make_shared<QsoStationMove>(session());
    CountyHunterDirectory::of(session()).setStationQsoBooks(counting);
    const BookSnapshot::Books user = booksOf(User);
    ASSERT_TRUE(update().completed());
    CountyHunterDirectory::of(session()).setStationQsoBooks(counting->real);
    EXPECT_EQ(counting->finished, 0);
    EXPECT_EQ(booksOf(User), user);
}

// A station's QSOs posted again (its marks changed, or a note finished after a change that rolled
// back) leave alone a listed book that no posting writes and no Recalculate makes again: its rows
// would be gone for good.
TEST_F(MasterUpdateBooksTest, AStationPostedAgainKeepsTheRowsOfABookNothingPosts)
{
    postTheQsos();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            SqliteDatabase& log = session().logDb();
            ASSERT_TRUE(log.tableExists(QStringLiteral("Book - SSB")));
            log.exec(QStringLiteral("INSERT INTO [Book - SSB] ([County ID], [QSO ID]) SELECT [County ID], [QSO ID] FROM [QSO - Master] WHERE [Call ID] = ?"),
                     {RigId});
            ASSERT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - SSB]")).toInt(), 2);
        });
    }
    QsoStationMove move(session());
    EXPECT_EQ(move.RepostQsos(UserCall, UserId, RigId), 2);
    EXPECT_EQ(move.RepostQsos(MateCall, MateId, RigId), 2);
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - SSB] b INNER JOIN [QSO - Master] q ON q.[QSO ID] = b.[QSO ID] "
                                                              "WHERE q.[Call ID] = ?"),
                                               {RigId})
                          .toInt(),
                      2)
                << (side == User ? "the user's log" : "the team mate's log");
        });
    }
}

// A deleted QSO takes its rows out of such a book too, and only its own.
TEST_F(MasterUpdateBooksTest, ADeletedQsoLeavesNoRowInABookNothingPosts)
{
    postTheQsos();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            SqliteDatabase& log = session().logDb();
            log.exec(QStringLiteral("INSERT INTO [Book - SSB] ([County ID], [QSO ID]) SELECT [County ID], [QSO ID] FROM [QSO - Master] WHERE [Call ID] = ?"),
                     {RigId});
            const qint64 gone = log.scalar(QStringLiteral("SELECT min([QSO ID]) FROM [QSO - Master] WHERE [Call ID] = ?"), {RigId}).toLongLong();
            LogQsoEditor editor(session());
            ASSERT_TRUE(editor.DeleteQSOs({gone}).ok());
            EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - SSB] WHERE abs([QSO ID]) = ?"), {gone}).toInt(), 0)
                << (side == User ? "the user's log" : "the team mate's log");
            EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - SSB]")).toInt(), 1);
        });
    }
}

// A crash after a table's commit and before the team mate's books followed leaves a note in his
// log; the next sign-in finishes it.
TEST_F(MasterUpdateBooksTest, TheNextSignInFinishesWhatACrashLeftNoted)
{
    postTheQsos();
    masterChanges(Own::Same);
    // The update as the crash leaves it: the QSOs and stations changed, the team mate's books not.
    struct CrashBeforeTheMate : StationQsoBooks
    {
        std::shared_ptr<StationQsoBooks> real;
        QString user;
        qint64 MoveQsos(const QString& a, qint64 b, qint64 c, qint64 d, const QString& e) override { return real->MoveQsos(a, b, c, d, e); }
        qint64 RepostQsos(const QString& a, qint64 b, qint64 c) override { return real->RepostQsos(a, b, c); }
        void NoteStationQsos(const QString& a, qint64 b, qint64 c) override { real->NoteStationQsos(a, b, c); }
        void RolledBack() override { real->RolledBack(); }
        qint64 FinishNotedQsos(const QString& call, qint64 id) override { return call == user ? real->FinishNotedQsos(call, id) : 0; }
    };
    auto crash = std::make_shared<CrashBeforeTheMate>();
    crash->real = std::make_shared<QsoStationMove>(session());
    crash->user = UserCall;
    CountyHunterDirectory::of(session()).setStationQsoBooks(crash);
    ASSERT_TRUE(update().completed());
    CountyHunterDirectory::of(session()).setStationQsoBooks(std::make_shared<QsoStationMove>(session()));
    EXPECT_EQ(noted(User), 0);
    EXPECT_GT(noted(Mate), 0);

    // What the sign-in does for each log (StartupSteps::FinishNotedStationBooks).
    EXPECT_GT(CountyHunterDirectory::of(session()).stationQsoBooks()->FinishNotedQsos(MateCall, MateId), 0);
    EXPECT_EQ(noted(Mate), 0);
    expectRecalculateAgrees("after the sign-in finished the note");
}

} // namespace

} // namespace master_update_books_test
