#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Report;

namespace {

TEST(ReportPaper, OneScaleServesBothDirectionsAndTheLetterPageFits)
{
    struct Case
    {
        const char* paper;
        QSizeF size; // device units
        double expected;
    } cases[] = {
        {"letter portrait", {10200, 13200}, 10200.0 / LetterWidth},
        {"letter landscape", {13200, 10200}, 10200.0 / LetterHeight},
        {"A4 portrait", {9921, 14031}, 9921.0 / LetterWidth},
        {"A4 landscape", {14031, 9921}, 9921.0 / LetterHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const double scale = ReportPainter::pageScale(c.size);
        EXPECT_NEAR(scale, c.expected, 1e-9);
        EXPECT_LE(LetterWidth * scale, c.size.width() + 1e-6);
        EXPECT_LE(LetterHeight * scale, c.size.height() + 1e-6);
    }
}

// The width over the height of the first word's box that pdftotext finds in the PDF.
double firstWordAspect(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re")).match(html);
    if (!m.hasMatch())
        return -1;
    const double width = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
    return height > 0 ? width / height : -1;
}

TEST(ReportPaper, TextKeepsItsShapeOnLandscapeAndA4Paper)
{
    Design design;
    design.name = QStringLiteral("Shape");
    design.width = 9000;
    Control word;
    word.name = QStringLiteral("Word");
    word.caption = QStringLiteral("MMMMMMMMMM");
    word.width = 6000;
    word.font.size = 20;
    design.sections = {Section{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {word}}};
    const Data data({QStringLiteral("Any")}, {}, {});
    const QtTextMeasurer measurer;
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
    const ReportPainter painter(layout);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto aspectOn = [&](QPageSize::PageSizeId size, QPageLayout::Orientation orientation, const QString& name) {
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0)));
        EXPECT_TRUE(painter.print(printer));
        return firstWordAspect(path);
    };
    const double letter = aspectOn(QPageSize::Letter, QPageLayout::Portrait, QStringLiteral("letter.pdf"));
    ASSERT_GT(letter, 0);
    EXPECT_NEAR(aspectOn(QPageSize::Letter, QPageLayout::Landscape, QStringLiteral("landscape.pdf")) / letter, 1.0, 0.05);
    EXPECT_NEAR(aspectOn(QPageSize::A4, QPageLayout::Portrait, QStringLiteral("a4.pdf")) / letter, 1.0, 0.05);
}

} // namespace
