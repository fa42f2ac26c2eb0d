// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportLayout.h"

#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;

// Paints the planned pages of a report, one page at a time, onto a painter whose coordinates
// are twips from the paper's top left corner; prints them on a printer (paper or PDF).
class ReportPainter
{
public:
    explicit ReportPainter(const Report::Layout& layout);

    void paintPage(QPainter& painter, int page) const;
    // Every page; the printer's resolution may be any. False when the printer cannot start.
    bool print(QPrinter& printer) const;
    // The whole report as a PDF file on letter paper. False when it cannot be written.
    bool writePdf(const QString& path) const;
    // Sets the printer to the design's paper: letter, portrait, full page.
    static void preparePrinter(QPrinter& printer);
    // Device units per twip for a paper of this size in device units: one scale for both
    // directions, the largest at which a letter page fits, so other paper or landscape never
    // stretches the text.
    static double pageScale(const QSizeF& paper);

private:
    class PrintTexts;
    void paintPage(QPainter& painter, int page, PrintTexts& texts) const;

    const Report::Layout& m_layout;
};
