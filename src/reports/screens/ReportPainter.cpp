// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/ReportPainter.h"
#include "platform/DurableSaveFile.h"
#include "platform/KeepFreedMemory.h"
#include "reports/screens/QtTextMeasurer.h"

#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

// A plain line of text: printable Latin, Greek or Cyrillic letters, so Qt lays it out as one run
// from left to right. Spaces at either end count in Qt's alignment in ways of their own, so
// only a left-aligned line may have them.
bool isPlainLine(const QString& text, Report::Align align)
{
    if (align != Report::Align::Left && (text.front().isSpace() || text.back().isSpace()))
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && !(u >= 0x7f && u < 0xa0) && u < 0x0590;
    });
}

} // namespace

// The fonts of a print and its plain lines of text shaped once each: a report repeats its bands,
// dates, calls and captions on every page, and shaping them again cost more than drawing them.
// Lines that follow one another in one font are drawn as one run of glyphs.
class ReportPainter::PrintTexts
{
public:
    struct Line
    {
        QList<quint32> glyphs;
        QList<QPointF> positions; // from the top left corner of the line
        // As Qt measures a line in a box: the width it clips by, the advance it aligns by.
        qreal width = 0;
        qreal advance = 0;
        qreal height = 0;
        bool oneRun = false; // all in the font's own face, so it can join a run of that face
    };
    struct Font
    {
        Report::Font font;
        QFont qt;
        qreal lineHeight = 0;
        QRawFont face;
        QHash<QString, Line> lines;
    };

    // The font for an item, set on the painter when it changes.
    Font& use(QPainter& painter, const Report::Font& font)
    {
        if (m_current < 0 || m_fonts[m_current].font != font) {
            draw(painter);
            m_current = std::find_if(m_fonts.cbegin(), m_fonts.cend(), [&font](const Font& f) { return f.font == font; }) - m_fonts.cbegin();
            if (m_current == m_fonts.size()) {
                const QFont qt = QtTextMeasurer::qtFont(font);
                m_fonts.append(Font{font, qt, qreal(QFontMetrics(qt, painter.device()).height()), {}, {}});
            }
            painter.setFont(m_fonts[m_current].qt);
        }
        return m_fonts[m_current];
    }

    // The line shaped in the painter's font, the current one.
    const Line& shaped(QPainter& painter, const QString& text)
    {
        Font& font = m_fonts[m_current];
        auto found = font.lines.constFind(text);
        if (found != font.lines.cend())
            return *found;
        // A long report's texts are mostly its repeats; a flood of unique ones is not kept.
        if (font.lines.size() >= 200000)
            font.lines.clear();
        Line line;
        // Laid out as Qt lays out a single line of text in a box.
        QTextLayout layout(text, painter.font(), painter.device());
        QTextOption option;
        option.setAlignment(Qt::AlignLeft);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        textLine.setLineWidth(0x01000000);
        textLine.setPosition(QPointF(0, 0));
        const bool single = !layout.createLine().isValid();
        layout.endLayout();
        line.width = textLine.naturalTextWidth();
        line.advance = textLine.horizontalAdvance();
        line.height = textLine.height();
        const QList<QGlyphRun> runs = textLine.glyphRuns();
        if (single && runs.size() == 1) {
            if (!font.face.isValid())
                font.face = runs.front().rawFont();
            line.oneRun = runs.front().rawFont() == font.face;
            line.glyphs = runs.front().glyphIndexes();
            line.positions = runs.front().positions();
        }
        return *font.lines.insert(text, std::move(line));
    }

    void add(const Line& line, QPointF origin)
    {
        m_glyphs.append(line.glyphs);
        for (QPointF p : line.positions)
            m_positions.append(origin + p);
    }

    // Draws the lines added since the last call, in the current font.
    void draw(QPainter& painter)
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_fonts[m_current].face);
        run.setGlyphIndexes(m_glyphs);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphs.clear();
        m_positions.clear();
    }

    // Ends a page: what a page sets on the painter does not last.
    void endPage(QPainter& painter)
    {
        draw(painter);
        m_current = -1;
    }

private:
    QList<Font> m_fonts;
    qsizetype m_current = -1;
    // Lines in the current font not drawn yet: drawn together, in their order, so a reader
    // still meets the texts in the order of the page.
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

