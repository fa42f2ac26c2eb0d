#include "reports/screens/QtTextMeasurer.h"

#include <QFontMetricsF>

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
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QtTextMeasurer::Metrics& QtTextMeasurer::metricsOf(const Report::Font& font) const
{
    for (const Metrics& known : m_metrics) {
        if (known.font == font)
            return known;
    }
    const QFontMetricsF metrics(qtFont(font));
    m_metrics.append(Metrics{font, metrics, metrics.height()});
    return m_metrics.last();
}

double QtTextMeasurer::textWidth(const Report::Font& font, const QString& text) const { return metricsOf(font).metrics.horizontalAdvance(text); }

double QtTextMeasurer::lineHeight(const Report::Font& font) const { return metricsOf(font).lineHeight; }

double QtTextMeasurer::ascent(const Report::Font& font) const { return metricsOf(font).metrics.ascent(); }
