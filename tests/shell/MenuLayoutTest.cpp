// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "support/Screenshots.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "shell/screens/frmMain.h"
#include "support/FakeClock.h"
#include "support/TestParamName.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace menu_layout_test {

namespace {

// Notices are answered at once; the test may look at the screens while one is up.
class NoticePrompt : public Prompt
{
public:
    // Runs as the last step of tell(), so a test can measure or grab the window while the code
    // that raised the notice still waits for the answer. Left empty, it is skipped.
    std::function<void()> whileUp;
    QStringList told;

    // A question fails the test but still gets Cancel back, so the code that asked can finish and
    // the later checks are run too.
    Answer ask(const QString&, const QString& text, Buttons, Icon, Answer) override
    {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Cancel;
    }
    void tell(const QString&, const QString& text, Icon) override
    {
        told << text;
        // A real box runs the event loop: pending layout work happens while it is up (a frame
        // laid out anew asks its own layout to follow, hence more than one round).
        for (int round = 0; round < 3; ++round) {
            // Layout requests go out first, to whatever object they were posted for. The general
            // pass after them may post new ones, which the next round delivers.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        if (whileUp)
            whileUp();
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// The main window as a first run opens it: nothing stored, so at its default size.
class MenuLayout : public ::testing::Test
{
protected:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before its session, the session before the store, prompt and clock it was given,
    // and the folders last.
    QTemporaryDir config;
    QTemporaryDir data;
    SettingsStore store{config.filePath(QStringLiteral("Vurida.ini"))};
    NoticePrompt prompt;
    FakeClock clock;
    Session session{store, prompt, clock};
    std::unique_ptr<frmMain> main;

    // Some tests end the program; the tests after them in the same process need working loops.
    void TearDown() override { clearProgramEnd(); }

    // Must return void because of the ASSERT inside. A failure there leaves start() but does not
    // by itself end the test that called it.
    void start(const QString& call)
    {
        session.setDataFolder(data.path());
        clsSettings& settings = session.userSettings();
        settings.setLastUserFolder(QStringLiteral("None"));
        settings.SaveLastUser();
        main = std::make_unique<frmMain>(session);
        session.setCurrentCall(call);
        main->show();
        QApplication::setActiveWindow(main.get());
        // Without an active window hasFocus() is false for its widgets, and the focus check on a
        // pressed button would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // Runs the pending deletes and events before it searches, so the screen found has had its
    // layout done. A screen marked Unloaded can still be a child under the same name and is passed
    // over. The result is nullptr if no loaded one is left.
    QWidget* open(const QString& formName)
    {
        EXPECT_TRUE(main->openScreen(formName)) << formName.toStdString();
        flushDeferredDeletes();
        QCoreApplication::processEvents();
        for (QWidget* w : main->findChildren<QWidget*>(formName))
            if (!w->property("Unloaded").toBool())
                return w;
        return nullptr;
    }

    static QString shotPath(const QString& name) { return ScreenshotPath(name); }
};

const char* const MenuForms[] = {"frmMainMenu", "frmLogMenu", "frmPrintMenu", "frmViewEditMenu", "frmMapMenu"};

// The maintainers' calls see buttons that other calls do not.
class EveryMenuAtTheDefaultSize : public MenuLayout, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EveryMenuAtTheDefaultSize, ShowsNoBlankButtonAndEveryButtonWholeAndOfOneWidth)
{
    start(QLatin1String(GetParam()));
    QWidget* viewport = main->mdiArea()->viewport();
    for (const char* form : MenuForms) {
        SCOPED_TRACE(form);
        QWidget* screen = open(QLatin1String(form));
        ASSERT_NE(screen, nullptr);
        // Saved ahead of the checks, so a failing run leaves its picture too. The name joins form
        // and call, as in frmLogMenu-DUNMERE.
        main->grab().save(shotPath(QStringLiteral("%1-%2").arg(QLatin1String(form), QLatin1String(GetParam()))));
        const QRect visibleArea = viewport->rect();
        // -1 stands for no visible button yet. The first one sets the width the others must match,
        // and each form starts anew, so two menus may differ in button width.
        int width = -1;
        int shown = 0;
        for (QPushButton* b : screen->findChildren<QPushButton*>()) {
            // Asks about the chain of parents up to the main window, so a button inside a hidden
            // frame is left out as well as one hidden itself.
            if (!b->isVisibleTo(main.get()))
                continue;
            ++shown;
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->text().trimmed().isEmpty());
            // Mapped to the viewport's own coordinates, whose visible area starts at (0, 0). A
            // button cut off at one edge is no longer contained.
            const QRect onViewport(b->mapTo(viewport, QPoint(0, 0)), b->size());
            EXPECT_TRUE(visibleArea.contains(onViewport)) << "outside the window at its default size";
            EXPECT_GE(b->width(), b->sizeHint().width()) << "caption cut";
            if (width < 0)
                width = b->width();
            EXPECT_EQ(b->width(), width);
        }
        // Keeps the loop from passing on a menu that shows nothing, where none of the checks above
        // would have run.
        EXPECT_GE(shown, 3);
        for (const char* frame : {"fraHeader", "lblScreenName", "lblCall"}) {
            auto* w = screen->findChild<QWidget*>(QLatin1String(frame));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(visibleArea.contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()))) << frame;
        }
    }
}

// Three calls times five menus make fifteen pictures, and each case is named after its call.
INSTANTIATE_TEST_SUITE_P(Calls, EveryMenuAtTheDefaultSize, ::testing::Values("K1ABC", "DUNMERE", "BRENVIK"),
                         [](const auto& info) { return TestParamName(QLatin1String(info.param)); });

TEST_F(MenuLayout, ButtonsWithoutACaptionExistButAreHidden)
{
    start(QStringLiteral("K1ABC"));
    const struct {
        const char* form;
        QList<int> hidden;
    } cases[] = {
        {"frmMainMenu", {5}},
        {"frmLogMenu", {5, 6, 7, 8, 9, 10, 11}},
        {"frmPrintMenu", {7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QWidget* screen = open(QLatin1String(c.form));
        ASSERT_NE(screen, nullptr);
        for (int index : c.hidden) {
            auto* b = screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index));
            ASSERT_NE(b, nullptr) << index;
            // isHidden() looks at the button's own state, so a hidden parent alone would not
            // satisfy this.
            EXPECT_TRUE(b->isHidden()) << index;
        }
    }
}

TEST_F(MenuLayout, HeaderStaysInPlaceWhileANoticeIsUp)
{
    start(QStringLiteral("K1ABC"));
    QWidget* menu = open(QStringLiteral("frmLogMenu"));
    ASSERT_NE(menu, nullptr);
    // Where the header and its texts stand, in the main window.
    const auto places = [&] {
        // Measured against the main window and not the menu, so a shift of a frame around the
        // header shows up too.
        QList<QRect> rects;
        for (const char* name : {"fraHeader", "lblScreenName", "lblCall"}) {
            auto* w = menu->findChild<QWidget*>(QLatin1String(name));
            rects << QRect(w->mapTo(main.get(), QPoint(0, 0)), w->size());
        }
        return rects;
    };
    const QList<QRect> before = places();
    QList<QRect> during;
    // Called from within the mouse click below, before it returns. If no notice came up, during
    // would stay empty and differ from before.
    prompt.whileUp = [&] {
        during = places();
        main->grab().save(shotPath(QStringLiteral("frmLogMenu-notice")));
    };

    QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("cmdButtons_4")), Qt::LeftButton); // Net Control Time
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_EQ(during, before);
    EXPECT_EQ(places(), before);
}

