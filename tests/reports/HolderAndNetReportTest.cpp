// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicantFixture.h"
#include "BookReportFixture.h"
#include "PdfText.h"
#include "core/BookTables.h"
#include "core/Schema.h"
#include "reports/screens/ReportPdfWriter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace holder_and_net_report_test {

namespace {

// --- (Wkd 1 Star) - Polaris and (Wkd 2 Stars) - Gemini ---

class PolarisGeminiReport : public BookReportTest
{
protected:
    // Sets up two call books but gives certificates for the Polaris award alone, so Gemini can
    // serve as the book without a holder.
    void SetUp() override
    {
        BookReportTest::SetUp();
        SetApplicant(session());
        // Each book needs both its own table of credits and a row in the book list with the call
        // book sort code.
        for (const char* book : {"(Wkd 1 Star) - Polaris", "(Wkd 2 Stars) - Gemini"}) {
            CreateCallBookTable(db(), QStringLiteral("Book - ") + QLatin1String(book));
            AddBookListRow(db(), QLatin1String(book), BookSortCode::CallBook);
        }
        // Certificates of the Polaris award whose numbers sort differently as text.
        SqliteDatabase& common = session().commonDb();
        // Clears the award's existing certificates, so that the three inserted below are the only
        // ones the report can find.
        common.exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Award ID] = 1001"));
        // As text these would sort 10000, 12, 7. The report must give 7, 12, 10000, which is Dave,
        // Bob, Carol.
        for (const auto& [callId, number] : {std::pair{Ids::BobCallId, 12}, std::pair{Ids::CarolCallId, 10000}, std::pair{Ids::DaveCallId, 7}})
            common.exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [Certificate Number]) "
                                       "VALUES (?, 1001, '2019-01-01', ?)"),
                        {callId, number});
    }

    // Logs a QSO and credits it in the Polaris book under the same Call ID. The book row holds
    // only the two IDs, so call, county and date have to come from the log.
    void credited(int id, int callId, const QString& call, int county, const QString& date)
    {
        Qso q{id, callId, call, county};
        q.date = date;
        addQso(q);
        db().exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) VALUES (?, ?)"), {callId, id});
    }
};

} // namespace

