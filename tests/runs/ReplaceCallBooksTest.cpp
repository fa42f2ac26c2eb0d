// SPDX-License-Identifier: GPL-3.0-or-later
// Replace Call hands the QSOs of a station the user added to the master station it turned out to
// be. The master station holds awards and marks the added one lacked, so the books of every log
// whose QSOs moved must be made again: after the replacement each book of the user's log, of
// the team mate's and of every other log of the data folder equals a Recalculate of it, row for
// row, the other logs' as their owners recalculate them.
#include "BookSnapshot.h"
#include "books/AwardBookState.h"
#include "books/AwardBooks.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/MiscDirectoryLists.h"
#include "directory/StationQsoBooks.h"
#include "directory/colCountyHunters.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/TeamBooksFixture.h"
#include "qso/clsQSO.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace replace_call_books_test {

namespace {

const QString UserCall = QStringLiteral("K0BEN");
const QString MateCall = QStringLiteral("K0MAT");
constexpr qint64 UserId = 1;
constexpr qint64 MateId = 2;
constexpr qint64 MasterId = 4321; // W3HMI: holds USA - CA (1001) from 2010-06-01, a YL

enum Side { User, Mate };

class ReplaceCallBooksTest : public ::testing::Test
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
        FixtureBuilder::addCountyHunter(common, MasterId, QStringLiteral("W3HMI"), QStringLiteral("Helen"), QStringLiteral("PA"), QStringLiteral("Bucks"));
        common.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {MasterId});
        FixtureBuilder::addAward(common, MasterId, 1001, QDate(2010, 6, 1), QStringLiteral("W3HMI"));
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

        // N0NEW, added by hand: no awards, no marks.
        clsCountyHunter added;
        added.setCurrentCall(QStringLiteral("N0NEW"));
        added.setFirstName(QStringLiteral("New"));
        CountyHunters::AddNew(session(), added, addedId, false, false);
        ASSERT_GE(addedId, 100000);
    }

    Session& session() { return t.session(); }

    template <typename Work>
    void onSide(Side side, Work&& work)
    {
        std::optional<ScopedCallSwitch> switched;
        if (side == Mate)
            switched.emplace(session(), MateCall, MateId);
        work();
    }

    // One QSO stored in the current call's log and posted to its books, as an entry screen does.
    void post(qint64 qsoId, const QString& call, qint64 callId, qint64 county, const QDate& date) { post(session(), qsoId, call, callId, county, date); }
    static void post(Session& in, qint64 qsoId, const QString& call, qint64 callId, qint64 county, const QDate& date)
    {
        storeQso(in.logDb(), qsoId, call, callId, county, date);
        clsQSO q;
        q.ReadStored(in, qsoId);
        clsBook::of(in).PostAll(q, false);
    }
    static void storeQso(SqliteDatabase& log, qint64 qsoId, const QString& call, qint64 callId, qint64 county, const QDate& date)
    {
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                "[Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                "VALUES (?, ?, ?, ?, 600, ?, '12:00:00', '14.336', 'SSB', '', '20', '59', '59', 'M', 'F')"),
                 {qsoId, call, callId, county, date.toString(Qt::ISODate)});
    }

    // Six mobile QSOs with N0NEW (his counties 5 to 10) and one with W3HMI, in date order.
    template <typename Post>
    void theQsos(Post&& post)
    {
        const QList<QDate> days{{2011, 4, 1}, {2012, 4, 2}, {2013, 4, 3}, {2015, 4, 4}, {2016, 4, 5}, {2018, 4, 6}};
        for (int i = 0; i < 6; ++i) {
            if (i == 3)
                post(7, QStringLiteral("W3HMI"), MasterId, 11, QDate(2014, 4, 7));
            post(i + 1, QStringLiteral("N0NEW"), addedId, 5 + i, days.at(i));
        }
    }
    void postTheQsos()
    {
        for (Side side : {User, Mate})
            onSide(side, [&] { theQsos([&](auto... a) { post(a...); }); });
    }

    // Every book of the log against a Recalculate of it in the same session.
    static void expectRecalculateAgreesIn(Session& in, const std::string& name, const char* after)
    {
        const BookSnapshot::Books changed = BookSnapshot::Of(in.logDb());
        BookRebuild rebuild(in);
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(in)), BookRebuild::Outcome::Rebuilt) << name;
        const BookSnapshot::Books rebuilt = BookSnapshot::Of(in.logDb());
        int filled = 0;
        for (auto it = rebuilt.cbegin(); it != rebuilt.cend(); ++it) {
            filled += it.value().isEmpty() ? 0 : 1;
            EXPECT_EQ(changed.value(it.key()), it.value()) << name << ", book \"" << it.key().toStdString() << "\": " << after << " against Recalculate";
        }
        // The books that tell a star holder or a YL from another station have rows to compare.
        for (const char* book : {"USA-PA - W", "(Wkd 1 Star) - Polaris"})
            EXPECT_FALSE(rebuilt.value(QLatin1String(book)).isEmpty()) << name << ", " << book;
        EXPECT_GT(filled, 10) << name;
    }

    // Every book of both logs against a Recalculate of it.
    void expectRecalculateAgrees(const char* after)
    {
        for (Side side : {User, Mate})
            onSide(side, [&] { expectRecalculateAgreesIn(session(), side == User ? "user" : "team mate", after); });
    }

    TestSession t;
    qint64 addedId = 0;
};

