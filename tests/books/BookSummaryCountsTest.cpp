// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/BookCatalogue.h"
#include "books/BookSummary.h"
#include "books/colBooks.h"
#include "core/BookTables.h"

namespace book_summary_counts_test {

namespace {

// Checks the worked and needed counts that BookSummary gives for each kind of award book. A test
// empties a book's table, inserts rows whose count is known in advance, and compares the pair
// returned by counted() with that number. The slot, station, challenge and transmitted books each
// have their own rule for what counts as worked and which goal the needed count is measured
// against. Most expectations use the fixture's county count, loaded once in SetUp, so they follow
// the county list in the test database instead of a fixed number.
class BookSummaryCountsTest : public AwardBooksTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because signing in and loading the count both need the
        // session's databases. The summary member was constructed before this point, so its county
        // count has to be loaded explicitly here.
        AwardBooksTest::SetUp();
        signInAs(Ids::DaveCallId);
        summary.LoadCountyCount();
        counties = summary.CountyCount();
    }

    // The book's table, empty.
    QString emptyBook(const QString& name)
    {
        // The catalogue maps the display name to the table name and column shape. The table name
        // is returned, since the tests write their own SQL against it.
        const BookCatalogue::Book* b = BookCatalogue::find(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        CreateBookTableOfShape(log(), b->table, b->shape);
        // The table may already exist with rows from an earlier case, so creating it is not enough
        // to guarantee an empty book.
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(b->table));
        return b->table;
    }
    // County IDs strictly between 0 and 4000, the range these tests treat as real counties. The
    // query has no ORDER BY, so callers may rely on the IDs being distinct entries of the list but
    // not on which one comes first.
    QList<qint64> listedCounties()
    {
        QList<qint64> ids;
        SqliteStatement st = log().prepare(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [County ID] > 0 AND [County ID] < 4000"));
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }
    QPair<int, int> counted(const QString& book)
    {
        // ShowBookSummary stores its result in the summary object, so the two getters must be read
        // after it and before the next book is shown. The pair is worked first, then needed.
        summary.ShowBookSummary(book);
        return {summary.WorkedCount(), summary.NeededCount()};
    }
    // Rows 1..n of a table keyed by column (County ID or Call ID).
    void rows(const QString& table, int n, const QString& key = QStringLiteral("County ID"))
    {
        // The recursive query yields its first row, 1, before it tests the limit, so n = 0 would
        // still insert one row without this return.
        if (n <= 0)
            return;
        // With n = 3 the query yields 1, 2 and 3: a row is followed by i + 1 only while i is below
        // n. The same number serves as key and QSO ID, which keeps both unique and positive.
        log().exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                  "INSERT INTO [%1] ([%2], [QSO ID]) SELECT i, i FROM k")
                       .arg(table, key),
                   {n});
    }

    BookSummary summary{session()};
    int counties = 0;
};

TEST_F(BookSummaryCountsTest, APlainBookCountsItsCountiesOnly)
{
    // Guards the comparisons below: with an unloaded count of 0, a summary that counted nothing
    // would match as well.
    ASSERT_GT(counties, 3);
    const QString table = emptyBook(QStringLiteral(" 40 Meters"));
    qint64 qso = 0;
    for (qint64 county : listedCounties())
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {county, ++qso});
    // Self credit counts as worked.
    log().exec(QStringLiteral("UPDATE [%1] SET [QSO ID] = -[QSO ID] WHERE [QSO ID] = 1").arg(table));
    // Rows that are no county of the list.
    for (qint64 county : {qint64(0), qint64(4000), qint64(Ids::NoCounty), qint64(Ids::CityFairfax)})
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {county, ++qso});
    // The table now holds four rows more than there are counties, yet worked stays at the county
    // count and needed at 0.
    EXPECT_EQ(counted(QStringLiteral(" 40 Meters")), qMakePair(counties, 0));
    // Named without the leading blank, or by the table.
    EXPECT_EQ(counted(QStringLiteral("40 Meters")), qMakePair(counties, 0));
    EXPECT_EQ(counted(QStringLiteral("Book -  40 Meters")), qMakePair(counties, 0));

    // The Nth Time books count the same way; a book the log lacks is an empty book.
    log().exec(QStringLiteral("DROP TABLE IF EXISTS [Book -  5th Time]"));
    // With the table gone, nothing is worked and the whole county list is needed; the missing
    // table must not raise an error.
    EXPECT_EQ(counted(QStringLiteral(" 5th Time")), qMakePair(0, counties));
    // A name no counter knows counts nothing; "SSB" is never posted to.
    EXPECT_EQ(counted(QStringLiteral("Added By Hand")), qMakePair(0, 0));
    EXPECT_EQ(counted(QStringLiteral("SSB")), qMakePair(0, 0));
}

