// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/clsSettings.h"
#include "shell/MainWindowGeometry.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmMain.h"
#include "support/TestSession.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace main_window_test {

namespace {

// Exercises a main window that starts on the sign-in screen: its menus, status clock, blinking
// message, spot options and shutdown. Tests call the timer's slot directly, so each tick happens
// exactly when a test wants it, and the test clock supplies the time. Menu items are triggered as
// actions, while registered openers record which screen was asked for in place of building it. The
// window and the settings objects work on one test session, which is how a second window can pick
// up what the first one saved. The last test needs no window and checks the stored geometry by
// itself.
class MainWindow : public ::testing::Test
{
protected:
    // Declared before the window so that it is destroyed after it; the window is built on this
    // session.
    TestSession ts;
    std::unique_ptr<frmMain> main;

    // Some tests end the program; the tests after them in the same process need working loops.
    void TearDown() override { clearProgramEnd(); }

    MainWindow()
    {
        setLastUserFolder(ts, QStringLiteral("None"));
        // The clock has to be set before the window is built, because the window already shows the
        // time before any tick. Two seconds before New Year lets the clock test cross into a new
        // day, month and year.
        ts.clock().set(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58), Qt::UTC));
        main = std::make_unique<frmMain>(ts.session());
    }

    QString shownDateTime() const { return main->statusPanelText(2) + QLatin1Char(' ') + main->statusPanelText(3); }
    QString expectedDate(const QDate& d) const
    {
        // The main window takes the date order from the user's locale at load.
        CommonValues fromLocale;
        SetDateFormats(fromLocale);
        return ShortDateText(d, fromLocale.shortDateFormat);
    }
};

TEST_F(MainWindow, StartsUntitledWithOnlyTheVersionMenuAndTheSignInScreen)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZELOR Vurida"));
    EXPECT_NE(main->signInScreen(), nullptr);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // A QMenu is itself a popup and stays hidden until opened, so its place in the menu bar is
    // read from its menuAction().
    for (const char* name : {"mnuFile", "mnuLog", "mnuTools", "mnuPrint", "mnuView", "mnuOptions", "mnuWindow", "mnuHelp"})
        EXPECT_FALSE(main->findChild<QMenu*>(QLatin1String(name))->menuAction()->isVisible()) << name;
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuVersion"))->isVisible());
    EXPECT_EQ(main->findChild<QTimer*>(QStringLiteral("timTimer"))->interval(), 1000);
}

TEST_F(MainWindow, ShowAllMenusFindsEveryMenuOfTheMainWindow)
{
    ShowAllMenus(main->menuBar());
    for (const char* name : {"mnuFile", "mnuLog", "mnuTools", "mnuPrint", "mnuView", "mnuOptions", "mnuWindow", "mnuHelp"})
        EXPECT_TRUE(main->findChild<QMenu*>(QLatin1String(name))->menuAction()->isVisible()) << name;
    // These are entries inside a menu, so the call must reach below the top level of the bar.
    for (const char* name : {"mnuToolsBackupDatabases", "mnuToolsDownloadItem", "mnuToolsRecalculateBook"})
        EXPECT_TRUE(main->findChild<QAction*>(QLatin1String(name))->isVisible()) << name;

    // Runs with everything shown, so the menus found hidden below were hidden by this call. It is
    // selective: mnuLog stays visible.
    ShowMainMenus(main->menuBar(), false);
    for (const char* name : {"mnuFile", "mnuOptions", "mnuView", "mnuWindow"})
        EXPECT_FALSE(main->findChild<QMenu*>(QLatin1String(name))->menuAction()->isVisible()) << name;
    EXPECT_TRUE(main->findChild<QMenu*>(QStringLiteral("mnuLog"))->menuAction()->isVisible());
}

TEST_F(MainWindow, ClockShowsUtcFromTheSecondTickAndReadsTheClockEveryTick)
{
    // Read before any tick, so this is the text the window set while it was being built.
    EXPECT_EQ(shownDateTime(), expectedDate(QDate(2024, 12, 31)) + QStringLiteral(" 23:59:58"));

    ts.clock().advance(1);
    // The clock already stands at 23:59:59, yet the panel keeps 23:59:58 until the next tick.
    main->timTimer_Timer(); // the first tick changes nothing
    EXPECT_EQ(main->statusPanelText(3), QStringLiteral("23:59:58"));

    main->timTimer_Timer();
    EXPECT_EQ(main->statusPanelText(3), QStringLiteral("23:59:59"));

    // A jump (a change to or from daylight time elsewhere) shows at once.
    ts.clock().set(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1), Qt::UTC));
    // The panel last showed 23:59:59. Adding one second per tick would give 00:00:00, so 00:00:01
    // proves that the time is read afresh, and the date panel must follow too.
    main->timTimer_Timer();
    EXPECT_EQ(shownDateTime(), expectedDate(QDate(2025, 1, 1)) + QStringLiteral(" 00:00:01"));
}