TEST_F(ReplaceCallBooksTest, EveryBookOfBothLogsIsWhatRecalculateMakes)
{
    postTheQsos();
    CountyHunters::ReplaceNewCall(session(), QStringLiteral("W3HMI"), QStringLiteral("N0NEW"), MasterId, addedId);

    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ? AND [Call] = 'W3HMI'"), {MasterId}).toInt(), 7);
            EXPECT_FALSE(BookSnapshot::Of(session().logDb()).value(QStringLiteral("YL")).isEmpty());
        });
    }
    expectRecalculateAgrees("after Replace Call");
}

// Eleven more logs in the data folder, each its owner's: a session of its own, signed in as he
// would be (his station, preferences, award books and windows, book list and filters).
class OwnerSignIn
{
public:
    OwnerSignIn(TestSession& t, const QString& call, qint64 callId)
        : m_session(t.settings(), t.prompt(), t.clock())
    {
        m_session.setDataFolder(t.folder());
        m_session.setUserCall(call);
        m_session.setCurrentCall(call);
        m_session.setCurrentCallId(callId);
        CountyHunters::GetAll(m_session);
        CountyHunters::SetUpCountyHunterMe(m_session);
        m_session.userSettings().GetPreferences();
        clsBook::Open(m_session);
        CreateAwardBooks(m_session);
        LoadNthTimeWindows(m_session);
        BookLists::LoadSessionBookLists(m_session);
        AwardBookState::of(m_session).filter().LoadFilters(m_session);
    }
    Session& session() { return m_session; }

private:
    Session m_session;
};

struct Owner
{
    QString call;
    qint64 id;
};

class ReplaceCallOtherLogsTest : public ReplaceCallBooksTest
{
protected:
    void SetUp() override
    {
        ReplaceCallBooksTest::SetUp();
        SqliteDatabase& common = session().commonDb();
        // Owners with and without star, chain and BINGO awards, YLs among them; one log's call is
        // not in the directory.
        for (int i = 0; i < 11; ++i) {
            const Owner o{QStringLiteral("K%1OWN").arg(i), 11 + i};
            owners << o;
            FixtureBuilder::addCountyHunter(common, int(o.id), o.call, QStringLiteral("Own"), QStringLiteral("OH"), QStringLiteral("Adams"));
            if (i % 2 == 1)
                common.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {o.id});
            if (i % 3 == 0)
                FixtureBuilder::addAward(common, int(o.id), 1001, QDate(2009, 1, 1 + i), o.call);
            if (i % 3 == 1) {
                FixtureBuilder::addAward(common, int(o.id), 1001, QDate(2005, 5, 5), o.call);
                FixtureBuilder::addAward(common, int(o.id), 1002, QDate(2013, 1, 1 + i), o.call);
                FixtureBuilder::addAward(common, int(o.id), AwardIds::FiveStar, QDate(2012, 2, 2), o.call);
                FixtureBuilder::addAward(common, int(o.id), AwardIds::Bingo, QDate(2010, 3, 3), o.call);
            }
        }
        CountyHunters::GetAll(session());

