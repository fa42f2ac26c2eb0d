// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The blinking of the main window's message panel: a new message blinks for 21 ticks of the
// one-second clock (shown on odd ticks, blank on even ones) and then stays shown. The cancel
// notice of the spots screen never blinks.
class StatusMessageBlinker
{
public:
    static constexpr int BlinkTicks = 20;

    // Given what the panel shows now, the text it should show after this tick; nullopt leaves it.
    std::optional<QString> tick(const QString& panelText);

private:
    QString m_saved;
    int m_counter = 0;
};
