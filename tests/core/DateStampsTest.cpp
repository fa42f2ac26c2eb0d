// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateStamps.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace date_stamps_test {

namespace {

// UserId goes with the call K1ABC and MateId with N3GHI in the sign-ins below; each has its own
// row in the shared stamp table.
constexpr qint64 UserId = FixtureBuilder::Ids::AliceCallId;
constexpr qint64 MateId = FixtureBuilder::Ids::CarolCallId;

class DateStampsTest : public ::testing::Test
{
protected:
    TestSession ts;

    // The order matters: files first, then the sign-in that opens the log, then the call ID, and
    // then the linked tables, through which the log's connection reads [Date Stamp - Common]. The
    // clock is set to 45 seconds past the minute so that cutting to the minute shows.
    DateStampsTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        session().setCurrentCallId(UserId);
        LinkCommonTables(session());
        ts.clock().set(QDateTime(QDate(2024, 6, 15), QTime(14, 30, 45), Qt::UTC));
    }

    Session& session() { return ts.session(); }
    // The stamp that the check writes for a moment of the clock: local time, whole minutes.
    static QString stamp(const QDateTime& utc)
    {
        // Converting here instead of writing fixed texts keeps the tests right in any time zone.
        // The literal 00 in the format drops the seconds, so 45 becomes 00.
        const QDateTime local = utc.toLocalTime();
        return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
    }
    SqliteDatabase& log() { return session().logDb(); }

    // The main. prefix names the log's own file, which keeps this table apart from those of
    // attached databases.
    QString logStamp() { return log().scalar(QStringLiteral("SELECT [Date Stamp] FROM main.[Date Stamp]")).toString(); }
    QString commonStamp(qint64 id = UserId)
    {
        // Without a row for the user the result is null and becomes an empty string; a later test
        // uses that to show that no shared stamp exists yet.
        return log().scalar(QStringLiteral("SELECT [Date Stamp] FROM [Date Stamp - Common] WHERE [User ID] = ?"), {id}).toString();
    }
    // Both files signed in once: their stamps hold the same minute.
    void signedInBefore(const QDateTime& at)
    {
        // The clock stays at this moment, so a test that needs a later sign-in must set it again.
        // A failed ASSERT leaves only this helper, not the test that called it.
        ts.clock().set(at);
        ASSERT_TRUE(CheckDateStamps(session(), UserId, MateId));
    }
};

TEST_F(DateStampsTest, TheFirstSignInMakesBothStampsWithNowCutToTheMinute)
{
    EXPECT_TRUE(CheckDateStamps(session(), UserId, MateId));
    const QString now = stamp(ts.clock().nowUtc());
    EXPECT_EQ(logStamp(), now);
    EXPECT_EQ(commonStamp(), now);
    // The third argument gives the team mate a shared row as well, with the same minute.
    EXPECT_EQ(commonStamp(MateId), now);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM main.[Date Stamp]")).toInt(), 1);
}

TEST_F(DateStampsTest, EqualStampsAskNothingAndMoveToNow)
{
    signedInBefore(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC));
    ts.clock().set(QDateTime(QDate(2024, 6, 15), QTime(14, 30), Qt::UTC));
    // Five days have passed on the clock, but only the two stamps are compared with each other,
    // not with the present. They are equal, so both move on without a question.
    EXPECT_TRUE(CheckDateStamps(session(), UserId));
    EXPECT_EQ(logStamp(), stamp(ts.clock().nowUtc()));
    EXPECT_EQ(commonStamp(), stamp(ts.clock().nowUtc()));
}

TEST_F(DateStampsTest, DifferentStampsAskAndNoStopsWithBothStampsKept)
{
    signedInBefore(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC));
    // The log was restored from a copy made a day and two hours earlier.
    const QString restored = QDateTime::fromString(commonStamp(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).addSecs(-26 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The log is now 26 hours behind the shared stamp, which the message has to split into 1 day,
    // 2 hours and 0 minutes.
    log().exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = ?"), {restored});
    ts.clock().set(QDateTime(QDate(2024, 6, 15), QTime(14, 30), Qt::UTC));

    // The text given is only a part of the full message; its beginning and end are checked
    // separately further down.
    ts.prompt().expectAsk(QStringLiteral("This is a difference of: 1 Days 2 hours 0 minutes"), Prompt::No);
    EXPECT_FALSE(CheckDateStamps(session(), UserId));
    ts.prompt().verify();
    EXPECT_EQ(session().lastAnswer(), Prompt::No);
    EXPECT_EQ(logStamp(), restored);
    EXPECT_EQ(commonStamp(), stamp(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC)));
    const auto& shown = ts.prompt().shown().last();
    EXPECT_EQ(shown.icon, Prompt::Icon::Critical);
    EXPECT_EQ(shown.defaultAnswer, Prompt::No);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("WARNING  WARNING  WARNING\r\n\r\n")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("  County Hunter - K1ABC is dated:  ")
                                    + QDateTime::fromString(restored, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
    const QDateTime common = QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC).toLocalTime();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("  County Hunter - Common is dated: ") + common.toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral("By pressing 'No', Vurida will stop !")));

    // The No above left both stamps as they were, so the same difference leads to the same
    // question again. Yes accepts it and brings both to the present minute.
    ts.prompt().expectAsk(QStringLiteral("WARNING"), Prompt::Yes);
    EXPECT_TRUE(CheckDateStamps(session(), UserId));
    EXPECT_EQ(logStamp(), stamp(ts.clock().nowUtc()));
    EXPECT_EQ(commonStamp(), stamp(ts.clock().nowUtc()));
}

