// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ProgressReporter.h"

// A progress reporter without a screen: keeps what it was told (tests read it back) and is
// cancelled only when told to be.
class NullProgressReporter : public ProgressReporter
{
public:
    void setThinkingCaption(const QString& text) override { m_thinkingCaption = text; }
    void setTaskCaption(const QString& text) override { m_taskCaption = text; }
    void setTask(const QString& text) override { m_task = text; }
    void setCountCaption(const QString& text) override { m_countCaption = text; }
    void setCount(const QString& text) override { m_count = text; }
    // Stored as given: the value is not held between minimum and maximum, so a reader sees exactly
    // what was reported.
    void setProgressMin(qint64 value) override { m_min = value; }
    void setProgressMax(qint64 value) override { m_max = value; }
    void setProgressValue(qint64 value) override { m_value = value; }
    // Starting clears an earlier cancel request, so requestCancel() has to come after this call to
    // be seen by the work. Captions, progress values and both counters carry over from the run
    // before.
    void StartTimer() override
    {
        m_running = true;
        m_cancel = false;
    }
    // Leaves the cancel flag alone, so cancelRequested() still answers for the run that has just
    // stopped.
    void StopTimer() override { m_running = false; }
    // Counted rather than flagged, so a run that reports its end twice can be told from one that
    // does so once.
    void reportFinished() override { ++m_finishedCount; }
    bool cancelRequested() const override { return m_cancel; }

    // Makes the next cancelRequested() true, as a press of Cancel would.
    void requestCancel() { m_cancel = true; }

    QString thinkingCaption() const { return m_thinkingCaption; }
    QString taskCaption() const { return m_taskCaption; }
    QString task() const { return m_task; }
    QString countCaption() const { return m_countCaption; }
    QString count() const { return m_count; }
    qint64 progressMin() const { return m_min; }
    qint64 progressMax() const { return m_max; }
    qint64 progressValue() const { return m_value; }
    bool running() const { return m_running; }
    int finishedCount() const { return m_finishedCount; }
    int yieldCount() const { return m_yields; }

protected:
    // Only counts the call; no events are processed here.
    void yieldNow() override { ++m_yields; }

private:
    QString m_thinkingCaption;
    QString m_taskCaption;
    QString m_task;
    QString m_countCaption;
    QString m_count;
    qint64 m_min = 0;
    qint64 m_max = 0;
    qint64 m_value = 0;
    bool m_running = false;
    bool m_cancel = false;
    // Neither counter is ever set back, so they add up over all runs of the same object.
    int m_finishedCount = 0;
    int m_yields = 0;
};