TEST_F(MainWindow, StatusMessageBlinksTenTimesThenStays)
{
    // Uses up the first tick, which changes nothing, so that seen[0] is the first tick that acts
    // on the message.
    main->timTimer_Timer();
    main->setStatusMessage(QStringLiteral("New spot"));
    QStringList seen;
    for (int i = 0; i < 24; ++i) {
        main->timTimer_Timer();
        seen << main->statusMessage();
    }
    // Even ticks show the text and odd ticks blank it: 1, 3, up to 19 are the ten blanks, and tick
    // 20 shows it again. Ticks 21 to 23 must then keep it on show.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(seen[i], i % 2 == 0 ? QStringLiteral("New spot") : QString()) << i;
    EXPECT_EQ(seen.mid(21), QStringList(3, QStringLiteral("New spot")));

    main->setStatusMessage(QStringLiteral("ZELOR Spot - Canceled"));
    main->timTimer_Timer();
    EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
}

TEST_F(MainWindow, DxccIsOnlyForTheTwoDxccCalls)
{
    int opened = 0;
    main->setScreenOpener(QStringLiteral("frmLogEntryDXCC"), [&opened](const QString&) { ++opened; });
    QAction* dxcc = main->findChild<QAction*>(QStringLiteral("mnuLogDXCC"));

    ts.session().setCurrentCall(QStringLiteral("brenvik"));
    dxcc->trigger();
    EXPECT_EQ(opened, 1);

    ts.session().setCurrentCall(QStringLiteral("W1A"));
    // The expected prompt is registered first because trigger() runs the handler before it
    // returns.
    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    dxcc->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindow, MenuItemsReachTheirScreensThroughOnePlace)
{
    QStringList roles;
    // Both menu items open this one screen and differ only in the role text handed to the opener.
    main->setScreenOpener(QStringLiteral("frmViewEditPrintLog"), [&roles](const QString& role) { roles << role; });
    main->findChild<QAction*>(QStringLiteral("mnuFileExportADIF"))->trigger();
    main->findChild<QAction*>(QStringLiteral("mnuViewLog"))->trigger();
    EXPECT_EQ(roles, (QStringList{QStringLiteral("Export ADIF"), QStringLiteral("View/Edit/Print - Log")}));
    // An item whose screen is not there yet says so.
    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    main->findChild<QAction*>(QStringLiteral("mnuPrintEnvelope"))->trigger();
    ts.prompt().verify();
    // "Update From Master" waits for a master download.
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("mnuToolsUpdateFromMaster"))->isEnabled());
}

TEST_F(MainWindow, CountyNameMenuSetsTheSessionsCountyNameLength)
{
    // Indexed by the number at the end of the menu item's name, so item 2 gives 5 and item 3 gives
    // 0.
    const int lengths[] = {3, 4, 5, 0};
    for (int i : {2, 0, 3, 1}) {
        QAction* item = main->findChild<QAction*>(QStringLiteral("mnuOptionsCountyName_%1").arg(i));
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << i;
        EXPECT_EQ(ts.session().commonValues().countyNameLength, lengths[i]) << i;
    }
}

TEST_F(MainWindow, ClosingSavesThePositionUnlessMinimisedAndQuits)
{
    main->setGeometry(QRect(40, 50, 600, 400));
    main->close();
    EXPECT_TRUE(main->isQuitting());
    EXPECT_EQ(main->findChild<QTimer*>(QStringLiteral("timTimer"))->isActive(), false);
    // Positions are stored in twips, 15 to a pixel: left 40 becomes 600 and width 600 becomes
    // 9000. The 600 here is the left edge, not the pixel width.
    EXPECT_EQ(ts.settings().value(QStringLiteral("ZELOR Vurida"), QStringLiteral("Settings"), QStringLiteral("MainLeft")),
              QStringLiteral("600"));
    EXPECT_EQ(ts.settings().value(QStringLiteral("ZELOR Vurida"), QStringLiteral("Settings"), QStringLiteral("MainWidth")),
              QStringLiteral("9000"));
    main->QuitLogger(); // a second call does nothing

    // The next window opens where this one was.
    frmMain again(ts.session());
    EXPECT_EQ(again.geometry().size(), QSize(600, 400));
}

