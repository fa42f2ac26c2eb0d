// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QPointF>
#include <QString>

namespace Report {
class TextMeasurer;
}

// The printer a printer-drawn report draws on, in twips from the report's top left corner: the
// report is as wide as the sheet and as tall as the page height given; the paper printer keeps
// it off the sheet's edges (PrinterSheet). One text or rule at a time. The paper printer draws
// with a painter; tests record what was drawn.
class PrinterDevice
{
public:
    enum class Orientation { Portrait, Landscape };

    virtual ~PrinterDevice() = default;

    // Takes effect for a document not yet begun (the printer keeps it for the next).
    virtual void setOrientation(Orientation orientation) = 0;
    virtual Orientation orientation() const = 0;
    // The report's width and height in twips for the orientation in force.
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    virtual const Report::TextMeasurer& measurer() const = 0;

    // The first item of a document begins it.
    virtual void drawText(const QPointF& topLeft, const Report::Font& font, const QString& text) = 0;
    // A straight black line; penWidth in the printer's own pixels.
    virtual void drawLine(const QPointF& from, const QPointF& to, int penWidth) = 0;
    virtual void newPage() = 0;
    // Sends the pages of the document to the printer; the next item begins a new document.
    virtual void endDocument() = 0;
};
