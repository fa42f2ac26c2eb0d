// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "books/AwardBookState.h"
#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "shell/ClubServer.h"
#include "shell/MapLauncher.h"
#include "shell/screens/MenuScreenBase.h"
#include "shell/screens/frmMain.h"
#include "support/FixtureBuilder.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"
#include "widgets/DefaultButtonKeys.h"
#include "widgets/ScreenSwitching.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace main_window_screens_test {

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

namespace {

// Takes the Enter that reaches a screen before the screen's own handling would press a button,
// and notes which button that would have been, so the sweep presses nothing.
class EnterAtTheScreen : public QObject
{
public:
    explicit EnterAtTheScreen(QWidget* screen)
        : m_screen(screen)
    {
        screen->installEventFilter(this);
    }
    // The button Enter from the focused field would press, or nullptr when Enter did not reach
    // the screen (the field kept it) or the screen has no button for it.
    QPushButton* press()
    {
        m_reached = false;
        m_button = nullptr;
        if (QWidget* field = QApplication::focusWidget())
            QTest::keyClick(field, Qt::Key_Return);
        return m_reached ? m_button : nullptr;
    }
    bool reached() const { return m_reached; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_screen || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_reached = true;
        m_button = markedButton(m_screen);
        return true;
    }

private:
    QWidget* m_screen;
    bool m_reached = false;
    QPushButton* m_button = nullptr;

public:
    // The button a dialog or a screen presses on Enter from a field: the one marked default.
    static QPushButton* markedButton(QWidget* screen)
    {
        if (!qobject_cast<QDialog*>(screen))
            return DefaultButtonKeys::buttonFor(screen);
        for (QPushButton* button : screen->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled())
                return button;
        return nullptr;
    }
};

// The fields of a screen where Enter is the user's way to press the marked button: shown,
// enabled, reached with Tab, on the screen's own window. Multi-line texts and grids keep Enter.
QList<QWidget*> enterFields(QWidget* screen)
{
    QList<QWidget*> fields;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w)
                           || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())
                               && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        if (field && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == screen->window()
            && !w->objectName().isEmpty())
            fields << w;
    }
    return fields;
}

// A connection of the test's own to the desktop's X server, asked directly: a poll of what the
// window manager holds active is one request and its reply, not a program started.
xcb_connection_t* desktopConnection()
{
    static xcb_connection_t* connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        return xcb_connection_has_error(c) ? nullptr : c;
    }();
    return connection;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The bytes of a window's property, whatever its type; empty when it has none.
QByteArray propertyOf(xcb_window_t window, const char* name)
{
    xcb_connection_t* c = desktopConnection();
    if (!c || !window)
        return {};
    const xcb_atom_t atom = atomNamed(c, name);
    if (atom == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    QByteArray value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// Whether a window manager holds the desktop now: the root names its check window, and that
// window, which goes with the manager, names itself.
bool windowManagerOnTheDesktop()
{
    xcb_connection_t* c = desktopConnection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray check = propertyOf(root, "_NET_SUPPORTING_WM_CHECK");
    if (check.size() < qsizetype(sizeof(xcb_window_t)))
        return false;
    xcb_window_t window = 0;
    std::memcpy(&window, check.constData(), sizeof window);
    return propertyOf(window, "_NET_SUPPORTING_WM_CHECK") == check;
}

// The window the window manager holds active (the desktop's _NET_ACTIVE_WINDOW), 0 for none.
WId activeOnTheDesktop()
{
    xcb_connection_t* c = desktopConnection();
    if (!c)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray value = propertyOf(root, "_NET_ACTIVE_WINDOW");
    if (value.size() < qsizetype(sizeof(xcb_window_t)))
        return 0;
    xcb_window_t active = 0;
    std::memcpy(&active, value.constData(), sizeof active);
    return WId(active);
}

// A window's title as the desktop has it, empty when it has none.
QString windowTitleOnTheDesktop(WId window)
{
    if (!window)
        return {};
    return QString::fromUtf8(propertyOf(xcb_window_t(window), "WM_NAME"));
}

// Where a window lies on the desktop, as the X server has it.
QRect windowGeometryOnTheDesktop(WId window)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info.waitForFinished(30000))
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.contains(QLatin1String("Absolute upper-left X")))
            x = value.toInt();
        else if (line.contains(QLatin1String("Absolute upper-left Y")))
            y = value.toInt();
        else if (line.trimmed().startsWith(QLatin1String("Width:")))
            width = value.toInt();
        else if (line.trimmed().startsWith(QLatin1String("Height:")))
            height = value.toInt();
    }
    return QRect(x, y, width, height);
}

