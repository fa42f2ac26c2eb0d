// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/screens/frmRecalculatedBooks.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace recalculated_books_window_test {

namespace {

// Drives the log window of a book rebuild through its two endings. In the first test a real
// rebuild writes to the window through setLog, and the window shows itself, lists its lines and
// leaves an OK button. In the second, startRun alone puts it in the running state, where the same
// button reads Cancel and leaves a stop request behind. One stored QSO supplies the data.
class RecalculatedBooksWindowTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({QStringLiteral(" 20 Meters"), QStringLiteral("USA - QRP")});
        // On 20 meters and QRP at once, so this single QSO counts in both books.
        store({.band = "20", .qrp = true});
    }
};

TEST_F(RecalculatedBooksWindowTest, ARunFillsTheWindowWhichEndsWithOk)
{
    frmRecalculatedBooks window(&session().userSettings());
    rebuild.setLog(&window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Recalculated Books Log"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblList"))->text(), QStringLiteral("The following Book(s) were recalculated:"));

    const QString all = QStringLiteral("All").leftJustified(10) + QStringLiteral("All");
    // A row is fixed-width text: the book name padded to 25 characters, then "All" padded to 10,
    // then "All".
    rebuild.RecreateBookAll({{QStringLiteral(" 20 Meters").leftJustified(25) + all, true}, {QStringLiteral("USA - QRP").leftJustified(25) + all, true}});

    EXPECT_TRUE(window.isVisible());
    const QStringList lines = window.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("20 Meters")));
    EXPECT_TRUE(lines.contains(QStringLiteral("USA - QRP")));
    // One total per book, each counting the same QSO.
    EXPECT_EQ(lines.filter(QStringLiteral("Total Records: 1")).size(), 2);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblList"))->text(), QStringLiteral("The Following Books were Recalculated:"));
    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdButtons"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    ASSERT_NE(window.findChild<QListWidget*>(QStringLiteral("lstRecalculated")), nullptr);

    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.grab().save(ScreenshotPath(QStringLiteral("frmRecalculatedBooks"))));
    // OK closes the window and cancels nothing.
    button->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.cancelRequested());
}

TEST_F(RecalculatedBooksWindowTest, CancelWhileRunningAsksTheRunToStopAndClosesTheWindow)
{
    frmRecalculatedBooks window;
    // No rebuild is attached here; startRun by itself turns the button to Cancel and clears an
    // earlier stop request.
    window.startRun();
    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdButtons"));
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    button->click();
    EXPECT_TRUE(window.cancelRequested());
    EXPECT_FALSE(window.isVisible());
    // A new run starts without the old Cancel.
    window.startRun();
    EXPECT_FALSE(window.cancelRequested());
}

} // namespace

} // namespace recalculated_books_window_test
