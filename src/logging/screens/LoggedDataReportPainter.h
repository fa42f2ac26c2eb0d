// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/LoggedDataReport.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

// Draws the logged-data report page by page: the heading ("Log For: ", the call's log and the
// view), the column labels on every page, "Date:" headings and "Total For:" lines per date
// group, "Total Worked:" at the end and "Page n Of m" at the foot of each page.
class LoggedDataReportPainter
{
public:
    // page: the printable area in the painter's device pixels; dpi: its resolution.
    LoggedDataReportPainter(const LoggedDataReport& report, const QRectF& page, int dpi);

    int pageCount() const { return int(m_pages.size()); }
    void paintPage(QPainter& painter, int pageIndex) const;
    // Every page onto the printer (PDF or paper).
    void print(QPrinter& printer) const;

private:
    enum class LineKind { ReportHeading, GroupHeading, Row, GroupTotal, ReportTotal };
    struct Line
    {
        LineKind kind;
        int group = -1;
        int row = -1;
    };

    void paginate();
    QList<qreal> columnWidths() const;

    const LoggedDataReport& m_report;
    QRectF m_page;
    QFont m_font;
    QFont m_boldFont;
    QFont m_titleFont;
    qreal m_lineHeight = 0;
    QList<QList<Line>> m_pages;
};