struct ButtonCase {
    const char* menuForm;
    int button;
    const char* opens;
    bool testMode;
};

// The screens the menu screens' buttons open that no menu item opens.
const ButtonCase ButtonsOnly[] = {
    {"frmMainMenu", 6, "frmScreenMap", false},
    {"frmMainMenu", 7, "frmTools", false},
    {"frmViewEditMenu", 10, "frmViewEditSettings", false},
    {"frmLogMenu", 2, "frmLogEntryZelorContest", true},
    {"frmLogMenu", 4, "frmLogEntryNetControl", true},
};

// One step of the user's typing on an entry screen.
struct ContactStep {
    enum Kind { Type, Choose, Key, Focus } kind;
    const char* field;
    const char* text = ""; // typed, chosen from the list, or a key's name (F2...)
};

// A contact as the user types it on each entry screen, up to where the screen offers the
// button the contact goes on with (Bob, W2DEF, in Oglala Lakota, SD; the contest takes VA).
struct ContactCase {
    const char* form;
    std::vector<ContactStep> steps;
};

const ContactCase Contacts[] = {
    {"frmLogEntryFixed",
     {{ContactStep::Choose, "cmbHisState", "SD"},
      {ContactStep::Choose, "cmbHisCounty", "Oglala Lakota"},
      {ContactStep::Type, "txtCalls", "W2DEF"},
      {ContactStep::Focus, "txtMyRST"}}},
    {"frmLogEntryMobile",
     {{ContactStep::Choose, "cmbMyState", "IA"},
      {ContactStep::Choose, "cmbMyCounty", "Osceola"},
      {ContactStep::Key, "cmbBand", "F7"},
      {ContactStep::Key, "cmbBand", "F2"},
      {ContactStep::Type, "txtStartTime", "10:00"},
      {ContactStep::Type, "txtStopTime", "10:30"},
      {ContactStep::Type, "txtCalls", "W2DEF"},
      {ContactStep::Choose, "cmbHisOperation", "M"},
      {ContactStep::Choose, "cmbHisState", "SD"},
      {ContactStep::Choose, "cmbHisCounty", "Oglala Lakota"},
      {ContactStep::Focus, "txtHisRST"}}},
    {"frmLogEntryZelorContest",
     {{ContactStep::Type, "txtCalls", "W2DEF"},
      {ContactStep::Choose, "cmbHisOperation", "M"},
      {ContactStep::Choose, "cmbHisState", "VA"},
      {ContactStep::Choose, "cmbHisCounty", "Arlington"},
      {ContactStep::Focus, "txtHisRST"}}},
    {"frmLogEntryNetControl", {{ContactStep::Type, "txtCalls", "W2DEF"}}},
};

const ContactCase* contactFor(const QString& form)
{
    for (const ContactCase& c : Contacts)
        if (form == QLatin1String(c.form))
            return &c;
    return nullptr;
}

