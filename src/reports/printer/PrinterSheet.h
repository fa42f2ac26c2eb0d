// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/TextMeasurer.h"

#include <QPointF>
#include <QSizeF>

// Where the twips of a printer-drawn report land on the sheet. The reports place their texts
// over the whole width of the sheet, from its very edge; a printer cuts off what lies within a
// few millimetres of it. So the report's width is fitted between side margins (its positions
// and the widths it measures scale alike, its type keeps its size), and its lines start below
// the top margin and end above the bottom one.
class PrinterSheet
{
public:
    // A quarter inch on every side.
    static constexpr double Margin = 360;

    // sheet: the paper in twips, as it lies (landscape or portrait).
    explicit PrinterSheet(QSizeF sheet)
        : m_sheet(sheet)
    {
    }

    // Report twips across per twip of the sheet inside the side margins.
    double across() const { return m_sheet.width() > 2 * Margin ? (m_sheet.width() - 2 * Margin) / m_sheet.width() : 1.0; }
    // The report's width: the sheet's.
    double reportWidth() const { return m_sheet.width(); }
    // The report's height: what lies between the top and bottom margins.
    double reportHeight() const { return qMax(0.0, m_sheet.height() - 2 * Margin); }
    // A point of the report on the sheet.
    QPointF place(const QPointF& point) const { return {Margin + point.x() * across(), Margin + point.y()}; }

private:
    QSizeF m_sheet;
};

// Widths measured in the report's twips across: a text as wide as its type prints on the sheet
// takes that much more of the report's width. Heights are the sheet's.
class PrinterSheetMeasurer : public Report::TextMeasurer
{
public:
    explicit PrinterSheetMeasurer(const Report::TextMeasurer& sheet)
        : m_sheet(sheet)
    {
    }
    void setAcross(double across) { m_across = across; }

    double textWidth(const Report::Font& font, const QString& text) const override { return m_sheet.textWidth(font, text) / m_across; }
    double lineHeight(const Report::Font& font) const override { return m_sheet.lineHeight(font); }
    double ascent(const Report::Font& font) const override { return m_sheet.ascent(font); }

private:
    const Report::TextMeasurer& m_sheet;
    double m_across = 1.0;
};
