// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicantFixture.h"
#include "BookReportFixture.h"
#include "core/BookTables.h"
#include "core/Schema.h"

#include <QFile>
#include <gtest/gtest.h>

namespace transmitted_county_report_test {

namespace {

// The books that list the counties the user transmitted from, with the QSOs made there.
class TransmittedCountyReport : public BookReportTest
{
protected:
    void SetUp() override
    {
        BookReportTest::SetUp();
        SetApplicant(session());
        // There is no table for the RAS report here, because it reads [Book - Xmitted Counties],
        // the table of the plain book. MD and DD have shapes of their own, with a column that
        // marks holders.
        struct
        {
            const char* table;
            const char* name;
            Schema::BookShape shape;
        } books[] = {{"Book - Xmitted Counties", "Xmitted Counties", Schema::BookShape::CountyRepeated},
                     {"Book - Xmitted Counties - MG", "Xmitted Counties - MG", Schema::BookShape::CountyRepeated},
                     {"Book - Xmitted Counties - MD", "Xmitted Counties - MD", Schema::BookShape::XmittedMD},
                     {"Book - Xmitted Counties - DD", "Xmitted Counties - DD", Schema::BookShape::XmittedDD}};
        for (const auto& b : books) {
            CreateBookTableOfShape(db(), QLatin1String(b.table), b.shape);
            AddBookListRow(db(), QLatin1String(b.name), BookSortCode::Featured);
        }
        // The report table of the diamond books is made for their holders.
        if (!db().tableExists(QStringLiteral("Temp - Mobile Diamond")))
            Schema::createTable(db(), *Schema::findLogTable(QStringLiteral("Temp - Mobile Diamond")));
        // Starts the report table empty, so tempLog() shows only what a test's own run wrote.
        db().exec(QStringLiteral("DELETE FROM [Temp - Log]"));
    }

    // gtest builds a new fixture object for each test, so the IDs start at 1 each time and stay
    // unique within the test's log.
    int m_nextId = 1;
    // A QSO made from the user's county myCounty, credited to the book table.
    int sent(const QString& table, int myCounty, const QString& date = QStringLiteral("2021-05-01"), const QString& call = QStringLiteral("W2DEF"),
             const QString& band = QStringLiteral(" 20"), const QVariant& holder = {})
    {
        Qso q{m_nextId++};
        q.call = call;
        q.myCounty = myCounty;
        q.date = date;
        q.band = band;
        addQso(q);
        // Without a holder value the plain credit() is enough. A holder of 0 is not Null, so it
        // takes the other branch and stores an explicit "no" in the flag column.
        if (holder.isNull()) {
            credit(table, myCounty, q.id);
        } else {
            // The flag's column depends on the book: DD marks Mobile Diamond holders, and
            // otherwise, as for MD, it is Master Platinum. Table and column names cannot be bound
            // as parameters, so they are put into the SQL text while the values are bound.
            const QString flag = table.endsWith(QLatin1String("DD")) ? QStringLiteral("[Mobile Diamond Holder]") : QStringLiteral("[Master Platinum Holder]");
            db().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID], %2) VALUES (?, ?, ?)").arg(table, flag), {myCounty, q.id, holder});
        }
        return q.id;
    }

    void addCounty(int id, const QString& state, const QString& name)
    {
        // Adds to the shared county list, so that a QSO may be sent from a county the fixture does
        // not provide.
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    void award(int awardId, const QString& date, const QVariant& state)
    {
        // A Null state records an award for all states; a state ID limits it to that state. The
        // certificate number is always 1, since it plays no part in these tests.
        session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [State], [Certificate Number]) "
                                                 "VALUES (?, ?, ?, ?, 1)"),
                                  {Ids::AliceCallId, awardId, date, state});
    }

    QStringList fileLines(const QString& name)
    {
        QFile file(t.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The text ends in a line break, so the split leaves an empty piece at the end, which is
        // dropped. If the file could not be opened, the split of empty text gives one piece and
        // the result is an empty list.
        lines.removeLast();
        return lines;
    }
};

} // namespace

// --- Xmitted Counties - MG ---