TEST_F(PolarisGeminiReport, OneRowPerCertificateInNumericOrderWithTheEarliestQso)
{
    // The later of Bob's two QSOs. The one credited below is a month earlier and must replace it
    // in the report.
    credited(1, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, QStringLiteral("2021-03-01"));
    // A second credit of the same station (the book keys its rows by the credited Call ID).
    db().exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) VALUES (?, 2)"), {Ids::BobCallId + 1});
    // The QSO carries Bob's own Call ID although its credit is under the next one. Both credits
    // therefore fall under certificate 12 and give one row, dated 2021-02-01.
    addQso(Qso{2, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, Ids::IaOBrien, QStringLiteral("2021-02-01")});
    // No county has this ID, so the row is expected to show "XX" as the state and "XX Unknown" as
    // the county instead of being dropped.
    credited(3, Ids::CarolCallId, QStringLiteral("N3GHI"), 4444, QStringLiteral("2022-01-01"));
    credited(4, Ids::DaveCallId, QStringLiteral("KD4XYZ"), Ids::VaFairfax, QStringLiteral("2020-06-01"));
    run(QStringLiteral("(Wkd 1 Star) - Polaris"));
    ASSERT_EQ(presenter.count, 1);

    QStringList rows;
    for (const auto& row : tempLog()) {
        // The certificate number is trimmed, so any padding around it does not matter here.
        rows << row.value(QStringLiteral("Certificate Number")).toString().trimmed() + QLatin1Char(' ') + row.value(QStringLiteral("Call")).toString() +
                    QLatin1Char(' ') + row.value(QStringLiteral("State")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("County")).toString() +
                    QLatin1Char(' ') + row.value(QStringLiteral("Date")).toString();
    }
    // Four credits give three rows, one for each certificate.
    EXPECT_EQ(rows, (QStringList{"7 KD4XYZ VA Fairfax 2020-06-01", "12 W2DEF SD Oglala Lakota 2021-02-01", "10000 N3GHI XX XX Unknown 2022-01-01"}));
    // The report reads them back in the same order, under the award's column heading.
    ASSERT_EQ(presenter.rows.rowCount(), 3);
    // Row 2 is the last of three, so N3GHI here shows that 10000 also comes after 12 in what the
    // report reads.
    EXPECT_EQ(presenter.rows.value(2, QStringLiteral("Call")).toString(), QStringLiteral("N3GHI"));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("PageHeader"), QStringLiteral("lblNthTime"))->caption, QStringLiteral("USA - CA Number"));
    // The dates span the rows, not the certificate order: Dave's 2020-06-01 is the earliest and
    // Carol's 2022-01-01 the latest.
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterStartDate"))->caption, QStringLiteral("06/01/20"));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfLastQSO"))->caption, QStringLiteral("01/01/22"));

    // Has to be registered before the export, which gives the message while it runs.
    t.prompt().expectTell(QStringLiteral("has been created in your data folder"));
    run(QStringLiteral("(Wkd 1 Star) - Polaris"), QStringLiteral("Export"));
    QFile file(t.filePath(QStringLiteral("K1ABC - (Wkd 1 Star) - Polaris.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Compares where the calls stand in the text, to check that the file keeps the same numeric
    // order.
    EXPECT_LT(text.indexOf(QStringLiteral("KD4XYZ")), text.indexOf(QStringLiteral("W2DEF")));
    EXPECT_LT(text.indexOf(QStringLiteral("W2DEF")), text.indexOf(QStringLiteral("N3GHI")));
    EXPECT_TRUE(text.contains(QStringLiteral("USA-CA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total (Wkd 1 Star) - Polaris Count = 3")));
}

TEST_F(PolarisGeminiReport, ABookWithoutAHolderSaysNoStars)
{
    addQso(Qso{1});
    // The station is credited in the book, but the fixture adds no certificate for this award, and
    // without one there is nothing to list.
    db().exec(QStringLiteral("INSERT INTO [Book - (Wkd 2 Stars) - Gemini] ([Call ID], [QSO ID]) VALUES (?, 1)"), {Ids::BobCallId});
    t.prompt().expectTell(QStringLiteral("No completed Stars for (Wkd 2 Stars) - Gemini!"));
    run(QStringLiteral("(Wkd 2 Stars) - Gemini"));
    // The message takes the place of the report, so the presenter is not called.
    EXPECT_EQ(presenter.count, 0);
}

// --- Net Control Time ---

namespace {

class NetControlTimeReport : public BookReportTest
{
protected:
    void SetUp() override
    {
        BookReportTest::SetUp();
        SetApplicant(session());
        for (const char* table : {"Net Control - Runs", "Net Control - Times", "Temp - Net Control"}) {
            // Creates a table only if the log does not have it yet. The lookup result is
            // dereferenced, so each name must be one the schema knows.
            if (!db().tableExists(QLatin1String(table)))
                Schema::createTable(db(), *Schema::findLogTable(QLatin1String(table)));
        }
    }

    // The net time is text in hours, minutes and seconds; the report turns "01:30:00" into 1.5
    // hours.
    void day(const QString& date, const QString& netTime)
    {
        db().exec(QStringLiteral("INSERT INTO [Net Control - Times] ([Net Control - Date], [Net Control - Time]) VALUES (?, ?)"), {date, netTime});
    }

    int m_runId = 1;
    // The start must be "HH:MM" with two digits for the hour. The stop is built from its first
    // three characters, so "14:10" gives a run from 14:10 to 14:59.
    void runOn(const QString& date, const QString& start, const QString& calls, int county1, const QVariant& county2 = 0)
    {
        db().exec(QStringLiteral("INSERT INTO [Net Control - Runs] ([Mobile Run ID], [Log Calls], [Start Date And Time], [Stop Date And Time], "
                                 "[County ID 1], [County ID 2]) VALUES (?, ?, ?, ?, ?, ?)"),
                  {m_runId++, calls, date + QLatin1Char('T') + start + QStringLiteral(":00"), date + QLatin1Char('T') + start.left(3) + QStringLiteral("59:00"),
                   county1, county2});
    }

    // The last argument chooses what is reported: "All" for each net day, or the text of a single
    // date.
    void print(const QString& date)
    {
        clsReport report(session(), presenter);
        report.PrintBook(context, QStringLiteral("Net Control Time"), QStringLiteral("Print"), date);
    }

    // A net day of three runs and a day without runs; a day of no net time and a run on a day
    // of no net are never reported.
    void threeRunsAndAnIdleDay()
    {
        day(QStringLiteral("2024-05-04"), QStringLiteral("01:30:00"));
        day(QStringLiteral("2024-05-05"), QStringLiteral("03:00:00"));
        day(QStringLiteral("2024-05-06"), QStringLiteral("00:00:00"));
        // Entered first but starting last of the day's three runs, so the order of entry and the
        // order by start time differ.
        runOn(QStringLiteral("2024-05-04"), QStringLiteral("14:10"), QStringLiteral("W2DEF/N3GHI"), Ids::IaOBrien, Ids::IaOsceola);
        // The second county of this run and the unknown 7777 of the next are left out of the
        // Counties text: only "SD, Oglala Lakota" and "VA, Fairfax" are expected.
        runOn(QStringLiteral("2024-05-04"), QStringLiteral("09:05"), QStringLiteral("W2DEF"), Ids::SdOglalaLakota, Ids::DxCounty);
        runOn(QStringLiteral("2024-05-04"), QStringLiteral("11:00"), QStringLiteral("KD4XYZ"), Ids::VaFairfax, 7777);
        // Has a run, but its day has a net time of zero, so the run alone must not bring the day
        // into the report.
        runOn(QStringLiteral("2024-05-06"), QStringLiteral("10:00"), QStringLiteral("N3GHI"), Ids::VaFairfax);
        runOn(QStringLiteral("2024-05-07"), QStringLiteral("10:00"), QStringLiteral("N3GHI"), Ids::VaFairfax);
    }

    QStringList rows()
    {
        QStringList out;
        for (const auto& row : tableRows(QStringLiteral("[Temp - Net Control]"))) {
            // Null calls are written as "<null>" to tell them from an empty text. The difference
            // matters because the report counts runs by this column.
            out << QStringList{row.value(QStringLiteral("Net Control - Date")).toString(), row.value(QStringLiteral("Net Control - Hours")).toString(),
                               row.value(QStringLiteral("Mobile Start Time")).toString(), row.value(QStringLiteral("Mobile Stop Time")).toString(),
                               row.value(QStringLiteral("Log Calls")).isNull() ? QStringLiteral("<null>") : row.value(QStringLiteral("Log Calls")).toString(),
                               row.value(QStringLiteral("Counties")).toString()}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

TEST_F(NetControlTimeReport, AllDaysWithTheirRunsInStartOrderTheDaysHoursOnItsFirstRow)
{
    threeRunsAndAnIdleDay();
    print(QStringLiteral("All"));
    ASSERT_EQ(presenter.count, 1);
    // The day's 1.5 hours stand on its first row and the others have 0, so adding up the column
    // does not count the day three times. The idle day still gets a row, with blank times and null
    // calls.
    EXPECT_EQ(rows(), (QStringList{"2024-05-04|1.5|09:05|09:59|W2DEF|SD, Oglala Lakota", "2024-05-04|0|11:00|11:59|KD4XYZ|VA, Fairfax",
                                   "2024-05-04|0|14:10|14:59|W2DEF/N3GHI|IA, O'Brien / IA, Osceola", "2024-05-05|3| | |<null>|No Mobiles Run"}));
    // One group per net day, runs counted by their calls.
    ASSERT_EQ(presenter.rows.groups().size(), 2);
    EXPECT_EQ(presenter.rows.groups().at(0).rows.size(), 3);
    const Report::Design& shown = *presenter.shown;
    EXPECT_TRUE(shown.section(QStringLiteral("Footer"))->visible);
    EXPECT_EQ(shown.control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption, QStringLiteral("Book: Net Control Time"));
    EXPECT_EQ(shown.control(QStringLiteral("Header"), QStringLiteral("rptHeaderCall"))->caption, QStringLiteral("K1ABC"));
    EXPECT_EQ(shown.control(QStringLiteral("Footer"), QStringLiteral("rptFooterPlaque"))->caption, QStringLiteral("N/A"));
    EXPECT_EQ(shown.control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfFirstNetTime"))->caption, QStringLiteral("05/04/24"));
    // The last date is the idle day, 5 May: it has net time even without runs. 6 May has a run but
    // no net time and does not count.
    EXPECT_EQ(shown.control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfLastNetTime"))->caption, QStringLiteral("05/05/24"));
}

TEST_F(NetControlTimeReport, OneChosenDayAloneWithoutFooterInEitherDateOrder)
{
    threeRunsAndAnIdleDay();
    struct Case
    {
        const char* format;
        const char* chosen;
    };
    // The chosen day may come as an ISO date or in the short format. "05/05/24" is the same day in
    // either order, so all four cases must give the same row.
    for (const Case& c : {Case{"MM/DD/YY", "2024-05-05"}, Case{"DD/MM/YY", "2024-05-05"}, Case{"DD/MM/YY", "05/05/24"}, Case{"MM/DD/YY", "05/05/24"}}) {
        SCOPED_TRACE(c.chosen);
        session().commonValues().shortDateFormat = QLatin1String(c.format);
        print(QLatin1String(c.chosen));
        // Exactly one row after each pass shows that a print replaces the rows of the one before.
        EXPECT_EQ(rows(), QStringList{"2024-05-05|3| | |<null>|No Mobiles Run"});
        EXPECT_FALSE(presenter.shown->section(QStringLiteral("Footer"))->visible);
    }
    // A day whose net time is nothing is never reported.
    t.prompt().expectTell(QStringLiteral("No completed counties for Net Control Time!"));
    print(QStringLiteral("2024-05-06"));
}

TEST_F(NetControlTimeReport, CancelKeepsTheRowsWrittenAndShowsNothing)
{
    threeRunsAndAnIdleDay();
    // Cancels early in the run: of the four rows a full report would write, only one is in the
    // table afterwards.
    CancellingProgress cancelling(1);
    FixedReportContext cancellingContext(cancelling);
    // The cancel notice is a question that needs an answer, so the test supplies Ok along with the
    // expected text.
    t.prompt().expectAsk(QStringLiteral("User canceled report: 'Net Control Time'"), Prompt::Ok);
    clsReport report(session(), presenter);
    report.PrintBook(cancellingContext, QStringLiteral("Net Control Time"), QStringLiteral("Print"), QStringLiteral("All"));
    EXPECT_EQ(presenter.count, 0);
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(NetControlTimeReport, PrintedTotalsSumTheDaysAndCountTheRuns)
{
    threeRunsAndAnIdleDay();
    // Stands in for the test presenter, so the totals are checked as they are printed on the page.
    ReportPdfWriter pdf(t.filePath(QStringLiteral("net.pdf")));
    clsReport report(session(), pdf);
    report.PrintBook(context, QStringLiteral("Net Control Time"), QStringLiteral("Print"), QStringLiteral("All"));
    // The text can only be read back if the PDF was written, so the test stops here otherwise.
    ASSERT_TRUE(pdf.written());
    const QString text = PdfText(pdf.path());
    // 1.5 hours and 3 hours make 4.50. The pattern allows any run of white space, as the gaps in
    // text taken from a PDF depend on the layout.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total Time:\\s+4\\.50\\s+Hours")))) << text.toStdString();
    // There are four rows but three runs, because the idle day's row has null calls. The word
    // boundary keeps a figure such as 30 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total Net Control Runs:\\s+3\\b")))) << text.toStdString();
    // The counts per day: 3 for 4 May and 0 for the idle 5 May.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Mobile Run Count:\\s+3\\b"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Mobile Run Count:\\s+0\\b"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Date of First Net Time:")));
}

} // namespace holder_and_net_report_test
