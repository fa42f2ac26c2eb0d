// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "books/AwardBookState.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "shell/ClubServer.h"
#include "shell/screens/MenuScreenBase.h"
#include "shell/screens/frmMain.h"
#include "support/FixtureBuilder.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"
#include "widgets/ScreenSwitching.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString NotAvailable = QStringLiteral("This feature is not available yet!\n");
const QString Notice = QStringLiteral("notice");

// The main window over a signed-in session on the small data set, its menus shown.
class MainWindowScreens : public ::testing::Test
{
protected:
    TestSession ts;
    LocalHttpServer server; // answers nothing: a download started here fails at once
    std::unique_ptr<frmMain> main;

    MainWindowScreens()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        Session& session = ts.session();
        session.userSettings().GetPreferences();
        CountyHunters::GetAll(session);
        ModeLists::of(session).modes.LoadModes(session);
        ModeLists::of(session).subModes.LoadSubModes(session);
        AwardBookState::of(session).filter().LoadFilters(session);
        setLastUserFolder(ts, QStringLiteral("None"), QStringLiteral("K1ABC"));
        ClubServer::setAddress(ts.settings(), server.url(QString()));
        main = std::make_unique<frmMain>(session);
        session.setCurrentCall(QStringLiteral("K1ABC"));
        // As after sign-in: the sign-in screen gone, the main menu open, every menu shown.
        UnloadScreen(main->signInScreen());
        flushDeferredDeletes();
        main->openScreen(QStringLiteral("frmMainMenu"));
        ShowAllMenus(main->menuBar());
        // As sign-in puts it, with a data folder of a length users have.
        main->setVersionCaption(QStringLiteral("Version: 1.0.0 - Master - 12/01/26              Vurida Data Path: "
                                               "'/home/alice/Documents/County Hunting/Vurida Data'"));
        main->resize(frmMain::DefaultSize);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ts.prompt().allowAnyTell();
    }
    ~MainWindowScreens() override
    {
        main.reset();
        flushDeferredDeletes();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // What the user has in front after an action: "notice" when it told that the feature is not
    // there, else the screen in front (a window of its own, or the active screen in the main
    // window) as "form: title"; empty when nothing came.
    QString outcome(const std::function<void()>& act)
    {
        const qsizetype told = ts.prompt().shown().size();
        act();
        settle();
        for (qsizetype i = told; i < ts.prompt().shown().size(); ++i)
            if (ts.prompt().shown().at(i).text == NotAvailable)
                return Notice;
        QWidget* front = QApplication::activeWindow();
        if (front == main.get()) {
            QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
            front = sub ? sub->widget() : nullptr;
        }
        if (!front || !front->isVisible())
            return {};
        return front->objectName() + QStringLiteral(": ") + front->windowTitle();
    }
    QString outcomeOfItem(const QString& item)
    {
        QAction* action = main->findChild<QAction*>(item);
        EXPECT_NE(action, nullptr) << item.toStdString();
        return action ? outcome([action] { action->trigger(); }) : QString();
    }
    QString outcomeOfButton(const QString& menuForm, int index)
    {
        EXPECT_TRUE(main->openScreen(menuForm));
        settle();
        MenuScreenBase* menu = loadedScreensOf<MenuScreenBase>(*main, menuForm).value(0);
        EXPECT_NE(menu, nullptr) << menuForm.toStdString();
        return menu ? outcome([menu, index] { menu->button(index)->click(); }) : QString();
    }
    // Back to where the walk started: every screen closed but the main menu, the main window
    // active.
    void closeScreens()
    {
        for (QWidget* screen : main->loadedScreens())
            if (screen->objectName() != QLatin1String("frmMainMenu"))
                UnloadScreen(screen);
        flushDeferredDeletes();
        settle();
        main->activateWindow();
        QTest::qWaitForWindowActive(main.get());
    }
};

struct ItemCase {
    const char* item;
    const char* opens; // "form: title", or "notice"
};

