// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicantFixture.h"
#include "BookReportFixture.h"
#include "reports/books/BookTextFile.h"
#include "support/TestParamName.h"

#include <QFile>
#include <gtest/gtest.h>

namespace county_challenge_report_test {

namespace {

const QString Book = QStringLiteral("County Challenge");

// Tests log QSOs through qso() and run the book. They then check either the rows left in the
// temporary table, through counties(), or the lines of the text file, through exported().
class CountyChallengeReport : public BookReportTest
{
protected:
    void SetUp() override
    {
        BookReportTest::SetUp();
        SetApplicant(session());
    }

    // Each qso() call takes the next ID, so IDs stay distinct within a test, even after the log
    // has been emptied midway.
    int m_nextId = 1;
    void qso(int county, const char* band, const QString& date = QStringLiteral("2021-05-01"))
    {
        Qso q{m_nextId++};
        q.county = county;
        // The band text is passed on with its blanks, so " 20" and "20" reach the log as different
        // strings.
        q.band = QLatin1String(band);
        q.date = date;
        addQso(q);
    }

    void addCounty(int id, const QString& state, const QString& name)
    {
        // The values are bound to the placeholders in column order. The ID must not be one the
        // fixture's counties already use.
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    // Each listed county as "County: marks / count", the marks in the table's band order.
    QStringList counties()
    {
        QStringList out;
        for (const auto& row : tableRows(QStringLiteral("[Temp - County Challenge]"))) {
            QStringList marks;
            // The order of this list fixes the order of the marks: a county with 160 and 6 gives
            // "160,6" whatever order the QSOs were logged in.
            for (const char* band : {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6"}) {
                const QVariant mark = row.value(QLatin1String(band) + QStringLiteral(" Meters"));
                // A null column is a band without a mark. With no marks at all the join is empty,
                // which leaves two blanks in "O'Brien:  / 0".
                if (!mark.isNull())
                    marks << mark.toString();
            }
            out << row.value(QStringLiteral("County")).toString() + QStringLiteral(": ") + marks.join(QLatin1Char(',')) + QStringLiteral(" / ") +
                       row.value(QStringLiteral("County Challenge Count")).toString();
        }
        return out;
    }

    QStringList exported()
    {
        // The message comes up during the run, so it has to be expected beforehand.
        t.prompt().expectTell(QStringLiteral("has been created in your data folder"));
        run(Book, QStringLiteral("Export"));
        QFile file(t.filePath(QStringLiteral("K1ABC - County Challenge.txt")));
        // ASSERT_TRUE returns void and would not compile in a function that returns a list, so a
        // failed open is recorded and the lines come back empty.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // Text ending in a line break splits into one part too many: three lines give four parts,
        // the last one empty.
        lines.removeLast();
        return lines;
    }

    // A line with first at column 1 and the ten band texts at their columns, as the file writes it.
    static QString bandLine(const QString& first, const QStringList& texts)
    {
        // Building the expected line with the report's own text class keeps the column spacing out
        // of the tests.
        BookTextFile f;
        f.put(first);
        // One column per band from 160 to 6 metres, so index 4 (20 metres) lands at column 38. At
        // most ten texts may be passed, or the index runs past the array.
        const int columns[] = {18, 23, 28, 33, 38, 43, 48, 53, 58, 63};
        for (int i = 0; i < texts.size(); ++i) {
            // An empty text only holds its place in the list, and a list may stop early: four
            // empty texts and "20" write a single mark at column 38.
            if (!texts.at(i).isEmpty())
                f.tab(columns[i]).put(texts.at(i));
        }
        // Drops the two characters of the line break, because exported() has already split its
        // lines at them.
        return f.text().chopped(2);
    }
};

struct QsoSpec
{
    int county;
    const char* band;
};

struct ChallengeCase
{
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* name;
    std::vector<QsoSpec> qsos;
    QStringList expected;
};

// Adds the parameter to the fixture in a class of its own, so the plain TEST_F tests can go on
// using CountyChallengeReport without one.
class CountyChallengeRows : public CountyChallengeReport, public ::testing::WithParamInterface<ChallengeCase>
{
};

} // namespace

TEST_P(CountyChallengeRows, MarksEachChallengeBandOnceAndCountsThem)
{
    const ChallengeCase& c = GetParam();
    for (const QsoSpec& q : c.qsos)
        qso(q.county, q.band);
    run(Book);
    // Holds for each case, including the one whose counties have no mark: a listed county with a
    // count of 0 is enough for the report to be shown.
    EXPECT_EQ(presenter.count, 1);
    EXPECT_EQ(counties(), c.expected);
}

// The expected lists also check order. In the last case Fairfax is logged first but comes last,
// since Iowa sorts before Virginia. In the blanks case " 20" and "20" share one mark and "40 "
// gives the other, hence a count of 2.
INSTANTIATE_TEST_SUITE_P(
    CountyChallenge, CountyChallengeRows,
    ::testing::Values(
        ChallengeCase{"TenQsosOnOneBandAreOneMark", std::vector<QsoSpec>(10, QsoSpec{FixtureBuilder::Ids::IaOBrien, " 20"}), {"O'Brien: 20 / 1"}},
        ChallengeCase{"SixtyMetresIsListedWithNoMark", {{FixtureBuilder::Ids::IaOBrien, "60"}, {FixtureBuilder::Ids::IaOsceola, "2"}},
                      {"O'Brien:  / 0", "Osceola:  / 0"}},
        ChallengeCase{"SeventyFiveMarksEighty", {{FixtureBuilder::Ids::IaOBrien, "75"}}, {"O'Brien: 80 / 1"}},
        ChallengeCase{"BlanksAroundTheBandDoNotCount",
                      {{FixtureBuilder::Ids::IaOBrien, " 20"}, {FixtureBuilder::Ids::IaOBrien, "20"}, {FixtureBuilder::Ids::IaOBrien, "40 "}},
                      {"O'Brien: 40,20 / 2"}},
        ChallengeCase{"CitiesAndDxStationsTakeNoPart",
                      {{FixtureBuilder::Ids::CityWashington, "20"}, {FixtureBuilder::Ids::DxCounty, "20"}, {FixtureBuilder::Ids::VaFairfax, "160"}},
                      {"Fairfax: 160 / 1"}},
        ChallengeCase{"StatesByNameCountiesByName",
                      {{FixtureBuilder::Ids::VaFairfax, "6"}, {FixtureBuilder::Ids::IaOsceola, "10"}, {FixtureBuilder::Ids::IaOBrien, "12"},
                       {FixtureBuilder::Ids::VaFairfax, "160"}},
                      {"O'Brien: 12 / 1", "Osceola: 10 / 1", "Fairfax: 160,6 / 2"}}),
    [](const ::testing::TestParamInfo<ChallengeCase>& info) { return std::string(info.param.name); });

TEST_F(CountyChallengeReport, StartDateIsTheFirstQsoOfACountysBand)
{
    // The dates are out of order on purpose: the earliest, 2021-01-02, is logged second, so taking
    // the first row logged would give the wrong start date.
    for (const char* date : {"2021-03-05", "2021-01-02", "2021-07-09"})
        qso(Ids::IaOBrien, " 20", QLatin1String(date));
    // The first QSOs are now 2021-01-02 on 20 metres and 2021-02-01 on 40. The later of the two is
    // the footer's last date, although the log runs to 2021-07-09.
    qso(Ids::IaOBrien, " 40", QStringLiteral("2021-02-01"));
    run(Book);
    ASSERT_TRUE(presenter.shown);
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterStartDate"))->caption, QStringLiteral("01/02/21"));
    // The last of the bands' first QSOs, not the last QSO of the log.
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfLastQSO"))->caption, QStringLiteral("02/01/21"));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption, QStringLiteral("Book: County Challenge"));
}

TEST_F(CountyChallengeReport, ALogWithoutCountiesSaysSoAndKeepsTheLastTable)
{
    qso(Ids::IaOBrien, "20");
    run(Book);
    // Empties the log but not the temporary table, which still holds the first run's row.
    db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    // A city takes no part in this book, so the log has a QSO but no county to list.
    qso(Ids::CityFairfax, "20");
    t.prompt().expectTell(QStringLiteral("No completed counties for County Challenge!"));
    run(Book);
    // Still 1 from the first run: the second gives the message and shows no report.
    EXPECT_EQ(presenter.count, 1);
    EXPECT_EQ(counties(), QStringList{QStringLiteral("O'Brien: 20 / 1")});
}

TEST_F(CountyChallengeReport, FileListsCountiesInPairsWithStateAndBandTotals)
{
    // Sorts before O'Brien and gives Iowa a third county, which is what brings out the dash line
    // between pairs.
    addCounty(500, QStringLiteral("IA"), QStringLiteral("Adair"));
    qso(500, "20");
    for (int county : {Ids::IaOBrien, Ids::IaOsceola}) {
        for (const char* band : {"20", "40", "80"})
            qso(county, band);
    }
    qso(Ids::VaFairfax, "20");
    const QStringList lines = exported();
    const QString dash(BookTextFile::DashLineWidth, QLatin1Char('-'));

    // Gives -1 for a line that is not in the file, which the ASSERT_GT below catches before the
    // positions are used.
    const auto at = [&lines](const QString& line) { return int(lines.indexOf(line)); };
    const int adair = at(bandLine(QStringLiteral("Adair"), {{}, {}, {}, {}, QStringLiteral("20")}));
    const int obrien = at(bandLine(QStringLiteral("O'Brien"), {{}, QStringLiteral("80"), QStringLiteral("40"), {}, QStringLiteral("20")}));
    const int osceola = at(bandLine(QStringLiteral("Osceola"), {{}, QStringLiteral("80"), QStringLiteral("40"), {}, QStringLiteral("20")}));
    ASSERT_GT(adair, 0);
    // Adair and O'Brien are a pair; a dash line comes before the state's third county.
    EXPECT_EQ(obrien, adair + 1);
    EXPECT_EQ(osceola, obrien + 2);
    EXPECT_EQ(lines.at(osceola - 1), dash);

    // The 99 does not follow the county row added above: the one-state test expects the same
    // figure without it.
    EXPECT_EQ(lines.filter(QStringLiteral("Iowa County Count = 99")).size(), 1);
    // The first state's heading reads "County Count", while the later one, Virginia, has the
    // shorter "Count".
    EXPECT_EQ(lines.filter(QStringLiteral("Iowa Count =")).size(), 0);
    // Iowa has O'Brien and Osceola on 80 and 40, and Adair as well on 20, which gives 2, 2 and 3.
    EXPECT_TRUE(lines.contains(bandLine(QStringLiteral("State Totals:"), {"0", "2", "2", "0", "3", "0", "0", "0", "0", "0"})));
    EXPECT_TRUE(lines.contains(bandLine(QStringLiteral("State Totals:"), {"0", "0", "0", "0", "1", "0", "0", "0", "0", "0"})));
    EXPECT_EQ(lines.filter(QStringLiteral("Virginia Count = 95")).size(), 1);
    // The sums of both states: 20 metres has 3 from Iowa and 1 from Virginia. The total below is 2
    // + 2 + 4 = 8.
    EXPECT_TRUE(lines.contains(bandLine(QStringLiteral("Band Totals:"), {"0", "2", "2", "0", "4", "0", "0", "0", "0", "0"})));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total County Challenge Count = 8")));
}

TEST_F(CountyChallengeReport, OneStateHasNoSecondHeadingAndCountsCountyBandCredits)
{
    for (int county : {Ids::IaOBrien, Ids::IaOsceola}) {
        for (const char* band : {"20", "40", "15"})
            qso(county, band);
    }
    const QStringList lines = exported();
    // Matches the state heading and the grand total, so a second state heading would make the size
    // 3.
    QStringList headings = lines.filter(QStringLiteral(" Count = "));
    EXPECT_EQ(headings.size(), 2) << headings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(headings.first().trimmed() == QStringLiteral("Iowa County Count = 99"));
    // Two counties on three bands each give 6: the total counts county and band pairs, not
    // counties.
    EXPECT_EQ(headings.last(), QStringLiteral("Total County Challenge Count = 6"));
    EXPECT_EQ(lines.filter(QStringLiteral("State Totals:")).size(), 1);
    const int bands = int(lines.indexOf(bandLine(QStringLiteral("Bands:"), {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6"})));
    // Stops the test if the "Bands:" line is missing, since the next check reads the line right
    // after it.
    ASSERT_GT(bands, 0);
    EXPECT_EQ(lines.at(bands + 1), bandLine(QStringLiteral("Band Totals:"), {"0", "0", "2", "0", "2", "0", "2", "0", "0", "0"}));
}

} // namespace county_challenge_report_test
