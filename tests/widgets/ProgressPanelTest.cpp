// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NullProgressReporter.h"
#include "widgets/UCThinking.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace progress_panel_test {

namespace {

// Checks the progress panel and the reporter that has no display, both driven by calls a long run
// makes: set captions and numbers, start the timer, yield now and then, ask whether to cancel,
// stop. The panel tests read the results from its getters, child widgets and signals. The other
// tests count how often the reporter yields. In both, starting the timer begins a new run and
// clears an earlier cancel.
TEST(UCThinking, StartsHiddenWithItsDesignCaptions)
{
    UCThinking panel;
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(panel.ThinkingCaption(), QStringLiteral("Progress Information"));
    EXPECT_EQ(panel.TaskCaption(), QStringLiteral("Task Caption:"));
    EXPECT_TRUE(panel.Task().isEmpty());
    EXPECT_TRUE(panel.CountCaption().isEmpty());
    EXPECT_TRUE(panel.Count().isEmpty());
    EXPECT_FALSE(panel.Cancel());
}

TEST(UCThinking, ShowsWhatARunTellsIt)
{
    UCThinking panel;
    ProgressReporter& reporter = panel; // logic drives the panel through the interface
    reporter.setThinkingCaption(QStringLiteral("Updating Tables"));
    reporter.setTaskCaption(QStringLiteral("Table:"));
    reporter.setTask(QStringLiteral("County Hunters"));
    reporter.setCountCaption(QStringLiteral("Record:"));
    reporter.setCount(QStringLiteral("250"));
    reporter.setProgressMin(0);
    reporter.setProgressMax(5'000'000'000LL); // larger than an int: still drawn in proportion
    reporter.setProgressValue(1'250'000'000LL);

    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("lblThinkingCaption"))->text(), QStringLiteral("Updating Tables"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("lblTask"))->text(), QStringLiteral("County Hunters"));
    EXPECT_EQ(panel.Count(), QStringLiteral("250"));
    EXPECT_EQ(panel.ProgressMax(), 5'000'000'000LL);
    const QProgressBar* bar = panel.findChild<QProgressBar*>(QStringLiteral("pbProgress"));
    // A quarter of the maximum has been reached, 1.25 of 5 thousand million. Comparing proportions
    // leaves the bar free to use a range of its own that fits an int.
    EXPECT_EQ(bar->value() * 4, bar->maximum());

    reporter.StartTimer();
    EXPECT_TRUE(panel.isTimerRunning());
    reporter.StopTimer();
    EXPECT_FALSE(panel.isTimerRunning());
}

// A run changes the captions while it holds the event loop: the panel, centred on its screen,
// takes the size of a longer caption at once, with no event delivered.
TEST(UCThinking, ALongerCaptionIsShownWholeAtOnce)
{
    QWidget screen;
    auto* panel = new UCThinking;
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(panel, 0, Qt::AlignHCenter);
    screen.resize(1024, 720);
    // Short texts come first, so the panel is laid out narrow and the longer ones below cannot fit
    // without a new layout.
    panel->setTaskCaption(QStringLiteral("Date:"));
    panel->setTask(QStringLiteral("1"));
    panel->show();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Delivers the layout requests still waiting from the first showing. From here to the checks
    // no events are processed, so any growth must come from the setters themselves.
    QCoreApplication::sendPostedEvents();
    ProgressReporter& reporter = *panel;
    reporter.setThinkingCaption(QStringLiteral("Checking For Duplicate State Records:"));
    reporter.setTaskCaption(QStringLiteral("Processing Record:"));
    reporter.setTask(QStringLiteral("20000 of 20000 Records"));
    reporter.setCountCaption(QStringLiteral("Duplicate Count:"));
    for (const char* name : {"lblThinkingCaption", "lblTaskCaption", "lblTask", "lblCountCaption"}) {
        const QLabel* label = panel->findChild<QLabel*>(QLatin1String(name));
        // A label narrower than its size hint would cut its text.
        EXPECT_GE(label->width(), label->sizeHint().width()) << name << " \"" << label->text().toStdString() << "\" is cut";
    }
}

TEST(UCThinking, CancelButtonSetsCancelAndSignals)
{
    UCThinking panel;
    panel.show();
    QSignalSpy cancelled(&panel, &UCThinking::cancelClicked);
    QSignalSpy finished(&panel, &UCThinking::finished);
    // The run starts before the click, because starting it afterwards would clear the cancel.
    panel.StartTimer();

    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_TRUE(panel.Cancel());
    EXPECT_TRUE(panel.cancelRequested());
    EXPECT_EQ(cancelled.count(), 1);

    // Stopping and reporting the end together give exactly one finished signal.
    panel.StopTimer();
    panel.reportFinished();
    EXPECT_EQ(finished.count(), 1);

    // The next run starts uncancelled.
    panel.StartTimer();
    EXPECT_FALSE(panel.Cancel());
}

TEST(NullProgressReporter, YieldsAtMostEveryHundredMilliseconds)
{
    NullProgressReporter reporter;
    // The first call yields at once; the rest of the thousand are expected to run within the same
    // interval and add nothing.
    for (int i = 0; i < 1000; ++i)
        reporter.yieldIfDue();
    EXPECT_EQ(reporter.yieldCount(), 1);

    reporter.requestCancel();
    EXPECT_TRUE(reporter.cancelRequested());
    // The cancel request lasts until the next start, which clears it.
    reporter.StartTimer();
    EXPECT_FALSE(reporter.cancelRequested());
}

TEST(NullProgressReporter, YieldsAgainOnceAHundredMillisecondsHavePassed)
{
    NullProgressReporter reporter;
    // This call yields and so starts the interval that the sleep below has to outlast.
    reporter.yieldIfDue();
    ASSERT_EQ(reporter.yieldCount(), 1);
    // Well past the interval, whatever the clock's tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(ProgressReporter::YieldIntervalMs + 50));
    reporter.yieldIfDue();
    // This second call falls into the interval just begun by the one before, so the count ends at
    // 2, not 3.
    reporter.yieldIfDue();
    EXPECT_EQ(reporter.yieldCount(), 2);
}

} // namespace

} // namespace progress_panel_test
