// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ProgressReporter.h"

// A progress reporter that hands everything on to another panel: a run that shows itself on a
// panel in a way of its own overrides only what it shows differently.
class ProgressRelay : public ProgressReporter
{
public:
    explicit ProgressRelay(ProgressReporter& panel)
        : m_panel(panel)
    {
    }
    void setThinkingCaption(const QString& text) override { m_panel.setThinkingCaption(text); }
    void setTaskCaption(const QString& text) override { m_panel.setTaskCaption(text); }
    void setTask(const QString& text) override { m_panel.setTask(text); }
    void setCountCaption(const QString& text) override { m_panel.setCountCaption(text); }
    void setCount(const QString& text) override { m_panel.setCount(text); }
    void setProgressMin(qint64 value) override { m_panel.setProgressMin(value); }
    void setProgressMax(qint64 value) override { m_panel.setProgressMax(value); }
    void setProgressValue(qint64 value) override { m_panel.setProgressValue(value); }
    void StartTimer() override { m_panel.StartTimer(); }
    void StopTimer() override { m_panel.StopTimer(); }
    void reportFinished() override { m_panel.reportFinished(); }
    bool cancelRequested() const override { return m_panel.cancelRequested(); }

protected:
    void yieldNow() override { m_panel.yieldIfDue(); }
    ProgressReporter& panel() const { return m_panel; }

private:
    ProgressReporter& m_panel;
};
