// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Screenshots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace screen_fit_check_test {

namespace {

// The failures a check reports, as their messages, without failing this test.
template <typename Check>
QStringList failuresOf(Check check)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &results);
        // The reporter lives only in this block: failures raised while check runs go into results,
        // and those raised after the block count against the real test again. Failures from other
        // threads are not caught.
        check();
    }
    QStringList messages;
    for (int i = 0; i < results.size(); ++i)
        messages << QString::fromUtf8(results.GetTestPartResult(i).message());
    return messages;
}

// The match is case-sensitive and an empty list gives false, so an EXPECT_FALSE on it also holds
// when nothing was reported.
bool anyContains(const QStringList& messages, const char* text)
{
    for (const QString& m : messages)
        if (m.contains(QLatin1String(text)))
            return true;
    return false;
}

// A small screen: a frame holding a button, a second button below, laid out.
struct SmallScreen
{
    // Held by value, it is the root of the widget tree: the layouts make the three controls below
    // its descendants, and its destructor deletes them.
    QWidget window;
    QGroupBox* frame = new QGroupBox(QStringLiteral("Frame"));
    QPushButton* inFrame = new QPushButton(QStringLiteral("In Frame"));
    QPushButton* below = new QPushButton(QStringLiteral("Below"));
    SmallScreen()
    {
        // The reports name controls by object name, so the texts the tests look for depend on
        // these four names.
        window.setObjectName(QStringLiteral("frmSmall"));
        frame->setObjectName(QStringLiteral("fraFunction"));
        inFrame->setObjectName(QStringLiteral("cmdButtons_1"));
        below->setObjectName(QStringLiteral("cmdButtons_2"));
        (new QVBoxLayout(frame))->addWidget(inFrame);
        auto* top = new QVBoxLayout(&window);
        top->addWidget(frame);
        top->addWidget(below);
        // The stretch takes the spare height, so the two controls keep to the top when the window
        // grows.
        top->addStretch();
        window.show();
    }
};

} // namespace

TEST(ScreenFitCheck, AScreenThatFitsPassesAtBothSizesAndGetsItsSizeBack)
{
    SmallScreen screen;
    // Neither size comes from the layout, so finding 500 by 400 again afterwards shows that the
    // check put back what it changed.
    screen.window.resize(500, 400);
    EXPECT_TRUE(failuresOf([&] { ExpectFitsAtBothSizes(&screen.window, QStringLiteral("ScreenFitCheck-fits")); }).isEmpty());
    EXPECT_EQ(screen.window.size(), QSize(500, 400));
}

TEST(ScreenFitCheck, AScreenAskingForMoreThanTheSmallestWindowIsReported)
{
    SmallScreen screen;
    // The button alone asks for 10 pixels more than the smallest window has, whatever the frame
    // and margins add. Its width is left as it was, so no message may speak of width.
    screen.below->setMinimumHeight(SmallestWindowSize.height() + 10);
    const QStringList failures =
        failuresOf([&] { ExpectFitsAtBothSizes(&screen.window, QStringLiteral("ScreenFitCheck-too-tall")); });
    EXPECT_TRUE(anyContains(failures, "does not keep its height")) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyContains(failures, "asks for more height")) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(anyContains(failures, "width"));
}

