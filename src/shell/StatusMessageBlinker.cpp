// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StatusMessageBlinker.h"

std::optional<QString> StatusMessageBlinker::tick(const QString& panelText)
{
    if (panelText == QLatin1String("ZELOR Spot - Canceled"))
        return std::nullopt;
    // An empty panel is the blinker's own blank phase, so it must neither replace the saved
    // message nor restart the count.
    if (!panelText.isEmpty() && panelText != m_saved) {
        m_saved = panelText;
        m_counter = 0;
    }
    if (m_counter > BlinkTicks)
        return std::nullopt;
    ++m_counter;
    return (m_counter % 2 == 1) ? m_saved : QString();
}
