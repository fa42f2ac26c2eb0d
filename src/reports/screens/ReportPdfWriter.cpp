// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/ReportPdfWriter.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

// Lays out the report and writes it to the path given at construction, keeping the planned page
// count even when the writing fails; written() tells the outcome.
void ReportPdfWriter::present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context)
{
    QtTextMeasurer measurer;
    const Report::Layout layout(design, data, measurer, context);
    m_pageCount = layout.pageCount();
    m_written = ReportPainter(layout).writePdf(m_path);
}