TEST_F(MenuLayout, DefaultMarkerFollowsThePressedButton)
{
    start(QStringLiteral("K1ABC"));
    // Buttons that leave the menu up: each tells the user its screen is not there yet.
    const struct {
        const char* form;
        const char* button;
    } cases[] = {
        {"frmLogMenu", "cmdButtons_4"},     {"frmLogMenu", "cmdButtons_2"},
        {"frmPrintMenu", "cmdButtons_3"},    {"frmPrintMenu", "cmdButtons_2"},
        {"frmMapMenu", "cmdState_43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.button);
        QWidget* menu = open(QLatin1String(c.form));
        ASSERT_NE(menu, nullptr);
        auto* pressed = menu->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(pressed, nullptr);
        // The list grows through the whole test, so each case compares against its own starting
        // count.
        const qsizetype toldBefore = prompt.told.size();
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(prompt.told.size(), toldBefore + 1);
        EXPECT_TRUE(pressed->isEnabled());
        EXPECT_TRUE(pressed->hasFocus());
        // The map menu is held to the default mark and focus but not to a colour of its own for
        // the pressed button.
        const bool coloured = QLatin1String(c.form) != QLatin1String("frmMapMenu");
        const QColor marked = pressed->palette().color(QPalette::Button);
        for (QPushButton* b : menu->findChildren<QPushButton*>()) {
            // True for the pressed button and false for the others, so the mark set by
            // cmdButtons_4 must be gone once cmdButtons_2 of the same menu is pressed.
            EXPECT_EQ(b->isDefault(), b == pressed) << b->objectName().toStdString();
            if (coloured && b != pressed) {
                EXPECT_NE(b->palette().color(QPalette::Button), marked) << b->objectName().toStdString();
            }
        }
    }
}

TEST_F(MenuLayout, FirstRunOpensTheMainWindowAtItsDefaultSizeAndAStoredSizeIsKept)
{
    start(QStringLiteral("K1ABC"));
    const QSize available = QApplication::primaryScreen()->availableGeometry().size();
    // Width and height are each capped by the screen, so the test also holds on a display smaller
    // than the default size.
    EXPECT_EQ(main->size(), frmMain::DefaultSize.boundedTo(available));

    main->setGeometry(QRect(20, 30, 500, 400));
    main->close();
    main.reset();
    // Built on the same session after the first window is closed and destroyed, so 500 by 400 can
    // only come from what that window left behind.
    frmMain again(session);
    EXPECT_EQ(again.size(), QSize(500, 400));
}

} // namespace

} // namespace menu_layout_test
