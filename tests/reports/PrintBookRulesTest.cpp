// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardBookState.h"
#include "core/BookTables.h"
#include "reports/books/PrintBookRules.h"
#include "support/SmallLogTest.h"

#include <gtest/gtest.h>

namespace print_book_rules_test {

using namespace PrintBookRules;

namespace {

// One row of the table: the book and its two filter values go in, and band, mode and endorsement1
// are what ShowEndorsements must give back for them.
struct EndorsementCase
{
    const char* book;
    const char* filterBand;
    const char* filterMode;
    const char* band; // nullptr: left as the screen shows it
    const char* mode;
    const char* endorsement1;
};

} // namespace

TEST(PrintBookRules, EndorsementsOfABook)
{
    // The outcome depends on the book as well as the filter. A filter of 40 and All on " 40
    // Meters" gives band 40 and mode N/A, while the MG book turns 20 and CW into N/A for both and
    // the RAS book shows 40 and SSB as they are.
    const EndorsementCase cases[] = {
        {" 40 Meters", "40", "All", "40", "N/A", "All One Band, Mixed Modes"},
        {"USA - CA", "All", "All", "N/A", "N/A", "Mixed Bands and Modes"},
        {"USA - CW", "All", "CW", "N/A", "CW", "Mixed Bands, All One Mode"},
        {"YL", "20", "Phone (All)", "20", "Phone (All)", "All One Band, All One Mode"},
        {"Xmitted Counties - MG", "20", "CW", "N/A", "N/A", nullptr},
        {"Xmitted Counties - RAS", "40", "SSB", "40", "SSB", nullptr},
    };
    // Keeps an unset value apart from a set one: nullptr becomes an empty optional, whereas "N/A"
    // is a real string that has to be returned.
    const auto opt = [](const char* text) { return text ? std::optional<QString>(QLatin1String(text)) : std::nullopt; };
    for (const EndorsementCase& c : cases) {
        const Endorsements e = ShowEndorsements(QLatin1String(c.book), QLatin1String(c.filterBand), QLatin1String(c.filterMode));
        EXPECT_EQ(e.band, opt(c.band)) << c.book;
        EXPECT_EQ(e.mode, opt(c.mode)) << c.book;
        EXPECT_EQ(e.endorsement1, opt(c.endorsement1)) << c.book;
    }
}

TEST(PrintBookRules, PhoneNumbersOfDigitsAreShownWithDashes)
{
    EXPECT_EQ(PhoneText(QStringLiteral("7125550123")), QStringLiteral("712-555-0123"));
    // Seven digits carry no area code, so 000 takes its place.
    EXPECT_EQ(PhoneText(QStringLiteral("5550123")), QStringLiteral("000-555-0123"));
    EXPECT_EQ(PhoneText(QStringLiteral("Private")), QStringLiteral("Private"));
    EXPECT_EQ(PhoneText(QString()), QString());
}

using PrintBookRulesLog = SmallLogTest;

TEST_F(PrintBookRulesLog, NetControlDatesNewestFirst)
{
    // This call has to come before the table is created: it shows that a missing table gives an
    // empty list.
    EXPECT_TRUE(NetControlDates(session()).isEmpty()); // a log without net control times
    db().exec(QStringLiteral("CREATE TABLE [Net Control - Times] ([Net Control - Date] TEXT, [Net Control - Time] TEXT)"));
    // The rows go in neither ascending nor descending, so a result in insertion order or its
    // reverse would fail the comparison below.
    db().exec(QStringLiteral("INSERT INTO [Net Control - Times] ([Net Control - Date], [Net Control - Time]) VALUES "
                             "('2023-02-01', '01:00:00'), ('2024-01-15', '02:00:00'), ('2023-12-31', '00:30:00')"));
    EXPECT_EQ(NetControlDates(session()), (QList<QDate>{QDate(2024, 1, 15), QDate(2023, 12, 31), QDate(2023, 2, 1)}));
}

TEST_F(PrintBookRulesLog, TheBookListNamesTheRasBookAndLeavesOutDxMobile)
{
    AddBookListRow(db(), QStringLiteral("Net Control Time"), BookSortCode::Featured);
    const QStringList books = BookList(session());
    EXPECT_TRUE(books.contains(QStringLiteral("Xmitted Counties - RAS")));
    EXPECT_FALSE(books.contains(QStringLiteral("Xmitted Counties")));
    EXPECT_FALSE(books.contains(QStringLiteral("DX Mobile")));
    EXPECT_TRUE(books.contains(QStringLiteral("Net Control Time")));
    EXPECT_TRUE(books.contains(QStringLiteral("County Challenge")));
    EXPECT_TRUE(books.contains(QStringLiteral(" 20 Meters")));
}

TEST_F(PrintBookRulesLog, RasFilterChoicesChangeTheLoadedFilterOnly)
{
    // Loading first gives the setters a filter to change. Loading again further down has to bring
    // back All and All, which shows that the two choices were not stored.
    AwardBookState::of(session()).filter().LoadFilters(session());
    SetXmittedFilterBand(session(), QStringLiteral("40"));
    SetXmittedFilterMode(session(), QStringLiteral("CW"));
    EXPECT_EQ(BookFilter(session(), QStringLiteral("Xmitted Counties")), std::pair(QStringLiteral("40"), QStringLiteral("CW")));
    AwardBookState::of(session()).filter().LoadFilters(session());
    EXPECT_EQ(BookFilter(session(), QStringLiteral("Xmitted Counties")), std::pair(QStringLiteral("All"), QStringLiteral("All")));
}

} // namespace print_book_rules_test
