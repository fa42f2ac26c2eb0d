// SPDX-License-Identifier: GPL-3.0-or-later
// What the grid builder keeps from one showing to the next (the book's prepared query, the texts
// of the days and values it has read) never shows a book otherwise than the log and the settings
// are at the time: a changed date format, changed rows, another connection to the log.
#include "needs/BookGridFixture.h"
#include "support/PreparedStatements.h"

#include <sqlite3.h>

namespace book_grid_kept_state_test {

namespace {

TEST_F(BookGridTest, EachShowingWritesItsDatesInTheDateFormatOfTheTime)
{
    qso({.id = 1, .hisCounty = DeKent, .date = "2020-05-01"});
    qso({.id = 2, .hisCounty = CoAdams, .date = "2021-12-24"});
    entry(QStringLiteral(" 20 Meters"), DeKent, 1);
    fillSlots(QStringLiteral("5 Star"), CoAdams, {2});
    const struct {
        const char* format;
        const char* book;
        const char* state;
        qint64 county;
        const char* shown;
    } cases[] = {
        {"MM/DD/YY", " 20 Meters", "DE", DeKent, "05/01/20"},
        {"DD/MM/YY", " 20 Meters", "DE", DeKent, "01/05/20"},
        {"DD/MM/YY", "5 Star", "CO", CoAdams, "24/12/21"},
        {"MM/DD/YY", "5 Star", "CO", CoAdams, "12/24/21"},
        {"MM/DD/YY", " 20 Meters", "DE", DeKent, "05/01/20"},
    };
    for (const auto& c : cases) {
        session().commonValues().shortDateFormat = QLatin1String(c.format);
        show(QLatin1String(c.book), QLatin1String(c.state));
        const QList<int> rows = rowsOf(c.county);
        ASSERT_FALSE(rows.isEmpty()) << c.book;
        EXPECT_EQ(grid().text(rows.first(), BookGrid::ColDate), QLatin1String(c.shown)) << c.format << ' ' << c.book;
    }
}

TEST_F(BookGridTest, EachShowingReadsTheLogAsItIsThenOnTheConnectionOfTheTime)
{
    qso({.id = 1, .call = "W2DEF", .hisCounty = DeKent});
    entry(QStringLiteral(" 20 Meters"), DeKent, 1);
    const auto callOf = [this](qint64 county) {
        const QList<int> rows = rowsOf(county);
        return rows.isEmpty() ? QString() : grid().text(rows.first(), BookGrid::ColCall);
    };
    show(QStringLiteral(" 20 Meters"), QStringLiteral("DE"));
    EXPECT_EQ(callOf(DeKent), QStringLiteral("W2DEF"));
    EXPECT_EQ(callOf(DeSussex), QString());
    EXPECT_GT(PreparedStatementCount(log()), 0) << "the book's query stays prepared for the next showing";

    qso({.id = 2, .call = "K9ZZZ", .hisCounty = DeSussex});
    entry(QStringLiteral(" 20 Meters"), DeSussex, 2);
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = 'N4NEW' WHERE [QSO ID] = 1"));
    show(QStringLiteral(" 20 Meters"), QStringLiteral("DE"));
    EXPECT_EQ(callOf(DeKent), QStringLiteral("N4NEW"));
    EXPECT_EQ(callOf(DeSussex), QStringLiteral("K9ZZZ"));

    // The log's connection ends (the file is copied or repaired) and another is opened on it.
    session().closeDatabase(session().logPath());
    SqliteDatabase& reopened = log();
    ASSERT_EQ(PreparedStatementCount(reopened), 0);
    reopened.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table(QStringLiteral(" 20 Meters"))), {DeKent});
    show(QStringLiteral(" 20 Meters"), QStringLiteral("DE"));
    EXPECT_EQ(callOf(DeKent), QString());
    EXPECT_EQ(callOf(DeSussex), QStringLiteral("K9ZZZ"));
    EXPECT_GT(PreparedStatementCount(reopened), 0) << "the query stays prepared on the connection now open";
}

} // namespace

} // namespace book_grid_kept_state_test
