// SPDX-License-Identifier: GPL-3.0-or-later
// Replace Call hands the QSOs of a station the user added to the master station it turned out to
// be. The master station holds awards and marks the added one lacked, so the books of every log
// whose QSOs moved must be made again: after the replacement each book of the user's log and of
// the team mate's equals a Recalculate of it, row for row.
#include "BookSnapshot.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/MiscDirectoryLists.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "qso/clsQSO.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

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
        // The user and the team mate are far enough into the series that the star, chain and
        // window books all have their say.
        const QList<std::tuple<qint64, int, QDate>> awards{
            {UserId, 1001, {2005, 1, 1}}, {UserId, 1002, {2008, 1, 1}},           {UserId, 1003, {2012, 5, 5}},
            {UserId, AwardIds::FiveStar, {2009, 9, 9}}, {UserId, AwardIds::Bingo, {2007, 7, 7}}, {UserId, 301, {2010, 10, 10}},
            {MateId, 1001, {2006, 2, 2}}, {MateId, AwardIds::FiveStar, {2013, 3, 3}}, {MateId, AwardIds::Bingo, {2008, 8, 8}}};
        for (const auto& [id, award, date] : awards)
            FixtureBuilder::addAward(common, int(id), award, date, id == UserId ? UserCall : MateCall);
        common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
                    {UserCall, MateCall, UserId, MateId});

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
    void post(qint64 qsoId, const QString& call, qint64 callId, qint64 county, const QDate& date)
    {
        SqliteDatabase& log = session().logDb();
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                "[Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                "VALUES (?, ?, ?, ?, 600, ?, '12:00:00', '14.336', 'SSB', '', '20', '59', '59', 'M', 'F')"),
                 {qsoId, call, callId, county, date.toString(Qt::ISODate)});
        clsQSO q;
        q.ReadStored(session(), qsoId);
        clsBook::of(session()).PostAll(q, false);
    }

    // Six mobile QSOs with N0NEW (his counties 5 to 10) and one with W3HMI, in date order.
    void postTheQsos()
    {
        const QList<QDate> days{{2011, 4, 1}, {2012, 4, 2}, {2013, 4, 3}, {2015, 4, 4}, {2016, 4, 5}, {2018, 4, 6}};
        for (Side side : {User, Mate}) {
            onSide(side, [&] {
                for (int i = 0; i < 6; ++i) {
                    if (i == 3)
                        post(7, QStringLiteral("W3HMI"), MasterId, 11, QDate(2014, 4, 7));
                    post(i + 1, QStringLiteral("N0NEW"), addedId, 5 + i, days.at(i));
                }
            });
        }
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
                // The books that tell a star holder or a YL from another station have rows to compare.
                for (const char* book : {"USA-PA - W", "(Wkd 1 Star) - Polaris"})
                    EXPECT_FALSE(rebuilt.value(QLatin1String(book)).isEmpty()) << name << ", " << book;
                EXPECT_GT(filled, 10) << name;
            });
        }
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

// A station's YL mark, given or taken on the directory screens, reaches the books of both logs.
struct MarkCase
{
    const char* name;
    void (*change)(Session& session, qint64 addedId);
};

class StationMarkBooksTest : public ReplaceCallBooksTest, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(StationMarkBooksTest, EveryBookOfBothLogsIsWhatRecalculateMakes)
{
    postTheQsos();
    t.prompt().allowAnyTell();
    GetParam().change(session(), addedId);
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
                      MarkCase{"ListRemovesYL", [](Session& session, qint64) { MiscDirectoryLists(session).DeleteYL(QStringLiteral("W3HMI")); }}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

} // namespace
