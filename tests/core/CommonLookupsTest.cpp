// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "core/BookFilterSource.h"
#include "core/CallIds.h"
#include "core/CommonLookups.h"
#include "core/CountyVariants.h"
#include "core/CommonValues.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QMap>
#include <gtest/gtest.h>

namespace common_lookups_test {

namespace {

// A session signed in as K1ABC on the shipped county list.
class CommonLookupsTest : public ::testing::Test
{
protected:
    TestSession t;

    void SetUp() override
    {
        // The builder is only needed during set-up; what it installs stays with the test session,
        // which is new for each test.
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(QStringLiteral("K1ABC"));
    }
    Session& session() { return t.session(); }
    // The county list, the misspellings and the county hunters are all reached through the log's
    // connection.
    SqliteDatabase& db() { return session().logDb(); }
};

// Walks the order of the lookup: fixed spellings win first, then the county list, then the
// misspellings table. The result 9999 means that no county was found, while state DX gives 0
// whatever the county text is.
TEST_F(CommonLookupsTest, ResolveCountyIdFollowsTheFixesThenTheListThenTheMisspellings)
{
    // The doubled quote is SQL for one apostrophe in St. Mary's. The misspelling is stored without
    // an apostrophe, so the input "St Mary's" only meets it once its own apostrophe has been
    // dropped.
    db().exec(QStringLiteral("INSERT INTO [County Misspellings] ([County ID], [State], [County Name], [Possible Misspelling]) "
                             "VALUES (601, 'IA', 'Polk', 'Pokl'), (1184, 'MD', 'St. Mary''s', 'St Marys')"));
    struct Case {
        const char* state;
        const char* county;
        qint64 expected;
    };
    // State and county are matched without regard to case or outer blanks: " ia " with "  Polk  "
    // still gives 601. The last two rows hold quotes that would break or widen a query if the text
    // were pasted into the SQL; as bound values they simply match nothing.
    const Case cases[] = {
        {"ak", "Third Judicial District", 4},
        {"AK", "First", 1},
        {"AK", "Fourth Division", 2},
        {"IA", "O'Brien", 595},       // fixed spelling, before any table
        {"IA", "OBrien", 595},
        {"FL", "Dade", 306},
        {"MD", "Prince Georges", 1181},
        {"MD", "St. Mary's", 1184},
        {"MO", "Saint Louis", 1475},  // looked up as St. Louis
        {"MO", "st. louis", 1475},
        {" ia ", "  Polk  ", 601},    // blanks around both
        {"MD", "Queen Anne's", 1182}, // the list's own apostrophe
        {"MD", "Queen Annes", 1182},
        {"IA", "Pokl", 601},          // a known misspelling
        {"MD", "St Mary's", 1184},    // no list match: the misspelling without its apostrophe
        {"IA", "Nowhere", 9999},
        {"12", "Polk", 9999},         // a state that is no state
        {"DX", "Polk", 0},
        {"dx", "", 0},
        {"", "No County", 9999},
        {"", "Polk", 9999},
        {"DC", "Washington", 9999},
        {"TC", "Turks", 9999},
        {"I'A", "Polk", 9999},        // apostrophes are values, not SQL
        {"IA", "x' OR '1'='1", 9999},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since every row shares the one expectation below.
        SCOPED_TRACE(std::string(c.state) + " / " + c.county);
        EXPECT_EQ(ResolveCountyID(session(), QString::fromUtf8(c.state), QString::fromUtf8(c.county)), c.expected);
    }
}

TEST_F(CommonLookupsTest, CountyNamesAsPeopleAndSitesWriteThemResolve)
{
    // Each text with the county (state and name as the county list writes it) it stands for;
    // an empty name: none (9999).
    struct Case {
        const char* state;
        const char* written;
        const char* county;
    };
    // Three kinds of rewriting are covered: words that may be added or left out (County, Parish,
    // Borough, "City and Borough of"), spellings that are brought together (St and Saint, Ft and
    // Fort, & and and), and older or local names that lead to a listed one, such as Shannon to
    // Oglala Lakota. "St. Louis City" must not lose its last word, because it is a listed county
    // apart from "St. Louis".
    const Case cases[] = {
        {"MO", "St Louis", "St. Louis"},
        {"MO", "Saint Louis County", "St. Louis"},
        {"MO", "St. Louis City", "St. Louis City"},
        {"MO", "Ste Genevieve", "Ste. Genevieve"},
        {"MO", "Sainte Genevieve County", "Ste. Genevieve"},
        {"IL", "De Kalb", "DeKalb"},
        {"IL", "Du Page", "DuPage"},
        {"IL", "LA SALLE COUNTY", "LaSalle"},
        {"TX", "Harris County", "Harris"},
        {"TX", "harris  county", "Harris"},
        {"TX", "Ft Bend", "Fort Bend"},
        {"LA", "Tangipahoa Parish", "Tangipahoa"},
        {"LA", "St. John The Baptist Parish", "St. John the Baptist"},
        {"MT", "Lewis & Clark", "Lewis and Clark"},
        {"IA", "O Brien County", "O'Brien"},
        {"MD", "Prince Georges County", "Prince George's"},
        {"MD", "Queen Annes", "Queen Anne's"},
        {"VA", "Charles City County", "Charles City"},
        // Alaska's boroughs and census areas stand for their judicial districts.
        {"AK", "Anchorage", "Third"},
        {"AK", "Anchorage Municipality", "Third"},
        {"AK", "Municipality of Anchorage", "Third"},
        {"AK", "Matanuska-Susitna Borough", "Third"},
        {"AK", "Matanuska Susitna", "Third"},
        {"AK", "Fairbanks North Star Borough", "Fourth"},
        {"AK", "Juneau City and Borough", "First"},
        {"AK", "City and Borough of Sitka", "First"},
        {"AK", "Prince of Wales-Hyder Census Area", "First"},
        {"AK", "Nome Census Area", "Second"},
        {"AK", "North Slope", "Second"},
        {"AK", "Kusilvak Census Area", "Fourth"},
        {"AK", "Wade Hampton", "Fourth"},
        {"AK", "Valdez-Cordova", "Third"},
        // Renamed counties by their old names.
        {"SD", "Shannon", "Oglala Lakota"},
        {"SD", "Oglala Lakota County", "Oglala Lakota"},
        {"FL", "Dade County", "Miami-Dade"},
        // Not counties: an independent city, a county of another state, a borough elsewhere.
        {"VA", "Alexandria", ""},
        {"IA", "Harris County", ""},
        {"TX", "Anchorage", ""},
        {"TX", "County", ""},
        {"TX", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " / " + c.written);
        // The expected ID is read from the list itself, so the table above can name counties
        // instead of numbers. An empty county name finds no row, and the null result becomes 9999
        // below.
        const QVariant listed = db().scalar(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = ? AND [County] = ?"),
                                            {QLatin1String(c.state), QString::fromUtf8(c.county)});
        // Catches a mistyped name in the table: without this check a county missing from the list
        // would turn into an expectation of 9999 and could pass unnoticed. *c.county == 0 is true
        // for an empty name.
        ASSERT_TRUE(*c.county == 0 || !listed.isNull()) << c.county << " is not in the list";
        EXPECT_EQ(ResolveCountyID(session(), QLatin1String(c.state), QString::fromUtf8(c.written)), listed.isNull() ? 9999 : listed.toLongLong());
    }
}

TEST_F(CommonLookupsTest, AWrittenNameThatFitsTwoCountiesOfAStateResolvesToNone)
{
    // A second Illinois county whose name differs from DeKalb only by a blank.
    db().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (3990, 'IL', 'De Kalb')"));
    // The variants are kept per session, so they must be dropped after the list changes; otherwise
    // the lookup could still work from names gathered before row 3990 was added.
    CountyVariants::forget(session());
    const qint64 dekalb = db().scalar(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = 'IL' AND [County] = 'DeKalb'")).toLongLong();
    // "De Kalb County" is no list name as written, and without County and blanks it fits both
    // DeKalb and De Kalb, so neither is chosen. The next two texts equal a list name apart from
    // case, and that match is made before any variant is tried.
    EXPECT_EQ(ResolveCountyID(session(), QStringLiteral("IL"), QStringLiteral("De Kalb County")), 9999);
    EXPECT_EQ(ResolveCountyID(session(), QStringLiteral("IL"), QStringLiteral("de kalb")), 3990); // the list's own name
    EXPECT_EQ(ResolveCountyID(session(), QStringLiteral("IL"), QStringLiteral("DeKalb")), dekalb);
    // The spot parser's question: the list's name of the county a text stands for.
    EXPECT_EQ(CountyVariants::of(session()).countyName(QStringLiteral("MO"), QStringLiteral("Saint Louis County")), QStringLiteral("St. Louis"));
    // Ambiguity shows here as nullopt, not as 9999: De-Kalb fits both Illinois counties.
    EXPECT_EQ(CountyVariants::of(session()).countyName(QStringLiteral("IL"), QStringLiteral("De-Kalb")), std::nullopt);
}

TEST_F(CommonLookupsTest, CountyNamesGoToTheSharedTexts)
{
    // The two functions return nothing that is used here; each writes to its own field of the
    // session's shared values.
    GetCountyName(session(), 595);
    GetCountyLineName(session(), 1182);
    EXPECT_EQ(session().commonValues().hisCounty, QStringLiteral("O'Brien"));
    EXPECT_EQ(session().commonValues().countyLine, QStringLiteral("Queen Anne's"));

    // An unknown or negative ID must clear the text. Otherwise the county of the previous lookup
    // would stay and look like the answer to this one.
    GetCountyName(session(), 123456);
    GetCountyLineName(session(), -5);
    EXPECT_EQ(session().commonValues().hisCounty, QString());
    EXPECT_EQ(session().commonValues().countyLine, QString());
}

// The next ID is one more than the larger of two numbers: the highest ID in the table and the
// highest one handed out before. IDs of deleted stations are therefore not used a second time.
TEST_F(CommonLookupsTest, NewCallIdsStartAt100000AndFollowTheLargestEverGiven)
{
    EXPECT_EQ(AddNewCallID(session(), QStringLiteral("KD4/M")), 100000); // only the placeholder -1 so far
    // Its station goes, but the Call ID it had is not given again.
    db().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= 100000"));

    struct Case {
        qint64 largest;
        qint64 expected;
    };
    // With 99998 in the table the earlier 100000 still counts, so the next ID is 100001. With
    // 100004 in the table that number is the larger one, so the next is 100005.
    for (const Case c : {Case{99998, 100001}, Case{100004, 100005}}) {
        SCOPED_TRACE(c.largest);
        // Puts the row in with a chosen ID, without going through AddNewCallID, so only the
        // table's maximum changes.
        FixtureBuilder::addCountyHunter(db(), int(c.largest), QStringLiteral("W%1").arg(c.largest), QStringLiteral("X"),
                                        QStringLiteral("IA"), QStringLiteral("Polk"));
        EXPECT_EQ(AddNewCallID(session(), QStringLiteral("N0NEW")), c.expected);
    }

    // Both rounds added a station called N0NEW, so the row is picked by its Call ID and not by its
    // call.
    RecordSet rs = db().query(QStringLiteral("SELECT [Current Call], [Sounds Like Alias] FROM [County Hunters] WHERE [Call ID] = 100005"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Current Call")), QStringLiteral("N0NEW"));
    EXPECT_EQ(rs.text(QStringLiteral("Sounds Like Alias")), BuildSoundsLikeAlias(QStringLiteral("N0NEW")));
}

TEST_F(CommonLookupsTest, TheVersionRowIsOnePerCallAndFollowsTheProgram)
{
    // An older version is already stored for K1ABC, so the first save has to update that row, and
    // the second save must not add another. W2DEF has no row yet and covers the insert.
    db().exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES ('ZELOR Vurida - K1ABC', '0.1.2')"));
    SaveVersionNumber(session());
    SaveVersionNumber(session());
    session().setCurrentCall(QStringLiteral("W2DEF"));
    FixtureBuilder(t).createLog(QStringLiteral("W2DEF"));
    SaveVersionNumber(session());

    // The Master row also matches the LIKE pattern and is left out, so only the rows per call are
    // counted. The sort order puts K1ABC ahead of W2DEF for the checks below.
    RecordSet rs = session().commonDb().query(
        QStringLiteral("SELECT [Item], [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] LIKE 'ZELOR Vurida - %' "
                       "AND [Item] <> 'ZELOR Vurida - Master' ORDER BY [Item]"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("Item")), QStringLiteral("ZELOR Vurida - K1ABC"));
    EXPECT_EQ(rs.text(QStringLiteral("Version")), AppVersion::text());
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("Item")), QStringLiteral("ZELOR Vurida - W2DEF"));
    EXPECT_EQ(rs.text(QStringLiteral("Version")), AppVersion::text());
}

TEST_F(CommonLookupsTest, IndependentCityCountiesCarryTheirStateAndCountyId)
{
    const QList<CountyListItem> washington = PickLists::IndependentCityCounties(session(), 5001);
    // Without this an empty list would skip the loop and the test would pass with nothing checked.
    ASSERT_FALSE(washington.isEmpty());
    for (const CountyListItem& item : washington) {
        // The text is the county, one blank and the state, so its last two characters are the
        // state's letters.
        EXPECT_EQ(item.text, item.county + QLatin1Char(' ') + item.state);
        EXPECT_EQ(item.text.right(2), item.state);
        EXPECT_GT(item.countyId, 0);
    }
    EXPECT_TRUE(PickLists::IndependentCityCounties(session(), 4999).isEmpty());
}

// Filters by book name, as the per-book filter collection keeps them.
class FakeFilters : public BookFilterSource
{
public:
    QMap<QString, Filter> filters;
    std::optional<Filter> filterOf(const QString& bookName) const override
    {
        // A QMap finds keys only in their exact case, so the entries are searched one by one.
        // Blanks are not trimmed here: a padded name such as " USA - CA " is found only if the
        // caller trims it first.
        for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
            if (it.key().compare(bookName, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return std::nullopt;
    }
};

// A plain number gets " Meters" after it, while "70CM" and "All Bands" stay as they are; the mode
// "All" is written as "All Modes". A book without a filter gets an empty caption.
TEST(BookTitle, CaptionsTellTheBandAndModeOfTheFilter)
{
    FakeFilters f;
    // "Xmitted Counties - RAS" has no entry and falls back on the one for "Xmitted Counties".
    // "Xmitted Counties - MG" has its own entry here, yet its caption must stay empty, which shows
    // that the filter is not used for it.
    f.filters = {
        {QStringLiteral("20 Meters"), {QStringLiteral("20"), QStringLiteral("CW")}},
        {QStringLiteral("70 CM"), {QStringLiteral("70CM"), QStringLiteral("All")}},
        {QStringLiteral("USA - CA"), {QStringLiteral("All Bands"), QStringLiteral("All Modes")}},
        {QStringLiteral("Xmitted Counties"), {QStringLiteral("40"), QStringLiteral("Phone (All)")}},
        {QStringLiteral("1.25 Meters"), {QStringLiteral("1.25"), QStringLiteral("FM")}},
        {QStringLiteral("Xmitted Counties - MG"), {QStringLiteral("20"), QStringLiteral("CW")}},
    };
    struct Case {
        const char* book;
        const char* caption;
        const char* bookAfter;
    };
    const Case cases[] = {
        {"20 Meters", " (20 Meters, CW)", "20 Meters"},
        {"70 CM", " (70CM, All Modes)", "70 CM"},
        {" USA - CA ", " (All Bands, All Modes)", " USA - CA "},
        {"Xmitted Counties - RAS", " (40 Meters, Phone (All))", "Xmitted Counties - RAS"},
        {"125 Meters", " (1.25 Meters, FM)", "1.25 Meters"},
        {"Xmitted Counties - MG", "", "Xmitted Counties - MG"},
        {"Xmitted Counties - MD", "", "Xmitted Counties - MD"},
        {"No Such Book", "", "No Such Book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        // GetBookTitle may change the name passed to it, so each case gets its own string. "125
        // Meters" comes back as "1.25 Meters", while the padded " USA - CA " keeps its blanks even
        // though its filter was found.
        QString book = QString::fromUtf8(c.book);
        EXPECT_EQ(GetBookTitle(book, f), QString::fromUtf8(c.caption));
        EXPECT_EQ(book, QString::fromUtf8(c.bookAfter));
    }
}

TEST(UtcClock, TextsAreReadFromTheClockOnEveryCall)
{
    TestSession t;
    // A reference, so the checks see what each later update writes.
    CommonValues& values = t.session().commonValues();
    t.clock().set(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 58), Qt::UTC));
    UpdateUTCClock(t.session());
    EXPECT_EQ(values.utcTime, QStringLiteral("23:59:58"));
    EXPECT_EQ(values.utcDate, QStringLiteral("03/09/24"));
    EXPECT_EQ(values.utcNow, QDateTime(QDate(2024, 3, 9), QTime(23, 59, 58), Qt::UTC));

    // Local clocks change to daylight time around here; UTC simply goes on.
    t.clock().advance(3);
    // The date format changes between the two updates, so the second one also shows that the
    // format is read each time. Three seconds after 23:59:58 is 00:00:01 on the next day, written
    // day first as 10/03/24.
    values.shortDateFormat = QStringLiteral("DD/MM/YY");
    UpdateUTCClock(t.session());
    EXPECT_EQ(values.utcTime, QStringLiteral("00:00:01"));
    EXPECT_EQ(values.utcDate, QStringLiteral("10/03/24"));
}

TEST(DateFormats, FollowTheLocalesDateOrder)
{
    struct Case {
        QLocale locale;
        const char* shortFormat;
        const char* longFormat;
    };
    // Month first is used only when the locale's own order starts with the month; the others,
    // including a year-first one, get day first.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "MM/DD/YY", "MM/DD/YYYY"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "DD/MM/YY", "DD/MM/YYYY"},
        {QLocale(QLocale::German, QLocale::Germany), "DD/MM/YY", "DD/MM/YYYY"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "DD/MM/YY", "DD/MM/YYYY"}, // year first: not month first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        CommonValues values;
        SetDateFormats(values, c.locale);
        EXPECT_EQ(values.shortDateFormat, QLatin1String(c.shortFormat));
        EXPECT_EQ(values.longDateFormat, QLatin1String(c.longFormat));
    }
}

// ShortDateText follows the given pattern, whereas IsoDateText and SortDateText put the year
// first, padded to four digits. Year 5 is therefore "05" in the short form and "0005" in the other
// two.
TEST(DateFormats, DatesAreWrittenWithTwoDigitsForEachPart)
{
    struct Case {
        QDate date;
        const char* monthFirst;
        const char* dayFirst;
        const char* iso;
        const char* sortKey;
    };
    // A null pointer and an empty string mean different things here: null asks for whatever Qt
    // itself writes for the date, while "" expects an empty result, as for the invalid date in the
    // last row.
    const Case cases[] = {
        {QDate(2026, 3, 7), "03/07/26", "07/03/26", "2026-03-07", "2026/03/07"},
        {QDate(2009, 12, 31), "12/31/09", "31/12/09", "2009-12-31", "2009/12/31"},
        {QDate(2000, 1, 1), "01/01/00", "01/01/00", "2000-01-01", "2000/01/01"},
        {QDate(1999, 11, 10), "11/10/99", "10/11/99", "1999-11-10", "1999/11/10"},
        {QDate(5, 6, 9), "06/09/05", "09/06/05", "0005-06-09", "0005/06/09"},
        {QDate(9999, 12, 31), "12/31/99", "31/12/99", "9999-12-31", "9999/12/31"},
        // Past the four-digit years: as Qt writes them.
        {QDate(10000, 1, 2), nullptr, nullptr, nullptr, nullptr},
        {QDate(-44, 3, 15), nullptr, nullptr, nullptr, nullptr},
        {QDate(), "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(QStringLiteral("yyyy MM dd")).toStdString());
        // Tests the pointer and not the text, so "" is taken as the literal expectation and does
        // not fall back to Qt's result.
        const auto expected = [&c](const char* text, const QString& qtWay) { return text ? QString::fromLatin1(text) : qtWay; };
        const QString dayFirst = expected(c.dayFirst, c.date.toString(QStringLiteral("dd/MM/yy")));
        EXPECT_EQ(ShortDateText(c.date, QStringLiteral("MM/DD/YY")), expected(c.monthFirst, c.date.toString(QStringLiteral("MM/dd/yy"))));
        EXPECT_EQ(ShortDateText(c.date, QStringLiteral("DD/MM/YY")), dayFirst);
        // The pattern is recognised in lower case too. Here mm must still mean the month, although
        // in Qt's own patterns it stands for minutes.
        EXPECT_EQ(ShortDateText(c.date, QStringLiteral("dd/mm/yy")), dayFirst);
        EXPECT_EQ(IsoDateText(c.date), expected(c.iso, c.date.toString(Qt::ISODate)));
        EXPECT_EQ(SortDateText(c.date), expected(c.sortKey, c.date.toString(QStringLiteral("yyyy/MM/dd"))));
    }
}

} // namespace

} // namespace common_lookups_test
