#include "reports/screens/ReportPainter.h"
#include "platform/KeepFreedMemory.h"
#include "reports/screens/QtTextMeasurer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QVarLengthArray>

#include <algorithm>

ReportPainter::ReportPainter(const Report::Layout& layout)
    : m_layout(layout)
{
}

void ReportPainter::paintPage(QPainter& painter, int page) const
{
    const Report::Design& design = m_layout.design();
    painter.save();
    painter.translate(design.leftMargin, design.topMargin);
    QPen pen(Qt::black);
    pen.setWidthF(15); // about a point
    painter.setPen(pen);
    // A page uses a handful of fonts, in turns: each is made and measured once, and set only
    // when it changes.
    struct PageFont
    {
        Report::Font font;
        QFont qt;
        qreal lineHeight;
    };
    QVarLengthArray<PageFont, 8> fonts;
    qsizetype current = -1;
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
        if (current < 0 || fonts[current].font != item.font) {
            current = std::find_if(fonts.cbegin(), fonts.cend(), [&item](const PageFont& f) { return f.font == item.font; }) - fonts.cbegin();
            if (current == fonts.size()) {
                const QFont qt = QtTextMeasurer::qtFont(item.font);
                fonts.append(PageFont{item.font, qt, qreal(QFontMetrics(qt, painter.device()).height())});
            }
            painter.setFont(fonts[current].qt);
        }
        const qreal lineHeight = fonts[current].lineHeight;
        int flags = item.align == Report::Align::Right ? Qt::AlignRight : item.align == Report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= Qt::AlignTop;
        flags |= item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        // A text wider than its box runs on past it, as the printed designs do, rather than vanish;
        // left aligned it starts where it would anyway, so it is simply not clipped (measuring
        // every text to widen its box cost more than the drawing).
        if (!item.wrap && item.align == Report::Align::Left)
            flags |= Qt::TextDontClip;
        // A line of text keeps its descenders in a box drawn lower than its font.
        QRectF rect = item.rect;
        if (!item.wrap)
            rect.setHeight(qMax(rect.height(), lineHeight));
        painter.drawText(rect, flags, item.text);
    }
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
    for (int p = 0; p < m_layout.pageCount(); ++p) {
        if (p > 0 && !printer.newPage())
            return false;
        paintPage(painter, p);
    }
    return painter.end();
}

bool ReportPainter::writePdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    preparePrinter(printer);
    printer.setDocName(m_layout.design().title);
    return print(printer);
}