TEST(ScreenFitCheck, AButtonCutOffByItsFrameOrCoveredByAnotherControlIsReported)
{
    SmallScreen screen;
    screen.window.resize(400, 300);
    QCoreApplication::processEvents();
    // The untouched screen has to pass first, so that the later reports can only come from the
    // changes made below.
    ASSERT_TRUE(failuresOf([&] { ExpectLaidOutWhole(&screen.window); }).isEmpty());

    // Out of its frame's layout and past the frame's edge, though inside the window.
    screen.frame->layout()->removeWidget(screen.inFrame);
    // In a frame of width W the button runs from W - 20 to W + 60, so 60 of its 80 pixels lie past
    // the edge. It had to leave the layout first, or the next layout pass would move it back.
    screen.inFrame->setGeometry(screen.frame->width() - 20, 10, 80, 24);
    QStringList failures = failuresOf([&] { ExpectLaidOutWhole(&screen.window); });
    EXPECT_TRUE(anyContains(failures, "cmdButtons_1 is cut off by fraFunction")) << failures.join(QLatin1Char('\n')).toStdString();

    // A label put over the second button.
    screen.inFrame->setGeometry(10, 20, 80, 24);
    // A new child is stacked above its older siblings, so the label lies over the button and not
    // under it.
    auto* cover = new QLabel(QStringLiteral("Cover"), &screen.window);
    cover->setObjectName(QStringLiteral("lblCover"));
    // Only the left edge moves, by 10 pixels, so the label hides the whole button but for a strip
    // 10 wide. Both are children of the window and share its coordinates.
    cover->setGeometry(screen.below->geometry().adjusted(10, 0, 0, 0));
    // A child added to a window already on view stays hidden until it is shown.
    cover->show();
    failures = failuresOf([&] { ExpectLaidOutWhole(&screen.window); });
    EXPECT_TRUE(anyContains(failures, "lblCover lies over cmdButtons_2")) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(anyContains(failures, "cut off"));
}

TEST(ScreenFitCheck, AFrameOverAnotherFrameIsReported)
{
    SmallScreen screen;
    screen.window.resize(400, 300);
    // A frame of the layout pushed over its neighbour.
    auto* other = new QGroupBox(QStringLiteral("Update"));
    other->setObjectName(QStringLiteral("fraOtherFunction"));
    static_cast<QVBoxLayout*>(screen.window.layout())->insertWidget(1, other);
    // The pending layout pass has to run before the frame is moved by hand, or it would undo the
    // move.
    QCoreApplication::processEvents();
    // right() is the last column inside the frame: with the frame at x 10 and 380 wide it is 389,
    // so the other one starts at 359 and they share 31 columns.
    other->setGeometry(screen.frame->geometry().right() - 30, screen.frame->y() + 5, 60, 30);
    const QStringList failures = failuresOf([&] { ExpectLaidOutWhole(&screen.window); });
    EXPECT_TRUE(anyContains(failures, "fraFunction overlaps fraOtherFunction")) << failures.join(QLatin1Char('\n')).toStdString();

    // Held inside the frame instead, it is the frame's own.
    screen.window.layout()->removeWidget(other);
    other->setParent(screen.frame);
    screen.frame->layout()->addWidget(other);
    // Changing a widget's parent hides it, so it must be shown again for the check to have a
    // visible frame to judge.
    other->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(anyContains(failuresOf([&] { ExpectLaidOutWhole(&screen.window); }), "overlaps"));
}

// A check box captioned before its box ("QRP: []", right to left) has its box at its right
// edge, where the box's border line is half lost: reported; the box before its caption is whole.
TEST(ScreenFitCheck, ACheckBoxWhoseBoxTouchesItsRightEdgeIsReported)
{
    SmallScreen screen;
    auto* box = new QCheckBox(QStringLiteral("QRP:"));
    box->setObjectName(QStringLiteral("ckbQRP"));
    box->setLayoutDirection(Qt::RightToLeft);
    // Place 2 is after the second button and before the stretch. Left alignment keeps the check
    // box at its own width instead of stretching it over the column.
    static_cast<QVBoxLayout*>(screen.window.layout())->insertWidget(2, box, 0, Qt::AlignLeft);
    screen.window.resize(400, 300);
    QCoreApplication::processEvents();
    QStringList failures = failuresOf([&] { ExpectLaidOutWhole(&screen.window); });
    EXPECT_TRUE(anyContains(failures, "ckbQRP box cut at its right edge")) << failures.join(QLatin1Char('\n')).toStdString();

    // The direction is the one thing changed, so an empty report ties the earlier failure to the
    // side the box is on.
    box->setLayoutDirection(Qt::LeftToRight);
    EXPECT_TRUE(failuresOf([&] { ExpectLaidOutWhole(&screen.window); }).isEmpty());
}

} // namespace screen_fit_check_test
