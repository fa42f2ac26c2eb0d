// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TextWidths.h"

int TextWidths::of(const QFontMetrics& metrics, const QString& text)
{
    // Metrics compare equal only when they come from one and the same font.
    if (!m_metrics || !(*m_metrics == metrics)) {
        m_metrics = metrics;
        m_widths.clear();
    }
    const auto found = m_widths.constFind(text);
    if (found != m_widths.constEnd())
        return *found;
    if (m_widths.size() >= MaxKept)
        m_widths.clear();
    const int width = metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}
