// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QString>

namespace Report {

// How wide a text prints and how tall a line of a font is, in twips. Layout asks this instead
// of a font engine, so paging is planned without a screen; painting supplies the real metrics.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(const Font& font, const QString& text) const = 0;
    virtual double lineHeight(const Font& font) const = 0;
    // How far capitals and digits reach above the baseline from the line's top: the part of a
    // line that another line's text must keep clear of.
    virtual double ascent(const Font& font) const { return lineHeight(font) * 0.8; }
    // Whether the text is no wider than the width; a measurer may answer without measuring
    // where the answer is plain.
    virtual bool fits(const Font& font, const QString& text, double width) const { return textWidth(font, text) <= width; }
};

// Metrics from the point size alone (an average character of half the size's width): for the
// text export and for planning where no fonts are at hand.
class AverageTextMeasurer : public TextMeasurer
{
public:
    double textWidth(const Font& font, const QString& text) const override { return text.size() * font.size * 10.0; }
    double lineHeight(const Font& font) const override { return font.size * 23.0; }
};

} // namespace Report
