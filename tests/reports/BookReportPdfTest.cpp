// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookReportFixture.h"
#include "PdfText.h"
#include "books/clsFilter.h"
#include "reports/layouts/BookLayouts.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "reports/screens/ReportPdfWriter.h"
#include "reports/screens/ReportPreview.h"
#include "reports/screens/ScreenReportContext.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QAction>
#include <gtest/gtest.h>

namespace book_report_pdf_test {

namespace {

// Asks pdfinfo for the page count, independently of the code that wrote the file. The number is
// read from its "Pages:" line; -1 means no such line was found, which matches no real count.
int pdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Adds two worked stations with their cards to the signed-in log and prints books to real PDF
// files. The QSOs carry no book credit yet: each test credits the book it prints.
class BookReportPdf : public BookReportTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the session that the filters are loaded for
        // and the log that the QSOs go into.
        BookReportTest::SetUp();
        clsFilter().LoadFilters(session());
        // One credited county with a returned card, one in another state sent only.
        addQso(Qso{1});
        addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::VaFairfax, Ids::IaOBrien, QStringLiteral("2021-06-02"), QStringLiteral(" 20"),
                    QStringLiteral("CW")});
        card(12, 1, QStringLiteral("2021-05-20"), QStringLiteral("2021-06-01"));
        // The null returned date leaves this card as sent only, so it prints as "13 S 06/10/21"
        // with its sent date, while card 12 prints as "12 R 06/01/21" with its returned date.
        card(13, 2, QStringLiteral("2021-06-10"), QVariant());
    }

    // Runs the book into a PDF; its text, laid out.
    QString printed(const QString& book, ReportPdfWriter* writer = nullptr)
    {
        ReportPdfWriter own(t.filePath(QStringLiteral("book.pdf")));
        // A caller that wants to look at the writer after the run passes its own; otherwise the
        // local one writes book.pdf in the test's folder.
        ReportPdfWriter& pdf = writer ? *writer : own;
        clsReport report(session(), pdf);
        report.PrintBook(context, book, QStringLiteral("Print"));
        EXPECT_TRUE(pdf.written());
        // The writer's own count is checked against the finished file.
        EXPECT_EQ(pdfPages(pdf.path()), pdf.pageCount());
        return PdfText(pdf.path());
    }
};

} // namespace

