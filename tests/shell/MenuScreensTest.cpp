// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/clsSettings.h"
#include "shell/MapLauncher.h"
#include "shell/MenuActions.h"
#include "widgets/UCThinking.h"
#include "shell/screens/frmLogMenu.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmMainMenu.h"
#include "shell/screens/frmMapMenu.h"
#include "shell/screens/frmPrintMenu.h"
#include "shell/screens/frmViewEditMenu.h"
#include "support/FixtureBuilder.h"
#include "support/TestParamName.h"
#include "support/TestSession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace menu_screens_test {

namespace {

// Builds the main window without showing it. The tests therefore ask isHidden(), which gives a
// widget's own state, where isVisible() would be false below a window that is not on screen.
class MenuScreens : public ::testing::Test
{
protected:
    TestSession ts;
    std::unique_ptr<frmMain> main;

    // Some tests end the program; the tests after them in the same process need working loops.
    void TearDown() override { clearProgramEnd(); }

    MenuScreens()
    {
        // Set before the window is constructed, while the call follows after. Tests that need
        // another call set it again before they open their menu.
        setLastUserFolder(ts, QStringLiteral("None"));
        main = std::make_unique<frmMain>(ts.session());
        ts.session().setCurrentCall(QStringLiteral("K1ABC"));
    }

    // The loaded screen of a form, or nullptr once it has been closed.
    QWidget* screen(const QString& formName)
    {
        // Closed screens may still wait for their deletion. Running it here keeps them out of the
        // search, but it also means a pointer to a closed screen must not be used after this call.
        flushDeferredDeletes();
        for (QWidget* w : main->findChildren<QWidget*>(formName))
            if (!w->property("Unloaded").toBool())
                return w;
        return nullptr;
    }

    // The result is nullptr both when no such screen is loaded and when the loaded one is not of
    // type Screen. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    template <typename Screen>
    Screen* open(const QString& formName)
    {
        EXPECT_TRUE(main->openScreen(formName)) << formName.toStdString();
        return qobject_cast<Screen*>(screen(formName));
    }

