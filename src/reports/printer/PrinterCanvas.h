// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/printer/PrinterDevice.h"

#include <QString>

// The printer's line model over a device: a current position in twips and a font size; a text
// printed at the position either ends its line (the position goes to x 0, one line lower) or
// leaves the position just right of it. Whatever is drawn with its top below the sheet starts a
// new page and is drawn at the top of it.
class PrinterCanvas
{
public:
    explicit PrinterCanvas(PrinterDevice& device);

    PrinterDevice& device() { return m_device; }

    double fontSize() const { return m_font.size; }
    void setFontSize(double points) { m_font.size = points; }
    const Report::Font& font() const { return m_font; }
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }
    double pageWidth() const { return m_device.pageWidth(); }
    double pageHeight() const { return m_device.pageHeight(); }
    // The page being drawn, from 1; 0 before anything was drawn.
    int page() const { return m_page; }

    // Prints the text at the position; endLine moves to the start of the next line.
    void print(const QString& text, bool endLine);
    // An empty line: the position goes one line down, to x 0.
    void newLine() { print(QString(), true); }
    double textWidth(const QString& text) const;
    double lineHeight() const;
    // A rule across the sheet at the current y; the position stays where it is.
    void rule(int penWidth);
    // Sends the document; the next item starts a new one on a fresh first page.
    void endDocument();

    // A count as a number prints with a blank for its sign before it and a blank after it.
    static QString numberText(qint64 value);

private:
    // Before drawing: the first item opens page 1; a position below the sheet goes to the top
    // of a new page.
    void placeOnPage();

    PrinterDevice& m_device;
    Report::Font m_font;
    double m_x = 0;
    double m_y = 0;
    int m_page = 0;
};