// Types the contact into screen through its fields as the keyboard and the lists do; false
// (with the failure noted) when a field of a step is not there to be used.
bool typeContact(QWidget* screen, const ContactCase& contact)
{
    for (const ContactStep& step : contact.steps) {
        auto* field = screen->findChild<QWidget*>(QLatin1String(step.field));
        const bool usable = field && field->isVisible() && field->isEnabled();
        EXPECT_TRUE(usable) << step.field << " is not there to type into";
        if (!usable)
            return false;
        field->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString text = QString::fromUtf8(step.text);
        switch (step.kind) {
        case ContactStep::Type: {
            auto* edit = qobject_cast<QLineEdit*>(field);
            EXPECT_NE(edit, nullptr) << step.field;
            if (!edit)
                return false;
            edit->selectAll();
            QTest::keyClicks(edit, text);
            break;
        }
        case ContactStep::Choose: {
            // As a pick from the open list: the entry becomes current and is activated.
            auto* combo = qobject_cast<QComboBox*>(field);
            const int index = combo ? combo->findText(text) : -1;
            EXPECT_GE(index, 0) << step.field << " does not list " << step.text;
            if (index < 0)
                return false;
            combo->setCurrentIndex(index);
            emit combo->activated(index);
            break;
        }
        case ContactStep::Key:
            QTest::keyClick(field, Qt::Key(Qt::Key_F1 - 1 + text.mid(1).toInt()));
            break;
        case ContactStep::Focus:
            break;
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    return true;
}

} // namespace

// On a desktop with a window manager (the desktop tests run this at 1024x768, 1024x720 and
// 1400x900), with the main window maximised: every screen the menus open comes up as the
// active window, on the screen, with every control whole, and Enter from each of its fields
// reaches its marked button.
TEST_F(MainWindowScreens, EveryScreenOnTheDesktopIsInFrontWholeAndTakesEnter)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a desktop display with a window manager";
    // Only an upper bound for a machine under load. Once one wait has run out, the desktop may
    // have stopped answering (the window manager gone or stuck, the server stuck): every later
    // wait then ends soon, and the walk stops once no window manager holds the desktop or three
    // screens in a row have not come to the front, so the run fails with what it saw instead of
    // sitting out its time limit.
    int patience = 60000;
    QString stopped;
    int missedInARow = 0;
    const auto ranOut = [&] {
        patience = 2000;
        if (stopped.isEmpty() && !windowManagerOnTheDesktop())
            stopped = QStringLiteral("no window manager holds the desktop");
        return false;
    };
    const auto waitFor = [&](const std::function<bool()>& done) { return QTest::qWaitFor(done, patience) || ranOut(); };
    const auto waitForActive = [&](QWidget* window) { return QTest::qWaitForWindowActive(window, patience) || ranOut(); };
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const QString size = QStringLiteral("%1x%2").arg(desktop.width()).arg(desktop.height());
    main->showMaximized();
    // Maximised once the window manager has spread it over the desktop (its frame's border
    // may lie just past the edge).
    ASSERT_TRUE(waitFor([&] { return main->isMaximized() && main->frameGeometry().width() >= desktop.width(); }));
    settle();

    // The caption of the button the screen marks now, empty for none; the captions joined by
    // " and " when more than one is marked (Enter could press only one of them).
    const auto markedOf = [](QWidget* screen) {
        QStringList marked;
        for (QPushButton* button : screen->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled())
                marked << button->text();
        return marked.join(QStringLiteral(" and "));
    };
    // Enter from each field the user reaches with Tab: the number of fields tried and the
    // button marked when the first was tried (none: nothing tried).
    const auto enterFromEachField = [&](QWidget* screen) {
        int fields = 0;
        const QString marked = markedOf(screen);
        if (marked.isEmpty())
            return std::make_pair(fields, marked);
        EXPECT_FALSE(marked.contains(QLatin1String(" and "))) << "more than one button is marked: " << marked.toStdString();
        EnterAtTheScreen enter(screen);
        for (QWidget* field : enterFields(screen)) {
            if (!field->isVisible() || !field->isEnabled())
                continue;
            field->setFocus(Qt::TabFocusReason);
            settle();
            if (QApplication::focusWidget() != field && !field->isAncestorOf(QApplication::focusWidget()))
                continue;
            ++fields;
            const QPushButton* pressed = enter.press();
            EXPECT_TRUE(pressed && pressed->text() == marked)
                << "Enter in " << field->objectName().toStdString()
                << (enter.reached() ? (pressed ? " presses " + pressed->text().toStdString() : std::string(" presses no button"))
                                    : std::string(" stays in the field"))
                << ", not the marked " << marked.toStdString();
        }
        return std::make_pair(fields, marked);
    };

    QStringList sweep;
    const auto check = [&](const QString& asked, const std::function<void()>& open) {
        if (!stopped.isEmpty())
            return;
        SCOPED_TRACE(asked.toStdString() + " at " + size.toStdString());
        open();
        settle();
        QWidget* screen = loadedScreensOf<QWidget>(*main, asked).value(0);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!screen && top->isVisible() && top->objectName() == asked)
                screen = top; // a dialog of its own
        ASSERT_NE(screen, nullptr) << "nothing opened";
        QWidget* window = screen->isWindow() ? screen : main.get();
        // Active for the window manager, and then for the program too.
        const bool inFront = waitFor([window] { return activeOnTheDesktop() == window->winId(); });
        EXPECT_TRUE(inFront) << "the window asked for is not the active one on the desktop: \""
                             << windowTitleOnTheDesktop(activeOnTheDesktop()).toStdString() << "\" is";
        missedInARow = inFront ? 0 : missedInARow + 1;
        if (missedInARow == 3 && stopped.isEmpty())
            stopped = QStringLiteral("three screens in a row did not come to the front on the desktop");
        EXPECT_TRUE(waitForActive(window)) << "the window asked for is not the active one";
        settle();
        // On a busy desktop an activation asked before the screen opened (the main window's, as
        // the previous screen closed) may be carried out after it: the window counts as in front
        // once the desktop and the program both hold it active at the same time.
        const bool activeForBoth = waitFor([window] {
            return QApplication::activeWindow() == window && activeOnTheDesktop() == window->winId();
        });
        EXPECT_TRUE(activeForBoth) << "the window asked for is not the active one: "
                                   << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"))
                                   << " for the program, \"" << windowTitleOnTheDesktop(activeOnTheDesktop()).toStdString()
                                   << "\" on the desktop";
        if (window == main.get()) {
            QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
            EXPECT_TRUE(sub && sub->widget() == screen) << "the screen asked for is not the workspace's active screen";
        }
        // A window asked maximised is on the screen once the window manager has maximised it:
        // its frame first takes the desktop's width, and its client area then gives the title
        // bar its height (on a busy machine, some while later).
        if (window->isMaximized())
            (void)QTest::qWaitFor([&] { return window->frameGeometry().width() >= desktop.width() && desktop.contains(window->geometry()); }, patience);
        EXPECT_TRUE(desktop.contains(window->geometry()))
            << "off the screen: " << window->geometry().x() << "," << window->geometry().y() << " " << window->geometry().width()
            << "x" << window->geometry().height();
        ExpectLaidOutWhole(window);
        EXPECT_TRUE(window->grab().save(ScreenshotPath(QStringLiteral("desktop-%1-%2").arg(size, asked))));

        // Enter from each field presses the button the screen marks (a screen that marks none
        // gives Enter no meaning of its own).
        const auto [fields, marked] = enterFromEachField(screen);
        QString line = QStringLiteral("%1 %2 (%3): Enter from %4 fields%5")
                           .arg(size, asked, window == main.get() ? QStringLiteral("workspace") : QStringLiteral("own window"))
                           .arg(fields)
                           .arg(marked.isEmpty() ? QStringLiteral(", no marked button") : QStringLiteral(" presses ") + marked);

        // An entry screen marks its button once a contact is typed: typed as the user does, the
        // screen is whole with what that shows, and Enter from each field presses that button.
        if (const ContactCase* contact = contactFor(asked)) {
            const qsizetype told = ts.prompt().shown().size();
            // The user has tabbed through the screen's buttons before typing: the one last
            // entered was marked then, and the contact's button takes that mark from it.
            for (QPushButton* button : screen->findChildren<QPushButton*>()) {
                if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus)) {
                    button->setFocus(Qt::TabFocusReason);
                    settle();
                }
            }
            if (typeContact(screen, *contact)) {
                // A screen may offer the button from its data-check timer.
                EXPECT_TRUE(waitFor([&markedOf, screen] { return !markedOf(screen).isEmpty(); }))
                    << "no button is marked once the contact is typed";
                settle();
                for (qsizetype i = told; i < ts.prompt().shown().size(); ++i)
                    ADD_FAILURE() << "typing the contact told: " << ts.prompt().shown().at(i).text.toStdString();
                ExpectLaidOutWhole(window);
                EXPECT_TRUE(window->grab().save(ScreenshotPath(QStringLiteral("desktop-%1-%2-typed").arg(size, asked))));
                const auto [typedFields, typedMarked] = enterFromEachField(screen);
                EXPECT_FALSE(typedMarked.isEmpty()) << "no button is marked once the contact is typed";
                line += QStringLiteral("; contact typed: Enter from %1 fields presses %2").arg(typedFields).arg(typedMarked);
            }
            // Esc clears the entry, so the screen closes without asking about it.
            if (QWidget* field = QApplication::focusWidget())
                QTest::keyClick(field, Qt::Key_Escape);
            settle();
        }
        sweep << line;
        if (screen->isWindow() && !main->loadedScreens().contains(screen))
            screen->close(); // a box of its own (About)
        closeScreens();
        // The window manager hands the activation on as a window closes: the next screen is
        // opened once that is done.
        EXPECT_TRUE(waitFor([this] { return activeOnTheDesktop() == main->winId(); }));
    };

    for (const char* menu : {"frmMainMenu", "frmLogMenu", "frmViewEditMenu", "frmPrintMenu", "frmMapMenu"})
        check(QLatin1String(menu), [&] { main->openScreen(QLatin1String(menu)); });
    for (const ItemCase& c : Items) {
        if (QLatin1String(c.opens) == Notice)
            continue;
        check(QString::fromUtf8(c.opens).section(QLatin1Char(':'), 0, 0),
              [&] { main->findChild<QAction*>(QLatin1String(c.item))->trigger(); });
    }
    // Net control is kept in the logs of the net-control calls; this log is given its tables.
    CreateNetControlTables(ts.session());
    for (const ButtonCase& b : ButtonsOnly) {
        ts.session().setTestMode(b.testMode);
        check(QLatin1String(b.opens), [&] {
            main->openScreen(QLatin1String(b.menuForm));
            settle();
            loadedScreensOf<MenuScreenBase>(*main, QLatin1String(b.menuForm)).value(0)->button(b.button)->click();
        });
        ts.session().setTestMode(false);
    }

    ASSERT_TRUE(stopped.isEmpty()) << stopped.toStdString() << ": the walk stopped there";

    // The state maps: a map program of the user's that tells which map it was asked for and
    // shows it in a window of its own. Enter on each state button (the focused button is the
    // marked one) starts it for that map; its window comes up active on the desktop, and once
    // it is closed the map menu is in front again, whole.
    QTemporaryDir mapFolder;
    ASSERT_TRUE(mapFolder.isValid());
    const QString requests = mapFolder.filePath(QStringLiteral("asked"));
    {
        QFile program(QDir(mapFolder.path()).filePath(QLatin1String(MapLauncher::ProgramFileName)));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral("#!/bin/sh\necho \"$$ $1\" >> '%1'\nexec env LC_ALL=C xmessage -title \"map ${1##*,}\" \"$1\"\n").arg(requests).toUtf8());
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }
    ts.settings().setValue(QStringLiteral("ZELOR Vurida Map"), QStringLiteral("Vurida Map "), QStringLiteral("Vurida Map Location"),
                           mapFolder.path());
    ts.session().userSettings().GetPreferences();
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmMapMenu")));
    settle();
    QWidget* mapMenu = loadedScreensOf<QWidget>(*main, QStringLiteral("frmMapMenu")).value(0);
    ASSERT_NE(mapMenu, nullptr);
    int maps = 0;
    for (int i = 0; i < MapLauncher::StateButtonCount; ++i) {
        ASSERT_TRUE(stopped.isEmpty()) << stopped.toStdString() << ": the walk stopped there";
        auto* state = mapMenu->findChild<QPushButton*>(QStringLiteral("cmdState_%1").arg(i));
        ASSERT_NE(state, nullptr) << i;
        SCOPED_TRACE(state->text().toStdString() + " at " + size.toStdString());
        state->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_TRUE(state->isDefault()) << "the focused state is not the marked button";
        QTest::keyClick(state, Qt::Key_Return);
        QString started;
        ASSERT_TRUE(waitFor([&] {
            QFile file(requests);
            started = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
            return !started.isEmpty();
        })) << "Enter started no map";
        QFile::remove(requests);
        const QString argument = started.section(QLatin1Char(' '), 1);
        EXPECT_EQ(argument, ts.session().logPath() + QStringLiteral(",%1").arg(i - 1));
        const QString title = QStringLiteral("map %1").arg(i - 1);
        EXPECT_TRUE(waitFor([&] { return windowTitleOnTheDesktop(activeOnTheDesktop()) == title; }))
            << "the map's window is not the active one on the desktop";
        const WId mapWindow = activeOnTheDesktop();
        EXPECT_TRUE(desktop.contains(windowGeometryOnTheDesktop(mapWindow))) << "the map's window is off the screen";
        ++maps;
        const qint64 pid = started.section(QLatin1Char(' '), 0, 0).toLongLong();
        ASSERT_GT(pid, 0);
        QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
        EXPECT_TRUE(waitFor([this] { return activeOnTheDesktop() == main->winId(); }))
            << "the program is not in front once the map is closed";
        EXPECT_TRUE(waitForActive(main.get()));
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        EXPECT_TRUE(sub && sub->widget() == mapMenu) << "the map menu is not in front once the map is closed";
    }
    ExpectLaidOutWhole(main.get());
    sweep << QStringLiteral("%1 frmMapMenu state maps: Enter on %2 of %3 state buttons starts its map, active on the desktop; the map menu in front again")
                 .arg(size)
                 .arg(maps)
                 .arg(MapLauncher::StateButtonCount);
    closeScreens();

    for (const QString& line : sweep)
        std::printf("swept %s\n", qPrintable(line));
}