TEST_F(BookSummaryCountsTest, SlotBooksCountCountiesWithTheirSlotsFilled)
{
    const qint64 county = listedCounties().first();
    // Each book has its own completion rule. 5 Star, 5 Band and USA-PA stay unworked while their
    // last slot is missing, and YL/OM is not worked with slot 2 alone. For BINGO - Cinco, 5 Mode
    // and Star XX the last slot is enough by itself: 5 Mode with slots 1 to 4 is not worked, with
    // only slot 5 it is.
    const struct
    {
        const char* book;
        QList<int> filled; // filled slots of the county's row
        bool worked;
    } cases[] = {
        {"5 Star", {1, 2, 3, 4}, false},
        {"5 Star", {1, 2, 3, 4, 5}, true},
        {"BINGO - Cinco", {5}, true},
        {"5 Mode", {1, 2, 3, 4}, false},
        {"5 Mode", {5}, true},
        {"Star XX", {19}, false},
        {"Star XX", {20}, true},
        {"5 Band", {1, 2, 3, 5}, false},
        {"5 Band", {1, 2, 3, 4, 5}, true},
        {"USA-PA", {1, 2, 3}, false},
        {"USA-PA", {1, 2, 3, 4}, true},
        {"YL/OM", {2}, false},
        {"YL/OM", {1, 2}, true},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.book);
        const BookCatalogue::Book* b = BookCatalogue::find(name);
        // Neighbouring cases share a book, so the row of the previous case must be removed before
        // the next one goes in.
        const QString table = emptyBook(name);
        QStringList columns{QStringLiteral("[County ID]")};
        QVariantList values{county};
        // Only the filled slots are named in the INSERT; the others keep the column's default. The
        // stored values are made-up QSO IDs, for example 103 for slot 3.
        for (int slot : c.filled) {
            columns << QStringLiteral("[%1]").arg(b->slotColumn(slot));
            values << 100 + slot;
        }
        // One placeholder is produced per value, so the list always matches the columns: slots 1
        // and 2 plus the county give "?,?,?".
        log().exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                   values);
        // Every other county has no row and is needed.
        const int worked = c.worked ? 1 : 0;
        EXPECT_EQ(counted(name), qMakePair(worked, counties - worked)) << c.book << " " << c.filled.size();
    }
}

TEST_F(BookSummaryCountsTest, StationBooksCountToTheNextAwardLevel)
{
    // Needed is the distance to the next level, not to the final one. Polaris with 250 stations
    // has reached a level and needs 250 more for 500; with 999 it needs 1 for 1000. Gemini with 60
    // needs 15 for 75, and with 149 needs 1 for 150. From 1000 and 150 upward nothing is needed,
    // and 1200 does not give a negative number.
    const struct
    {
        const char* book;
        int stations;
        int needed;
    } cases[] = {
        {"(Wkd 1 Star) - Polaris", 0, 250},   {"(Wkd 1 Star) - Polaris", 250, 250}, {"(Wkd 1 Star) - Polaris", 999, 1},
        {"(Wkd 1 Star) - Polaris", 1000, 0},  {"(Wkd 1 Star) - Polaris", 1200, 0},  {"(Wkd 2 Stars) - Gemini", 0, 25},
        {"(Wkd 2 Stars) - Gemini", 60, 15},   {"(Wkd 2 Stars) - Gemini", 149, 1},   {"(Wkd 2 Stars) - Gemini", 150, 0},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.book);
        // Station books are keyed by Call ID, so the default County ID column must be overridden.
        rows(emptyBook(name), c.stations, QStringLiteral("Call ID"));
        EXPECT_EQ(counted(name), qMakePair(c.stations, c.needed)) << c.book << " " << c.stations;
    }
}