TEST_F(TransmittedCountyReport, MgCountsAQsoPerCountyUpToFifty)
{
    // Sixty days from 1 January 2021 end on 1 March. The county's count stops at 50, yet the
    // footer below must show 03/01/21, so the report's dates are not taken from the fifty counted
    // QSOs alone. Its start, 12/01/20, comes from Fairfax.
    for (int n = 0; n < 60; ++n)
        sent(QStringLiteral("Book - Xmitted Counties - MG"), Ids::IaOBrien, QDate(2021, 1, 1).addDays(n).toString(Qt::ISODate));
    sent(QStringLiteral("Book - Xmitted Counties - MG"), Ids::VaFairfax, QStringLiteral("2020-12-01"), QStringLiteral("N3GHI"));
    run(QStringLiteral("Xmitted Counties - MG"));
    ASSERT_EQ(presenter.count, 1);
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 2);
    // The count appears both in the county's text and as a number in its own column, and the two
    // have to agree.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("O'Brien (50)"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County Count X")).toInt(), 50);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("State")).toString(), QStringLiteral("Iowa"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County Count")).toInt(), 99);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("County")).toString(), QStringLiteral("Fairfax (1)"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("Call")).toString(), QStringLiteral("N3GHI"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("County Count X")).toInt(), 1);
    // The report spans every QSO of the book.
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterStartDate"))->caption, QStringLiteral("12/01/20"));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfLastQSO"))->caption, QStringLiteral("03/01/21"));
}

TEST_F(TransmittedCountyReport, AnEmptyMgBookSaysSo)
{
    // Registered before the run, because the message comes up during it; no report may be shown
    // afterwards.
    t.prompt().expectTell(QStringLiteral("No completed counties for Xmitted Counties - MG!"));
    run(QStringLiteral("Xmitted Counties - MG"));
    EXPECT_EQ(presenter.count, 0);
}

// --- Xmitted Counties - RAS ---

namespace {

struct RasCase
{
    const char* name;
    const char* state; // the state chosen
    const char* band = "All";
    // An empty list means that the report finds nothing, so the test then expects the notice and
    // no shown report.
    QStringList expected; // "State ID County date" of each row
};

class RanAllState : public TransmittedCountyReport, public ::testing::WithParamInterface<RasCase>
{
};

} // namespace

TEST_P(RanAllState, ListsTheFirstQsoOfEachCountySinceTheLastAward)
{
    const RasCase& c = GetParam();
    const QString book = QStringLiteral("Book - Xmitted Counties");
    // Iowa awards: the latest counts. No award of all states.
    award(2001, QStringLiteral("2010-05-01"), QStringLiteral("IA"));
    award(2001, QStringLiteral("2012-06-01"), QStringLiteral("IA"));
    award(2001, QStringLiteral("2015-01-01"), QStringLiteral("VA"));
    // Two counties share the name Washington in different states. Both must be listed separately,
    // which needs the county ID or the state as well as the name.
    addCounty(700, QStringLiteral("IA"), QStringLiteral("Washington"));
    addCounty(2900, QStringLiteral("VA"), QStringLiteral("Washington"));
    sent(book, Ids::IaOBrien, QStringLiteral("1995-04-01"));
    sent(book, Ids::IaOBrien, QStringLiteral("2011-01-01"));
    sent(book, Ids::IaOBrien, QStringLiteral("2013-01-01"), QStringLiteral("N3GHI"), QStringLiteral("40"));
    sent(book, Ids::IaOBrien, QStringLiteral("2014-01-01"));
    // Dated on the very day of Iowa's latest award. Only QSOs after that day count, so Osceola is
    // missing when Iowa is chosen but present under All.
    sent(book, Ids::IaOsceola, QStringLiteral("2012-06-01"));
    sent(book, 700, QStringLiteral("2016-02-02"));
    sent(book, 2900, QStringLiteral("2016-03-03"));
    context.states = QLatin1String(c.state);
    context.filterBandText = QLatin1String(c.band);
    if (c.expected.isEmpty())
        t.prompt().expectTell(QStringLiteral("No completed counties for Xmitted Counties - RAS!"));
    run(QStringLiteral("Xmitted Counties - RAS"));
    QStringList rows;
    for (const auto& row : tempLog()) {
        // The state, county and date are joined in the order of the rows, so the comparison below
        // checks sorting as well as content.
        rows << row.value(QStringLiteral("State ID")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("County")).toString() +
                    QLatin1Char(' ') + row.value(QStringLiteral("Date")).toString();
    }
    EXPECT_EQ(rows, c.expected);
    EXPECT_EQ(presenter.count, c.expected.isEmpty() ? 0 : 1);
}