    // Gives nullptr for a name that does not exist, which the map test uses to show where the
    // state buttons end.
    QPushButton* button(QWidget* form, const QString& name) { return form->findChild<QPushButton*>(name); }
    // The item belongs to the main window and not to a menu, so its text is read anew after each
    // menu is opened.
    QString helpCaption() const { return main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(); }
};

// Form and index together name a button: frmPrintMenu with 4 is cmdButtons_4 on the print menu. An
// empty caption still demands that the button exists.
struct ButtonText {
    const char* form;
    int index;
    const char* caption;
    const char* toolTip;
};

// Captions and tips as the user sees them (their spelling included).
const ButtonText ExpectedButtons[] = {
    {"frmMainMenu", 0, "Quit ZELOR Vurida", "Press to Exit 'Vurida'"},
    {"frmMainMenu", 1, "Log Entry", "Press to Display 'Log Entry 'Menu"},
    {"frmMainMenu", 2, "Map", "Press to Display 'Map' Menu"},
    {"frmMainMenu", 3, "Print", "Press to Display' Prin' Menu"},
    {"frmMainMenu", 4, "View/Edit", "Press to Display 'View/Edit' Menu"},
    {"frmMainMenu", 5, "", ""},
    {"frmMainMenu", 6, "Screen Map", ""},
    {"frmMainMenu", 7, "Tools", "Press to Display 'Tools' Screen"},
    {"frmLogMenu", 0, "Main Menu", ""},
    {"frmLogMenu", 1, "Fixed", ""},
    {"frmLogMenu", 2, "ZELOR Contest", ""},
    {"frmLogMenu", 3, "Mobile Run", ""},
    {"frmLogMenu", 4, "Net Control Time", ""},
    {"frmLogMenu", 5, "", ""},
    {"frmLogMenu", 11, "", ""},
    {"frmPrintMenu", 0, "Main Menu", "Click here to return to the Main Menu screen"},
    {"frmPrintMenu", 1, "Book", "Click here to display the Print Book screen"},
    {"frmPrintMenu", 2, "Contest", "Click here to display the Print Contest screen"},
    {"frmPrintMenu", 3, "Envelope", "Click here to display the Print Envelpe screen"},
    {"frmPrintMenu", 4, "Log", "Click here to display the Print Log screen"},
    {"frmPrintMenu", 5, "MRC", "Click here to display the Print MRC screen"},
    {"frmPrintMenu", 6, "Needs", "Click here to display the Print Needs screen"},
    {"frmPrintMenu", 7, "", ""},
    {"frmViewEditMenu", 0, "Main Menu", ""},
    {"frmViewEditMenu", 1, "Book", ""},
    {"frmViewEditMenu", 2, "Book Summary", ""},
    {"frmViewEditMenu", 3, "County Hunters", ""},
    {"frmViewEditMenu", 4, "County Hunters: Misc", ""},
    {"frmViewEditMenu", 5, "Import Problems", ""},
    {"frmViewEditMenu", 6, "Latest Numbers", ""},
    {"frmViewEditMenu", 7, "Log", ""},
    {"frmViewEditMenu", 8, "ZELOR", ""},
    {"frmViewEditMenu", 9, "MRC", ""},
    {"frmViewEditMenu", 10, "Settings", ""},
    {"frmViewEditMenu", 11, "Spots", ""},
    {"frmMapMenu", 0, "Main Menu", ""},
    {"frmMapMenu", 1, "Log Entry - Fixed", ""},
    {"frmMapMenu", 2, "Log Entry - Mobile", ""},
};

TEST_F(MenuScreens, EveryMenuShowsItsButtonsHeaderAndHelpItem)
{
    const struct {
        const char* form;
        const char* screenName;
        const char* help;
    } menus[] = {
        {"frmMainMenu", "Main Menu", "This Screen - Main Menu"},
        {"frmLogMenu", "Log Entry Menu", "This Screen - Log Menu"},
        {"frmPrintMenu", "Print Menu", "This Screen - Print Menu"},
        {"frmViewEditMenu", "View/Edit Menu", "This Screen - View/Edit Menu"},
        {"frmMapMenu", "Map Menu", "This Screen - Map Menu"},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.form);
        ASSERT_TRUE(main->openScreen(QLatin1String(menu.form)));
        QWidget* form = screen(QLatin1String(menu.form));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblScreenName"))->text(), QLatin1String(menu.screenName));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblCall"))->text(), QStringLiteral("K1ABC"));
        EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("fraHeader")), nullptr);
        EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("fraDisplay")), nullptr);
        EXPECT_EQ(helpCaption(), QLatin1String(menu.help));
        for (const ButtonText& expected : ExpectedButtons) {
            // The names are compared as text, since == on two char pointers would compare
            // addresses.
            if (qstrcmp(expected.form, menu.form) != 0)
                continue;
            QPushButton* b = button(form, QStringLiteral("cmdButtons_%1").arg(expected.index));
            ASSERT_NE(b, nullptr) << expected.index;
            EXPECT_EQ(b->text(), QLatin1String(expected.caption)) << expected.index;
            EXPECT_EQ(b->toolTip(), QLatin1String(expected.toolTip)) << expected.index;
        }
    }
    // Opened first in the loop, the main menu must still be loaded after the four others. Opening
    // a menu through openScreen() does not unload it.
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu"))->findChild<QLabel*>(QStringLiteral("lblProgramName"))->text(),
              QStringLiteral("ZELOR Vurida"));
    // The main menu's sixth button leads to the screen map.
    EXPECT_TRUE(button(screen(QStringLiteral("frmMainMenu")), QStringLiteral("cmdButtons_6"))->isEnabled());
}