TEST_F(BookReportPdf, UsaCaPrintsTheCardAndCityColumnsTheNoteAndTheCompleteCounts)
{
    // The county credited must be the one in the QSO that fixture set-up wrote: QSO 1 is Oglala
    // Lakota, QSO 2 is Fairfax.
    for (int id : {1, 2})
        credit(QStringLiteral("Book - USA - CA"), id == 1 ? Ids::SdOglalaLakota : Ids::VaFairfax, id);
    const QString text = printed(QStringLiteral("USA - CA"));
    ASSERT_FALSE(text.isEmpty());
    // "Rapid City, SD" comes from Bob's directory record, not from the QSO, which is in Oglala
    // Lakota.
    for (const char* expected : {"Book: USA - CA (All Bands, All Modes)", "K1ABC", "MRC and Status", "His City",
                                 "An '*' in front of His City indicates that he was fixed and his Home County did not match His county",
                                 "Complete:", "Completed:", "12 R 06/01/21", "13 S 06/10/21", "Rapid City, SD", "South Dakota", "Virginia",
                                 "Number Worked:", "Total Worked:", "Information For The Awards Manager", "Page 1 Of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
}

TEST_F(BookReportPdf, ABandBookPrintsNeitherCardNorCityColumns)
{
    // The table name has two blanks after the dash because the book's name, " 20 Meters", itself
    // begins with one.
    for (int id : {1, 2})
        credit(QStringLiteral("Book -  20 Meters"), id == 1 ? Ids::SdOglalaLakota : Ids::VaFairfax, id);
    const QString text = printed(QStringLiteral(" 20 Meters"));
    ASSERT_FALSE(text.isEmpty());
    // Both calls are looked for first, so the absences below cannot come from an empty report. The
    // cards and Bob's city are in the data here too; it is the band book that leaves them out.
    EXPECT_TRUE(text.contains(QStringLiteral("W2DEF")));
    EXPECT_TRUE(text.contains(QStringLiteral("N3GHI")));
    for (const char* absent : {"MRC and Status", "His City", "Complete:", "Completed:", "12 R", "Rapid City"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
}

TEST_F(BookReportPdf, TheOneQuarterMetreBookIsTitledByItsShownName)
{
    // The table is named without the decimal point, while the run is asked for "1.25 Meters" and
    // the heading must show that name. The credited QSO was made on 20, which does not matter to a
    // check of the heading.
    credit(QStringLiteral("Book - 125 Meters"), Ids::SdOglalaLakota, 1);
    const QString text = printed(QStringLiteral("1.25 Meters"));
    EXPECT_TRUE(text.contains(QStringLiteral("Book: 1.25 Meters (1.25 Meters, All Modes)"))) << text.left(400).toStdString();
}

TEST_F(BookReportPdf, NativeAmericanCountiesPrintTheirOriginUnderTheirRow)
{
    // The origin text is kept in the common database, keyed by county, and not in the user's log
    // where the credit goes.
    SqliteDatabase& common = session().commonDb();
    common.exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID], [Etymology]) VALUES (?, ?)"),
                {Ids::SdOglalaLakota, QStringLiteral("Named for the Oglala band of the Lakota people")});
    credit(QStringLiteral("Book - Native American Counties"), Ids::SdOglalaLakota, 1);
    const QString text = printed(QStringLiteral("Native American Counties"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    int row = -1;
    // Finds the line with the call; -1 stays if there is none, and the assertion below then stops
    // the test.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QStringLiteral("W2DEF")))
            row = i;
    }
    ASSERT_GE(row, 0) << text.toStdString();
    EXPECT_TRUE(lines.at(row).contains(QStringLiteral("Oglala Lakota")));
    // The origin must be on the very next line, so that line has to exist before it is read.
    ASSERT_LT(row + 1, lines.size());
    EXPECT_TRUE(lines.at(row + 1).contains(QStringLiteral("Named for the Oglala band of the Lakota people"))) << lines.at(row + 1).toStdString();
}

TEST(BookReportPages, APdfHasThePagesTheLayoutCountedEachNumbered)
{
    Report::Design design = BookLayouts::DRLog();
    // The order of the names must match the order of the cells in the rows below.
    QStringList fields = {QStringLiteral("State"), QStringLiteral("County Count"), QStringLiteral("County"), QStringLiteral("Call"),
                          QStringLiteral("County Count X")};
    QVector<QVector<QVariant>> rows;
    // Forty rows share a state, so 300 rows give eight groups, State 0 to State 7, the last with
    // the 20 rows from 280 to 299. That is enough to run over several pages.
    for (int i = 0; i < 300; ++i)
        rows << QVector<QVariant>{QStringLiteral("State %1").arg(i / 40), 40, QStringLiteral("County %1").arg(i), QStringLiteral("K%1AA").arg(i), 1};
    const Report::Data data(fields, rows, design.command.groupBy);
    QtTextMeasurer measurer;
    const Report::Layout layout(design, data, measurer, Report::Layout::Context{QDate(2026, 3, 7), QStringLiteral("MM/DD/YY")});
    // Makes sure the report really breaks across pages; on a single page the numbering checks
    // would prove little.
    ASSERT_GT(layout.pageCount(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(ReportPainter(layout).writePdf(pdf));
    EXPECT_EQ(pdfPages(pdf), layout.pageCount());
    const QString text = PdfText(pdf);
    // The text has a form feed at each page end, and the empty part after the last one is skipped
    // so that the parts match the pages.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int p = 0; p < layout.pageCount(); ++p) {
        // Stops the test before at(p) could read past the end if the text has fewer pages than the
        // layout.
        ASSERT_LT(p, pages.size());
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Page %1 Of %2").arg(p + 1).arg(layout.pageCount()))) << p;
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("03/07/26"))) << p;
    }
    // K299AA is the call of the last row (i = 299), so finding it shows that the rows were not cut
    // off at a page break. The total belongs to the end of the report and must be on the last
    // page.
    EXPECT_TRUE(text.contains(QStringLiteral("K299AA")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total Worked:")));
    // The designs' Arial and Times New Roman print in the Liberation faces, embedded.
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold")));
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif")));
}

TEST_F(BookReportPdf, TheScreensChoicesReachTheRunByTheirControlNames)
{
    credit(QStringLiteral("Book - USA - CA"), Ids::SdOglalaLakota, 1);
    // The screen is a bare widget holding just the named controls. It owns them as their parent,
    // and it is declared before the context that refers to it, so it outlives that context.
    QWidget screen;
    auto* states = new QComboBox(&screen);
    states->setObjectName(QStringLiteral("cmbStates"));
    states->addItems({QStringLiteral("ALL"), QStringLiteral("SD")});
    // An empty combo box selects the first item added to it, so just this one, whose wanted choice
    // is second, needs an index set.
    states->setCurrentIndex(1);
    auto* band = new QComboBox(&screen);
    band->setObjectName(QStringLiteral("cmbFilterBand"));
    band->addItem(QStringLiteral("20"));
    auto* mode = new QComboBox(&screen);
    mode->setObjectName(QStringLiteral("cmbFilterMode"));
    mode->addItem(QStringLiteral("Phone (All)"));
    auto* plaque = new QLineEdit(QStringLiteral("Yes, please"), &screen);
    plaque->setObjectName(QStringLiteral("txtPlaqueWanted"));
    auto* endorsement = new QLineEdit(QStringLiteral("SSB only"), &screen);
    endorsement->setObjectName(QStringLiteral("txtEndorsement2"));

    ScreenReportContext fromScreen(screen, progress);
    RecordingPresenter recording;
    clsReport report(session(), recording);
    report.PrintBook(fromScreen, QStringLiteral("USA - CA"), QStringLiteral("Print"));
    EXPECT_EQ(report.stateChoice(), QStringLiteral("SD"));
    // The band binds a value to the filter, but "Phone (All)" binds none, so the list holds just
    // "20".
    EXPECT_EQ(report.SQLBandModeFilter().values, QVariantList{QStringLiteral("20")});
    // Nothing is recorded unless the run reached the presenter, and the optional must not be read
    // while empty.
    ASSERT_TRUE(recording.shown.has_value());
    EXPECT_EQ(recording.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterPlaque"))->caption, QStringLiteral("Yes, please"));
    EXPECT_EQ(recording.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterEndorsement2"))->caption, QStringLiteral("SSB only"));
    // The screen has no control for the first endorsement, and its caption comes out empty. Qt
    // treats a null and an empty string as equal here.
    EXPECT_EQ(recording.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterEndorsement1"))->caption, QString());
}

TEST_F(BookReportPdf, PreviewOffersPrintPdfAndTextAndShowsTheFirstPage)
{
    for (int id : {1, 2})
        credit(QStringLiteral("Book - USA - CA"), id == 1 ? Ids::SdOglalaLakota : Ids::VaFairfax, id);
    ReportPreview preview(t.prompt());
    // Set by the inspector and checked at the end; without it the test would pass even if the
    // preview had never called the inspector.
    bool inspected = false;
    // The inspector has to be set before PrintBook, which brings up the preview and calls it with
    // the dialog. It captures by reference, which holds because the run ends before these locals
    // go.
    preview.setInspector([&](QWidget& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Book: USA - CA (All Bands, All Modes)")) << "the report's heading";
        EXPECT_NE(dialog.findChild<QAction*>(QStringLiteral("actSavePdf")), nullptr);
        EXPECT_NE(dialog.findChild<QAction*>(QStringLiteral("actSaveText")), nullptr);
        dialog.resize(1024, 768);
        dialog.show();
        // Showing and resizing queue further events, so several rounds are processed to let the
        // dialog lay out and paint before it is grabbed.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(ScreenshotPath(QStringLiteral("ReportPreview"))));
        // Saving as text writes the report's lines.
        const QString textFile = t.filePath(QStringLiteral("saved.txt"));
        // The answer to the file prompt must be in place before the action is triggered, because
        // trigger() runs the save before it returns.
        t.prompt().expectFile(QStringLiteral("Save Report"), textFile);
        dialog.findChild<QAction*>(QStringLiteral("actSaveText"))->trigger();
        QFile saved(textFile);
        // A failed ASSERT here leaves the lambda, not the test, which goes on after PrintBook with
        // the failure recorded.
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("12 R 06/01/21")));
        EXPECT_TRUE(text.contains(QStringLiteral("Information For The Awards Manager")));
    });
    clsReport report(session(), preview);
    report.PrintBook(context, QStringLiteral("USA - CA"), QStringLiteral("Print"));
    EXPECT_TRUE(inspected);
}

} // namespace book_report_pdf_test
