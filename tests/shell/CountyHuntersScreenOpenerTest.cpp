// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryLoad.h"
#include "directory/screens/frmViewEditCountyHunters.h"
#include "shell/screens/HelpWindow.h"
#include "shell/screens/frmMain.h"
#include "support/RecordingUrlOpener.h"
#include "support/SmallLogTest.h"
#include "ShellTestSupport.h"
#include "shell/screens/MenuScreenOpeners.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace county_hunters_screen_opener_test {

namespace {

// Runs the main window on the small set with its help pages, but opens no screen and registers no
// opener; the test does both. Screens are looked up anew through loaded(), so the test can tell a
// screen shown again from a second one and see when it is gone.
class CountyHuntersScreenOpener : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        CountyHunters::GetAll(session());
        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QStringLiteral("K1ABC"));
        // The pages are taken from the source tree, whose path is joined to "/help" at compile
        // time, so no installed copy is needed.
        main->contextHelp().setHelpFolder(QStringLiteral(VURIDA_SOURCE_DIR "/help"));
        main->resize(frmMain::DefaultSize);
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        flushDeferredDeletes();
    }
    // A closed screen can stay in the list until its deletion is carried out; its "Unloaded"
    // property keeps it from counting as loaded.
    frmViewEditCountyHunters* loaded()
    {
        for (QWidget* w : main->loadedScreens())
            if (auto* s = qobject_cast<frmViewEditCountyHunters*>(w); s && !s->property("Unloaded").toBool())
                return s;
        return nullptr;
    }
    // Gives an empty name when no child window is active.
    QString activeChild() const
    {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    }

    std::unique_ptr<frmMain> main;
};

} // namespace

// The View menu's item opens the one screen, a window of its own; its Help buttons show its page
// at the part of the search in hand, and closing it brings the View/Edit Menu.
TEST_F(CountyHuntersScreenOpener, OpensOnceHelpsAtItsPartAndClosesToTheViewEditMenu)
{
    auto opener = std::make_shared<RecordingUrlOpener>();
    RegisterCountyHuntersOpener(*main, opener);
    main->findChild<QAction*>(QStringLiteral("mnuViewCountyHunters"))->trigger();
    frmViewEditCountyHunters* screen = loaded();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isWindow());
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - View/Edit County Hunters"));
    // Another screen is opened in between, so the second request has to bring back the existing
    // one. The same pointer proves no new one was made.
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmViewEditMenu")));
    ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditCountyHunters::FormName)));
    EXPECT_EQ(loaded(), screen) << "the loaded screen is shown again";

    // Starts a part of the search first, as the Help button clicked next belongs to it.
    screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_12"))->click();
    screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_31"))->click();
    ASSERT_NE(main->helpWindow(), nullptr);
    EXPECT_TRUE(main->helpWindow()->currentPage().endsWith(QStringLiteral("frmViewEditCountyHunters.html")));

    screen->close();
    // Closing leaves the deletion pending, so it is carried out before the list is read.
    flushDeferredDeletes();
    EXPECT_EQ(loaded(), nullptr);
    EXPECT_EQ(activeChild(), QStringLiteral("frmViewEditMenu"));
}

} // namespace county_hunters_screen_opener_test
