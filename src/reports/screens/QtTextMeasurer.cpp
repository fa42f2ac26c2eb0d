// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/QtTextMeasurer.h"

#include <QFontMetricsF>

// Measures text with Qt fonts sized so that one pixel is one twip, which makes Qt's pixel results
// usable as twips directly. The measuring methods go through metricsOf(), which builds the metrics
// of a font at its first use and keeps them in a list. The painting code takes its fonts from
// qtFont() too, so measured and painted widths agree.
QFont QtTextMeasurer::qtFont(const Report::Font& font)
{
    const bool serif = font.face.contains(QStringLiteral("Times"), Qt::CaseInsensitive) ||
                       font.face.contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
    QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    // 20 twips to the point.
    f.setPixelSize(qMax(1, qRound(font.size * 20)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // fits() adds up single advances and relies on this; with kerning on, the sum could be off by
    // more than its margin.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QtTextMeasurer::Metrics& QtTextMeasurer::metricsOf(const Report::Font& font) const
{
    // A linear search is enough for the few fonts of a report.
    for (const Metrics& known : m_metrics) {
        if (known.font == font)
            return known;
    }
    const QFontMetricsF metrics(qtFont(font));
    std::array<double, 95> advances{};
    for (int c = 0; c < 95; ++c)
        advances[size_t(c)] = metrics.horizontalAdvance(QChar(char16_t(c + 32)));
    m_metrics.append(Metrics{font, metrics, metrics.height(), advances});
    // The reference points into the list, and a later append may move its elements, so use it
    // before asking for another font.
    return m_metrics.last();
}

double QtTextMeasurer::textWidth(const Report::Font& font, const QString& text) const { return metricsOf(font).metrics.horizontalAdvance(text); }

double QtTextMeasurer::lineHeight(const Report::Font& font) const { return metricsOf(font).lineHeight; }

double QtTextMeasurer::ascent(const Report::Font& font) const { return metricsOf(font).metrics.ascent(); }

bool QtTextMeasurer::fits(const Report::Font& font, const QString& text, double width) const
{
    const Metrics& m = metricsOf(font);
    // Kerning is off, so a line of plain characters is the sum of their advances; a margin of a
    // few percent covers what shaping may still change, and a close call is measured.
    double sum = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The table covers codes 32 to 126; one character outside it sends the whole text to a
        // real measurement.
        if (u < 32 || u > 126)
            return m.metrics.horizontalAdvance(text) <= width;
        sum += m.advances[size_t(u - 32)];
    }
    // A sum of 1000 passes at once from a width of 1031; at 1020 the text is measured.
    if (sum * 1.03 + 1 <= width)
        return true;
    return m.metrics.horizontalAdvance(text) <= width;
}