TEST_F(BookSummaryCountsTest, CountyChallengeAddsUpTenBandBooks)
{
    // The names are catalogue keys, and their leading blanks belong to them.
    const QStringList bands{QStringLiteral("  6 Meters"), QStringLiteral(" 10 Meters"), QStringLiteral(" 12 Meters"), QStringLiteral(" 15 Meters"),
                            QStringLiteral(" 17 Meters"), QStringLiteral(" 20 Meters"), QStringLiteral(" 30 Meters"), QStringLiteral(" 40 Meters"),
                            QStringLiteral(" 80 Meters"), QStringLiteral("160 Meters")};
    // Band books outside the challenge, and DX rows, count nothing.
    for (const char* other : {" 60 Meters", "  2 Meters", "1.25 Meters", " 70 CM"})
        rows(emptyBook(QLatin1String(other)), 500);
    // Worked is ten times the rows per band, and needed runs to the next level: 2500 lacks 500 to
    // 3000, while exactly 3000 already aims at 4000. The last level is 30770, ten bands of 3,077
    // counties, so 30500 needs 270.
    const struct
    {
        int perBand;
        int worked;
        int needed;
    } cases[] = {{250, 2500, 500}, {300, 3000, 1000}, {3050, 30500, 270}, {0, 0, 1000}};
    for (const auto& c : cases) {
        for (const QString& band : bands) {
            const QString table = emptyBook(band);
            rows(table, c.perBand);
            // County 0 is the DX row. It is added even in the case with 0 per band, so that case
            // also shows that such a row alone leaves worked at 0.
            log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (0, 1)").arg(table));
        }
        EXPECT_EQ(counted(QStringLiteral("County Challenge")), qMakePair(c.worked, c.needed)) << c.worked;
    }
}

TEST_F(BookSummaryCountsTest, TransmittedCountyBooks)
{
    // Xmitted Counties: each listed county once, of a fixed 3,077.
    const QString xmitted = emptyBook(QStringLiteral("Xmitted Counties"));
    const QList<qint64> listed = listedCounties();
    qint64 qso = 0;
    // Four QSOs, but only two distinct listed counties: the first is repeated and NoCounty is not
    // in the list. Worked is therefore 2 and needed 3077 - 2 = 3075, whatever the size of the
    // fixture's list.
    for (qint64 county : {listed[0], listed[0], listed[1], qint64(Ids::NoCounty)}) {
        // The log row and the book row below share one QSO ID. The county here is the operator's
        // own, the one transmitted from.
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [County ID - Mine], [Band]) VALUES (?, ?, '20')"), {++qso, county});
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(xmitted), {county, qso});
    }
    EXPECT_EQ(counted(QStringLiteral("Xmitted Counties")), qMakePair(2, 3075));

    const QString mg = emptyBook(QStringLiteral("Xmitted Counties - MG"));
    // The goal is 1500 counties: 1000 leaves 500, and 1600 still gives 0, not -100.
    for (const auto& [n, needed] : QList<QPair<int, int>>{{1000, 500}, {1500, 0}, {1600, 0}}) {
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(mg));
        rows(mg, n);
        EXPECT_EQ(counted(QStringLiteral("Xmitted Counties - MG")), qMakePair(n, needed)) << n;
    }
}

// Master Detector rows: a QSO from my county on a band with a call, and whether the station held
// Master Platinum.
struct MdQso
{
    const char* band;
    const char* call;
    bool holder;
};

TEST_F(BookSummaryCountsTest, MobileDiamondCountiesNeedThreeOnABandThenThreeCallsWithAHolder)
{
    // Every case puts its QSOs in one transmitting county, so worked is 1 or 0. Three contacts on
    // a band are required, and a holder must be among the calls that count. In the last case 20 m
    // has the holder but only two contacts, while 40 m has three contacts and no holder, so
    // neither band completes the county.
    const struct
    {
        const char* name;
        QList<MdQso> qsos;
        int worked;
    } cases[] = {
        {"holder on the first band's first row",
         {{"20", "AA1A", true}, {"20", "BB1B", false}, {"20", "CC1C", false}, {"40", "DD1D", false}, {"40", "EE1E", false}, {"40", "FF1F", false}},
         1},
        {"holder on the second band's first row",
         {{"20", "AA1A", false}, {"20", "BB1B", false}, {"20", "CC1C", false}, {"40", "DD1D", true}, {"40", "EE1E", false}, {"40", "FF1F", false}},
         1},
        {"no holder",
         {{"20", "AA1A", false}, {"20", "BB1B", false}, {"20", "CC1C", false}, {"40", "DD1D", false}, {"40", "EE1E", false}, {"40", "FF1F", false}},
         0},
        {"only two on the first band",
         {{"20", "AA1A", true}, {"20", "BB1B", false}, {"40", "DD1D", false}, {"40", "EE1E", false}, {"40", "FF1F", false}},
         0},
    };
    const QString md = emptyBook(QStringLiteral("Xmitted Counties - MD"));
    const qint64 county = listedCounties().first();
    for (const auto& c : cases) {
        // Both tables are cleared because the QSO IDs restart at 1 in each case.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(md));
        qint64 qso = 0;
        for (const MdQso& q : c.qsos) {
            // County ID is the contacted station's county and is the same throughout; County ID -
            // Mine is the one the book is keyed by.
            log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [County ID], [County ID - Mine], [Band], [Date]) "
                                      "VALUES (?, ?, ?, ?, ?, '2024-03-01')"),
                       {++qso, QLatin1String(q.call), Ids::VaFairfax, county, QLatin1String(q.band)});
            // The holder flag is stored as -1 for true and 0 for false.
            log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID], [Master Platinum Holder]) VALUES (?, ?, ?)").arg(md),
                       {county, qso, q.holder ? -1 : 0});
        }
        EXPECT_EQ(counted(QStringLiteral("Xmitted Counties - MD")), qMakePair(c.worked, 500 - c.worked)) << c.name;
    }
}

