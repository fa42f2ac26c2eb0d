// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "core/CommonLookups.h"
#include "directory/BatchCallResolution.h"
#include "directory/CallResolution.h"
#include "platform/Transaction.h"

namespace batch_call_resolution_test {

using namespace CountyHunters;

namespace {

// A directory with every case the look-up tells apart: reassigned calls (with a missing and an
// empty earlier holder), previous calls, a previous call of two stations, a present call of two
// stations, a previous call of a station that is gone.
class BatchCallResolutionTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        addStation(5000, QStringLiteral("K5RE"), QStringLiteral("Rex"));
        addStation(5001, QStringLiteral("K5RE*"), QStringLiteral("Early"));
        addStation(5100, QStringLiteral("W5GONE"), QStringLiteral("Gina"));
        addStation(5200, QStringLiteral("N5NUL"), QStringLiteral("Nora"));
        addStation(6000, QStringLiteral("KD2DUP"), QStringLiteral("Dana"));
        addStation(6001, QStringLiteral("kd2dup"), QStringLiteral("Dora"));
        exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID], [Starting Date]) VALUES "
                            "(5000, 5001, '2015-06-01'), (5100, 5999, '2018-01-01'), (5200, NULL, '2016-01-01')"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, 'K5RE'), (3000, 'W2DEF'), (3000, 'N3OLD'), "
                            "(5000, 'AB1OLD'), (5001, 'ab1old'), (7777, 'K7LOST'), (5200, 'N5PREV')"));
    }

    qint64 single(const CallLookup& l)
    {
        clsCountyHunter r;
        return GetCallInfo(session(), r, l.call, l.contactDate);
    }
};

const char* const kCalls[] = {"K5RE",  "k5re",   " K5RE ", "K5RE*",  "W2DEF",  "N3OLD", "N3GHI", "AB1OLD", "K7LOST",
                              "W5GONE", "N5NUL", "N5PREV", "KD2DUP", "K9NONE", "",      "K1ABC", "k1abc"};

const std::optional<QDate> kDates[] = {std::nullopt,         QDate(2010, 1, 1), QDate(2015, 5, 31), QDate(2015, 6, 1),
                                       QDate(2017, 12, 31), QDate(2019, 1, 1), QDate()};

TEST_F(BatchCallResolutionTest, GivesWhatTheSingleLookUpGivesForEveryCallAndDate)
{
    QList<CallLookup> lookups;
    for (const char* call : kCalls)
        for (const std::optional<QDate>& date : kDates)
            lookups.append({QLatin1String(call), date});
    const QList<qint64> batch = GetCallIDs(session(), lookups);
    ASSERT_EQ(batch.size(), lookups.size());
    for (qsizetype i = 0; i < lookups.size(); ++i)
        EXPECT_EQ(batch[i], single(lookups[i])) << lookups[i].call.toStdString() << " on "
                                                 << (lookups[i].contactDate ? lookups[i].contactDate->toString(Qt::ISODate).toStdString() : "none");
}

TEST_F(BatchCallResolutionTest, ResolvesEachKindOfCall)
{
    struct Case
    {
        const char* call;
        std::optional<QDate> date;
        qint64 expected;
    } const cases[] = {
        {"K5RE", QDate(2015, 5, 31), 5001},  // the earlier holder before the reassignment
        {"k5re", QDate(2015, 6, 1), 5000},   // the present holder from its starting day
        {" K5RE ", std::nullopt, 5000},      // blanks do not count; no date is no earlier holder
        {"W2DEF", std::nullopt, 1500},       // present call beats another station's old call
        {"N3OLD", QDate(2019, 1, 1), 3000},  // only an old call
        {"AB1OLD", std::nullopt, -1},        // old call of two stations, present call of none
        {"K7LOST", std::nullopt, -1},        // old call of a station that is gone
        {"W5GONE", QDate(2017, 12, 31), -1}, // the earlier holder is not in the directory
        {"W5GONE", QDate(2018, 1, 1), 5100},
        {"N5NUL", QDate(2010, 1, 1), 5200},  // a reassignment without an earlier holder
        {"KD2DUP", std::nullopt, 6000},      // two present holders: the first station
        {"K9NONE", std::nullopt, -1},
    };
    QList<CallLookup> lookups;
    for (const Case& c : cases)
        lookups.append({QLatin1String(c.call), c.date});
    const QList<qint64> ids = GetCallIDs(session(), lookups);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ids[qsizetype(i)], cases[i].expected) << cases[i].call;
}

TEST_F(BatchCallResolutionTest, SeesCallsAddedInTheCallersTransactionAndLeavesNoTable)
{
    SqliteDatabase& log = session().logDb();
    Transaction tx(log);
    const qint64 added = AddNewCallID(session(), QStringLiteral("KC9NEW"));
    const QList<qint64> ids = GetCallIDs(session(), {{QStringLiteral("kc9new"), std::nullopt}, {QStringLiteral("K1ABC"), std::nullopt}});
    EXPECT_EQ(ids, (QList<qint64>{added, 2100}));
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = 'Batch Call Lookups'")).toInt(), 0);
    EXPECT_TRUE(GetCallIDs(session(), {}).isEmpty());
}

} // namespace

} // namespace batch_call_resolution_test