// A menu that leaves once it has opened a window of its own hands the workspace's activation to
// the main window as it closes; the window it opened stays in front all the same, also when that
// window lets pending work run while it fills its lists (Settings does).
TEST_F(MainWindowScreens, AWindowAMenuOpensStaysInFrontAsTheMenuLeaves)
{
    main->showMaximized();
    settle();
    struct Case {
        const char* menuForm;
        int button;
        const char* opens;
    };
    const Case cases[] = {
        {"frmViewEditMenu", 10, "frmViewEditSettings"},
        {"frmViewEditMenu", 7, "frmViewEditPrintLog"},
        {"frmViewEditMenu", 11, "frmViewEditSpots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        ASSERT_TRUE(main->openScreen(QLatin1String(c.menuForm)));
        settle();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        loadedScreensOf<MenuScreenBase>(*main, QLatin1String(c.menuForm)).value(0)->button(c.button)->click();
        flushDeferredDeletes();
        settle();
        QWidget* opened = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(c.opens))
                opened = top;
        ASSERT_NE(opened, nullptr) << "nothing opened";
        EXPECT_TRUE(loadedScreensOf<QWidget>(*main, QLatin1String(c.menuForm)).isEmpty()) << "the menu stayed";
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        settle();
        EXPECT_EQ(QApplication::activeWindow(), opened)
            << "in front: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"));
        closeScreens();
    }
}