ReportPainter::ReportPainter(const Report::Layout& layout)
    : m_layout(layout)
{
}

void ReportPainter::paintPage(QPainter& painter, int page) const
{
    PrintTexts texts;
    paintPage(painter, page, texts);
}

void ReportPainter::paintPage(QPainter& painter, int page, PrintTexts& texts) const
{
    const Report::Design& design = m_layout.design();
    painter.save();
    painter.translate(design.leftMargin, design.topMargin);
    QPen pen(Qt::black);
    pen.setWidthF(Report::RuleWidth);
    painter.setPen(pen);
    // PDF and images draw runs of glyphs as text; a recording (the print preview's pages) would
    // keep them as outlines, slower to make and to show, so it gets Qt's text items as before.
    const QPaintEngine* engine = painter.paintEngine();
    const bool glyphRuns = engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Raster);
    for (const Report::Item& item : m_layout.pageItems(page)) {
        if (item.kind == Report::Item::Kind::Line) {
            if (item.rect.height() > 0)
                painter.drawLine(item.rect.topLeft(), QPointF(item.rect.left(), item.rect.bottom()));
            else
                painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            continue;
        }
        if (item.text.isEmpty())
            continue;
        const PrintTexts::Font& font = texts.use(painter, item.font);
        // A line of text keeps its descenders in a box drawn lower than its font.
        QRectF rect = item.rect;
        if (!item.wrap)
            rect.setHeight(qMax(rect.height(), font.lineHeight));
        if (glyphRuns && !item.wrap && !item.font.underline && isPlainLine(item.text, item.align)) {
            const PrintTexts::Line& line = texts.shaped(painter, item.text);
            if (line.oneRun) {
                // Placed as Qt places a line in a box; a right or centred line that does not fit
                // its box is clipped by Qt, so it is left to Qt.
                if (item.align == Report::Align::Left) {
                    texts.add(line, rect.topLeft());
                    continue;
                }
                const bool right = item.align == Report::Align::Right;
                const qreal bounds = right ? rect.width() - line.width : (rect.width() - line.width) / 2;
                if (rect.contains(QRectF(rect.x() + bounds, rect.y(), line.width, line.height))) {
                    const qreal x = right ? rect.width() - line.advance : (rect.width() - line.advance) / 2;
                    texts.add(line, QPointF(rect.x() + x, rect.y()));
                    continue;
                }
            }
        }
        int flags = item.align == Report::Align::Right ? Qt::AlignRight : item.align == Report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= Qt::AlignTop;
        flags |= item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        // A text wider than its box runs on past it, as the printed designs do, rather than vanish;
        // left aligned it starts where it would anyway, so it is simply not clipped (measuring
        // every text to widen its box cost more than the drawing).
        if (!item.wrap && item.align == Report::Align::Left)
            flags |= Qt::TextDontClip;
        texts.draw(painter);
        painter.drawText(rect, flags, item.text);
    }
    texts.endPage(painter);
    painter.restore();
}

void ReportPainter::preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

double ReportPainter::pageScale(const QSizeF& paper)
{
    return qMin(paper.width() / Report::LetterWidth, paper.height() / Report::LetterHeight);
}

bool ReportPainter::print(QPrinter& printer) const
{
    const KeepFreedMemory keep;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Twips across the full paper.
    const double scale = pageScale(printer.paperRect(QPrinter::DevicePixel).size());
    painter.scale(scale, scale);
    PrintTexts texts;
    // The pages the user asked for, each laid out and painted as it goes to the printer.
    const int last = m_layout.pageCount() - 1;
    const int from = printer.fromPage() > 0 ? qMin(printer.fromPage() - 1, last) : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage() - 1, last) : last;
    for (int p = from; p <= to; ++p) {
        if (p > from && !printer.newPage())
            return false;
        paintPage(painter, p, texts);
    }
    return painter.end();
}

bool ReportPainter::writePdf(const QString& path) const
{
    // The printer writes the work file by its name; the file of the name given stays as it was
    // until the whole document is on the disk.
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool printed = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.workFileName());
        preparePrinter(printer);
        printer.setDocName(m_layout.design().title);
        printed = print(printer);
    }
    if (!printed) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
