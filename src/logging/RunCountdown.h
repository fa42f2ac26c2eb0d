// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// The 10-minute run count-down of the fixed-station screen: "Reset" starts it from "10:00"; each
// tick shows the whole minutes and seconds left, until the end has passed, when it stops and the
// display keeps its last value.
class RunCountdown
{
public:
    static constexpr int RunSeconds = 10 * 60;

    // Starts (or restarts) the count-down at now; the text to show.
    QString Start(const QDateTime& now);
    // The text of a tick at now, or nothing once the end has passed (the count-down stops).
    std::optional<QString> Tick(const QDateTime& now);
    bool running() const { return m_running; }

    // "MM:SS" of a number of seconds.
    static QString Text(qint64 seconds);

private:
    QDateTime m_end;
    bool m_running = false;
};
