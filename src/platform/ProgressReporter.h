// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <chrono>
#include <limits>
#include <time.h>

// What a long run shows while it works and how it learns that the user pressed Cancel. Logic
// drives this; the progress panel on a screen implements it, a null object stands in for tests
// and for runs without a screen.
class ProgressReporter
{
public:
    // Long loops let the event loop run at most this often, so the clock and Cancel stay live
    // without the loop spending its time in event processing.
    static constexpr int YieldIntervalMs = 100;

    virtual ~ProgressReporter() = default;

    virtual void setThinkingCaption(const QString& text) = 0;
    virtual void setTaskCaption(const QString& text) = 0;
    virtual void setTask(const QString& text) = 0;
    virtual void setCountCaption(const QString& text) = 0;
    virtual void setCount(const QString& text) = 0;
    virtual void setProgressMin(qint64 value) = 0;
    virtual void setProgressMax(qint64 value) = 0;
    virtual void setProgressValue(qint64 value) = 0;

    // A run calls StartTimer once its captions are set (which also clears an earlier Cancel)
    // and StopTimer when it ends, cancelled or not.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // Tells whoever watches the panel that the run has ended.
    virtual void reportFinished() = 0;

    // True once the user has pressed Cancel during the current run.
    virtual bool cancelRequested() const = 0;

    // Lets the event loop run when YieldIntervalMs have passed since it last did.
    void yieldIfDue()
    {
        if (m_yieldedAt != NotYet && coarseMilliseconds() - m_yieldedAt < YieldIntervalMs)
            return;
        yieldNow();
        m_yieldedAt = coarseMilliseconds();
    }

protected:
    virtual void yieldNow() = 0;

private:
    // A monotonic clock in milliseconds, as coarse as the system's tick (a few milliseconds,
    // far below YieldIntervalMs): loops ask at every row, and the fine clock costs a read of the
    // hardware's counter each time, which on a virtual machine is most of what a row costs in a
    // light loop.
    static qint64 coarseMilliseconds()
    {
#if defined(CLOCK_MONOTONIC_COARSE)
        timespec now{};
        if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    static constexpr qint64 NotYet = std::numeric_limits<qint64>::min();
    qint64 m_yieldedAt = NotYet;
};
