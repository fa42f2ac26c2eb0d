#include "platform/screens/MessageBoxPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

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
            if (owner)
                EXPECT_EQ(box->windowHandle()->transientParent(), owner->windowHandle());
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