// Every item of the main window's menus that opens something (the Options items are settings,
// the Window items are the open screens, Exit ends the program).
const ItemCase Items[] = {
    {"mnuFileImportADIF", "frmImportADIF: ADIF File Processing"},
    {"mnuFileImportKwikLog", "frmImportKwikLog: Import: K1ABC"},
    {"mnuFileExportADIF", "frmViewEditPrintLog: Export ADIF"},
    {"mnuFileExportAccess", "frmViewEditPrintLog: Export To Microsoft Access"},
    {"mnuLogContest", "notice"},
    {"mnuLogZelorQSOParty", "notice"},
    {"mnuLogNetControl", "notice"},
    {"mnuLogDXCC", "notice"},
    {"mnuLogFixed", "frmLogEntryFixed: Log Entry - Fixed"},
    {"mnuLogMobile", "frmLogEntryMobile: Log Entry - Mobile Run"},
    {"mnuToolsBackupDatabases", "frmTools: Tools"},
    {"mnuToolsDownloadMaster", "frmTools: Tools"},
    {"mnuToolsRecalculateBook", "frmTools: Tools"},
    {"mnuPrintBook", "frmPrintBook: Print Book"},
    {"mnuPrintContest", "notice"},
    {"mnuPrintEnvelope", "notice"},
    {"mnuPrintZelorQSOParty", "notice"},
    {"mnuPrintLog", "frmViewEditPrintLog: Print - Log"},
    {"mnuPrintMRC", "frmViewEditPrintMRCs: View/Edit MRC's and QSL Cards"},
    {"mnuPrintNeeds", "frmPrintNeeds: Needs List"},
    {"mnuViewBook", "frmViewEditBook: View Edit Book"},
    {"mnuViewBookSummary", "frmViewEditBookSummary: View Book Worked Summary"},
    {"mnuViewCountyHunters", "frmViewEditCountyHunters: View/Edit County Hunters"},
    {"mnuViewCountyHuntersMisc", "frmViewEditCountyHunterMisc: View/Edit County Hunter: Misc"},
    {"mnuViewImportProblems", "frmViewEditImportProblems: View/Edit Import Problems"},
    {"mnuViewLatestNumbers", "frmViewLastNumbers: View/Edit Latest Numbers"},
    {"mnuViewLog", "frmViewEditPrintLog: View/Edit/Print - Log"},
    {"mnuViewMRC", "frmViewEditPrintMRCs: View/Edit MRC's and QSL Cards"},
    {"mnuViewZELOR", "frmViewEditZelor: View/Edit ZELOR"},
    {"mnuViewSpots", "frmViewEditSpots: View/Edit Spots"},
    {"mnuHelpAbout", "frmAbout: About ZELOR Vurida"},
};

} // namespace

// Each item brings a screen in front or tells that the feature is not there yet; none does
// nothing. The table names every item of the menus, so a new item needs a line here.
TEST_F(MainWindowScreens, EveryMenuItemOpensAScreenOrTellsItIsNotAvailable)
{
    QStringList walked;
    for (const ItemCase& c : Items) {
        walked << QLatin1String(c.item);
        EXPECT_EQ(outcomeOfItem(QLatin1String(c.item)), QString::fromUtf8(c.opens)) << c.item;
        closeScreens();
    }
    // Every item of File, Log, Tools, Print, View and Help is in the table, but those that end
    // the program, show help pages or are hidden or disabled until later.
    const QStringList notOpening = {QStringLiteral("mnuFileExit"), QStringLiteral("mnuHelpScreen"),
                                    QStringLiteral("mnuHelpContents"), QStringLiteral("mnuToolsUpdateFromMaster"),
                                    QStringLiteral("mnuToolsDownloadHelpFile"), QStringLiteral("mnuToolsDownloadMap")};
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu()) {
                walk(action->menu());
                continue;
            }
            EXPECT_TRUE(walked.contains(action->objectName()) || notOpening.contains(action->objectName()))
                << action->objectName().toStdString() << " is not walked";
        }
    };
    for (const char* name : {"mnuFile", "mnuLog", "mnuTools", "mnuPrint", "mnuView", "mnuHelp"})
        walk(main->findChild<QMenu*>(QLatin1String(name)));
}

struct PairCase {
    const char* item;
    const char* menuForm;
    int button;
};

// A menu item and the menu screen's button of the same caption open the same screen in the
// same role.
TEST_F(MainWindowScreens, AMenuItemAndItsButtonOpenTheSameThing)
{
    const PairCase pairs[] = {
        {"mnuLogFixed", "frmLogMenu", 1},       {"mnuLogMobile", "frmLogMenu", 3},
        {"mnuPrintBook", "frmPrintMenu", 1},    {"mnuPrintContest", "frmPrintMenu", 2},
        {"mnuPrintEnvelope", "frmPrintMenu", 3}, {"mnuPrintLog", "frmPrintMenu", 4},
        {"mnuPrintMRC", "frmPrintMenu", 5},     {"mnuPrintNeeds", "frmPrintMenu", 6},
        {"mnuViewBook", "frmViewEditMenu", 1},  {"mnuViewBookSummary", "frmViewEditMenu", 2},
        {"mnuViewCountyHunters", "frmViewEditMenu", 3}, {"mnuViewCountyHuntersMisc", "frmViewEditMenu", 4},
        {"mnuViewImportProblems", "frmViewEditMenu", 5}, {"mnuViewLatestNumbers", "frmViewEditMenu", 6},
        {"mnuViewLog", "frmViewEditMenu", 7},   {"mnuViewZELOR", "frmViewEditMenu", 8},
        {"mnuViewMRC", "frmViewEditMenu", 9},   {"mnuViewSpots", "frmViewEditMenu", 11},
    };
    for (const PairCase& p : pairs) {
        const QString byItem = outcomeOfItem(QLatin1String(p.item));
        closeScreens();
        const QString byButton = outcomeOfButton(QLatin1String(p.menuForm), p.button);
        closeScreens();
        EXPECT_FALSE(byItem.isEmpty()) << p.item;
        EXPECT_EQ(byItem, byButton) << p.item;
    }
}

