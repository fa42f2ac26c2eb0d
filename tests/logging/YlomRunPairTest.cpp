// SPDX-License-Identifier: GPL-3.0-or-later
// A Post To Log of several QSOs keeps each county's mobiles of a day as the YL/OM pair rule read
// them, and each QSO it stores joins them: a YL worked after an OM in the same posting completes
// the county's pair, as Recalculate of the book finds it.
#include "logging/FixedPostingFixture.h"
#include "books/BookRebuild.h"
#include "books/YlomBooks.h"
#include "support/TestParamName.h"

namespace ylom_run_pair_test {

namespace {

struct PairCase
{
    const char* name;
    // The entries' calls and times, posted in one Post To Log.
    QList<QPair<QString, QString>> entries;
    // The calls of the county's row, earlier first; none for no row.
    QStringList pair;
};
inline void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

const PairCase pairCases[] = {
    {"a YL alone pairs none", {{QStringLiteral("N3GHI"), QStringLiteral("15:00")}}, {}},
    {"an OM alone pairs none", {{QStringLiteral("W2DEF"), QStringLiteral("15:00")}}, {}},
    {"a YL after an OM", {{QStringLiteral("W2DEF"), QStringLiteral("15:00")}, {QStringLiteral("N3GHI"), QStringLiteral("15:04")}},
     {QStringLiteral("W2DEF"), QStringLiteral("N3GHI")}},
    {"an OM after a YL", {{QStringLiteral("N3GHI"), QStringLiteral("15:00")}, {QStringLiteral("W2DEF"), QStringLiteral("15:08")}},
     {QStringLiteral("N3GHI"), QStringLiteral("W2DEF")}},
    {"a YL after two OMs", {{QStringLiteral("W2DEF"), QStringLiteral("15:00")}, {QStringLiteral("KD4XYZ"), QStringLiteral("15:01")}, {QStringLiteral("N3GHI"), QStringLiteral("15:09")}},
     {QStringLiteral("KD4XYZ"), QStringLiteral("N3GHI")}},
    {"a YL more than ten minutes after the OM", {{QStringLiteral("W2DEF"), QStringLiteral("15:00")}, {QStringLiteral("N3GHI"), QStringLiteral("15:11")}}, {}},
};

class YlomRunPairTest : public FixedPostingFixture, public ::testing::WithParamInterface<PairCase>
{
protected:
    QStringList pairCalls()
    {
        RecordSet rs = db().query(QStringLiteral("SELECT a.[Call], b.[Call] FROM [Book - YL/OM] AS y JOIN [QSO - Master] AS a ON a.[QSO ID] = y.[QSO ID - 1] "
                                                 "JOIN [QSO - Master] AS b ON b.[QSO ID] = y.[QSO ID - 2] WHERE y.[County ID] = ?"),
                                  {Ids::VaArlington});
        if (rs.recordCount() == 0)
            return {};
        rs.moveFirst();
        return {rs.value(0).toString(), rs.value(1).toString()};
    }
    QStringList rows(const QString& table)
    {
        QStringList found;
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM [%1]").arg(table));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int c = 0; c < rs.fieldCount(); ++c)
                values << rs.value(c).toString();
            found << values.join(QLatin1Char('|'));
        }
        found.sort();
        return found;
    }
};

TEST_P(YlomRunPairTest, EachQsoStoredJoinsTheDayTheRuleReads)
{
    const PairCase& c = GetParam();
    db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] <> 'YL/OM'"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List]")).toInt(), 1);
    QList<FixedEntryPosting::Entry> entries;
    for (const auto& [call, time] : c.entries) {
        FixedEntryPosting::Entry e = entry(call, {}, QStringLiteral("Name"));
        e.time = time;
        entries << e;
    }
    ASSERT_EQ(FixedEntryPosting(session(), nullptr).PostEntries(entries, {}).outcome, FixedEntryPosting::Outcome::Posted);
    EXPECT_EQ(pairCalls(), c.pair);

    const QStringList posted = rows(QLatin1String(YlomBooks::Table));
    ASSERT_TRUE(BookRebuild(session()).RecreateBook(QStringLiteral("YL/OM")));
    EXPECT_EQ(rows(QLatin1String(YlomBooks::Table)), posted) << "against Recalculate";
}

INSTANTIATE_TEST_SUITE_P(Runs, YlomRunPairTest, ::testing::ValuesIn(pairCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

} // namespace

} // namespace ylom_run_pair_test
