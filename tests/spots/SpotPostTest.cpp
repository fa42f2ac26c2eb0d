// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotDatabase.h"
#include "spots/SpotPostRules.h"
#include "support/LocalMariaDb.h"

#include <gtest/gtest.h>

namespace spot_post_test {

namespace {

using SpotPostRules::Fields;

// Checks how the text a user types becomes a row for the remote spot table, then inserts such a
// row into a local MariaDB server. The rule tests hand text to SpotPostRules and compare what
// comes back, so they need no server. The last test passes a BuildPostRow result to
// RemoteSpotDatabase::Insert under two accounts and reads the table back, so it rests on the row
// rules pinned down before it. In a KeyCase an empty refusal means that nothing was refused.
struct KeyCase
{
    const char* name;
    const char* typed;
    const char* calls;
    const char* refusal;
};
class SpotPostCallsTest : public ::testing::TestWithParam<KeyCase>
{
};
// Text and refusal are checked together because a refused character is only left out: "k1-ab"
// still yields "K1AB", along with the message about '-'.
TEST_P(SpotPostCallsTest, TypedKeysBecomeTheCallsText)
{
    // May come back null or empty when nothing is refused; QString compares the two as equal, so
    // either matches the table's "".
    QString refusal;
    EXPECT_EQ(SpotPostRules::TypeCalls(QString::fromUtf8(GetParam().typed), &refusal), QString::fromUtf8(GetParam().calls));
    EXPECT_EQ(refusal, QString::fromUtf8(GetParam().refusal));
}
// '+' disappears without a message while '-' is reported. With two bad characters, as in "k1'a;b",
// the message names the first. The last case is one letter in two UTF-8 bytes, so the test must
// read the table with fromUtf8; Latin-1 would turn it into two characters.
INSTANTIATE_TEST_SUITE_P(Keys, SpotPostCallsTest,
                         ::testing::Values(KeyCase{"CommaIsSlash", "k1,ab", "K1/AB", ""}, KeyCase{"BlankIsSlash", "k1ab w2def", "K1AB/W2DEF", ""},
                                           KeyCase{"PlusDropped", "k1+ab", "K1AB", ""},
                                           KeyCase{"OtherRefused", "k1-ab", "K1AB", "Invalid character '-'"},
                                           KeyCase{"FirstRefusalTold", "k1'a;b", "K1AB", "Invalid character '''"},
                                           KeyCase{"NonAsciiLetterRefused", "k1\xc3\xa9", "K1", "Invalid character '\xc3\xa9'"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slash counts towards the limit: 5 + 1 + 7 = 13 characters pass, and one more letter is
// refused.
TEST(SpotPostRulesTest, ThirteenCharactersAreTheMost)
{
    EXPECT_EQ(SpotPostRules::CallsLengthRefusal(QStringLiteral("K1ABC/W2DEFGH")), QString());
    EXPECT_EQ(SpotPostRules::CallsLengthRefusal(QStringLiteral("K1ABC/W2DEFGHI")), QStringLiteral("Call entry too long"));
}

TEST(SpotPostRulesTest, PostIsOfferedOnlyWithEveryRequiredField)
{
    // Filled by position: calls, state, county, county line, frequency, mode. Sub mode and its
    // count keep their defaults, so a new member in the middle of Fields would shift these values.
    const Fields full{QStringLiteral("K4XYZ"), QStringLiteral("IA"), QStringLiteral("O'Brien"), {}, QStringLiteral("14"), QStringLiteral("SSB")};
    EXPECT_TRUE(SpotPostRules::PostReady(full)) << "no county line needed";
    // Pointers to members let one loop blank each required field in a fresh copy. The value is two
    // blanks rather than an empty text, so a field holding only white space must count as missing.
    for (QString Fields::*field : {&Fields::calls, &Fields::state, &Fields::county, &Fields::frequency, &Fields::mode}) {
        Fields missing = full;
        missing.*field = QStringLiteral("  ");
        EXPECT_FALSE(SpotPostRules::PostReady(missing));
    }
    // The sub mode is required only when the mode has some: with a count of 3 and none chosen the
    // post is held back, while the SSB case above passed without one.
    Fields withSubModes = full;
    withSubModes.mode = QStringLiteral("PSK");
    withSubModes.subModeCount = 3;
    EXPECT_FALSE(SpotPostRules::PostReady(withSubModes)) << "a mode with sub modes needs one chosen";
    withSubModes.subMode = QStringLiteral("PSK31");
    EXPECT_TRUE(SpotPostRules::PostReady(withSubModes));
}

TEST(SpotPostRulesTest, TheRowSplitsCallsAndCountyLineAndTakesTheUtcClock)
{
    // Three calls show where the split falls: at the first slash, leaving "W2DEF/N3GHI" whole as
    // the second call.
    Fields f{QStringLiteral("K4XYZ/W2DEF/N3GHI"), QStringLiteral("IA"), QStringLiteral("O'Brien"), QStringLiteral("Osceola IA"),
             QStringLiteral("14"), QStringLiteral("SSB")};
    // Month 1 and day 2 differ, so a swapped date order would show up as "02/01/2026".
    const RemoteSpotDatabase::PostRow row =
        SpotPostRules::BuildPostRow(f, QStringLiteral("K1ABC"), QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(row.call1, QStringLiteral("K4XYZ"));
    EXPECT_EQ(row.call2, QStringLiteral("W2DEF/N3GHI"));
    EXPECT_EQ(row.county2, QStringLiteral("Osceola"));
    EXPECT_EQ(row.state2, QStringLiteral("IA"));
    // A frequency without a dot gets one at its end, and the address below is expected with a
    // trailing blank. Both are part of the stored text and are compared exactly.
    EXPECT_EQ(row.frequency, QStringLiteral("14."));
    EXPECT_EQ(row.date, QStringLiteral("01/02/2026"));
    EXPECT_EQ(row.time, QStringLiteral("03:04:05"));
    EXPECT_EQ(row.usersIp, QStringLiteral("10.1.2.3 "));
    EXPECT_EQ(row.spotter, QStringLiteral("K1ABC"));
}

TEST(SpotPostDatabaseTest, APostIsNumberedByTheServerAndOnlyThePostingAccountMayInsert)
{
    QString whyNot;
    LocalMariaDb* server = LocalMariaDb::instance(&whyNot);
    if (!server) {
        // Only a missing installation skips the test. Any other reason for having no server fails
        // it, so a broken setup is not mistaken for an absent one.
        if (!whyNot.contains(QLatin1String("not installed")))
            FAIL() << whyNot.toStdString();
        GTEST_SKIP() << whyNot.toStdString();
    }
    // The checks below expect one row numbered 1, so rows left from earlier use of the server must
    // go first.
    server->clear();
    const Fields f{QStringLiteral("K4XYZ"), QStringLiteral("IA"), QStringLiteral("O'Brien"), {}, QStringLiteral("14"), QStringLiteral("SSB")};
    const RemoteSpotDatabase::PostRow row = SpotPostRules::BuildPostRow(f, QStringLiteral("K1ABC"), QStringLiteral("10.1.2.3"),
                                                                        QDateTime(QDate(2026, 12, 13), QTime(23, 59, 30), Qt::UTC));
    const RemoteSpotDatabase::PostResult posted = RemoteSpotDatabase::Insert(server->poster(), row);
    ASSERT_TRUE(posted.ok) << posted.error.toStdString();

    // The same row goes in under the other account, so the account is the only difference. The
    // error must name the host and port that were tried.
    const RemoteSpotDatabase::PostResult refused = RemoteSpotDatabase::Insert(server->reader(), row);
    EXPECT_FALSE(refused.ok) << "the reading account cannot insert";
    EXPECT_TRUE(refused.error.contains(QStringLiteral("127.0.0.1:%1").arg(server->port()))) << refused.error.toStdString();

    const QList<QVariantMap> rows = server->rows();
    // One row also shows that the refused insert stored nothing. The assertion has to stop the
    // test here, because first() on an empty list is undefined.
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows.first();
    EXPECT_EQ(r.value(QStringLiteral("ID")).toInt(), 1);
    // The apostrophe must arrive as plain data, neither ending the SQL text nor being doubled.
    EXPECT_EQ(r.value(QStringLiteral("County1")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(r.value(QStringLiteral("Frequency")).toString(), QStringLiteral("14."));
    EXPECT_EQ(r.value(QStringLiteral("UsersIP")).toString(), QStringLiteral("10.1.2.3 "));
    EXPECT_EQ(r.value(QStringLiteral("Date")).toString(), QStringLiteral("12/13/2026"));
    EXPECT_EQ(r.value(QStringLiteral("Time")).toString(), QStringLiteral("23:59:30"));
    // An empty county line is written as empty texts, not NULL.
    EXPECT_FALSE(r.value(QStringLiteral("County2")).isNull());
    // toString() gives an empty text for a NULL as well, so these comparisons alone could not tell
    // the two apart.
    EXPECT_EQ(r.value(QStringLiteral("County2")).toString(), QString());
    EXPECT_EQ(r.value(QStringLiteral("State2")).toString(), QString());
    EXPECT_EQ(r.value(QStringLiteral("MobilesCS2")).toString(), QString());
}

} // namespace

} // namespace spot_post_test
