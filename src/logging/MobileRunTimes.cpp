// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunTimes.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "logging/FixedEntryRules.h"
#include "platform/Clock.h"

#include <QRegularExpression>

namespace {

// Gives a time only for text that passes ValidateTime and then parses as HH:mm; blank or refused
// text yields nullopt. The check works on a trimmed copy and it is that copy which is parsed, so
// the field's own text stays as typed.
std::optional<QTime> timeOf(const QString& text)
{
    QString checked = text.trimmed();
    if (checked.isEmpty() || !ValidateTime(checked))
        return std::nullopt;
    const QTime time = QTime::fromString(checked, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QDateTime at(const QDate& date, const QTime& time)
{
    // Joined as UTC, so that no daylight-saving gap or zone offset of the computer can shift a run
    // time or make it invalid.
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

MobileRunTimes::MobileRunTimes(Session& session)
    : m_session(session)
    , m_startDate(ShortDateText(session.clock().todayLocal(), session.commonValues().shortDateFormat))
{
}

void MobileRunTimes::SetRealTimeMode(bool on)
{
    m_realTime = on;
    // Run times and stop fields are dropped in both directions, so nothing of the previous mode
    // survives the switch.
    m_runStart = {};
    m_runStop = {};
    m_stopDay = {};
    m_stopDate.clear();
    m_stopTime.clear();
    if (on) {
        // m_realTime is already set here, since Tick returns at once without it; this first tick
        // fills the start fields without waiting for the timer.
        Tick();
        return;
    }
    m_startDate.clear();
    m_startTime.clear();
}

void MobileRunTimes::Tick(bool posting)
{
    if (!m_realTime || posting)
        return;
    // The update comes before the copy, because the start fields take whatever the session's
    // common values hold at that moment.
    UpdateUTCClock(m_session);
    const CommonValues& values = m_session.commonValues();
    m_startDate = values.utcDate;
    m_startTime = values.utcTime;
}

QDateTime MobileRunTimes::StampNow() const
{
    return m_session.clock().nowUtc().toUTC();
}

std::optional<QDate> MobileRunTimes::contactDate() const
{
    return dateOf(m_startDate);
}

std::optional<QDate> MobileRunTimes::dateOf(const QString& text) const
{
    return FixedEntryRules::EntryDate(m_session, text);
}

void MobileRunTimes::updateRunStart()
{
    const std::optional<QDate> date = dateOf(m_startDate);
    const std::optional<QTime> time = timeOf(m_startTime);
    // A missing or refused part makes the run start invalid instead of leaving the earlier one in
    // place.
    m_runStart = date && time ? at(*date, *time) : QDateTime();
}

void MobileRunTimes::updateRunStop()
{
    const std::optional<QTime> time = timeOf(m_stopTime);
    // Works from m_stopDay and not from the stop date text, so that day has to be set first, by
    // SetStopDateTime, StartDateLeft or CalendarPicked.
    m_runStop = m_stopDay.isValid() && time ? at(m_stopDay, *time) : QDateTime();
}

void MobileRunTimes::StartDateChanged(const QString& text)
{
    m_startDate = text;
}

void MobileRunTimes::StartTimeChanged(const QString& text)
{
    m_startTime = text;
}

bool MobileRunTimes::StopTimeChanged(const QString& text)
{
    m_stopTime = text;
    static const QRegularExpression complete(QStringLiteral("^\\d\\d:\\d\\d$"));
    // Half-typed text such as "1:3" fails the pattern; "25:00" fits it but is no time for timeOf.
    // The text itself has been stored in either case.
    if (!complete.match(text).hasMatch() || !timeOf(text))
        return false;
    // The stop date follows the new time at once: a run past midnight gets the next day here,
    // not only when the field is left, so its rows are never timed backwards.
    SetStopDateTime();
    // SetStopDateTime changes nothing while the start date or start time is not valid. This call
    // still joins the new time to the last known stop day, or makes the stop invalid if there is
    // no such day.
    updateRunStop();
    return m_runStop.isValid();
}

QString MobileRunTimes::StartDateRefusal(const QString& text, const QString& shortDateFormat)
{
    return QStringLiteral("Invalid Start Date: '") + text + QStringLiteral("'\nDate Format: ") + shortDateFormat.toLower();
}

QString MobileRunTimes::StartTimeRefusal(const QString& text)
{
    return QStringLiteral("Invalid Start Time: '") + text + QLatin1Char('\'');
}

QString MobileRunTimes::StopTimeRefusal(const QString& text)
{
    return QStringLiteral("Invalid Stop Time: '") + text + QLatin1Char('\'');
}

QString MobileRunTimes::ValidateStartDate(QString& text)
{
    // A copy is checked, so a refusal quotes the text as typed and leaves the field alone.
    QString checked = text;
    if (checked.trimmed().isEmpty() || !ValidateDate(m_session, checked))
        return StartDateRefusal(text, m_session.commonValues().shortDateFormat);
    text = checked;
    m_startDate = text;
    if (!m_startTime.trimmed().isEmpty()) {
        updateRunStart();
        SetStopDateTime();
    }
    return {};
}

void MobileRunTimes::StartDateLeft()
{
    // Without both times nothing tells whether the run crosses midnight, so the stop day is the
    // start day for now; a start date that does not parse gives an invalid day.
    if (m_startTime.trimmed().isEmpty() || m_stopTime.trimmed().isEmpty()) {
        m_stopDate = m_startDate;
        m_stopDay = dateOf(m_startDate).value_or(QDate());
        return;
    }
    SetStopDateTime();
    if (!m_stopDate.trimmed().isEmpty())
        updateRunStop();
}

QString MobileRunTimes::ValidateStartTime(QString& text)
{
    // A blank time is accepted and stored as it is; MissingRunFields reports it later.
    if (text.trimmed().isEmpty()) {
        m_startTime = text;
        return {};
    }
    QString checked = text;
    if (!ValidateTime(checked))
        return StartTimeRefusal(text);
    text = checked;
    m_startTime = text;
    if (!m_startDate.trimmed().isEmpty())
        updateRunStart();
    // The stop time shows the start time until the real one is typed; the stop follows it.
    m_stopTime = m_startTime;
    // A stop time entered earlier has just been overwritten. Equal times put the stop on the
    // start's own day, which gives a run of zero length.
    SetStopDateTime();
    return {};
}

QString MobileRunTimes::ValidateStopTime(QString& text)
{
    QString refusal;
    if (text.trimmed().isEmpty()) {
        m_stopTime = text;
    } else {
        QString checked = text;
        if (ValidateTime(checked)) {
            text = checked;
            m_stopTime = text;
            if (!m_stopDate.trimmed().isEmpty())
                updateRunStop();
        } else {
            refusal = StopTimeRefusal(text);
        }
    }
    // Runs after each of the three outcomes; after blank text it returns at once, because no stop
    // time parses.
    SetStopDateTime();
    return refusal;
}

void MobileRunTimes::SetStopDateTime()
{
    const std::optional<QDate> startDate = dateOf(m_startDate);
    const std::optional<QTime> startTime = timeOf(m_startTime);
    const std::optional<QTime> stopTime = timeOf(m_stopTime);
    // All or nothing: if one of the three is missing, the stop day, its text and both run times
    // keep their former values.
    if (!startDate || !startTime || !stopTime)
        return;
    // A stop before the start went past midnight; a stop equal to the start stays on its day.
    if (*startTime > *stopTime) {
        // One midnight at most is crossed: start 23:50 and stop 00:20 on 31 March put the stop on
        // 1 April. A run of a full day or longer cannot be expressed.
        m_stopDay = startDate->addDays(1);
        m_stopDate = ShortDateText(m_stopDay, m_session.commonValues().shortDateFormat);
    } else {
        m_stopDay = *startDate;
        m_stopDate = m_startDate;
    }
    m_runStart = at(*startDate, *startTime);
    m_runStop = at(m_stopDay, *stopTime);
}

bool MobileRunTimes::RunFieldsComplete() const
{
    return MissingRunFields().isEmpty();
}

QStringList MobileRunTimes::MissingRunFields() const
{
    QStringList missing;
    if (m_realTime)
        return missing;
    if (!dateOf(m_startDate))
        missing << QStringLiteral("Start Date");
    if (!timeOf(m_startTime))
        missing << QStringLiteral("Start Time");
    if (!timeOf(m_stopTime))
        missing << QStringLiteral("Stop Time");
    return missing;
}

void MobileRunTimes::ClearTimes()
{
    // The stop date text and m_stopDay are kept as well; they are worked out anew once all three
    // fields are valid again.
    m_startTime.clear();
    m_stopTime.clear();
    m_runStart = {};
    m_runStop = {};
}

void MobileRunTimes::CalendarPicked(const QDate& date)
{
    if (!date.isValid())
        return;
    m_startDate = ShortDateText(date, m_session.commonValues().shortDateFormat);
    // The picked day is also the stop day for now; SetStopDateTime below moves it on if the times
    // cross midnight.
    m_stopDate = m_startDate;
    m_stopDay = date;
    if (!m_startTime.trimmed().isEmpty()) {
        updateRunStart();
        SetStopDateTime();
    }
}

QString MobileRunTimes::CalendarRefusal(const QDate& date) const
{
    if (!date.isValid() || date <= m_session.clock().todayLocal())
        return {};
    // Month, day and year without leading zeros, whatever short date format is in use: 5 March
    // 2024 reads '3/5/2024'.
    return QStringLiteral("Invalid Date: '%1/%2/%3'").arg(date.month()).arg(date.day()).arg(date.year());
}