        // Each log a copy of the user's, with every book listed and empty and no QSOs yet.
        const QString userLog = session().logPath(UserCall);
        session().closeAll();
        for (const Owner& o : owners)
            ASSERT_TRUE(QFile::copy(userLog, session().logPath(o.call)));
        ASSERT_TRUE(QFile::copy(userLog, session().logPath(Unknown)));
    }

    const QString Unknown = QStringLiteral("K9ZZZ");
    QList<Owner> owners;
};

TEST_F(ReplaceCallOtherLogsTest, EveryBookOfEveryLogIsWhatItsOwnersRecalculateMakes)
{
    postTheQsos();
    for (const Owner& o : owners) {
        OwnerSignIn owner(t, o.call, o.id);
        theQsos([&](auto... a) { post(owner.session(), a...); });
    }
    {
        SqliteDatabase unknown(session().logPath(Unknown));
        theQsos([&](auto... a) { storeQso(unknown, a...); });
    }

    // Only the log whose owner is not known keeps its books, and the user is told so.
    t.prompt().expectTell(QStringLiteral("County Hunter - K9ZZZ.mdb"));
    CountyHunters::ReplaceNewCall(session(), QStringLiteral("W3HMI"), QStringLiteral("N0NEW"), MasterId, addedId);
    ASSERT_FALSE(t.prompt().shown().isEmpty());
    for (const Owner& o : owners)
        EXPECT_FALSE(t.prompt().shown().last().text.contains(o.call)) << o.call.toStdString() << " is named among the logs whose books were kept";

    const QString moved = QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ? AND [Call] = 'W3HMI'");
    expectRecalculateAgrees("after Replace Call");
    for (const Owner& o : owners) {
        OwnerSignIn owner(t, o.call, o.id);
        EXPECT_EQ(owner.session().logDb().scalar(moved, {MasterId}).toInt(), 7) << o.call.toStdString();
        expectRecalculateAgreesIn(owner.session(), o.call.toStdString(), "after Replace Call");
    }
    SqliteDatabase unknown(session().logPath(Unknown));
    EXPECT_EQ(unknown.scalar(moved, {MasterId}).toInt(), 7);
    EXPECT_FALSE(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM common.[County Hunters] WHERE [Call ID] = ?"), {addedId}).toBool());
}

// A station's marks and awards, given, changed or taken on the directory screens, reach the books
// of both logs: another station's through its QSOs, the user's and the team mate's own through
// every book of their own log (their awards set the windows of whole series).
struct MarkCase
{
    const char* name;
    void (*change)(Session& session, qint64 addedId);
    // Before the QSOs are posted.
    void (*prepare)(Session& session) = nullptr;
    // Only the team mate's log, a file of its own, reads the change: it cannot be stored together
    // with the shared tables.
    bool mateLogOnly = false;
};

// The certificate number of a station's award.
int certificate(Session& session, int awardId, qint64 callId)
{
    return session.commonDb()
        .scalar(QStringLiteral("SELECT [Certificate Number] FROM [Worked all Counties] WHERE [Award ID] = ? AND [Call ID] = ?"), {awardId, callId})
        .toInt();
}

class StationMarkBooksTest : public ReplaceCallBooksTest, public ::testing::WithParamInterface<MarkCase>
{
protected:
    void postWithPreparation()
    {
        t.prompt().allowAnyTell();
        if (GetParam().prepare)
            GetParam().prepare(session());
        postTheQsos();
    }
    // What a fresh sign-in reads of the awards, so that the Recalculate compared with is the one
    // the user would make after signing in again.
    void readAwardsAsSignInDoes()
    {
        CreateAwardBooks(session());
        SetTeamMateAwardNames(session());
        LoadNthTimeWindows(session());
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
    }
    // The shared tables that hold the marks and awards, row by row.
    QStringList marksAndAwards()
    {
        QStringList rows;
        SqliteDatabase& common = session().commonDb();
        for (const char* sql : {"SELECT [Call ID] FROM [YLs] ORDER BY 1", "SELECT [Call ID], [Inactive] FROM [Big Rigs] ORDER BY 1",
                                "SELECT [Call ID], [Award ID], [Certificate Number], [Award Date] FROM [Worked all Counties] ORDER BY 1, 2, 3"}) {
            RecordSet rs = common.query(QLatin1String(sql));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << rs.value(i).toString();
                rows << QLatin1String(sql).mid(7, 12) + cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    // Every book of the log refuses to be written, or is written again.
    static void refuseBookWrites(SqliteDatabase& log, bool refuse)
    {
        Transaction tx(log);
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                const QString trigger = SchemaNames::QuoteTableName(QStringLiteral("refuse %1 %2").arg(b.table, QLatin1String(event)));
                if (refuse)
                    log.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                                 .arg(trigger, QLatin1String(event), SchemaNames::QuoteTableName(b.table)));
                else
                    log.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
            }
        }
        tx.commit();
    }
    // The marks of every directory entry in memory.
    QStringList entryMarks()
    {
        QStringList marks;
        const colCountyHunters& dir = CountyHunterDirectory::of(session()).directory();
        for (int i = 0; i < dir.Count(); ++i)
            marks << QStringLiteral("%1 %2 %3").arg(dir.at(i).CurrentCall()).arg(dir.at(i).IsYl()).arg(dir.at(i).IsBigRig());
        const clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        marks << QStringLiteral("own %1 %2").arg(own.IsYl()).arg(own.IsBigRig());
        return marks;
    }
};

