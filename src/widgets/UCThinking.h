// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ProgressReporter.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress panel a screen places on itself for a long run: title, task line, count line,
// progress bar, running time and a Cancel button. Starts hidden; the caller shows it for a run.
class UCThinking : public QWidget, public ProgressReporter
{
    Q_OBJECT

public:
    explicit UCThinking(QWidget* parent = nullptr);

    QString ThinkingCaption() const;
    void setThinkingCaption(const QString& text) override;
    QString TaskCaption() const;
    void setTaskCaption(const QString& text) override;
    QString Task() const;
    void setTask(const QString& text) override;
    QString CountCaption() const;
    void setCountCaption(const QString& text) override;
    QString Count() const;
    void setCount(const QString& text) override;

    qint64 ProgressMin() const { return m_min; }
    void setProgressMin(qint64 value) override;
    qint64 ProgressMax() const { return m_max; }
    void setProgressMax(qint64 value) override;
    qint64 ProgressValue() const { return m_value; }
    void setProgressValue(qint64 value) override;

    void StartTimer() override;
    void StopTimer() override;
    bool isTimerRunning() const;
    // The running time as shown, "HH:MM:SS".
    QString elapsedText() const;

    // True once Cancel was pressed during the current run.
    bool Cancel() const { return m_cancel; }
    bool cancelRequested() const override { return m_cancel; }

    void reportFinished() override;

signals:
    void cancelClicked();
    void finished();

protected:
    void yieldNow() override;

private:
    void onCancel();
    void showWhole(QLabel* label);
    void showElapsed();
    void updateBar();

    QLabel* m_lblThinkingCaption;
    QLabel* m_lblTaskCaption;
    QLabel* m_lblTask;
    QLabel* m_lblCountCaption;
    QLabel* m_lblCount;
    QLabel* m_lblTimer;
    QProgressBar* m_pbProgress;
    QPushButton* m_cmdCancel;
    QTimer* m_tmrElapsed;
    QElapsedTimer m_elapsed;
    qint64 m_min = 0;
    qint64 m_max = 100;
    qint64 m_value = 0;
    bool m_cancel = false;
};
