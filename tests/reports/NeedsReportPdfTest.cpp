// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookReportFixture.h"
#include "PdfText.h"
#include "books/clsFilter.h"
#include "qso/LoggingState.h"
#include "reports/layouts/LoggedDataView.h"
#include "reports/screens/ReportPdfWriter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace needs_report_pdf_test {

namespace {

// These tests print to a real PDF in the test's own directory and read its text back with
// PdfText(). That covers what the temp tables can't show: how entries fall into lines, where the
// group totals stand and which headings appear.
class NeedsReportPdf : public BookReportTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because LoadFilters() works on the session it
        // prepares.
        BookReportTest::SetUp();
        clsFilter().LoadFilters(session());
    }
};

} // namespace

TEST_F(NeedsReportPdf, NeedsPrintSevenToALineWithTheirCounts)
{
    // The seven new counties take the IDs 597 to 603. With O'Brien and Osceola, which the small
    // log already has, Iowa then needs nine.
    int id = 597;
    for (const char* name : {"Adair", "Benton", "Clay", "Dallas", "Emmet", "Floyd", "Grundy"})
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, 'IA', ?)"),
                                  {id++, QLatin1String(name)});
    ReportPdfWriter pdf(t.filePath(QStringLiteral("needs.pdf")));
    clsReport report(session(), pdf);
    report.PrintNeeds(context, QStringLiteral(" 20 Meters"), QStringLiteral("Print"));
    ASSERT_TRUE(pdf.written());
    const QString text = PdfText(pdf.path());
    ASSERT_FALSE(text.isEmpty());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Nine Iowa needs: a line of seven, then a line of two.
    const auto line = [&lines](const char* first) {
        for (const QString& l : lines) {
            if (l.trimmed().startsWith(QLatin1String(first)))
                return l.simplified();
        }
        return QString();
    };
    EXPECT_EQ(line("Adair"), QStringLiteral("Adair Benton Clay Dallas Emmet Floyd Grundy"));
    EXPECT_EQ(line("O'Brien"), QStringLiteral("O'Brien Osceola"));
    EXPECT_TRUE(text.contains(QStringLiteral("Needs: 20 Meters")));
    // The word boundary keeps 9 from matching the start of a longer number such as 99.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Number Needed:\\s+9\\b")).match(text).hasMatch()) << text.toStdString();
    // Nine counties of the small log plus the seven added here make 16.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Total Needed:\\s+16\\b")).match(text).hasMatch());
    // The count is printed once for each state, and the needs lie in six states.
    EXPECT_EQ(text.count(QStringLiteral("Number Needed:")), 6);
}

TEST_F(NeedsReportPdf, YearToDateLogPrintsByDateNewestFirstWithTotals)
{
    // The rows go in oldest first, and the earlier time comes first within 2 March. Printing them
    // in the order of insertion would therefore fail: the report has to give KD4XYZ, N3GHI, W2DEF.
    const struct
    {
        const char* call;
        const char* county;
        const char* date;
        const char* time;
    } rows[] = {{"W2DEF", "Oglala Lakota", "2024-03-01", "10:00"},
                {"N3GHI", "Fairfax", "2024-03-02", "09:00"},
                {"KD4XYZ", "Miami-Dade", "2024-03-02", "11:30"}};
    for (const auto& r : rows)
        db().exec(QStringLiteral("INSERT INTO [Temp - Log] ([Call], [County], [Date], [Time], [Band], [Mode]) VALUES (?, ?, ?, ?, '20', 'SSB')"),
                  {QLatin1String(r.call), QLatin1String(r.county), QLatin1String(r.date), QLatin1String(r.time)});
    // LoggedDataView::prepare() takes its choices from this shared state, so the switch and the
    // log type must be set before the call.
    LoggingState& state = LoggingState::of(session());
    state.reportSwitch = true;
    state.logTypeText = QStringLiteral("Year To Date");
    const LoggedDataView view = LoggedDataView::prepare(session());
    EXPECT_EQ(view.design.name, QStringLiteral("DRLoggedData"));
    EXPECT_TRUE(view.design.exportFormats.isEmpty());
    ReportPdfWriter pdf(t.filePath(QStringLiteral("log.pdf")));
    // The view is handed straight to the writer, without a clsReport, so design, data and context
    // all come from prepare().
    pdf.present(view.design, view.data, view.context);
    const QString text = PdfText(pdf.path());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("K1ABC's Log")));
    EXPECT_TRUE(text.contains(QStringLiteral("Year To Date")));
    // Newest date first, the latest time first within it, a total after each date.
    const qsizetype kd4 = text.indexOf(QStringLiteral("KD4XYZ"));
    const qsizetype n3 = text.indexOf(QStringLiteral("N3GHI"));
    const qsizetype second = text.indexOf(QRegularExpression(QStringLiteral("Total For:\\s+03/02/24\\s+2")));
    const qsizetype w2 = text.indexOf(QStringLiteral("W2DEF"));
    const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("Total For:\\s+03/01/24\\s+1")));
    // A text that is not found has index -1. Since the chain starts at kd4 >= 0 and must rise at
    // each step, one missing piece anywhere makes it false.
    EXPECT_TRUE(kd4 >= 0 && kd4 < n3 && n3 < second && second < w2 && w2 < first) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Total Worked:\\s+3")).match(text).hasMatch());

    // The same state with the switch off selects the other design, which shows that prepare()
    // reads the switch again on each call.
    state.reportSwitch = false;
    EXPECT_EQ(LoggedDataView::prepare(session()).design.name, QStringLiteral("DRLoggedDataSelect"));
}

TEST_F(NeedsReportPdf, MultiBookReportHeadsOnlyThePickedColumns)
{
    const QStringList books{QStringLiteral(" 20 Meters"), QStringLiteral("Big Rig"), QStringLiteral("YL"), QStringLiteral("USA-PA - K")};
    ReportPdfWriter pdf(t.filePath(QStringLiteral("multi.pdf")));
    clsReport multi(session(), pdf);
    context.states = QStringLiteral("IA");
    // The table must be built before the report is shown, and both calls need the same books in
    // the same order, because column n stands for the n-th book.
    ASSERT_TRUE(multi.CreateNeedsCrossReferenceTempTable(context, QStringLiteral("IA"), books));
    multi.ShowNeedsMultiBookReport(QStringLiteral("Show"), books);
    ASSERT_TRUE(pdf.written());
    const QString text = PdfText(pdf.path());
    EXPECT_TRUE(text.contains(QStringLiteral("Needs: Multi-Book"))) << text.toStdString();
    // Names are trimmed because " 20 Meters" starts with a space that need not show up in the
    // extracted text.
    for (const QString& book : books)
        EXPECT_TRUE(text.contains(book.trimmed())) << book.toStdString();
    // Only four books were picked, so a heading for a fifth column must not appear. In the two
    // patterns below, the newline after the fourth 2 rejects any further number on that line.
    EXPECT_FALSE(text.contains(QStringLiteral("Book 5")));
    // Two Iowa counties, each needed in all four books: four counts of 2 per state and in total,
    // none under the six unused columns.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Needs:\\s+2\\s+2\\s+2\\s+2\\s*\\n")).match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Total Needed:\\s+2\\s+2\\s+2\\s+2\\s*\\n")).match(text).hasMatch()) << text.toStdString();
}

} // namespace needs_report_pdf_test
