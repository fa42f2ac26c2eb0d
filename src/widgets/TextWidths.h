// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <optional>

// The widths of texts in one font, each text shaped once and remembered: a grid fitted to its
// texts again and again (a screen showing one book after another) meets mostly the same ones.
// Metrics of another font, or of the same font at another resolution, start afresh.
class TextWidths
{
public:
    // metrics.horizontalAdvance(text).
    int of(const QFontMetrics& metrics, const QString& text);

    // The most texts remembered at once; past it the remembered ones go.
    static constexpr qsizetype MaxKept = 20000;

private:
    std::optional<QFontMetrics> m_metrics;
    QHash<QString, int> m_widths;
};