// With All and no all-states award, state awards are ignored and O'Brien's first QSO is from 1995.
// For IA the award of 2012-06-01 applies, so his first is 2013-01-01. That QSO was on 40, so with
// band 20 the 2014 one takes its place, stored as " 20" but matched by "20". The lower-case "ia"
// works as IA does.
INSTANTIATE_TEST_SUITE_P(
    XmittedCountiesRAS, RanAllState,
    ::testing::Values(
        RasCase{"AllWithoutTheAwardCountsFrom1900", "All", "All",
                {"IA O'Brien 1995-04-01", "IA Osceola 2012-06-01", "IA Washington 2016-02-02", "VA Washington 2016-03-03"}},
        RasCase{"AStateCountsAfterItsLatestAward", "IA", "All", {"IA O'Brien 2013-01-01", "IA Washington 2016-02-02"}},
        RasCase{"TheBandNarrowsTheQsos", "ia", "20", {"IA O'Brien 2014-01-01", "IA Washington 2016-02-02"}},
        RasCase{"AnotherStatesAwardIsNotItsOwn", "VA", "All", {"VA Washington 2016-03-03"}},
        RasCase{"TextThatIsNoStateFindsNothing", "IA' OR 'A'='A", "All", {}}),
    [](const ::testing::TestParamInfo<RasCase>& info) { return std::string(info.param.name); });

// A stored date that is no day (other separators, a day the calendar lacks) is after no award,
// as posting and Recalculate read it; one with a time after it is its day.
TEST_F(TransmittedCountyReport, RasReadsAStoredDateAsPostingDoes)
{
    const QString book = QStringLiteral("Book - Xmitted Counties");
    award(2001, QStringLiteral("2012-06-01"), QStringLiteral("IA"));
    // Compared as plain text, these dates would all sort after 2012-06-01 and an unreadable one
    // would be O'Brien's first. They have to be read as calendar days instead, which leaves him
    // the 2014 QSO, shown without its time, and leaves Osceola no row.
    sent(book, Ids::IaOBrien, QStringLiteral("2013/01/01"));
    sent(book, Ids::IaOBrien, QStringLiteral("2013-02-30"));
    sent(book, Ids::IaOBrien, QStringLiteral("2014-01-01 12:00:00"));
    sent(book, Ids::IaOsceola, QStringLiteral("2013.01.01"));
    context.states = QStringLiteral("IA");
    run(QStringLiteral("Xmitted Counties - RAS"));
    QStringList rows;
    for (const auto& row : tempLog())
        rows << row.value(QStringLiteral("County")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Date")).toString();
    EXPECT_EQ(rows, QStringList{QStringLiteral("O'Brien 2014-01-01")});
}

TEST_F(TransmittedCountyReport, RasAfterTheAllStatesAwardAndTitledWithTheState)
{
    // The award without a state is the one that counts when all states are chosen. It drops
    // O'Brien's QSO of January 2014 and keeps Osceola's of July, hence the total of 1.
    award(100, QStringLiteral("2014-06-01"), QVariant());
    sent(QStringLiteral("Book - Xmitted Counties"), Ids::IaOBrien, QStringLiteral("2014-01-01"));
    sent(QStringLiteral("Book - Xmitted Counties"), Ids::IaOsceola, QStringLiteral("2014-07-01"));
    context.states = QStringLiteral("ALL");
    t.prompt().expectTell(QStringLiteral("has been created in your data folder"));
    run(QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("Export"));
    // The file name carries the state choice as the context gives it, here in capitals.
    const QStringList lines = fileLines(QStringLiteral("K1ABC - Xmitted Counties - RAS - ALL.txt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Xmitted Counties - RAS Count = 1")));
    EXPECT_EQ(lines.filter(QStringLiteral("Osceola")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("O'Brien")).size(), 0);
}

// --- Xmitted Counties - MD and - DD ---

namespace {

// The rows of [Temp - Mobile Diamond] as "County|Band|Call 1,Call 2,Call 3|Status".
QStringList diamondRows(const QList<QMap<QString, QVariant>>& rows)
{
    // Blank cells hold a single space and not Null, so a row with one call reads "K0F, , " and a
    // repeated county name shows as " ". The expected strings below depend on those spaces.
    QStringList out;
    for (const auto& row : rows) {
        out << row.value(QStringLiteral("County")).toString() + QLatin1Char('|') + row.value(QStringLiteral("Band")).toString() + QLatin1Char('|') +
                   QStringList{row.value(QStringLiteral("Call 1")).toString(), row.value(QStringLiteral("Call 2")).toString(),
                               row.value(QStringLiteral("Call 3")).toString()}
                       .join(QLatin1Char(',')) +
                   QLatin1Char('|') + row.value(QStringLiteral("State County XC Status")).toString();
    }
    return out;
}

} // namespace

