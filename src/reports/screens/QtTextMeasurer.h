// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>

#include <array>

// Text metrics of the installed faces, in twips: the designs' Arial and Times New Roman print
// in Liberation Sans and Liberation Serif, which keep their widths.
class QtTextMeasurer : public Report::TextMeasurer
{
public:
    double textWidth(const Report::Font& font, const QString& text) const override;
    double lineHeight(const Report::Font& font) const override;
    double ascent(const Report::Font& font) const override;
    bool fits(const Report::Font& font, const QString& text, double width) const override;

    // The font to paint with, sized so that one pixel is one twip.
    static QFont qtFont(const Report::Font& font);

private:
    // A report uses a handful of fonts: each one's metrics and line height are made once.
    struct Metrics
    {
        Report::Font font;
        QFontMetricsF metrics;
        double lineHeight;
        // The advance of each printable ASCII character and the largest change that shaping a
        // pair of them can make, for a quick bound on a line's width.
        std::array<double, 95> advances;
    };
    const Metrics& metricsOf(const Report::Font& font) const;
    mutable QList<Metrics> m_metrics;
};
