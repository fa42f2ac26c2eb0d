// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/printer/PrinterCanvas.h"
#include "reports/layouts/TextMeasurer.h"

// Keeps a drawing position and a font over a device and turns pages only when something is printed
// or ruled. Both print and rule call placeOnPage first, so a position moved past the sheet has no
// effect until the next item, which then lands at the top of a new page.
PrinterCanvas::PrinterCanvas(PrinterDevice& device)
    : m_device(device)
{
    m_font.size = 10;
}

void PrinterCanvas::placeOnPage()
{
    if (m_page == 0) {
        m_page = 1;
    } else if (m_y > m_device.pageHeight()) {
        m_device.newPage();
        ++m_page;
        // Only y is reset: an x set before the page turned still holds for the item about to be
        // drawn.
        m_y = 0;
    }
}

void PrinterCanvas::print(const QString& text, bool endLine)
{
    placeOnPage();
    if (!text.isEmpty())
        m_device.drawText(QPointF(m_x, m_y), m_font, text);
    if (endLine) {
        m_x = 0;
        m_y += lineHeight();
    } else {
        m_x += textWidth(text);
    }
}

double PrinterCanvas::textWidth(const QString& text) const { return m_device.measurer().textWidth(m_font, text); }

double PrinterCanvas::lineHeight() const { return m_device.measurer().lineHeight(m_font); }

void PrinterCanvas::rule(int penWidth)
{
    placeOnPage();
    m_device.drawLine(QPointF(0, m_y), QPointF(m_device.pageWidth(), m_y), penWidth);
}

void PrinterCanvas::endDocument()
{
    if (m_page > 0)
        m_device.endDocument();
    m_page = 0;
    m_x = 0;
    m_y = 0;
}

QString PrinterCanvas::numberText(qint64 value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + QLatin1Char(' ');
}