TEST_F(MenuScreens, MapMenuHasTheCountryAndFiftyStatesInPostalCodeOrder)
{
    auto* map = open<frmMapMenu>(QStringLiteral("frmMapMenu"));
    ASSERT_NE(map, nullptr);
    // Index 0 is taken by the whole country, so the states run from 1 to 50 and the list holds 51
    // buttons. Number 51 must not exist.
    EXPECT_EQ(button(map, QStringLiteral("cmdState_0"))->text(), QStringLiteral("USA"));
    EXPECT_EQ(button(map, QStringLiteral("cmdState_1"))->text(), QStringLiteral("Alaska"));
    EXPECT_EQ(button(map, QStringLiteral("cmdState_43"))->text(), QStringLiteral("Texas"));
    EXPECT_EQ(button(map, QStringLiteral("cmdState_50"))->text(), QStringLiteral("Wyoming"));
    EXPECT_EQ(button(map, QStringLiteral("cmdState_51")), nullptr);
    auto* ret = map->findChild<QWidget*>(QStringLiteral("fraReturn"));
    ASSERT_NE(ret, nullptr);
    // The return button has to sit directly in this frame, not merely somewhere below it.
    EXPECT_EQ(button(map, QStringLiteral("cmdButtons_2"))->parentWidget(), ret);
}

// The first of the pair is the call, the second the caption expected on button 5 of the main menu.
class UpdateMasterCaption : public MenuScreens, public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

TEST_P(UpdateMasterCaption, OnlyTheMaintainersCallsSeeIt)
{
    // Replaces the fixture's K1ABC before the menu is opened, so the menu is loaded with the call
    // under test.
    ts.session().setCurrentCall(QLatin1String(GetParam().first));
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button(5)->text(), QLatin1String(GetParam().second));
}

// THESSAL and thessal give the same caption, so letter case must not matter. BRENVIK gets none
// here, though the log menu has a button for that call.
INSTANTIATE_TEST_SUITE_P(Calls, UpdateMasterCaption,
                         ::testing::Values(std::pair{"DUNMERE", "Update Master"}, std::pair{"THESSAL", "Update Master"},
                                           std::pair{"thessal", "Update Master"}, std::pair{"BRENVIK", ""},
                                           std::pair{"K1ABC", ""}),
                         [](const auto& info) { return TestParamName(QLatin1String(info.param.first)); });

TEST_F(MenuScreens, EmptyFifthButtonDoesNothing)
{
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    menu->button(5)->click(); // no prompt, no screen change
    // Comparing the pointer shows more than a loaded main menu: it is the same one, neither closed
    // nor loaded again.
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu")), menu);
}

TEST_F(MenuScreens, UpdateMasterWaitsForTheRebuildAndShowsItsProgress)
{
    ts.session().setCurrentCall(QStringLiteral("DUNMERE"));
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    // The program's own rebuild: without the club's source database nothing happens but the notice.
    ts.prompt().expectTell(QStringLiteral("'County Hunters.MDB' was not found"));
    menu->button(5)->click();
    ts.prompt().verify();

    // With the rebuild in place the list and progress panel show while it runs.
    bool listShown = false;
    QString progressCaption;
    // The callback runs inside click(), which is the one moment the list can be seen in place of
    // the picture. What it finds is kept in the two variables and checked after the click has
    // returned.
    menu->setMasterRebuild([&](QListWidget* list, UCThinking* progress) {
        listShown = !list->isHidden() && menu->findChild<QWidget*>(QStringLiteral("picWorld"))->isHidden();
        progressCaption = progress->ThinkingCaption();
        list->addItem(QStringLiteral("County Hunters"));
    });
    menu->button(5)->click();
    EXPECT_TRUE(listShown);
    EXPECT_EQ(progressCaption, QStringLiteral("Updating Tables"));
    // Once the rebuild returns, the menu puts itself back: list and progress panel hidden, picture
    // shown, and the same menu still loaded.
    EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("lstTablesUpdated"))->isHidden());
    EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("UCUpdateTables"))->isHidden());
    EXPECT_FALSE(menu->findChild<QWidget*>(QStringLiteral("picWorld"))->isHidden());
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu")), menu);
}