TEST_F(TransmittedCountyReport, MdPutsABandsQsosInRowsOfThreeAndCompletesOnTheSecondFullRowWithAHolder)
{
    const QString book = QStringLiteral("Book - Xmitted Counties - MD");
    const char* calls20[] = {"K0A", "K0B", "K0C", "K0D", "K0E", "K0F"};
    // Six QSOs without a holder on 20 and one with a holder make seven, so the band takes two full
    // rows and a third with one call. The holder is logged last and has a later date, but still
    // has to come first.
    for (const char* call : calls20)
        sent(book, Ids::IaOBrien, QStringLiteral("2021-05-01"), QLatin1String(call), QStringLiteral(" 20"), 0);
    sent(book, Ids::IaOBrien, QStringLiteral("2021-05-02"), QStringLiteral("W9Z"), QStringLiteral(" 20"), 1);
    // Stored as "40" without the leading space, but shown as " 40" in the report. Two QSOs do not
    // fill a row, so this band adds nothing towards completion.
    sent(book, Ids::IaOBrien, QStringLiteral("2021-05-03"), QStringLiteral("K0G"), QStringLiteral("40"), 0);
    sent(book, Ids::IaOBrien, QStringLiteral("2021-05-03"), QStringLiteral("K0H"), QStringLiteral("40"), 0);
    run(QStringLiteral("Xmitted Counties - MD"));
    ASSERT_EQ(presenter.count, 1);
    // The holder sorts first and is marked; the county is complete once, at its second full row.
    EXPECT_EQ(diamondRows(tableRows(QStringLiteral("[Temp - Mobile Diamond]"))),
              (QStringList{"O'Brien| 20|*W9Z,K0A,K0B| ", " | 20|K0C,K0D,K0E|Complete", " | 20|K0F, , | ", " | 40|K0G,K0H, | "}));
    const auto rows = tableRows(QStringLiteral("[Temp - Mobile Diamond]"));
    // The number is 1 only on the row that completes the county and 0 on the next, so that a sum
    // over the rows counts the county once.
    EXPECT_EQ(rows.at(1).value(QStringLiteral("State County Status")).toInt(), 1);
    EXPECT_EQ(rows.at(2).value(QStringLiteral("State County Status")).toInt(), 0);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Date 1")).toString(), QStringLiteral("2021-05-02"));
    EXPECT_EQ(rows.at(2).value(QStringLiteral("Date 2")).toString(), QStringLiteral(" "));
    // The state's footer sums the status: one complete county.
    EXPECT_EQ(presenter.shown->name, QStringLiteral("DRLogXmittedCountiesMD"));
}

TEST_F(TransmittedCountyReport, MdWithoutAHolderCompletesAtTheFullRowThatBringsOne)
{
    const QString book = QStringLiteral("Book - Xmitted Counties - MD");
    // These fill two rows on 20, which would be enough with a holder among them. The county stays
    // open until the 40 row, the third full one, brings W9Z. Full rows are therefore counted
    // across bands, and the holder may be in any of them.
    for (const char* call : {"K0A", "K0B", "K0C", "K0D", "K0E", "K0F"})
        sent(book, Ids::IaOBrien, QStringLiteral("2021-05-01"), QLatin1String(call), QStringLiteral(" 20"), 0);
    for (const char* call : {"K0G", "K0H"})
        sent(book, Ids::IaOBrien, QStringLiteral("2021-05-01"), QLatin1String(call), QStringLiteral(" 40"), 0);
    sent(book, Ids::IaOBrien, QStringLiteral("2021-05-01"), QStringLiteral("W9Z"), QStringLiteral(" 40"), 1);
    run(QStringLiteral("Xmitted Counties - MD"));
    EXPECT_EQ(diamondRows(tableRows(QStringLiteral("[Temp - Mobile Diamond]"))),
              (QStringList{"O'Brien| 20|K0A,K0B,K0C| ", " | 20|K0D,K0E,K0F| ", " | 40|*W9Z,K0G,K0H|Complete"}));
}

