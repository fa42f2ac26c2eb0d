// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/MessageBoxPrompt.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace prompt_input_box_test {

namespace {

// Asks for a text through the message box prompt and checks that the box is no narrower than its
// title needs, that the typed text comes back, and that cancelling gives no value. The question
// blocks until its box closes, so each test queues a zero timer first; it fires in the box's own
// event loop, finds the box as the active modal widget and answers it. The measurements come out
// through captured locals.
struct InputBoxCase
{
    const char* title;
    const char* label;
};

class PromptInputBox : public ::testing::TestWithParam<InputBoxCase>
{
};

// The input box is wide enough for its whole title, however short its question: the title text
// and the title bar's icon and buttons beside it.
TEST_P(PromptInputBox, IsWideEnoughForItsTitle)
{
    const QString title = QString::fromUtf8(GetParam().title);
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        const QFontMetrics metrics(box->font());
        // Six font heights stand in for the icon and buttons: with a height of 16, 96 pixels are
        // added to the text's width.
        titleWidth = metrics.horizontalAdvance(box->windowTitle()) + 6 * metrics.height();
        box->findChild<QLineEdit*>()->setText(QStringLiteral("k1abc"));
        // The cut to 30 characters leaves 21 of the label after the prefix, so the long label's
        // line breaks never reach the file name.
        box->grab().save(ScreenshotPath(QStringLiteral("InputBox-%1").arg(GetParam().label).left(30)));
        box->accept();
    });
    MessageBoxPrompt prompt;
    const std::optional<QString> answer = prompt.inputText(title, QString::fromUtf8(GetParam().label));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringLiteral("k1abc"));
    // Both widths start at 0, so without this the comparison below would hold even if nothing had
    // been measured.
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth);
}

// Cases are named by index, Box0 to Box2, since the titles hold spaces and one occurs twice, which
// test names can't allow.
INSTANTIATE_TEST_SUITE_P(Boxes, PromptInputBox,
                         ::testing::Values(InputBoxCase{"New User Installation", "Enter your call"},
                                           InputBoxCase{"Vurida - Import ADIF - Choose the station's county", "County"},
                                           InputBoxCase{"New User Installation",
                                                        "K1ABC is not in the county hunter directory yet; it is added as your station.\r\n\r\n"
                                                        "Enter your first name"}),
                         [](const ::testing::TestParamInfo<InputBoxCase>& info) { return "Box" + std::to_string(info.index); });

TEST(PromptInputBoxCancel, GivesNothing)
{
    QTimer::singleShot(0, [] {
        if (auto* box = QApplication::activeModalWidget())
            static_cast<QDialog*>(box)->reject();
    });
    MessageBoxPrompt prompt;
    EXPECT_FALSE(prompt.inputText(QStringLiteral("New User Installation"), QStringLiteral("Enter your call")).has_value());
}

} // namespace

} // namespace prompt_input_box_test