TEST_F(MenuScreens, MainMenuLeavesForTheNextScreen)
{
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    menu->button(7)->click();
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu")), nullptr);
    EXPECT_NE(screen(QStringLiteral("frmTools")), nullptr);

    // The first menu was unloaded by its button, so a new one is opened and the pointer replaced.
    // The old pointer may lead to a deleted screen.
    menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    ASSERT_NE(menu, nullptr);
    menu->button(1)->click();
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu")), nullptr);
    auto* logMenu = qobject_cast<frmLogMenu*>(screen(QStringLiteral("frmLogMenu")));
    ASSERT_NE(logMenu, nullptr);

    // The log menu stays loaded under the main menu it opens.
    logMenu->button(0)->click();
    // Unlike the main menu, which is gone after its button is pressed, the log menu is kept and
    // must be the same object as before.
    EXPECT_NE(screen(QStringLiteral("frmMainMenu")), nullptr);
    EXPECT_EQ(screen(QStringLiteral("frmLogMenu")), logMenu);
}

TEST_F(MenuScreens, QuitButtonEndsTheProgram)
{
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    menu->button(0)->click();
    EXPECT_TRUE(main->isQuitting());
}

TEST_F(MenuScreens, MasterMessageShowsOnlyWhileTheWebHasANewerMaster)
{
    auto* menu = open<frmMainMenu>(QStringLiteral("frmMainMenu"));
    auto* message = menu->findChild<QLabel*>(QStringLiteral("lblMasterMessage"));
    // Before versions are given there is nothing to report, so the label starts hidden.
    EXPECT_TRUE(message->isHidden());

    // The first date is older than the second, which brings the message up. The dates are only
    // judged when Form_Activate() runs, so each change is followed by that call.
    menu->setMasterVersions(QDate(2024, 1, 5), QDate(2024, 3, 1));
    menu->Form_Activate();
    EXPECT_FALSE(message->isHidden());
    EXPECT_EQ(message->text(), QStringLiteral("A Newer Version of County Hunter Master Is Available \nGo To 'Tools' To Update"));

    // Equal dates must hide the message again: it takes a later second date, not merely a known
    // one.
    menu->setMasterVersions(QDate(2024, 3, 1), QDate(2024, 3, 1));
    menu->Form_Activate();
    EXPECT_TRUE(message->isHidden());
}

class LogMenu : public MenuScreens
{
protected:
    QStringList opened;

    // The base constructor has already made the window, so the openers can be set here. Each one
    // notes the form's name instead of opening a screen. The captured pointer leads to a string
    // literal, so it stays valid after the loop.
    LogMenu()
    {
        for (const char* form : {"frmLogEntryNetControl", "frmLogEntryZelorContest", "frmLogEntryDXCC"})
            main->setScreenOpener(QLatin1String(form), [this, form](const QString&) { opened << QLatin1String(form); });
    }
};

TEST_F(LogMenu, OutsideTestModeContestAndNetControlTellAndLeaveTheMenuUsable)
{
    auto* menu = open<frmLogMenu>(QStringLiteral("frmLogMenu"));
    auto* display = menu->findChild<QWidget*>(QStringLiteral("fraDisplay"));
    for (int index : {4, 2, 9}) {
        // Expected before the click, because the notice comes up while click() runs. Verifying
        // inside the loop ties each notice to its own button.
        ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
        menu->button(index)->click();
        ts.prompt().verify();
        EXPECT_FALSE(display->isHidden()) << index;
        EXPECT_TRUE(menu->button(1)->isEnabled()) << index;
    }
    // The empty DXCC button of another call opens nothing and tells nothing.
    menu->button(5)->click();
    EXPECT_FALSE(display->isHidden());
    // Covers the whole test: none of the four buttons pressed so far may have reached an opener.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LogMenu, TestModeAndTheDxccCallOpenTheirScreens)
{
    // Test mode and call are both set before the menu is opened. The call is given in small
    // letters, yet button 5 must carry its caption.
    ts.session().setTestMode(true);
    ts.session().setCurrentCall(QStringLiteral("brenvik"));
    auto* menu = open<frmLogMenu>(QStringLiteral("frmLogMenu"));
    EXPECT_EQ(menu->button(5)->text(), QStringLiteral("DXCC"));
    // After the first click the frame with the buttons may already be hidden. click() works on a
    // hidden button as long as it is enabled, so the other two still go through, and the list
    // keeps the order 4, 2, 5.
    for (int index : {4, 2, 5})
        menu->button(index)->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmLogEntryNetControl"), QStringLiteral("frmLogEntryZelorContest"),
                                   QStringLiteral("frmLogEntryDXCC")}));
    // The log menu stays loaded under what it opened, its buttons hidden.
    EXPECT_EQ(screen(QStringLiteral("frmLogMenu")), menu);
    EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("fraDisplay"))->isHidden());
}

