// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace report_layout_faults_test {

using namespace Report;

namespace {

// One factor scales the page in both directions, and it has to be the smaller of the width and
// height ratios. US Letter is 12240 by 15840 twips: on 10200 by 13200 units both ratios are 0.833,
// but on the same sheet turned sideways they are 1.078 and 0.644, and taking the larger would push
// the foot of the page off the paper.
TEST(ReportPaper, OneScaleServesBothDirectionsAndTheLetterPageFits)
{
    struct Case
    {
        const char* paper;
        QSizeF size; // device units
        // The ratio of the direction that limits the page. For A4 portrait the width gives 0.811
        // and the height 0.886, so the width decides; on both landscape papers the height does.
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
        // In the limiting direction the scaled page equals the paper, so a tiny allowance absorbs
        // floating-point rounding.
        EXPECT_LE(LetterWidth * scale, c.size.width() + 1e-6);
        EXPECT_LE(LetterHeight * scale, c.size.height() + 1e-6);
    }
}

// The width over the height of the first word's box that pdftotext finds in the PDF.
double firstWordAspect(const QString& pdf)
{
    // A tool that does not start, a timeout, a failing exit code, a PDF without words and a box
    // without height all give -1. Callers must check for a positive value before they use the
    // result as a divisor.
    QProcess process;
    // The last "-" sends the listing to standard output, which is read below; no second file is
    // written.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // The captures are xMin, yMin, xMax and yMax in that order, and the first match is the first
    // word listed. A box from 72,50 to 172,70 gives 100 / 20 = 5.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re")).match(html);
    if (!m.hasMatch())
        return -1;
    const double width = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
    return height > 0 ? width / height : -1;
}

// Comparing width over height cancels the size of the print, so what remains is distortion.
// Stretching the page to landscape Letter would change the aspect by 1.078 / 0.644, about 1.67,
// and to A4 by 0.811 / 0.886, about 0.92; both lie outside the 5 percent allowed for rounding in
// the boxes.
TEST(ReportPaper, TextKeepsItsShapeOnLandscapeAndA4Paper)
{
    Design design;
    design.name = QStringLiteral("Shape");
    design.width = 9000;
    Control word;
    word.name = QStringLiteral("Word");
    // One word without spaces, so the first word found in the PDF is the whole caption.
    word.caption = QStringLiteral("MMMMMMMMMM");
    word.width = 6000;
    word.font.size = 20;
    design.sections = {Section{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {word}}};
    // There are no rows, yet the report header still prints, which is all this design needs.
    const Data data({QStringLiteral("Any")}, {}, {});
    const QtTextMeasurer measurer;
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
    const ReportPainter painter(layout);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Prints the same layout on the given paper and measures the word. The files live in the
    // temporary directory, so they must be read before it goes out of scope.
    auto aspectOn = [&](QPageSize::PageSizeId size, QPageLayout::Orientation orientation, const QString& name) {
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Full page together with zero margins puts the origin at the paper's corner and makes the
        // whole sheet available.
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0)));
        // EXPECT, because a fatal assertion needs a function returning void and this lambda
        // returns the aspect.
        EXPECT_TRUE(painter.print(printer));
        return firstWordAspect(path);
    };
    const double letter = aspectOn(QPageSize::Letter, QPageLayout::Portrait, QStringLiteral("letter.pdf"));
    // Without this check a missing pdftotext would pass unnoticed: each aspect would be -1, and -1
    // / -1 is exactly the 1.0 expected below.
    ASSERT_GT(letter, 0);
    EXPECT_NEAR(aspectOn(QPageSize::Letter, QPageLayout::Landscape, QStringLiteral("landscape.pdf")) / letter, 1.0, 0.05);
    EXPECT_NEAR(aspectOn(QPageSize::A4, QPageLayout::Portrait, QStringLiteral("a4.pdf")) / letter, 1.0, 0.05);
}