TEST_F(MainWindow, QuitLoggerClosesEveryChildScreen)
{
    main->mdiArea()->addSubWindow(new QWidget)->show();
    main->QuitLogger();
    // Objects passed to deleteLater() go only when their deferred delete is processed, and this
    // test runs no event loop, so that is done by hand before the windows are counted.
    flushDeferredDeletes();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(main->signInScreen(), nullptr);
}

TEST_F(MainWindow, SpotMenusShowAndSaveThePreferences)
{
    ts.session().setCurrentCall(QStringLiteral("W1A"));
    clsSettings& prefs = ts.session().userSettings();
    // Zero stands for no usable refresh time; setting up the menus must replace it with 30 and
    // tick the matching item.
    prefs.setSpotRefreshTime(0);
    prefs.setBand20Meters(false);
    main->SetSpotOptionMenus(TeamMate{});
    const auto item = [this](const char* name) { return main->findChild<QAction*>(QLatin1String(name)); };

    EXPECT_EQ(prefs.SpotRefreshTime(), 30);
    EXPECT_TRUE(item("mnuOptionsSpotsRefreshTimeSeconds_0")->isChecked());
    EXPECT_EQ(item("mnuOptionsSpotsSoundsOnOff_1")->text(), QStringLiteral("Sounds On - W1A"));
    EXPECT_FALSE(item("mnuOptionsSpotsSoundsOnOff_2")->isVisible());
    EXPECT_FALSE(item("mnuOptionsSpotsSoundsBandsFilter_6")->isChecked());

    item("mnuOptionsSpotsSoundsBandsFilter_0")->trigger(); // "All Bands"
    EXPECT_TRUE(item("mnuOptionsSpotsSoundsBandsFilter_6")->isChecked());
    EXPECT_TRUE(prefs.Band20Meters().toBool());

    // A second settings object loads the preferences itself, which shows they were saved and not
    // merely changed in the session's copy.
    clsSettings stored(ts.session());
    stored.GetPreferences();
    EXPECT_TRUE(stored.Band20Meters().toBool());
    EXPECT_EQ(stored.SpotRefreshTime(), 30);
}

struct GeometryCase
{
    const char* name;
    QStringList stored; // left, top, width, height in twips; empty: nothing stored
    QRect expected;
};

TEST(MainWindowGeometry, StoredTwipsComeBackAsPixelsOnAScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    for (const GeometryCase& c : {
             // With 15 twips to a pixel, 1500 becomes 100. Off screen, left 60000 is pixel 4000
             // and is pulled back to 1920 - 1000 = 920, while the negative top becomes 0. A size
             // of 4000 by 2000 is cut to the screen. Unusable values give the same rectangle as
             // nothing stored.
             GeometryCase{"defaults", {}, QRect(66, 66, 433, 433)},
             GeometryCase{"stored", {QStringLiteral("1500"), QStringLiteral("3000"), QStringLiteral("15000"), QStringLiteral("7500")}, QRect(100, 200, 1000, 500)},
             GeometryCase{"off screen", {QStringLiteral("60000"), QStringLiteral("-9000"), QStringLiteral("15000"), QStringLiteral("7500")}, QRect(920, 0, 1000, 500)},
             GeometryCase{"too big", {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("60000"), QStringLiteral("30000")}, QRect(0, 0, 1920, 1080)},
             GeometryCase{"nonsense", {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("-5"), QStringLiteral("")}, QRect(66, 66, 433, 433)},
         }) {
        // A new session for each case keeps one case's stored values out of the next.
        TestSession ts;
        const QStringList keys{QStringLiteral("MainLeft"), QStringLiteral("MainTop"), QStringLiteral("MainWidth"), QStringLiteral("MainHeight")};
        // Bounded by the stored list, so the empty case writes no keys at all.
        for (int i = 0; i < c.stored.size(); ++i)
            ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Settings"), keys[i], c.stored[i]);
        EXPECT_EQ(MainWindowGeometry::load(ts.settings(), screens), c.expected) << c.name;
    }
}

} // namespace

} // namespace main_window_test
