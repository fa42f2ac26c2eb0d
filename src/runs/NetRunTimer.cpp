// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetRunTimer.h"

#include <cstdlib>

namespace {

// Keeps only the moment the run ends and a running flag, and works out each label afresh from the
// time passed in, so late or skipped ticks do not make the timer drift. Start has to come before
// TickAt, which returns nothing until then and again once the timer has stopped.
QString minutesSeconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Whole seconds from a to b, rounded down (a moment 0.5 s past the end is already second -1).
qint64 wholeSeconds(const QDateTime& a, const QDateTime& b)
{
    const qint64 ms = a.msecsTo(b);
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

QString NetRunTimer::Start(const QDateTime& now, int minutes)
{
    m_end = now.addSecs(qint64(minutes) * 60);
    m_running = true;
    return QLatin1Char('-') + minutesSeconds(qint64(minutes) * 60);
}

std::optional<NetRunTimer::Tick> NetRunTimer::TickAt(const QDateTime& now)
{
    if (!m_running)
        return std::nullopt;
    Tick tick;
    const qint64 left = wholeSeconds(now, m_end);
    // The last label is +02:29: anything beyond 149 s past the end rounds down to -150 and stops
    // the timer.
    if (left < -(StopAfterSeconds - 1)) {
        m_running = false;
        tick.stopped = true;
        return tick;
    }
    tick.over = left < 0;
    tick.label = (tick.over ? QLatin1Char('+') : QLatin1Char('-')) + minutesSeconds(std::llabs(left));
    return tick;
}
