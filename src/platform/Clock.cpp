// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include <QTimeZone>
#include <algorithm>

// Returns the kept local date while the UTC time lies within its span, and otherwise works out
// both again; a clock set back before m_todayFrom also forces this.
QDate SystemClock::todayLocal() const
{
    const QDateTime now = nowUtc();
    if (m_today.isValid() && now >= m_todayFrom && now < m_todayUntil)
        return m_today;
    const QDateTime local = now.toLocalTime();
    m_today = local.date();
    m_todayFrom = now;
    const QDateTime midnight(m_today.addDays(1), QTime(0, 0), Qt::OffsetFromUTC, local.offsetFromUtc());
    // At 23:59:30 local time the span is 30 seconds, at noon 60.
    QDateTime until = now.addSecs(std::min<qint64>(60, local.secsTo(midnight)));
    const QTimeZone::OffsetData next = QTimeZone::systemTimeZone().nextTransition(now);
    if (next.atUtc.isValid())
        until = std::min(until, next.atUtc.toUTC());
    m_todayUntil = until;
    return m_today;
}