TEST_P(StationMarkBooksTest, EveryBookOfBothLogsIsWhatRecalculateMakes)
{
    postWithPreparation();
    GetParam().change(session(), addedId);
    readAwardsAsSignInDoes();
    expectRecalculateAgrees(GetParam().name);
}

// The change and the books of the user's log are stored together: when the books cannot be
// written, the marks and awards stay as they were, in the tables and in memory, and so do the
// books of both logs.
TEST_P(StationMarkBooksTest, BooksThatCannotBeWrittenLeaveTheChangeUnmade)
{
    if (GetParam().mateLogOnly)
        GTEST_SKIP() << "only the team mate's log reads the change";
    postWithPreparation();
    const QStringList tablesBefore = marksAndAwards();
    const QStringList entriesBefore = entryMarks();
    QList<BookSnapshot::Books> booksBefore;
    for (Side side : {User, Mate})
        onSide(side, [&] { booksBefore << BookSnapshot::Of(session().logDb()); });
    refuseBookWrites(session().logDb(), true);

    EXPECT_ANY_THROW(GetParam().change(session(), addedId));

    EXPECT_EQ(marksAndAwards(), tablesBefore);
    EXPECT_EQ(entryMarks(), entriesBefore);
    int i = 0;
    for (Side side : {User, Mate})
        onSide(side, [&] { EXPECT_TRUE(BookSnapshot::Of(session().logDb()) == booksBefore.at(i++)) << (side == User ? "user" : "team mate"); });
}

