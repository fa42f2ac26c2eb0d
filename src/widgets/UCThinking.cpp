// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/UCThinking.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The bar works in int; long runs (bytes, rows) are scaled into this range.
constexpr int BarSteps = 10000;
} // namespace

// Shows the progress of a long run: captions, a bar, the elapsed time and a Cancel button. The
// panel starts hidden. The setters may be called in any order, as each change of minimum, maximum
// or value works the bar out afresh through updateBar. StartTimer and StopTimer bracket a run,
// with a timer refreshing the clock in between. A press of Cancel only sets a flag and emits a
// signal, and a run that holds the event loop must call yieldNow for the press or the clock to get
// through.
UCThinking::UCThinking(QWidget* parent)
    : QWidget(parent)
    , m_lblThinkingCaption(new QLabel(QStringLiteral("Progress Information"), this))
    , m_lblTaskCaption(new QLabel(QStringLiteral("Task Caption:"), this))
    , m_lblTask(new QLabel(this))
    , m_lblCountCaption(new QLabel(this))
    , m_lblCount(new QLabel(this))
    , m_lblTimer(new QLabel(QStringLiteral("00:00:00"), this))
    , m_pbProgress(new QProgressBar(this))
    , m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_tmrElapsed(new QTimer(this))
{
    setObjectName(QStringLiteral("UCThinking"));
    m_lblThinkingCaption->setObjectName(QStringLiteral("lblThinkingCaption"));
    m_lblTaskCaption->setObjectName(QStringLiteral("lblTaskCaption"));
    m_lblTask->setObjectName(QStringLiteral("lblTask"));
    m_lblCountCaption->setObjectName(QStringLiteral("lblCountCaption"));
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_lblTimer->setObjectName(QStringLiteral("lblTimer"));
    m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_tmrElapsed->setObjectName(QStringLiteral("tmrElapsed"));

    QFont titleFont = m_lblThinkingCaption->font();
    titleFont.setBold(true);
    m_lblThinkingCaption->setFont(titleFont);
    m_lblThinkingCaption->setAlignment(Qt::AlignCenter);
    // The bar's range is fixed; the caller's own minimum and maximum never reach it, only the
    // scaled position does.
    m_pbProgress->setRange(0, BarSteps);
    m_pbProgress->setTextVisible(false);

    auto* lines = new QGridLayout;
    lines->addWidget(m_lblTaskCaption, 0, 0);
    lines->addWidget(m_lblTask, 0, 1);
    lines->addWidget(m_lblCountCaption, 1, 0);
    lines->addWidget(m_lblCount, 1, 1);
    lines->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lblTimer);
    bottom->addStretch(1);
    bottom->addWidget(m_cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblThinkingCaption);
    layout->addLayout(lines);
    layout->addWidget(m_pbProgress);
    layout->addLayout(bottom);

    setAutoFillBackground(true);
    // The ticks only refresh the label; the time comes from m_elapsed, so late or missed ticks do
    // not make the clock wrong.
    m_tmrElapsed->setInterval(1000);
    connect(m_tmrElapsed, &QTimer::timeout, this, &UCThinking::showElapsed);
    connect(m_cmdCancel, &QPushButton::clicked, this, &UCThinking::onCancel);
    updateBar();
    hide();
}

QString UCThinking::ThinkingCaption() const { return m_lblThinkingCaption->text(); }
void UCThinking::setThinkingCaption(const QString& text)
{
    m_lblThinkingCaption->setText(text);
    showWhole(m_lblThinkingCaption);
}
QString UCThinking::TaskCaption() const { return m_lblTaskCaption->text(); }
void UCThinking::setTaskCaption(const QString& text)
{
    m_lblTaskCaption->setText(text);
    showWhole(m_lblTaskCaption);
}
QString UCThinking::Task() const { return m_lblTask->text(); }
void UCThinking::setTask(const QString& text)
{
    m_lblTask->setText(text);
    showWhole(m_lblTask);
}
QString UCThinking::CountCaption() const { return m_lblCountCaption->text(); }
void UCThinking::setCountCaption(const QString& text)
{
    m_lblCountCaption->setText(text);
    showWhole(m_lblCountCaption);
}
QString UCThinking::Count() const { return m_lblCount->text(); }
void UCThinking::setCount(const QString& text)
{
    m_lblCount->setText(text);
    showWhole(m_lblCount);
}

// A run sets the captions while it holds the event loop, and where it was started from a posted
// event (a press through the desktop's accessibility bus) the layout requests wait until it
// ends: a caption that no longer fits lays the panel and its holder out at once.
void UCThinking::showWhole(QLabel* label)
{
    // A hidden label needs no work now, and one already wide enough for its text spares the cost
    // of a layout on each call.
    if (!label->isVisible() || label->width() >= label->sizeHint().width())
        return;
    // The panel's own layout goes first, so that the holder's then works with the panel's new size
    // needs.
    layout()->activate();
    if (QWidget* holder = parentWidget(); holder && holder->layout())
        holder->layout()->activate();
}

void UCThinking::setProgressMin(qint64 value)
{
    m_min = value;
    updateBar();
}

void UCThinking::setProgressMax(qint64 value)
{
    m_max = value;
    updateBar();
}

void UCThinking::setProgressValue(qint64 value)
{
    m_value = value;
    updateBar();
}

void UCThinking::updateBar()
{
    const qint64 span = m_max - m_min;
    int position = 0;
    // With the maximum at or below the minimum, as may happen between the two setters, the bar
    // stays at 0; this also keeps out a division by zero and a clamp with crossed bounds.
    if (span > 0) {
        const qint64 clamped = std::clamp(m_value, m_min, m_max);
        // Multiplying comes first, as whole-number division would lose the fraction: 50 of 0 to
        // 200 gives 50 * 10000 / 200 = 2500, a quarter of the bar. The product fits in 64 bits for
        // spans up to about 922 trillion.
        position = int((clamped - m_min) * BarSteps / span);
    }
    m_pbProgress->setValue(position);
}

void UCThinking::StartTimer()
{
    // Clears a press left from an earlier run, which would otherwise count against this one.
    m_cancel = false;
    m_cmdCancel->setEnabled(true);
    m_elapsed.start();
    // Set by hand because the first tick comes only after a second, and the label may still show
    // the last run's time.
    m_lblTimer->setText(QStringLiteral("00:00:00"));
    m_tmrElapsed->start();
}

void UCThinking::StopTimer()
{
    m_tmrElapsed->stop();
    // Brings the label up to date with the time since the last tick. m_elapsed itself runs on, but
    // the label then stands still and elapsedText keeps giving the final time.
    showElapsed();
}

bool UCThinking::isTimerRunning() const { return m_tmrElapsed->isActive(); }

QString UCThinking::elapsedText() const { return m_lblTimer->text(); }

void UCThinking::showElapsed()
{
    // Before the first StartTimer there is no start to measure from, and the label keeps its text.
    if (!m_elapsed.isValid())
        return;
    // 3725 seconds read 01:02:05. Hours are not wrapped at a day, and from 100 on they simply take
    // a third digit.
    const qint64 seconds = m_elapsed.elapsed() / 1000;
    m_lblTimer->setText(QStringLiteral("%1:%2:%3")
                            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void UCThinking::onCancel()
{
    // The flag is set before the signal goes out, so code connected to it already finds the run
    // cancelled.
    m_cancel = true;
    emit cancelClicked();
}

void UCThinking::reportFinished() { emit finished(); }

// Handlers of any pending event may run inside this call, Cancel and the clock among them, so the
// caller's state must be consistent before it.
void UCThinking::yieldNow() { QCoreApplication::processEvents(); }
