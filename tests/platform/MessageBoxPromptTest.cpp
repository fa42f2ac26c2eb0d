// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/MessageBoxPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace message_box_prompt_test {

namespace {

// The main window behind and a screen that is a window of its own, active, in front of it.
class MessageBoxPromptTest : public ::testing::Test
{
protected:
    MessageBoxPromptTest()
        : prompt(&main)
    {
        main.setObjectName(QStringLiteral("main"));
        screen.setObjectName(QStringLiteral("screen"));
        main.resize(600, 400);
        screen.resize(500, 300);
        main.show();
        screen.show();
        screen.activateWindow();
    }

    // Runs one question; while its box is open, notes the window that owns it and closes it. The
    // desktop keeps a box over the window it is transient for and gives that window the focus
    // back when the box closes.
    QWidget* ownerWhileOpen(const std::function<void()>& ask)
    {
        QPointer<QWidget> owner;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            owner = box->parentWidget();
            if (owner) {
                EXPECT_EQ(box->windowHandle()->transientParent(), owner->windowHandle());
            }
            box->reject();
        });
        watch.start();
        ask();
        watch.stop();
        return owner;
    }

    QWidget main;
    QWidget screen;
    MessageBoxPrompt prompt;
};

struct Question {
    const char* name;
    std::function<void(Prompt&)> ask;
};

const Question Questions[] = {
    {"tell", [](Prompt& p) { p.tell(QStringLiteral("Vurida"), QStringLiteral("Deleted")); }},
    {"ask",
     [](Prompt& p) {
         p.ask(QStringLiteral("Vurida"), QStringLiteral("Delete?"), Prompt::Buttons::YesNo, Prompt::Icon::Question,
               Prompt::No);
     }},
    {"inputText", [](Prompt& p) { p.inputText(QStringLiteral("Vurida"), QStringLiteral("Call")); }},
    {"chooseFile", [](Prompt& p) { p.chooseFile(QStringLiteral("Import"), QString(), QStringLiteral("ADIF (*.adi)")); }},
    {"chooseFolder", [](Prompt& p) { p.chooseFolder(QStringLiteral("Folder"), QString()); }},
};

} // namespace

// A screen that is a window of its own asks: the box belongs to that screen, not to the main
// window, so the screen stays in front while the box is open and after it is answered.
TEST_F(MessageBoxPromptTest, EveryBoxBelongsToTheActiveWindow)
{
    for (const Question& q : Questions) {
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen)) << q.name;
        EXPECT_EQ(ownerWhileOpen([&] { q.ask(prompt); }), &screen) << q.name;
    }
}

// A box asked while another box is open belongs to that box.
TEST_F(MessageBoxPromptTest, ABoxAskedFromABoxBelongsToIt)
{
    QDialog first(&screen);
    first.setModal(true);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_EQ(QApplication::activeModalWidget(), &first);
    EXPECT_EQ(prompt.owner(), &first);
}

// A window that is not on show (the program starting, or a screen closed meanwhile) never owns
// a box: it opens over the main window.
TEST_F(MessageBoxPromptTest, AWindowNotOnShowLeavesTheBoxToTheMainWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.hide();
    QApplication::processEvents();
    EXPECT_EQ(ownerWhileOpen([&] { prompt.tell(QStringLiteral("Vurida"), QStringLiteral("Closed")); }), &main);
}

// Right after a box closes the desktop may leave no window active: the next question still
// belongs to the window that asked, not to the main window behind it.
TEST_F(MessageBoxPromptTest, AQuestionWithNoWindowActiveBelongsToTheWindowThatAskedBefore)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(ownerWhileOpen([&] { prompt.tell(QStringLiteral("Vurida"), QStringLiteral("Imported")); }), &screen);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(ownerWhileOpen([&] {
                  prompt.ask(QStringLiteral("Vurida"), QStringLiteral("Do you want to post to the books ??"), Prompt::Buttons::YesNo,
                             Prompt::Icon::Question, Prompt::Yes);
              }),
              &screen);
}

// A notice listing more lines than the screen holds shows them in a scrolling box that fits
// the screen, its OK button in sight; a short one stays a plain message box.
TEST_F(MessageBoxPromptTest, ALongNoticeScrollsInABoxThatFitsTheScreen)
{
    QStringList books{QStringLiteral("Recalculated the following Books:")};
    for (int i = 1; i <= 80; ++i)
        books << QStringLiteral("Book number %1").arg(i);
    for (const int lines : {3, 81}) {
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        bool checked = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const QRect room = box->screen()->availableGeometry();
            EXPECT_LE(box->frameGeometry().height(), room.height()) << lines;
            auto* ok = box->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(room.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))) << lines;
            EXPECT_EQ(qobject_cast<QMessageBox*>(box) == nullptr, lines > 3);
            if (lines > 3) {
                auto* list = box->findChild<QPlainTextEdit*>(QStringLiteral("txtLongMessage"));
                EXPECT_NE(list, nullptr);
                if (list) {
                    EXPECT_TRUE(list->toPlainText().endsWith(QLatin1String("Book number 80")));
                    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
                    EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the list opens at its first line";
                }
            }
            checked = true;
            box->reject();
        });
        watch.start();
        prompt.tell(QStringLiteral("Vurida"), books.mid(0, lines).join(QLatin1Char('\n')));
        watch.stop();
        EXPECT_TRUE(checked) << lines;
    }
}

// Once answered, a box gives the focus back to the window it was over, also where nothing else
// does (no window manager): typing goes on in that window.
TEST_F(MessageBoxPromptTest, AnAnsweredBoxGivesTheFocusBackToItsWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(ownerWhileOpen([&] { prompt.tell(QStringLiteral("Vurida"), QStringLiteral("Invalid My RST: '5' for 'SSB'")); }), &screen);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &screen; }));
}

} // namespace message_box_prompt_test
