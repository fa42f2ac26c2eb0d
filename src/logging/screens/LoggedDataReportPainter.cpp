// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/LoggedDataReportPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {

// Relative widths of the columns (Call, His County, Date, Band, Mode, Frequency, Time, My RST,
// His RST, My County, Big Rig, Operation His, Operation Mine).
const qreal Weights[] = {9, 16, 9, 5, 6, 8, 5, 5, 5, 16, 5, 5, 5};

// Sizes the font in pixels, because the page is measured in device pixels and QFontMetricsF would
// resolve a point size against the screen. The division is whole-number: 8 points at 600 dpi give
// 4800 / 72 = 66 pixels, and at 48 dpi the result 5 is raised to the floor of 6.
QFont fontOf(int pointSize, bool bold, int dpi)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(qMax(6, pointSize * dpi / 72));
    font.setBold(bold);
    return font;
}

} // namespace

LoggedDataReportPainter::LoggedDataReportPainter(const LoggedDataReport& report, const QRectF& page, int dpi)
    : m_report(report)
    , m_page(page)
    , m_font(fontOf(8, false, dpi))
    , m_boldFont(fontOf(8, true, dpi))
    , m_titleFont(fontOf(14, true, dpi))
{
    // The line height must be set before paginate, which divides the page body by it.
    m_lineHeight = QFontMetricsF(m_font).height() * 1.25;
    paginate();
}

QList<qreal> LoggedDataReportPainter::columnWidths() const
{
    const int n = int(m_report.columns().size());
    qreal sum = 0;
    // Sums the weights of the columns shown, so their widths fill the page. All 13 weights add up
    // to 99, so on a page 990 wide the first column gets 990 * 9 / 99 = 90. A report may have at
    // most 13 columns, one weight for each.
    for (int i = 0; i < n; ++i)
        sum += Weights[i];
    QList<qreal> widths;
    for (int i = 0; i < n; ++i)
        widths << m_page.width() * Weights[i] / sum;
    return widths;
}

void LoggedDataReportPainter::paginate()
{
    // Title block (three lines), column labels and the footer take their room on every page.
    const qreal titleHeight = QFontMetricsF(m_titleFont).height() * 1.4 + 2 * m_lineHeight;
    // Besides the title text this reserves 2 + 2 + 1.5 = 5.5 line heights. paintPage uses 2 + 1 +
    // 0.5 = 3.5 of them above the body and 1 for the footer; a change to its spacing must be
    // matched here.
    const qreal body = m_page.height() - titleHeight - 2 * m_lineHeight - m_lineHeight * 1.5;
    // At least one line per page, since the loop below steps by this number and would not end with
    // a step of 0.
    const int perPage = qMax(1, int(body / m_lineHeight));

    QList<Line> lines;
    const auto& groups = m_report.groups();
    for (int g = 0; g < groups.size(); ++g) {
        if (m_report.groupedByDate())
            lines << Line{LineKind::GroupHeading, g};
        for (int r = 0; r < groups.at(g).rows.size(); ++r)
            lines << Line{LineKind::Row, g, r};
        if (m_report.groupedByDate())
            lines << Line{LineKind::GroupTotal, g};
    }
    // Added without a condition, so a report with no rows still has one page.
    lines << Line{LineKind::ReportTotal};
    // With 45 lines and 20 to a page this makes pages of 20, 20 and 5 lines.
    for (int i = 0; i < lines.size(); i += perPage)
        m_pages << lines.mid(i, perPage);
}

void LoggedDataReportPainter::paintPage(QPainter& painter, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= m_pages.size())
        return;
    painter.save();
    qreal y = m_page.top();
    const qreal left = m_page.left();
    const qreal width = m_page.width();

    painter.setFont(m_titleFont);
    const qreal titleHeight = QFontMetricsF(m_titleFont).height() * 1.4;
    painter.drawText(QRectF(left, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Log For: ") + m_report.callCaption());
    y += titleHeight;
    painter.setFont(m_boldFont);
    painter.drawText(QRectF(left, y, width, m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_report.logType());
    // Two line heights for one line of text leave a blank line above the column labels.
    y += 2 * m_lineHeight;

    const QList<qreal> widths = columnWidths();
    const QStringList columns = m_report.columns();
    // Draws in the font set last and moves y down one line. A list shorter than the columns, such
    // as a total line, fills the leftmost ones.
    auto drawCells = [&](const QStringList& cells) {
        qreal x = left;
        for (int i = 0; i < widths.size() && i < cells.size(); ++i) {
            painter.drawText(QRectF(x + 2, y, widths.at(i) - 4, m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             cells.at(i));
            x += widths.at(i);
        }
        y += m_lineHeight;
    };
    drawCells(columns);
    painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    y += m_lineHeight * 0.5;

    const auto& groups = m_report.groups();
    // y is not compared with the page bottom here; the split made by paginate keeps the lines
    // above the footer.
    for (const Line& line : m_pages.at(pageIndex)) {
        switch (line.kind) {
        case LineKind::GroupHeading:
            painter.setFont(m_boldFont);
            drawCells({QStringLiteral("Date:"), groups.at(line.group).date});
            break;
        case LineKind::Row:
            painter.setFont(m_font);
            drawCells(groups.at(line.group).rows.at(line.row).cells);
            break;
        case LineKind::GroupTotal:
            painter.setFont(m_boldFont);
            drawCells({QStringLiteral("Total For:"), groups.at(line.group).date, QString::number(groups.at(line.group).worked())});
            break;
        case LineKind::ReportTotal:
            painter.setFont(m_boldFont);
            painter.drawLine(QPointF(left, y), QPointF(left + width, y));
            drawCells({QStringLiteral("Total Worked:"), QString::number(m_report.totalWorked())});
            break;
        case LineKind::ReportHeading:
            break;
        }
    }

    painter.setFont(m_font);
    painter.drawText(QRectF(left, m_page.bottom() - m_lineHeight, width, m_lineHeight), Qt::AlignCenter,
                     QStringLiteral("Page %1 Of %2").arg(pageIndex + 1).arg(pageCount()));
    painter.restore();
}

void LoggedDataReportPainter::print(QPrinter& printer) const
{
    QPainter painter(&printer);
    for (int p = 0; p < pageCount(); ++p) {
        // The painter starts on the printer's first page, so a new page is asked for from the
        // second one on.
        if (p > 0)
            printer.newPage();
        paintPage(painter, p);
    }
}
