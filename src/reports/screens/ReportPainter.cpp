#include "reports/screens/ReportPainter.h"
#include "reports/screens/QtTextMeasurer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <optional>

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
    // Most items share their neighbour's font; a font is set only when it changes.
    std::optional<Report::Font> current;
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
        if (current != item.font) {
            painter.setFont(QtTextMeasurer::qtFont(item.font));
            current = item.font;
        }
        int flags = item.align == Report::Align::Right ? Qt::AlignRight : item.align == Report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= Qt::AlignTop;
        flags |= item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        // A text wider than its box runs on past it, as the printed designs do, rather than vanish.
        QRectF rect = item.rect;
        if (!item.wrap && item.align == Report::Align::Left)
            rect.setWidth(qMax(rect.width(), painter.fontMetrics().horizontalAdvance(item.text) + 1.0));
        // A line of text keeps its descenders in a box drawn lower than its font.
        if (!item.wrap)
            rect.setHeight(qMax(rect.height(), qreal(painter.fontMetrics().height())));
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