// The team mate's log is a file of its own, whose books follow once the change is committed. When
// they cannot (a crash, a disk that refuses them), what they owe is kept in his log, and the next
// sign-in makes them what Recalculate makes.
TEST_P(StationMarkBooksTest, TheTeamMatesBooksThatCouldNotFollowAtOnceFollowAtTheNextSignIn)
{
    postWithPreparation();
    const QStringList tablesBefore = marksAndAwards();
    refuseBookWrites(session().logDb(MateCall), true);
    try {
        GetParam().change(session(), addedId);
    } catch (const std::exception&) {
        // The change is told as failed for the team mate's log; it is kept.
    }
    EXPECT_NE(marksAndAwards(), tablesBefore) << "the change is stored";
    refuseBookWrites(session().logDb(MateCall), false);

    // What the sign-in does for each log (StartupSteps::FinishNotedStationBooks), after a fresh
    // read of the awards.
    readAwardsAsSignInDoes();
    CountyHunterDirectory::of(session()).stationQsoBooks()->FinishNotedQsos(MateCall, MateId);
    EXPECT_FALSE(session().logDb(MateCall).tableExists(QLatin1String(StationQsoBooks::NotedQsosTable))) << "the finished note leaves nothing";
    expectRecalculateAgrees(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, StationMarkBooksTest,
    ::testing::Values(MarkCase{"ChangeGivesYL",
                               [](Session& session, qint64 addedId) {
                                   clsCountyHunter record = CountyHunterDirectory::of(session).directory().Item(QStringLiteral("N0NEW"));
                                   ASSERT_EQ(record.CallID(), addedId);
                                   CountyHunters::Change(session, record, true, false, CountyHunters::ContactFields::Keep);
                               }},
                      MarkCase{"ListAddsYL", [](Session& session, qint64) { MiscDirectoryLists(session).AddYL(QStringLiteral("N0NEW")); }},
                      MarkCase{"ListRemovesYL", [](Session& session, qint64) { MiscDirectoryLists(session).DeleteYL(QStringLiteral("W3HMI")); }},
                      MarkCase{"ListAddsBigRig", [](Session& session, qint64) { MiscDirectoryLists(session).AddBigRig(QStringLiteral("N0NEW")); }},
                      MarkCase{"ListRemovesBigRig", [](Session& session, qint64) { MiscDirectoryLists(session).DeleteBigRig(QStringLiteral("W3HMI")); },
                               [](Session& session) { MiscDirectoryLists(session).AddBigRig(QStringLiteral("W3HMI")); }},
                      MarkCase{"ListAddsAnotherStationsStar",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).AddAward(1001, QStringLiteral("USA - CA 1"), QStringLiteral("N0NEW"), QStringLiteral("06/01/2012"));
                               }},
                      // The certificate goes from one station to another: both holders' QSOs move.
                      MarkCase{"ListChangesAnotherStationsStar",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).ChangeAward(1001, QStringLiteral("USA - CA 1"), certificate(session, 1001, MasterId),
                                                                           QStringLiteral("N0NEW"), QStringLiteral("06/01/2012"));
                               }},
                      // N0NEW holds a star too, so that the star books keep rows to compare.
                      MarkCase{"ListDeletesAnotherStationsStar",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).DeleteAward(1001, certificate(session, 1001, MasterId), QStringLiteral("W3HMI"));
                               },
                               [](Session& session) {
                                   MiscDirectoryLists(session).AddAward(1001, QStringLiteral("USA - CA 1"), QStringLiteral("N0NEW"), QStringLiteral("06/01/2012"));
                               }},
                      MarkCase{"ListAddsUsersOwnAward",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).AddAward(1004, QStringLiteral("USA - CA 4"), UserCall, QStringLiteral("06/01/2016"));
                               }},
                      MarkCase{"ListChangesUsersOwnAward",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).ChangeAward(1003, QStringLiteral("USA - CA 3"), certificate(session, 1003, UserId), UserCall,
                                                                           QStringLiteral("04/01/2015"));
                               }},
                      MarkCase{"ListDeletesUsersOwnAward",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).DeleteAward(1003, certificate(session, 1003, UserId), UserCall);
                               }},
                      MarkCase{"ListAddsMatesOwnAward",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).AddAward(1002, QStringLiteral("USA - CA 2"), MateCall, QStringLiteral("06/01/2012"));
                               },
                               nullptr, true},
                      MarkCase{"ListDeletesMatesOwnFiveStar",
                               [](Session& session, qint64) {
                                   MiscDirectoryLists(session).DeleteAward(AwardIds::FiveStar, certificate(session, AwardIds::FiveStar, MateId), MateCall);
                               },
                               nullptr, true}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace replace_call_books_test