TEST_F(BookSummaryCountsTest, AnAwardFromBeforeNovember2001NeedsOneCountyFewer)
{
    emptyBook(QStringLiteral("USA - CA"));
    // The book is empty, so needed equals the whole goal. An award dated 14 November 2001 lowers
    // it by one, one dated the 15th does not, and an invalid date stands for no award.
    const struct
    {
        QDate awarded;
        int needed;
    } cases[] = {{QDate(2001, 11, 14), counties - 1}, {QDate(2001, 11, 15), counties}, {QDate(), counties}};
    for (const auto& c : cases) {
        // Without this, the award of the previous case would still be held, and the case without
        // an award would test nothing.
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = ?"), {Ids::DaveCallId});
        if (c.awarded.isValid())
            award(Ids::DaveCallId, 1001, c.awarded);
        const BookLists::Counts counts = summary.countsOf(QStringLiteral("USA - CA"));
        EXPECT_EQ(counts.worked, 0);
        EXPECT_EQ(counts.needed, c.needed) << c.awarded.toString(Qt::ISODate).toStdString();
    }
    // Never below 0.
    summary.setCountyCount(0);
    award(Ids::DaveCallId, 1001, QDate(2000, 1, 1));
    EXPECT_EQ(summary.countsOf(QStringLiteral("USA - CA")).needed, 0);
}

TEST_F(BookSummaryCountsTest, TheSummaryListsTheTrackedBooksWithTheirCounts)
{
    log().exec(QStringLiteral("DELETE FROM [Book List]"));
    // Three tracked books, Net Control Time, DX Mobile and Special, are absent from the expected
    // summary, and YL is left out because its tracking is 0. Both 1 and -1 mean tracked. The sort
    // codes are equal, so the rest come out by name, not in the order inserted here.
    for (const auto& [name, tracked] : QList<QPair<const char*, int>>{{"Net Control Time", 1},
                                                                     {"DX Mobile", 1},
                                                                     {"Special", 1},
                                                                     {"YL", 0},
                                                                     {" 40 Meters", 1},
                                                                     {"County Challenge", -1},
                                                                     {"Added By Hand", 1}})
        log().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, ?, 1)"), {QLatin1String(name), tracked});
    const QString band40 = emptyBook(QStringLiteral(" 40 Meters"));
    for (qint64 county : listedCounties().mid(0, 2))
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(band40), {county, county});
    // A wrong count is planted so that the later check proves ShowBookSummaryAll loads the count
    // itself.
    summary.setCountyCount(0);
    const auto list = summary.ShowBookSummaryAll();
    EXPECT_EQ(list->names(), (QStringList{QStringLiteral(" 40 Meters"), QStringLiteral("Added By Hand"), QStringLiteral("County Challenge")}));
    EXPECT_EQ(summary.CountyCount(), counties);
    const BookItem& band = list->Item(QStringLiteral(" 40 Meters"));
    EXPECT_EQ(band.WorkedCount, 2);
    EXPECT_EQ(band.NeededCount, counties - 2);
    EXPECT_EQ(list->Item(QStringLiteral("County Challenge")).WorkedCount, 2);
    // The challenge picks up the two 40 m counties, which leaves 1000 - 2 = 998 to its first
    // level.
    EXPECT_EQ(list->Item(QStringLiteral("County Challenge")).NeededCount, 998);
    EXPECT_EQ(list->Item(QStringLiteral("Added By Hand")).NeededCount, 0);
}

} // namespace

} // namespace book_summary_counts_test