TEST_F(MenuScreens, LogScreenRolesAndWhichMenusStay)
{
    QStringList roles;
    // Both menus open the same form and differ in the role text they pass. Noting the role shows
    // which way the screen was asked for.
    main->setScreenOpener(QStringLiteral("frmViewEditPrintLog"), [&roles](const QString& role) { roles << role; });

    auto* print = open<frmPrintMenu>(QStringLiteral("frmPrintMenu"));
    print->button(4)->click();
    // The print menu stays, its buttons off until it is the active screen again.
    EXPECT_EQ(screen(QStringLiteral("frmPrintMenu")), print);
    EXPECT_FALSE(print->button(1)->isEnabled());
    // Called directly, as the window is not shown here and no activation can be counted on to come
    // by itself.
    print->Form_Activate();
    EXPECT_TRUE(print->button(1)->isEnabled());

    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    // A button that ends in a notice opens no screen, so the menu must stay usable without another
    // Form_Activate().
    print->button(3)->click(); // Envelope
    EXPECT_TRUE(print->button(1)->isEnabled());

    auto* viewEdit = open<frmViewEditMenu>(QStringLiteral("frmViewEditMenu"));
    viewEdit->button(7)->click();
    // The view/edit menu goes away when it opens the log screen, where the print menu stayed
    // loaded for the same form.
    EXPECT_EQ(screen(QStringLiteral("frmViewEditMenu")), nullptr);

    EXPECT_EQ(roles, (QStringList{QStringLiteral("Print - Log"), QStringLiteral("View/Edit/Print - Log")}));
}

TEST_F(MenuScreens, ClosingThePrintOrMapMenuBringsBackTheMainMenuButNotWhileQuitting)
{
    for (const char* form : {"frmPrintMenu", "frmMapMenu"}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(main->openScreen(QLatin1String(form)));
        // Makes sure the main menu found further down was brought back by the closing and had not
        // been there before.
        ASSERT_EQ(screen(QStringLiteral("frmMainMenu")), nullptr);
        // The close goes to the widget around the screen, not to the screen itself, which must
        // then count as unloaded.
        screen(QLatin1String(form))->parentWidget()->close();
        EXPECT_EQ(screen(QLatin1String(form)), nullptr);
        QWidget* mainMenu = screen(QStringLiteral("frmMainMenu"));
        ASSERT_NE(mainMenu, nullptr);
        // Closed again so that the next round starts without a main menu. Left open, it would fail
        // the check at the top of that round.
        mainMenu->parentWidget()->close();
    }
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmPrintMenu")));
    // Quitting with the print menu still loaded must not bring up a main menu, as closing that
    // menu did in the loop.
    main->QuitLogger();
    EXPECT_EQ(screen(QStringLiteral("frmMainMenu")), nullptr);
}

// ---- The map program

struct StartedProgram {
    QString program;
    QStringList arguments;
    QString folder;
    // Counts through several starts, while the other fields hold just the latest one.
    int starts = 0;
};

// Gives a launcher that notes the start instead of running a program. It keeps a reference to
// started, which must therefore live as long as Launch() may be called, and its own copy of
// succeeds.
MapLauncher fakeLauncher(StartedProgram& started, bool succeeds = true)
{
    return MapLauncher([&started, succeeds](const QString& program, const QStringList& arguments, const QString& folder) {
        // The right side is worked out before the assignment, so the old count goes into the new
        // value. A start that is told to fail is counted too.
        started = {program, arguments, folder, started.starts + 1};
        return succeeds;
    });
}

