#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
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

// Whether a page painted at a tenth of its size has ink in a rectangle of twips measured from
// the printable area's corner.
bool inkWithin(const Layout& layout, const QRect& twips)
{
    QImage image(LetterWidth / 10, LetterHeight / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        ReportPainter(layout).paintPage(painter, 0);
    }
    const QRect pixels = twips.translated(layout.design().leftMargin, layout.design().topMargin);
    for (int y = pixels.top() / 10; y <= pixels.bottom() / 10; ++y) {
        for (int x = pixels.left() / 10; x <= pixels.right() / 10; ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST(ReportPainting, ALineOfTextIsNotCutOffByItsBox)
{
    struct Case
    {
        const char* what;
        const char* text;
        Align align;
        int width;
        int height;
        QRect ink; // where the text's ink must reach, outside its box
    } cases[] = {
        {"a left text wider than its box runs on to the right", "MMMMMMMMMMMMMMMMMMMM", Align::Left, 600, 400, QRect(1000, 0, 2000, 300)},
        {"descenders below a box lower than its font, left", "gjpqy gjpqy gjpqy", Align::Left, 4000, 100, QRect(0, 160, 3000, 200)},
        {"descenders below a box lower than its font, right", "gjpqy gjpqy gjpqy", Align::Right, 4000, 100, QRect(1000, 160, 3000, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design design;
        design.name = QStringLiteral("Boxes");
        design.width = 9000;
        Control box;
        box.name = QStringLiteral("Box");
        box.caption = QString::fromLatin1(c.text);
        box.width = c.width;
        box.height = c.height;
        box.align = c.align;
        box.font.size = 12;
        design.sections = {Section{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {box}}};
        const Data data({QStringLiteral("Any")}, {}, {});
        const QtTextMeasurer measurer;
        const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
        EXPECT_TRUE(inkWithin(layout, QRect(0, 0, c.width, c.height)));
        EXPECT_TRUE(inkWithin(layout, c.ink));
    }
}

} // namespace
