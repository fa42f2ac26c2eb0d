// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class Session;
struct NetControlMobile;

// The net-control time of a day and the 10-minute countdown of "By Net Time", without the
// screen: the running total (a time of day: a full 24 hours wraps to 00:00:00), what each
// countdown tick adds, the saves into [Net Control - Times], and the change of UTC date under
// a running clock.
class NetTimeKeeper
{
public:
    static constexpr int CountdownSeconds = 10 * 60;
    static constexpr int TenMinutes = 10 * 60;

    explicit NetTimeKeeper(Session& session);

    // The stored net-control time of the date becomes the running total.
    void ShowDate(const QDate& date);
    QDate date() const { return m_date; }
    // The running total as "HH:MM:SS".
    QString text() const;
    int seconds() const { return m_seconds; }

    // Adds to the total of the date (wrapping at a day) and saves it: the running total when it
    // is the shown date, else that date's stored total.
    void AddAndSave(int seconds, const QDate& date);
    // Saves the running total when date is the shown date; any other date keeps its own total.
    void Save(const QDate& date);

    // A finished run into [Net Control - Runs], with the total of its own stop date saved in
    // the same transaction; its run ID.
    qint64 StoreRun(const NetControlMobile& run);
    // A run logged after the fact: stored, then 10 minutes added to its date's net-control time
    // and saved, whichever net time method is chosen.
    qint64 StorePostLoggedRun(const NetControlMobile& run);

    // The countdown starts (again) at 10:00; its label.
    QString StartCountdown();
    void StopCountdown() { m_countdownRunning = false; }
    bool countdownRunning() const { return m_countdownRunning; }
    struct Tick
    {
        QString label;     // "MM:SS"
        bool reachedZero = false; // the net stops
        bool red = false;  // the Reset Timer button's colour in the last minute (it blinks)
    };
    // One second of the countdown: the total grows by it, except on the tick that reaches zero.
    // Nothing while the countdown is stopped.
    std::optional<Tick> CountdownTick();

    // One second of the running clock at the UTC time: the first tick of a new date saves the
    // total under the old date and starts the new date at 00:00:00 (saved too). True then.
    bool ClockTick(const QDateTime& utc);

private:
    Session& m_session;
    QDate m_date;
    QDate m_lastTickDate;
    int totalOf(const QDate& date) const;

    int m_seconds = 0;
    int m_savedSeconds = 0;
    int m_countdown = 0;
    bool m_countdownRunning = false;
    bool m_red = false;
};