TEST_F(TransmittedCountyReport, DdSortsBandsByValueAndSeparatesCountiesWithinTheirState)
{
    const QString book = QStringLiteral("Book - Xmitted Counties - DD");
    // Sorted as text these bands would come out as 10, 160, 6, 80. The report orders them by value
    // and right-aligns them to three characters.
    for (const char* band : {"160", "80", "10", "6"})
        sent(book, Ids::IaOBrien, QStringLiteral("2021-05-01"), QStringLiteral("K0A"), QLatin1String(band), 0);
    sent(book, Ids::IaOsceola, QStringLiteral("2021-05-01"), QStringLiteral("K0B"), QStringLiteral("20"), 0);
    sent(book, Ids::VaFairfax, QStringLiteral("2021-05-01"), QStringLiteral("K0C"), QStringLiteral("20"), 1);
    run(QStringLiteral("Xmitted Counties - DD"));
    const auto rows = tableRows(QStringLiteral("[Temp - Mobile Diamond]"));
    const QString separator = QStringLiteral("________________|____|________,________,________|________");
    // A separator stands between two counties, even where the state changes, but not before the
    // first or after the last. The county's name shows only on its first row.
    EXPECT_EQ(diamondRows(rows), (QStringList{"O'Brien|  6|K0A, , | ", " | 10|K0A, , | ", " | 80|K0A, , | ", " |160|K0A, , | ", separator,
                                             "Osceola| 20|K0B, , | ", separator, "Fairfax| 20|*K0C, , | "}));
    // A separator belongs to the state of the county after it.
    EXPECT_EQ(rows.at(4).value(QStringLiteral("State")).toString(), QStringLiteral("Iowa"));
    EXPECT_EQ(rows.at(6).value(QStringLiteral("State")).toString(), QStringLiteral("Virginia"));
    // A separator has the state's name but a Null State ID, which tells it apart from a county's
    // row.
    EXPECT_TRUE(rows.at(6).value(QStringLiteral("State ID")).isNull());
    // DD's legend in the page heading.
    EXPECT_EQ(presenter.shown->control(QStringLiteral("PageHeader"), QStringLiteral("Label3"))->caption, QStringLiteral("'*'=MD"));
}

TEST_F(TransmittedCountyReport, DiamondFilesCountCompleteCountiesUnderTheirLegend)
{
    struct Case
    {
        const char* book;
        const char* table;
        const char* legend;
    };
    for (const Case& c : {Case{"Xmitted Counties - MD", "Book - Xmitted Counties - MD", "* = MP"},
                          Case{"Xmitted Counties - DD", "Book - Xmitted Counties - DD", "* = MD"}}) {
        SCOPED_TRACE(c.book);
        // Six QSOs on one band make two full rows, and only K0A, whose third character is A, is
        // stored as a holder. That is just enough to complete O'Brien.
        for (const char* call : {"K0A", "K0B", "K0C", "K0D", "K0E", "K0F"})
            sent(QLatin1String(c.table), Ids::IaOBrien, QStringLiteral("2021-05-01"), QLatin1String(call), QStringLiteral("20"), call[2] == 'A');
        // One QSO leaves Fairfax incomplete, so Virginia appears in the file with a count of 0.
        sent(QLatin1String(c.table), Ids::VaFairfax, QStringLiteral("2021-05-01"), QStringLiteral("K0G"), QStringLiteral("20"), 0);
        t.prompt().expectTell(QStringLiteral("has been created in your data folder"));
        run(QLatin1String(c.book), QStringLiteral("Export"));
        const QStringList lines = fileLines(QStringLiteral("K1ABC - ") + QLatin1String(c.book) + QStringLiteral(".txt"));
        ASSERT_GT(lines.size(), 5);
        EXPECT_TRUE(lines.at(3).endsWith(QLatin1String(c.legend))) << lines.at(3).toStdString();
        // The legend's column is fixed at 69, so a change in the heading's widths shows up here.
        EXPECT_EQ(lines.at(3).indexOf(QLatin1String(c.legend)), 69);
        EXPECT_TRUE(lines.filter(QStringLiteral("Iowa Worked Count = 1")).size() == 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("Virginia Worked Count = 0")).size() == 1);
        EXPECT_TRUE(lines.contains(QStringLiteral("Total ") + QLatin1String(c.book) + QStringLiteral(" Count = 1")));
        // The word may occur on one line only, that of O'Brien's second full row. On the second
        // pass this also requires that the first book's rows are gone from the report table both
        // books use.
        EXPECT_EQ(lines.filter(QStringLiteral("Complete")).size(), 1);
    }
}

} // namespace transmitted_county_report_test