// Whether a page painted at a tenth of its size has ink in a rectangle of twips measured from
// the printable area's corner.
bool inkWithin(const Layout& layout, const QRect& twips)
{
    // A new QImage holds undefined pixels, so it is filled with white before any ink is looked
    // for.
    QImage image(LetterWidth / 10, LetterHeight / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        ReportPainter(layout).paintPage(painter, 0);
    }
    // The page is painted with its margins, so the rectangle moves from the printable area's
    // corner to the paper's.
    const QRect pixels = twips.translated(layout.design().leftMargin, layout.design().topMargin);
    // Both ends are included, since QRect's bottom is top + height - 1. With no margin, 160 to 359
    // twips become pixel rows 16 to 35.
    for (int y = pixels.top() / 10; y <= pixels.bottom() / 10; ++y) {
        for (int x = pixels.left() / 10; x <= pixels.right() / 10; ++x) {
            // Darker than middle grey counts as ink; the faint edge of a smoothed glyph does not.
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Each case looks for ink twice: in the box, to show that the text was drawn there, and in an area
// beyond it, to show that it was not clipped. The areas start clear of the box, at 1000 for a
// width of 600 and at 160 for a height of 100.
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
        // 12 points are 240 twips, more than twice the height of the 100 twip boxes.
        box.font.size = 12;
        design.sections = {Section{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {box}}};
        const Data data({QStringLiteral("Any")}, {}, {});
        const QtTextMeasurer measurer;
        const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
        EXPECT_TRUE(inkWithin(layout, QRect(0, 0, c.width, c.height)));
        EXPECT_TRUE(inkWithin(layout, c.ink));
    }
}

// The top 3,200 twips of a page painted at a quarter of its size.
QImage paintedTop(const std::function<void(QPainter&)>& paint)
{
    // The drawing is passed in so that the painter under test and the Qt reference share size,
    // background and scale. The images then differ only if the drawing does. At a quarter, 3200
    // twips fill the 800 rows.
    QImage image(LetterWidth / 4, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.25, 0.25);
    paint(painter);
    return image;
}

// Lines of text are drawn from glyphs shaped once per text and font; they must stand exactly
// where Qt's own drawing of a single line in its box puts them: aligned within the box, clipped
// to it when a right or centred line does not fit, the box made as high as the font.
TEST(ReportPainting, LinesOfTextStandWhereQtPutsThemInTheirBoxes)
{
    struct Box
    {
        const char* text;
        Align align;
        int left;
        int width;
        int height;
        bool bold = false;
        bool underline = false;
    };
    struct Case
    {
        const char* what;
        QList<Box> boxes;
    } cases[] = {
        {"right, centred and left in one row, one font",
         {{"160", Align::Right, 0, 600, 400}, {"KQ7PF", Align::Center, 700, 1500, 400}, {"02/11/06", Align::Left, 2300, 1200, 400}}},
        {"a font change between boxes of one row",
         {{"Complete", Align::Left, 0, 1400, 400, true}, {"20", Align::Right, 1500, 500, 400}, {"Alaska", Align::Center, 2100, 2000, 400, true}}},
        {"right and centred lines wider than their boxes are cut at the box",
         {{"WWWWWWWWWW", Align::Right, 1000, 700, 400}, {"MMMMMMMMMM", Align::Center, 3000, 700, 400}}},
        {"a box lower than its font",
         {{"gjpqy", Align::Right, 0, 2000, 60}, {"gjpqy", Align::Center, 2200, 2000, 60}, {"gjpqy", Align::Left, 4400, 2000, 60}}},
        {"the same texts again, and texts Qt lays out itself",
         {{"160", Align::Right, 0, 600, 400}, {"160", Align::Right, 700, 800, 400}, {"Do\u00f1a Ana", Align::Center, 1600, 2000, 400},
          {"tail ", Align::Right, 3700, 1000, 400}, {"a\tb", Align::Right, 4800, 1000, 400}, {"Under", Align::Right, 5900, 1500, 400, false, true},
          {"\u05e9\u05dc\u05d5\u05dd", Align::Right, 7500, 1000, 400}}},
        {"spaces at either end of left, right and centred lines",
         {{" ", Align::Left, 0, 600, 400}, {"  K3JGJ ", Align::Left, 700, 1500, 400}, {" 20 ", Align::Right, 2300, 800, 400},
          {" 40", Align::Center, 3200, 800, 400}, {"  ", Align::Center, 4100, 800, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design design;
        design.name = QStringLiteral("Boxes");
        design.width = 9000;
        Section header{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {}};
        for (const Box& b : c.boxes) {
            Control box;
            // The size before the append serves as the index, which gives Box0, Box1 and so on.
            box.name = QStringLiteral("Box%1").arg(header.controls.size());
            // UTF-8, because some of the texts hold accented and Hebrew letters.
            box.caption = QString::fromUtf8(b.text);
            box.left = b.left;
            box.width = b.width;
            box.height = b.height;
            box.align = b.align;
            box.font.size = 12;
            box.font.bold = b.bold;
            box.font.underline = b.underline;
            header.controls.append(box);
        }
        design.sections = {header};
        const Data data({QStringLiteral("Any")}, {}, {});
        const QtTextMeasurer measurer;
        const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
        const QImage painted = paintedTop([&layout](QPainter& painter) { ReportPainter(layout).paintPage(painter, 0); });
        // Each box drawn by Qt, one at a time.
        const auto drawByQt = [&layout](QPainter& painter) {
            // Item rectangles are measured from the printable area's corner. paintPage applies the
            // margins itself, so only the reference has to shift.
            painter.translate(layout.design().leftMargin, layout.design().topMargin);
            for (const Item& item : layout.pageItems(0)) {
                if (item.kind != Item::Kind::Text)
                    continue;
                // The font has to be set first: the height below is taken from the painter's
                // current font.
                painter.setFont(QtTextMeasurer::qtFont(item.font));
                QRectF rect = item.rect;
                // Raises a box of 60 twips to the height of its font and leaves a taller box
                // alone.
                rect.setHeight(qMax(rect.height(), qreal(QFontMetrics(painter.font(), painter.device()).height())));
                int flags = Qt::AlignTop | Qt::TextSingleLine;
                // TextDontClip belongs to the left branch alone, as | binds tighter than ?:. A
                // left line may run past its box, while right and centred ones are cut at it.
                flags |= item.align == Align::Right ? Qt::AlignRight : item.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft | Qt::TextDontClip;
                painter.drawText(rect, flags, item.text);
            }
        };
        const QImage byQt = paintedTop(drawByQt);
        EXPECT_NE(byQt, paintedTop([](QPainter&) {})); // something was drawn
        // There is no tolerance: a glyph one pixel off fails the case.
        EXPECT_TRUE(painted == byQt);
        // Recorded, as the print preview records its pages, and played back.
        const auto played = [](const std::function<void(QPainter&)>& paint) {
            QPicture recorded;
            {
                // The recorder must be destroyed, and so ended, before the picture is played.
                QPainter recorder(&recorded);
                paint(recorder);
            }
            return paintedTop([&recorded](QPainter& painter) { recorded.play(&painter); });
        };
        // Both sides go through a recording, because drawByQt takes its font metrics from the
        // device it paints on, here the picture and not the image.
        EXPECT_TRUE(played([&layout](QPainter& painter) { ReportPainter(layout).paintPage(painter, 0); }) == played(drawByQt));
    }
}

} // namespace

} // namespace report_layout_faults_test
