// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetTimeKeeper.h"
#include "runs/NetControlList.h"
#include "runs/clsNetControlRun.h"

#include <QTime>

namespace {

// Holds one day's net time as a count of seconds, read from stored HH:MM:SS text by ShowDate and
// raised by CountdownTick and AddAndSave. Beside it stands the count as last read or written for
// the same date; a difference between the two means seconds still to be saved, which ShowDate
// writes before it turns to another date. Time added to a date that is not shown goes from its
// stored text back to stored text and leaves the running count alone.
constexpr int DaySeconds = 24 * 60 * 60;

QString timeText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int secondsOf(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    bool ok[3] = {};
    const int h = parts.at(0).toInt(&ok[0]);
    const int m = parts.at(1).toInt(&ok[1]);
    const int s = parts.at(2).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || h < 0 || m < 0 || s < 0)
        return 0;
    // Minutes and seconds above 59 are carried over, not refused: 00:75:00 gives 4500, and
    // 24:00:00 wraps to 0.
    return (h * 3600 + m * 60 + s) % DaySeconds;
}

} // namespace

NetTimeKeeper::NetTimeKeeper(Session& session)
    : m_session(session)
{
}

void NetTimeKeeper::ShowDate(const QDate& date)
{
    // The shown date's total may hold countdown seconds not saved yet; they stay with that date.
    if (m_date.isValid() && date != m_date && m_seconds != m_savedSeconds)
        Save(m_date);
    m_date = date;
    m_seconds = m_savedSeconds = secondsOf(clsNetControlRun::GetNetHours(m_session, date));
}

QString NetTimeKeeper::text() const
{
    return timeText(m_seconds);
}

int NetTimeKeeper::totalOf(const QDate& date) const
{
    // The shown date answers from memory, because its stored text may lag behind the countdown.
    return date == m_date ? m_seconds : secondsOf(clsNetControlRun::GetNetHours(m_session, date));
}

void NetTimeKeeper::AddAndSave(int seconds, const QDate& date)
{
    if (!date.isValid())
        return;
    if (date != m_date) {
        clsNetControlRun::SaveTodaysNetHours(m_session, date, timeText((totalOf(date) + seconds) % DaySeconds));
        return;
    }
    m_seconds = (m_seconds + seconds) % DaySeconds;
    Save(date);
}

void NetTimeKeeper::Save(const QDate& date)
{
    // Another date's stored total is already its own: the running total belongs to the shown date only.
    if (!date.isValid() || date != m_date)
        return;
    clsNetControlRun::SaveTodaysNetHours(m_session, date, text());
    m_savedSeconds = m_seconds;
}

qint64 NetTimeKeeper::StoreRun(const NetControlMobile& mobile)
{
    clsNetControlRun run;
    run.setLogCalls(mobile.calls);
    run.setStartDateAndTime(mobile.start);
    run.setStopDateAndTime(mobile.stop);
    run.setCallID1(mobile.callId1);
    run.setCallID2(mobile.callId2);
    run.setCountyID1(mobile.countyId1);
    run.setCountyID2(mobile.countyId2);
    run.setMobileRunDate(mobile.stop.date());
    run.setTodaysTime(timeText(totalOf(mobile.stop.date())));
    const qint64 id = run.StoreRun(m_session);
    // The run carried the running total only if it stopped on the shown date; ShowDate then has
    // nothing left to save.
    if (mobile.stop.date() == m_date)
        m_savedSeconds = m_seconds;
    return id;
}

qint64 NetTimeKeeper::StorePostLoggedRun(const NetControlMobile& mobile)
{
    const qint64 id = StoreRun(mobile);
    // The ten minutes count for the start date, which differs from the stop date used in StoreRun
    // when a run passes midnight.
    AddAndSave(TenMinutes, mobile.start.date());
    return id;
}

QString NetTimeKeeper::StartCountdown()
{
    m_countdown = CountdownSeconds;
    m_countdownRunning = true;
    m_red = false;
    return timeText(m_countdown).right(5);
}

std::optional<NetTimeKeeper::Tick> NetTimeKeeper::CountdownTick()
{
    if (!m_countdownRunning)
        return std::nullopt;
    Tick tick;
    --m_countdown;
    tick.label = timeText(qMax(m_countdown, 0)).right(5);
    // Below one minute the colour alternates with each tick: 00:59 is red, 00:58 is not, 00:57 is
    // again.
    tick.red = tick.label.startsWith(QLatin1String("00")) && !m_red;
    m_red = tick.red;
    if (m_countdown <= 0) {
        tick.label = QStringLiteral("00:00");
        tick.reachedZero = true;
        m_countdownRunning = false;
        return tick;
    }
    // A full countdown of 600 ticks adds 599 seconds, since the last tick has already returned.
    m_seconds = (m_seconds + 1) % DaySeconds;
    return tick;
}

bool NetTimeKeeper::ClockTick(const QDateTime& utc)
{
    const QDate today = utc.toUTC().date();
    const QDate before = m_lastTickDate;
    m_lastTickDate = today;
    if (!before.isValid() || before == today)
        return false;
    // Save ignores a date other than m_date, so the old total is written before m_date changes and
    // the zero after.
    Save(m_date);
    m_seconds = 0;
    m_date = today;
    Save(today);
    return true;
}
