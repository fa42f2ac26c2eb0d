// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// The run timer of the net-control screen: "Reset" sets the end of the run a number of minutes
// ahead; each tick shows the time left ("-MM:SS"), then the time over ("+MM:SS", shown red), and
// the timer stops 150 seconds past the end.
class NetRunTimer
{
public:
    static constexpr int StopAfterSeconds = 150;

    // The label at the start ("-10:00" for 10 minutes).
    QString Start(const QDateTime& now, int minutes);
    void Stop() { m_running = false; }
    bool running() const { return m_running; }

    struct Tick
    {
        QString label;
        bool over = false;    // past the end: the label turns red
        bool stopped = false; // the timer stopped with this tick (the label is left as it was)
    };
    std::optional<Tick> TickAt(const QDateTime& now);

private:
    QDateTime m_end;
    bool m_running = false;
};
