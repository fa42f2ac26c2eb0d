// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/RunCountdown.h"

QString RunCountdown::Start(const QDateTime& now)
{
    // The end is fixed once and each tick measures against it, so late ticks cause no drift.
    m_end = now.addSecs(RunSeconds);
    m_running = true;
    return Text(RunSeconds);
}

std::optional<QString> RunCountdown::Tick(const QDateTime& now)
{
    if (!m_running)
        return std::nullopt;
    const qint64 left = now.secsTo(m_end);
    // With 0 seconds left "00:00" is still shown.
    if (left < 0) {
        m_running = false;
        return std::nullopt;
    }
    return Text(left);
}

QString RunCountdown::Text(qint64 seconds)
{
    // 75 seconds give "01:15".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