// The screens that are windows of their own leave nothing in the main window's workspace, and
// the screen in front there fills it: after the main window is maximised and restored, and when
// the screen in front closes and the one behind comes forward.
TEST_F(MainWindowScreens, WindowsOfTheirOwnLeaveNoPlaceholderAndTheChildInFrontFillsTheWorkspace)
{
    main->showMaximized();
    settle();
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmViewEditMenu")));
    for (const char* form : {"frmLogEntryFixed", "frmLogEntryMobile", "frmViewEditSpots", "frmImportADIF"})
        ASSERT_TRUE(main->openScreen(QLatin1String(form))) << form;
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmViewEditPrintLog"), QStringLiteral("View/Edit/Print - Log")));
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmMainMenu")));
    settle();
    main->showNormal();
    settle();

    QStringList ownWindows;
    for (QWidget* screen : main->loadedScreens()) {
        if (screen->isWindow()) {
            ownWindows << screen->objectName();
            EXPECT_EQ(screen->parentWidget(), nullptr) << screen->objectName().toStdString();
        }
    }
    ownWindows.sort();
    EXPECT_EQ(ownWindows, (QStringList{QStringLiteral("frmImportADIF"), QStringLiteral("frmLogEntryFixed"),
                                       QStringLiteral("frmLogEntryMobile"), QStringLiteral("frmViewEditPrintLog"),
                                       QStringLiteral("frmViewEditSpots")}));
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList()) {
        ASSERT_NE(sub->widget(), nullptr);
        EXPECT_FALSE(sub->widget()->isWindow()) << sub->widget()->objectName().toStdString() << " left an empty frame";
    }

    const auto expectFrontFills = [this](const char* form) {
        QMdiSubWindow* front = main->mdiArea()->activeSubWindow();
        ASSERT_NE(front, nullptr) << form;
        EXPECT_EQ(front->widget()->objectName(), QLatin1String(form));
        EXPECT_TRUE(front->isMaximized()) << form;
        EXPECT_EQ(front->geometry(), main->mdiArea()->viewport()->rect()) << form;
    };
    expectFrontFills("frmMainMenu");
    UnloadScreen(loadedScreensOf<QWidget>(*main, QStringLiteral("frmMainMenu")).value(0));
    flushDeferredDeletes();
    settle();
    ASSERT_EQ(loadedScreensOf<QWidget>(*main, QStringLiteral("frmMainMenu")).size(), 0);
    expectFrontFills("frmViewEditMenu");
}

// Every screen the menus open, and the menu screens themselves, fit the main window at its first
// size and maximised on a 1400 x 900 desktop with every control whole: a screen of the workspace
// in the main window, a window of its own by itself.
TEST_F(MainWindowScreens, EveryScreenFitsTheSmallestAndTheMaximisedWindow)
{
    const auto fits = [this](const QString& shown, const QString& picture) {
        QWidget* front = QApplication::activeWindow();
        ASSERT_NE(front, nullptr) << shown.toStdString();
        if (front == main.get()) {
            QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << shown.toStdString();
            EXPECT_EQ(sub->widget()->objectName(), shown);
        } else {
            EXPECT_EQ(front->objectName(), shown);
        }
        if (front->minimumSize() == front->maximumSize()) {
            // A dialog of a fixed size: whole, and inside the smallest main window.
            ExpectLaidOutWhole(front);
            EXPECT_LE(front->width(), SmallestWindowSize.width()) << shown.toStdString();
            EXPECT_LE(front->height(), SmallestWindowSize.height()) << shown.toStdString();
            EXPECT_TRUE(front->grab().save(ScreenshotPath(picture)));
            return;
        }
        ExpectFitsAtBothSizes(front, picture);
    };
    for (const char* menu : {"frmMainMenu", "frmLogMenu", "frmViewEditMenu", "frmPrintMenu", "frmMapMenu"}) {
        ASSERT_TRUE(main->openScreen(QLatin1String(menu))) << menu;
        settle();
        fits(QLatin1String(menu), QLatin1String(menu));
        closeScreens();
    }
    for (const ItemCase& c : Items) {
        if (QLatin1String(c.opens) == Notice)
            continue;
        main->findChild<QAction*>(QLatin1String(c.item))->trigger();
        settle();
        fits(QString::fromUtf8(c.opens).section(QLatin1Char(':'), 0, 0), QStringLiteral("fits-%1").arg(QLatin1String(c.item)));
        closeScreens();
    }
}

// The workspace's child windows and the screens that are windows of their own show the
// program's icon (the one its menu entry carries), not the toolkit's.
TEST_F(MainWindowScreens, EveryWindowShowsTheProgramsIcon)
{
    const QImage expected = QImage(QStringLiteral(VURIDA_SOURCE_DIR "/packaging/icons/48/vurida.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmViewEditMenu")));
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmLogEntryMobile")));
    settle();
    QList<QWidget*> windows{main.get()};
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        windows << sub;
    for (QWidget* screen : main->loadedScreens())
        if (screen->isWindow())
            windows << screen;
    ASSERT_GE(windows.size(), 4);
    for (QWidget* window : windows) {
        const QIcon icon = window->windowIcon();
        EXPECT_EQ(icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), expected)
            << (window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName().toStdString());
    }
}
