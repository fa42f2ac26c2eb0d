// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/MessageBoxPrompt.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace prompt_message_box_title_test {

namespace {

// Checks that a message box opened through MessageBoxPrompt is at least as wide as its title
// needs. A case holds a title and a callback that opens the box by tell or ask. Since the callback
// blocks in the box's own event loop, the test queues a timer shot beforehand, and that shot finds
// the modal box, measures it, saves a picture and rejects it from inside the loop. The two widths
// come back through locals captured by reference.
struct TitleCase
{
    const char* name;
    const char* title;
    std::function<void(Prompt&, const QString&)> show;
};

class PromptMessageBoxTitle : public ::testing::TestWithParam<TitleCase>
{
};

// A message box is wide enough for its whole title beside the title bar's icon and buttons,
// however short its text: the missing-states notice of the KwikLog wizard names one state.
TEST_P(PromptMessageBoxTitle, IsWideEnoughForItsTitle)
{
    const QString title = QString::fromUtf8(GetParam().title);
    // Both widths stay 0 when the shot finds no message box. The test that titleWidth is above 0
    // catches this, as 0 >= 0 would pass the width check.
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        // Title bars draw the title in bold.
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        titleWidth = metrics.horizontalAdvance(box->windowTitle()) + MessageBoxPrompt::TitleBarRoom * metrics.height();
        box->grab().save(ScreenshotPath(QStringLiteral("MessageBox-%1").arg(QLatin1String(GetParam().name))));
        // Ends the box's event loop so that the show call below can return; without it the test
        // would hang.
        box->reject();
    });
    MessageBoxPrompt prompt;
    GetParam().show(prompt, title);
    EXPECT_GT(titleWidth, 0) << "no message box was shown";
    EXPECT_GE(width, titleWidth);
}

// The case name serves twice, as test suffix and in the screenshot's name. GoogleTest wants
// suffixes unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Boxes, PromptMessageBoxTitle,
    ::testing::Values(
        TitleCase{"MissingState", "Import KwikLog Files",
                  [](Prompt& p, const QString& title) { p.tell(title, QStringLiteral("Missing the following states: WY")); }},
        TitleCase{"NoFile", "Import KwikLog Files",
                  [](Prompt& p, const QString& title) { p.tell(title, QStringLiteral("Invalid File Name - Try Again")); }},
        TitleCase{"Question", "New User Installation",
                  [](Prompt& p, const QString& title) {
                      p.ask(title, QStringLiteral("Are you a YL?"), Prompt::Buttons::YesNoCancel, Prompt::Icon::Question, Prompt::No);
                  }}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace prompt_message_box_title_test