// The Big Rig box of an entry screen shows the caption a big rig station gives it whole, in the
// width the screen gives it, also at a font larger than the one the width was first measured for.
TEST_F(MainWindowScreens, TheBigRigBoxShowsItsWholeCaptionOnTheEntryScreens)
{
    // Net control is kept in the logs of the net-control calls; this log is given its tables.
    CreateNetControlTables(ts.session());
    ts.session().setTestMode(true);
    for (const char* form : {"frmLogEntryFixed", "frmLogEntryNetControl"}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(main->openScreen(QStringLiteral("frmLogMenu")));
        settle();
        const int button = QLatin1String(form) == QLatin1String("frmLogEntryFixed") ? 1 : 4;
        loadedScreensOf<MenuScreenBase>(*main, QStringLiteral("frmLogMenu")).value(0)->button(button)->click();
        settle();
        QWidget* screen = loadedScreensOf<QWidget>(*main, QLatin1String(form)).value(0);
        ASSERT_NE(screen, nullptr);
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        auto* box = screen->findChild<QCheckBox*>(QStringLiteral("ckbBigRig"));
        ASSERT_NE(box, nullptr);
        QFont large = box->font();
        large.setPointSize(large.pointSize() * 2);
        box->setFont(large);
        const ContactCase* contact = nullptr;
        for (const ContactCase& c : Contacts)
            if (QLatin1String(c.form) == QLatin1String(form))
                contact = &c;
        ASSERT_NE(contact, nullptr);
        ASSERT_TRUE(typeContact(screen, *contact));
        // The main window's clock shows the box as the station's mark asks.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible() && box->text().startsWith(QLatin1String("B")); }, 30000))
            << "the box does not show W2DEF's mark";
        settle();
        EXPECT_GE(box->width(), box->sizeHint().width()) << "\"" << box->text().toStdString() << "\" is cut";
        if (QWidget* field = QApplication::focusWidget())
            QTest::keyClick(field, Qt::Key_Escape);
        settle();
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

} // namespace main_window_screens_test
