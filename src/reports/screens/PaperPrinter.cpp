// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/PaperPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

// Turns the drawing calls of a report into painting on a QPrinter. The first text, line or page
// break opens the document through begin(), which may ask the user; later calls pass straight
// through it until endDocument() closes the document and returns the state to Idle. Positions go
// through the sheet's place(), which maps them from the report onto the paper. Everything after
// begin() is in twips, whatever the printer's resolution.
PaperPrinter::PaperPrinter(QWidget* dialogParent)
    : PaperPrinter(dialogParent, true)
{
}

PaperPrinter::PaperPrinter(QWidget* dialogParent, bool ask)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_parent(dialogParent)
    , m_ask(ask)
{
    // Painted over the whole sheet; the margins are PrinterSheet's.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Called for its side effect: the report measurer gets its scale before anyone measures text.
    sheet();
}

PaperPrinter::~PaperPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<PaperPrinter> PaperPrinter::toPdf(const QString& path)
{
    // The constructor that skips the dialog is private, out of reach of std::make_unique, hence
    // the plain new.
    std::unique_ptr<PaperPrinter> printer(new PaperPrinter(nullptr, false));
    printer->m_printer->setOutputFormat(QPrinter::PdfFormat);
    printer->m_printer->setOutputFileName(path);
    return printer;
}

void PaperPrinter::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    if (m_state == State::Idle) {
        m_printer->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        sheet();
    }
}

PrinterSheet PaperPrinter::sheet() const
{
    // Points times 20 are twips: upright letter paper, 612 by 792 points, becomes 12240 by 15840.
    const PrinterSheet sheet(m_printer->pageLayout().fullRectPoints().size() * 20.0);
    m_reportMeasurer.setAcross(sheet.across());
    return sheet;
}

double PaperPrinter::pageWidth() const { return sheet().reportWidth(); }

double PaperPrinter::pageHeight() const { return sheet().reportHeight(); }

bool PaperPrinter::begin()
{
    if (m_state == State::Painting)
        return true;
    // After a cancelled dialog or a failed start, the remaining items are skipped without asking
    // again, until endDocument().
    if (m_state == State::Dropped)
        return false;
    m_printed = false;
    if (m_ask) {
        QPrintDialog dialog(m_printer.get(), m_parent);
        if (dialog.exec() != QDialog::Accepted) {
            m_state = State::Dropped;
            return false;
        }
    }
    if (!m_painter.begin(m_printer.get())) {
        m_state = State::Dropped;
        return false;
    }
    // Twips from here on.
    const double scale = m_printer->resolution() / 1440.0;
    // One unit becomes one twip: at 1200 dots per inch the scale is 1200 / 1440, about 0.83 dots.
    m_painter.scale(scale, scale);
    m_painter.setPen(QPen(Qt::black));
    m_state = State::Painting;
    return true;
}

void PaperPrinter::drawText(const QPointF& topLeft, const Report::Font& font, const QString& text)
{
    if (!begin())
        return;
    m_painter.setFont(QtTextMeasurer::qtFont(font));
    // Measured with the unscaled measurer, as the painter draws in sheet twips. The extra 20
    // twips, one point, keep rounding from clipping the last glyph.
    const double width = m_measurer.textWidth(font, text) + 20;
    m_painter.drawText(QRectF(sheet().place(topLeft), QSizeF(width, m_measurer.lineHeight(font) + 20)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void PaperPrinter::drawLine(const QPointF& from, const QPointF& to, int penWidth)
{
    if (!begin())
        return;
    QPen pen(Qt::black);
    // The width is given in printer dots and turned into twips, which the painter scales back: 2
    // dots at 600 per inch are 4.8 twips.
    pen.setWidthF(penWidth * 1440.0 / m_printer->resolution());
    m_painter.setPen(pen);
    const PrinterSheet onSheet = sheet();
    m_painter.drawLine(onSheet.place(from), onSheet.place(to));
    m_painter.setPen(QPen(Qt::black));
}

void PaperPrinter::newPage()
{
    if (!begin())
        return;
    m_printer->newPage();
}

void PaperPrinter::endDocument()
{
    // A dropped document never reached Painting, so printed() stays false for it.
    if (m_state == State::Painting)
        m_printed = m_painter.end();
    m_state = State::Idle;
}