TEST(MapLauncherTest, ArgumentIsTheLogPathAndTheMapNumber)
{
    const QString log = QStringLiteral("/data/County Hunter - K1ABC.mdb");
    // The number passed on is the button's index less one: 0 gives -1, 43 gives 42 and 50 gives
    // 49. Indexes outside 0 to 50 give no argument.
    EXPECT_EQ(MapLauncher::Argument(log, 0), log + QStringLiteral(",-1"));  // the whole country
    EXPECT_EQ(MapLauncher::Argument(log, 1), log + QStringLiteral(",0"));   // the first state
    EXPECT_EQ(MapLauncher::Argument(log, 43), log + QStringLiteral(",42")); // Texas
    EXPECT_EQ(MapLauncher::Argument(log, 50), log + QStringLiteral(",49"));
    EXPECT_FALSE(MapLauncher::Argument(log, -1));
    EXPECT_FALSE(MapLauncher::Argument(log, 51));
}

TEST(MapLauncherTest, StartsTheProgramInTheMapFolderWithOneArgument)
{
    QTemporaryDir folder;
    StartedProgram started;
    const MapLauncher launcher = fakeLauncher(started);
    // Blanks, a semicolon and a tilde are in the path on purpose: if it were split or read by a
    // shell, the single argument compared below would come out different.
    const QString log = QStringLiteral("/data/County Hunter - K1ABC.mdb; rm -rf ~");

    // The folder is there but the program is not, so the launcher must give up before it calls the
    // start function.
    EXPECT_EQ(launcher.Launch(folder.path(), log, 0), MapLauncher::Result::NotAvailable);
    EXPECT_EQ(started.starts, 0);

    // An empty file is enough, since the start function given here does not run it. What changes
    // the result from NotAvailable to Started is that the file exists.
    QFile program(QDir(folder.path()).filePath(QStringLiteral("ZELOR Vurida Map")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_EQ(launcher.Launch(folder.path(), log, 0), MapLauncher::Result::Started);
    EXPECT_EQ(started.program, program.fileName());
    // The whole path, blanks and all, is one argument, never read by a shell.
    EXPECT_EQ(started.arguments, QStringList{log + QStringLiteral(",-1")});
    EXPECT_EQ(started.folder, folder.path());
    // The program is in place by now, so it is the number alone that is refused here, and the
    // empty folder name in the next check.
    EXPECT_EQ(launcher.Launch(folder.path(), log, 51), MapLauncher::Result::NotAvailable);
    EXPECT_EQ(launcher.Launch(QString(), log, 1), MapLauncher::Result::NotAvailable);
}

TEST_F(MenuScreens, StateButtonsStartTheMapOrSayItIsNotThere)
{
    QTemporaryDir folder;
    // Stored first and then read in by GetPreferences(), ahead of opening the menu, so that the
    // map folder is this test's own empty one.
    ts.settings().setValue(QStringLiteral("ZELOR Vurida Map"), QStringLiteral("Vurida Map "),
                           QStringLiteral("Vurida Map Location"), folder.path());
    ts.session().userSettings().GetPreferences();

    StartedProgram started;
    auto* map = open<frmMapMenu>(QStringLiteral("frmMapMenu"));
    map->setMapLauncher(fakeLauncher(started));

    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    // With no program in the folder the click ends in the notice, and the start function is not
    // reached.
    button(map, QStringLiteral("cmdState_43"))->click();
    EXPECT_EQ(started.starts, 0);

    QFile program(QDir(folder.path()).filePath(QStringLiteral("ZELOR Vurida Map")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // The same button on the same menu now starts the map, so the file is looked for at each click
    // and not once when the menu is loaded. Button 43 passes 42 after the log's path.
    button(map, QStringLiteral("cmdState_43"))->click();
    EXPECT_EQ(started.starts, 1);
    EXPECT_EQ(started.arguments, QStringList{ts.session().logPath() + QStringLiteral(",42")});

    // A program that cannot be started is reported, not passed over.
    map->setMapLauncher(fakeLauncher(started, false));
    // The file is still there, so this click gets as far as the start, which returns false. That
    // has its own text, apart from the notice for a missing program.
    ts.prompt().expectTell(QStringLiteral("The map program could not be started"));
    button(map, QStringLiteral("cmdState_0"))->click();
}

TEST_F(MenuScreens, MapReturnButtonsLeadBackToTheMainMenuAndTheEntryScreens)
{
    QStringList opened;
    for (const char* form : {"frmLogEntryFixed", "frmLogEntryMobile"})
        main->setScreenOpener(QLatin1String(form), [&opened, form](const QString&) { opened << QLatin1String(form); });
    auto* map = open<frmMapMenu>(QStringLiteral("frmMapMenu"));
    map->button(1)->click();
    map->button(2)->click();
    // Pressed last, once both entry screens have been noted. The map menu has to stay loaded
    // through those two clicks, as the same pointer is used here.
    map->button(0)->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmLogEntryFixed"), QStringLiteral("frmLogEntryMobile")}));
    EXPECT_NE(screen(QStringLiteral("frmMainMenu")), nullptr);
}

TEST_F(MenuScreens, TheSameMenuIsShownAgainRatherThanLoadedTwice)
{
    auto* first = open<frmLogMenu>(QStringLiteral("frmLogMenu"));
    auto* again = open<frmLogMenu>(QStringLiteral("frmLogMenu"));
    EXPECT_EQ(first, again);
    // Counts the window's children of this type without regard to Unloaded, so even a leftover
    // closed copy would be noticed.
    EXPECT_EQ(main->findChildren<frmLogMenu*>().size(), 1);
}

// ---- Sign-in ends on the main menu

class SignInToMenu : public ::testing::Test
{
protected:
    TestSession ts;
    std::unique_ptr<frmMain> main;

    // Some tests end the program; the tests after them in the same process need working loops.
    void TearDown() override { clearProgramEnd(); }

    // The order matters: the logs are put in place and the last user folder is set before the
    // window is built, so that its sign-in screen has a call to offer when the first choice is
    // clicked.
    void signIn(const QString& call)
    {
        FixtureBuilder(ts).installSmall(); // brings the template log "Vurida"
        if (call != QLatin1String(Session::TemplateCall))
            FixtureBuilder(ts).createLog(call);
        setLastUserFolder(ts, ts.folder());
        main = std::make_unique<frmMain>(ts.session());
        // Replaces the sign-in screen's wait with one that returns at once, so the test does not
        // sit through it.
        main->signInScreen()->setPause([](int) {});
        QTest::mouseClick(main->signInScreen()->findChild<QPushButton*>(QStringLiteral("optCall_0")), Qt::LeftButton);
        // Clears away what sign-in has closed, so that the searches in the tests see the screens
        // left after it.
        flushDeferredDeletes();
    }
};

TEST_F(SignInToMenu, SignInOpensTheMainMenuForTheCall)
{
    signIn(QStringLiteral("KD9XYZ"));
    auto* menu = main->findChild<frmMainMenu*>(QStringLiteral("frmMainMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("lblCall"))->text(), QStringLiteral("KD9XYZ"));
    // The main window keeps the caption sign-in gave it.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vurida - KD9XYZ"));
}

TEST_F(SignInToMenu, TheTemplateCallOpensTheNewUserInstallation)
{
    // Has to be set up before signIn(), which leads to the question without another click from the
    // test.
    ts.prompt().expectAsk(QStringLiteral("Welcome to:"), Prompt::Cancel);
    signIn(QStringLiteral("Vurida"));
    // This call goes to the tools screen in place of the main menu, so the main menu must not have
    // been loaded on the way.
    EXPECT_EQ(main->findChild<frmMainMenu*>(QStringLiteral("frmMainMenu")), nullptr);
    auto* tools = main->findChild<QWidget*>(QStringLiteral("frmTools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->findChild<QLabel*>(QStringLiteral("lblScreenName"))->text(), QStringLiteral("New User Installation"));
    // The walk begins on its own; Cancel in its first box ends the program.
    EXPECT_TRUE(QTest::qWaitFor([this] { return main->isQuitting(); }, 10000));
    // Checked after the wait and not before, since the question may come up only while qWaitFor()
    // runs the event loop. The wait ends as soon as the window is quitting, or fails after ten
    // seconds.
    ts.prompt().verify();
}

} // namespace

} // namespace menu_screens_test
