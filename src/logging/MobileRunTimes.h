// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// The run fields of the mobile-run screen without their widgets: start date, start time, stop
// time and the stop date that follows them, the run's start and stop, and Real Time Mode on the
// session's clock. The screen hands each field's text in as it changes or is left and shows
// the texts back; refusals are returned as the message to show (empty when accepted).
class MobileRunTimes
{
public:
    explicit MobileRunTimes(Session& session);

    // Real Time Mode on: the start fields show the UTC date and time; off: start date, start
    // time and stop time are emptied (the stop date too).
    void SetRealTimeMode(bool on);
    bool realTimeMode() const { return m_realTime; }
    // The one-second clock of Real Time Mode: the start fields take the UTC date and "hh:mm:ss".
    // Does nothing outside Real Time Mode or while a run is posted.
    void Tick(bool posting = false);
    // The UTC date and time a contact put into the grid now is stamped with.
    QDateTime StampNow() const;

    QString startDate() const { return m_startDate; }
    QString startTime() const { return m_startTime; }
    QString stopTime() const { return m_stopTime; }
    QString stopDate() const { return m_stopDate; }
    // The hidden mirror of the start date: the contact date of directory look-ups.
    QString dateMirror() const { return m_startDate; }
    std::optional<QDate> contactDate() const;

    // datRunStart and datRunStop (UTC); invalid until the fields make them.
    QDateTime runStart() const { return m_runStart; }
    QDateTime runStop() const { return m_runStop; }

    // Change events: the text as it now reads.
    void StartDateChanged(const QString& text);
    void StartTimeChanged(const QString& text);
    // True when the grid is to be re-timed at once: the text is a complete "HH:MM" time
    // ("0035" is not, "00:35" is); the run's stop is then set from the stop date and this time.
    bool StopTimeChanged(const QString& text);

    // Validate events: the text is tidied in place when accepted; a refusal keeps the field.
    QString ValidateStartDate(QString& text);
    QString ValidateStartTime(QString& text);
    QString ValidateStopTime(QString& text);
    // Leaving the start date: the stop date follows it.
    void StartDateLeft();

    // The stop date from the start date, start time and stop time (the next day when the stop
    // time is before the start time), and the run's stop from it; only with all three valid.
    void SetStopDateTime();

    // The run fields complete enough for the entry frame: in post-run logging a valid start
    // date and valid start and stop times; in Real Time Mode always.
    bool RunFieldsComplete() const;
    // The captions of the run fields that still keep the entry frame away ("Start Date",
    // "Start Time", "Stop Time"); none in Real Time Mode.
    QStringList MissingRunFields() const;

    // The calendar: a picked date becomes the start date (and the stop date with it); a date
    // after today's local date keeps the calendar with the returned warning.
    void CalendarPicked(const QDate& date);
    QString CalendarRefusal(const QDate& date) const;

    // After a posting: start and stop times are emptied; the start date stays.
    void ClearTimes();

    // Fixed texts of the refusals.
    // The date refusal names the short date format in use ("Date Format: dd/mm/yy").
    static QString StartDateRefusal(const QString& text, const QString& shortDateFormat);
    static QString StartTimeRefusal(const QString& text);
    static QString StopTimeRefusal(const QString& text);

private:
    std::optional<QDate> dateOf(const QString& text) const;
    void updateRunStart();
    void updateRunStop();

    Session& m_session;
    bool m_realTime = false;
    QString m_startDate;
    QString m_startTime;
    QString m_stopTime;
    QString m_stopDate;
    // The stop date as a date: it may be the day after the UTC date, which the date check refuses.
    QDate m_stopDay;
    QDateTime m_runStart;
    QDateTime m_runStop;
};