TEST_F(DateStampsTest, WhileTheLinkFailedDifferentStampsAreNotAskedAbout)
{
    signedInBefore(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC));
    log().exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = '2024-01-01 00:00:00'"));
    // The stamps are more than five months apart, yet with this flag set no question comes up, and
    // both are still written with the same new minute.
    session().setLinkFailed(true);
    EXPECT_TRUE(CheckDateStamps(session(), UserId));
    EXPECT_EQ(logStamp(), commonStamp());
}

TEST_F(DateStampsTest, AUserWithoutASharedStampGetsOneAndIsComparedNextTime)
{
    // Another user of the folder made the shared table.
    ASSERT_TRUE(CheckDateStamps(session(), MateId));
    EXPECT_TRUE(commonStamp(UserId).isEmpty());
    ts.clock().advance(3600);
    // The log already has a stamp from an hour ago, but this user has no shared row to compare it
    // with, so the check only writes both. From then on a difference counts: 1800 seconds give the
    // 30 minutes below.
    EXPECT_TRUE(CheckDateStamps(session(), UserId));
    EXPECT_EQ(commonStamp(UserId), stamp(ts.clock().nowUtc()));

    log().exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = ?"),
               {QDateTime::fromString(commonStamp(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).addSecs(-1800).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    ts.prompt().expectAsk(QStringLiteral("0 Days 0 hours 30 minutes"), Prompt::Yes);
    EXPECT_TRUE(CheckDateStamps(session(), UserId));
}

TEST_F(DateStampsTest, ALogMeetingExistingSharedStampsForTheFirstTimeIsNotCompared)
{
    // The user's sign-in made the shared stamps, with a row for the team mate too.
    signedInBefore(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC));
    // Puts an old No in place, so the Yes expected after the check must have been set by the check
    // itself.
    session().setLastAnswer(Prompt::No);

    // Days later the team mate signs in with his own log for the first time.
    FixtureBuilder(ts).signIn(QStringLiteral("N3GHI"));
    session().setCurrentCallId(MateId);
    LinkCommonTables(session());
    ts.clock().set(QDateTime(QDate(2024, 6, 15), QTime(14, 30), Qt::UTC));
    EXPECT_TRUE(CheckDateStamps(session(), MateId)); // the scripted prompt fails on any question
    EXPECT_EQ(session().lastAnswer(), Prompt::Yes);
    const QString now = stamp(ts.clock().nowUtc());
    EXPECT_EQ(logStamp(), now);
    EXPECT_EQ(commonStamp(MateId), now);
    // The user's own shared row keeps its stamp from 10 June: a sign-in by the mate changes only
    // the row of the ID that was passed.
    EXPECT_EQ(commonStamp(UserId), stamp(QDateTime(QDate(2024, 6, 10), QTime(8, 0), Qt::UTC)));

    // From now on his pair of files is compared like any other.
    log().exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = '2024-01-01 00:00:00'"));
    ts.prompt().expectAsk(QStringLiteral("WARNING  WARNING  WARNING"), Prompt::No);
    EXPECT_FALSE(CheckDateStamps(session(), MateId));
    ts.prompt().verify();
}

TEST_F(DateStampsTest, CallsTheDirectoryDoesNotHoldYetShareNoStampRow)
{
    // Two new users of one folder, neither in the directory yet (Call ID -1), sign in in turn.
    constexpr qint64 NotInDirectory = -1;
    // The first round creates each log and its stamp; the second returns to logs that already have
    // one. Only then could a shared row under -1 do harm: W1NEW would be compared with the stamp
    // that W2NEW wrote an hour later.
    for (int round = 0; round < 2; ++round) {
        for (const char* call : {"W1NEW", "W2NEW"}) {
            SCOPED_TRACE(call);
            if (round == 0)
                FixtureBuilder(ts).signIn(QLatin1String(call));
            else
                session().setCurrentCall(QLatin1String(call));
            session().setCurrentCallId(NotInDirectory);
            LinkCommonTables(session());
            // Moves the time on before each sign-in, so no two of the four write the same stamp
            // and a wrong comparison could not go unnoticed.
            ts.clock().advance(3600);
            EXPECT_TRUE(CheckDateStamps(session(), NotInDirectory)); // no question: the scripted prompt fails on one
            EXPECT_EQ(logStamp(), stamp(ts.clock().nowUtc()));
        }
    }
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Date Stamp - Common] WHERE [User ID] = ?"), {NotInDirectory}).toInt(), 0);
}

// The sign is dropped before dividing, so it does not matter which date is later. Minus 26 hours
// 59 minutes gives 1 day, 2 hours and 59 minutes, with units cut and not rounded, and the words
// stay plural even for 1.
TEST(DateStampDifference, CountsWholeDaysHoursAndMinutesEitherWay)
{
    const QDateTime base(QDate(2024, 3, 1), QTime(10, 0));
    const struct
    {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "0 Days 0 hours 0 minutes"},
        {26 * 3600, "1 Days 2 hours 0 minutes"},
        {23 * 3600, "0 Days 23 hours 0 minutes"},
        {2 * 86400 + 3600 + 15 * 60, "2 Days 1 hours 15 minutes"},
        {-(26 * 3600 + 59 * 60), "1 Days 2 hours 59 minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateStampDifference(base, base.addSecs(c.seconds)).toStdString(), c.text);
}

} // namespace

} // namespace date_stamps_test
