// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmMain.h"
#include "platform/screens/DesktopSoundPlayer.h"
#include "spots/SpotSound.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/FormHelpers.h"
#include "core/screens/ColorApplier.h"
#include "core/UnpostedWork.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/UpdateFromMaster.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "shell/MainWindowGeometry.h"
#include "shell/MenuActions.h"
#include "shell/screens/MenuScreenOpeners.h"
#include "shell/screens/frmMainMenu.h"
#include "shell/screens/ToolsScreenOpener.h"
#include "shell/screens/frmAbout.h"
#include "transfer/screens/ImportADIFOpener.h"
#include "transfer/screens/ImportKwikLogOpener.h"
#include "spots/screens/ViewEditSpotsOpener.h"
#include "spots/screens/frmViewEditSpots.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmSplash.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QComboBox>
#include <QDialog>
#include <cstdio>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <QFontMetrics>
#include <QStyle>

namespace {

// Builds the main window with its menus, three status panels, one-second timer and workspace for
// child screens, and also runs the program's ending. Screens are opened by form name: the
// constructor registers the openers, and a menu item calls the one for its name or shows a notice.
// Clicks in the spot menus change one state object, which is then copied back onto the items and
// saved. Each tick of the timer refreshes the clock, the entry screen in front and the status
// message. Quitting goes through QuitLogger, which can still be refused until unposted work is
// settled.
const QString LineBreak = QStringLiteral("\r\n");
constexpr int ClockIntervalMs = 1000;
const QColor BigRigRed(255, 0, 0);

// A caption with its line breaks as it can stand in a menu bar.
QString menuText(const QString& caption)
{
    // The pair is replaced before the lone line feed, so it becomes one space. In the other order
    // the pair would no longer be found and its carriage return would stay in the text.
    QString text = caption;
    text.replace(LineBreak, QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Setting a check mark from code does not emit triggered, the signal the menu handlers are
// connected to, so copying a state onto an item does not run its handler.
void applyItem(QAction* action, const SpotOptionMenus::Item& item)
{
    action->setText(item.caption);
    action->setChecked(item.checked);
    action->setVisible(item.visible);
    action->setEnabled(item.enabled);
}

} // namespace

frmMain::frmMain(Session& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_help(session.prompt())
    , m_mdiArea(new QMdiArea(this))
    , m_timTimer(new QTimer(this))
    , m_InetFiles(new HttpClient(nullptr, this))
{
    // This name is also the form name used for help when no screen is in front.
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(Session::AppName));
    // Every window of the program, the workspace's children and the screens that are windows of
    // their own alike, shows the program's icon rather than the toolkit's.
    QIcon icon;
    // Both sizes go into one icon, and Qt picks the one that suits the place it is drawn in.
    for (const char* size : {"48", "256"})
        icon.addFile(QStringLiteral(":/icons/%1/vurida.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    // The menus and panels must exist before MDIForm_Load, which writes the clock panels and hands
    // this window to the splash screen.
    buildMenus();
    buildStatusBar();

    m_timTimer->setObjectName(QStringLiteral("timTimer"));
    m_timTimer->setInterval(ClockIntervalMs);
    connect(m_timTimer, &QTimer::timeout, this, &frmMain::timTimer_Timer);
    RegisterMenuScreenOpeners(*this);
    RegisterToolsScreenOpener(*this);
    RegisterAboutOpener(*this);
    RegisterImportADIFOpener(*this);
    RegisterImportKwikLogOpener(*this);
    // The opener gets a function returning the address of m_spotMenus, so the spots screen and the
    // Options menu work on the same state. The address holds as long as this window does.
    RegisterViewEditSpotsOpener(*this, [this] { return &m_spotMenus; });

    MDIForm_Load();
}

// Windows of their own have no parent to delete them, so it is done here. An entry whose window
// has already been closed and deleted is null, and deleting null does nothing.
frmMain::~frmMain()
{
    for (const QPointer<QWidget>& window : std::as_const(m_ownWindows))
        delete window.data();
}

void frmMain::MDIForm_Load()
{
    // The available area leaves out task bars and docks, so the window is placed where it can be
    // reached.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    QRect geometry = MainWindowGeometry::load(m_session.settings(), screens);
    // The first run opens the window large enough for the menu screens to show whole; a size
    // the user left is kept.
    if (!m_session.settings().contains(QString::fromLatin1(Session::AppName), QStringLiteral("Settings"),
                                       QStringLiteral("MainWidth")))
        geometry = MainWindowGeometry::keepOnScreen(QRect(geometry.topLeft(), geometry.size().expandedTo(DefaultSize)),
                                                    screens);
    setGeometry(geometry);

    SetDateFormats(m_session.commonValues());
    updateUtcClock();
    m_help.SetHelpFile();

    // The splash screen goes into the workspace before its Form_Load runs, so it already has its
    // sub-window by then. The title is set again afterwards, from the session instead of the plain
    // program name.
    m_splash = new frmSplash(m_session, *this);
    QMdiSubWindow* sub = addChildScreen(m_splash, Qt::FramelessWindowHint);
    sub->showMaximized();
    m_splash->Form_Load();
    setWindowTitle(m_session.appTitle());
    // timTimer_Timer ignores its first tick, so the next clock update after the one above comes
    // about two seconds from here.
    m_timTimer->start();
}

// ---- Menus

QAction* frmMain::addItem(QMenu* menu, const QString& objectName, const QString& caption)
{
    // The menu owns the action. The object name is what findChild uses later to change a caption,
    // as setHelpCaption does, so it must stay the same.
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

// The form name and role are copied into the connection, and the opener is looked up at the click.
// That is why the menus can be built before the openers are registered.
QAction* frmMain::addScreenItem(QMenu* menu, const QString& objectName, const QString& caption,
                                const QString& formName, const QString& role)
{
    QAction* action = addItem(menu, objectName, caption);
    connect(action, &QAction::triggered, this, [this, formName, role] { openScreenOrNotice(formName, role); });
    return action;
}

// The button is looked up once, while the menu is built. An index that is not in the list, or a
// button of another kind than OpenScreen, gives an item that shows the notice.
QAction* frmMain::addButtonItem(QMenu* menu, const QString& objectName, const QString& caption,
                                const QList<MenuActions::Button>& buttons, int index)
{
    const MenuActions::Button* button = MenuActions::Find(buttons, index);
    if (button && button->kind == MenuActions::Kind::OpenScreen)
        return addScreenItem(menu, objectName, caption, button->formName, button->role);
    return addNoticeItem(menu, objectName, caption);
}

QAction* frmMain::addNoticeItem(QMenu* menu, const QString& objectName, const QString& caption)
{
    QAction* action = addItem(menu, objectName, caption);
    connect(action, &QAction::triggered, this, [this] { ShowNotAvailableMessage(m_session); });
    return action;
}

// The number at the end of the object name is the item's position, and connectArray passes the
// same position to the handler. For "mnuOptionsMyOperation", the item "Mobile" is named
// "mnuOptionsMyOperation_1" and calls its handler with 1.
QList<QAction*> frmMain::addArray(QMenu* menu, const QString& baseName, const QStringList& captions, bool checkable)
{
    QList<QAction*> actions;
    for (int i = 0; i < captions.size(); ++i) {
        QAction* action = addItem(menu, baseName + QLatin1Char('_') + QString::number(i), captions[i]);
        action->setCheckable(checkable);
        actions << action;
    }
    return actions;
}

// The menu and its entry in the parent menu are two objects with two names: "mnuFileImport" is the
// menu and "mnuFileImportItem" the action that shows or hides it.
QMenu* frmMain::addSubMenu(QMenu* menu, const QString& objectName, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(objectName);
    sub->menuAction()->setObjectName(objectName + QStringLiteral("Item"));
    return sub;
}

// Everything is built once, hidden items included. Later code changes captions, marks and
// visibility, and refills just the Window menu and the independent city menus.
void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuBar"));

    // File
    m_mnuFile = bar->addMenu(QStringLiteral("&File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu* import = addSubMenu(m_mnuFile, QStringLiteral("mnuFileImport"), QStringLiteral("Import"));
    // This item has a handler of its own because the user's call must be in the directory before
    // the import screen may open.
    connect(addItem(import, QStringLiteral("mnuFileImportADIF"), QStringLiteral("ADIF")), &QAction::triggered, this,
            &frmMain::mnuFileImportADIF_Click);
    addScreenItem(import, QStringLiteral("mnuFileImportKwikLog"), QStringLiteral("KwikLog"), QStringLiteral("frmImportKwikLog"));
    QMenu* exportMenu = addSubMenu(m_mnuFile, QStringLiteral("mnuFileExport"), QStringLiteral("Export"));
    addScreenItem(exportMenu, QStringLiteral("mnuFileExportADIF"), QStringLiteral("ADIF"),
                  QStringLiteral("frmViewEditPrintLog"), QStringLiteral("Export ADIF"));
    addScreenItem(exportMenu, QStringLiteral("mnuFileExportAccess"), QStringLiteral("Microsoft Access"),
                  QStringLiteral("frmViewEditPrintLog"), QStringLiteral("Export To Microsoft Access"));
    connect(addItem(m_mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("Exit")), &QAction::triggered, this,
            &QWidget::close);

    // Log
    m_mnuLog = bar->addMenu(QStringLiteral("Log"));
    m_mnuLog->setObjectName(QStringLiteral("mnuLog"));
    addNoticeItem(m_mnuLog, QStringLiteral("mnuLogContest"), QStringLiteral("Contest"));
    addNoticeItem(m_mnuLog, QStringLiteral("mnuLogZelorQSOParty"), QStringLiteral("ZELOR QSO Party"));
    addNoticeItem(m_mnuLog, QStringLiteral("mnuLogNetControl"), QStringLiteral("Net Control"));
    connect(addItem(m_mnuLog, QStringLiteral("mnuLogDXCC"), QStringLiteral("DXCC")), &QAction::triggered, this,
            &frmMain::mnuLogDXCC_Click);
    addScreenItem(m_mnuLog, QStringLiteral("mnuLogFixed"), QStringLiteral("Fixed"), QStringLiteral("frmLogEntryFixed"));
    addScreenItem(m_mnuLog, QStringLiteral("mnuLogMobile"), QStringLiteral("Mobile"), QStringLiteral("frmLogEntryMobile"));

    // Tools
    m_mnuTools = bar->addMenu(QStringLiteral("Tools"));
    m_mnuTools->setObjectName(QStringLiteral("mnuTools"));
    m_mnuToolsBackupDatabases = addScreenItem(m_mnuTools, QStringLiteral("mnuToolsBackupDatabases"),
                                              QStringLiteral("Backup Databases"), QStringLiteral("frmTools"),
                                              QStringLiteral("Backup"));
    QMenu* download = addSubMenu(m_mnuTools, QStringLiteral("mnuToolsDownload"), QStringLiteral("Download"));
    m_mnuToolsDownload = download->menuAction();
    QAction* master = addItem(download, QStringLiteral("mnuToolsDownloadMaster"), QStringLiteral("Master"));
    // m_mnuToolsUpdateFromMaster is assigned further down. The lambda reads it through this at the
    // click, when it is set.
    connect(master, &QAction::triggered, this, [this] {
        // True means that an opener for the Tools screen was found and called, not that a download
        // has finished.
        if (openScreenOrNotice(QStringLiteral("frmTools"), QStringLiteral("Download Master")))
            m_mnuToolsUpdateFromMaster->setEnabled(true);
    });
    addItem(download, QStringLiteral("mnuToolsDownloadHelpFile"), QStringLiteral("Help File"))->setVisible(false);
    addItem(download, QStringLiteral("mnuToolsDownloadMap"), QStringLiteral("Vurida Map"))->setVisible(false);
    m_mnuToolsUpdateFromMaster = addItem(m_mnuTools, QStringLiteral("mnuToolsUpdateFromMaster"), QStringLiteral("Update From Master"));
    m_mnuToolsUpdateFromMaster->setEnabled(false);
    m_mnuToolsRecalculateBook = addScreenItem(m_mnuTools, QStringLiteral("mnuToolsRecalculateBook"),
                                              QStringLiteral("Recalculate Book"), QStringLiteral("frmTools"),
                                              QStringLiteral("Recalculate"));

    // Print
    m_mnuPrint = bar->addMenu(QStringLiteral("Print"));
    m_mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    // The items open what the print menu's buttons of the same caption open.
    const QList<MenuActions::Button> printButtons = MenuActions::PrintMenuButtons();
    // The last argument is the button's own index in the print menu, not a position in this menu.
    // "Log" is the fifth item here but has index 4, since the item before it has no button.
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintBook"), QStringLiteral("Book"), printButtons, 1);
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintContest"), QStringLiteral("Contest"), printButtons, 2);
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintEnvelope"), QStringLiteral("Enevelope"), printButtons, 3);
    addNoticeItem(m_mnuPrint, QStringLiteral("mnuPrintZelorQSOParty"), QStringLiteral("ZELOR QSO Party"));
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintLog"), QStringLiteral("Log"), printButtons, 4);
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintMRC"), QStringLiteral("MRC"), printButtons, 5);
    addButtonItem(m_mnuPrint, QStringLiteral("mnuPrintNeeds"), QStringLiteral("Needs"), printButtons, 6);

    // View
    m_mnuView = bar->addMenu(QStringLiteral("&View"));
    m_mnuView->setObjectName(QStringLiteral("mnuView"));
    // The items open what the view/edit menu's buttons open (by the button's index).
    const QList<MenuActions::Button> viewButtons = MenuActions::ViewEditMenuButtons();
    // The order here is the order in the menu, while the number picks the button, so the two need
    // not run together: "MRC" with 9 stands before "ZELOR" with 8.
    const QList<QPair<QString, int>> views = {
        {QStringLiteral("Book"), 1},   {QStringLiteral("Book Summary"), 2},   {QStringLiteral("County Hunters"), 3},
        {QStringLiteral("County Hunters Misc"), 4}, {QStringLiteral("Import Problems"), 5},
        {QStringLiteral("Latest Numbers"), 6}, {QStringLiteral("Log"), 7}, {QStringLiteral("MRC"), 9},
        {QStringLiteral("ZELOR"), 8},  {QStringLiteral("Spots"), 11},
    };
    for (const auto& [caption, index] : views) {
        QString name = caption;
        // Object names carry no spaces: "County Hunters Misc" becomes "mnuViewCountyHuntersMisc".
        name.remove(QLatin1Char(' '));
        addButtonItem(m_mnuView, QStringLiteral("mnuView") + name, caption, viewButtons, index);
    }

    // Options
    m_mnuOptions = bar->addMenu(QStringLiteral("Options"));
    m_mnuOptions->setObjectName(QStringLiteral("mnuOptions"));

    QMenu* myOperation = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsMyOperation"), QStringLiteral("My Operation"));
    m_mnuOptionsMyOperation = myOperation->menuAction();
    m_myOperation = addArray(myOperation, QStringLiteral("mnuOptionsMyOperation"),
                             {QStringLiteral("Fixed"), QStringLiteral("Mobile"), QStringLiteral("Portable")}, true);
    QMenu* countyName = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsCountyName"), QStringLiteral("County Name"));
    m_countyName = addArray(countyName, QStringLiteral("mnuOptionsCountyName"),
                            {QStringLiteral("3 Character Abbreviation"), QStringLiteral("4 Character Abbreviation"),
                             QStringLiteral("5 Character Abbreviation"), QStringLiteral("Full Name")},
                            true);
    QMenu* mrc = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsMRC"), QStringLiteral("MRC"));
    // The submenu is hidden, but its items are still made and connected like the others.
    mrc->menuAction()->setVisible(false);
    m_mrcSize = addArray(mrc, QStringLiteral("mnuOptionsMRC"),
                         {QStringLiteral("3 X 5 Index Card"), QStringLiteral("4 X 6 Index Card")}, true);
    QMenu* email = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsEmail"), QStringLiteral("Email"));
    email->menuAction()->setVisible(false);
    email->menuAction()->setEnabled(false);
    const QList<QAction*> emailItems = addArray(
        email, QStringLiteral("mnuOptionsEmail"),
        {QStringLiteral("Microsoft Outlook"), QStringLiteral("Microswoft Outlook Express"), QStringLiteral("Other")}, true);
    QMenu* teamLogging = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsTeamLogging"), QStringLiteral("Team Logging"));
    m_teamLogging = addArray(teamLogging, QStringLiteral("mnuOptionsTeamLogging"),
                             {QStringLiteral("Yes"), QStringLiteral("No")}, true);
    QMenu* power = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsPower"), QStringLiteral("Power"));
    m_mnuOptionsPowerQRP = addItem(power, QStringLiteral("mnuOptionsPowerQRP"), QStringLiteral("QRP"));
    m_mnuOptionsPowerQRP->setCheckable(true);

    QMenu* spots = addSubMenu(m_mnuOptions, QStringLiteral("mnuOptionsSpots"), QStringLiteral("Spots"));
    QMenu* sounds = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsSounds"), QStringLiteral("Sounds"));
    // The captions are taken from m_spotMenus in its own order, because applySpotMenuState and the
    // click handlers match an action to its state by position alone.
    QStringList soundCaptions, highlightCaptions, bandCaptions, modeCaptions, refreshCaptions;
    for (const auto& item : m_spotMenus.sounds())
        soundCaptions << item.caption;
    for (const auto& item : m_spotMenus.highlight())
        highlightCaptions << item.caption;
    for (const auto& item : m_spotMenus.bands())
        bandCaptions << item.caption;
    for (const auto& item : m_spotMenus.modes())
        modeCaptions << item.caption;
    for (const auto& item : m_spotMenus.refreshTimes())
        refreshCaptions << item.caption;
    m_sounds = addArray(sounds, QStringLiteral("mnuOptionsSpotsSoundsOnOff"), soundCaptions, true);
    QMenu* soundTest = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsSoundTest"), QStringLiteral("Sound Test"));
    const QList<QAction*> testItems = addArray(soundTest, QStringLiteral("mnuOptionsSpotsSoundTest"),
                                               {QStringLiteral("New Spot"), QStringLiteral("Cannot Parse County")}, false);
    m_mnuOptionsSpotsHighlight = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsHighlight"), QStringLiteral("Highlight"));
    m_highlight = addArray(m_mnuOptionsSpotsHighlight, QStringLiteral("mnuOptionsSpotsHighlightOnOff"), highlightCaptions, true);
    QMenu* bands = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsBands"), QStringLiteral("Bands"));
    m_bands = addArray(bands, QStringLiteral("mnuOptionsSpotsSoundsBandsFilter"), bandCaptions, true);
    QMenu* modes = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsModes"), QStringLiteral("Modes"));
    m_modes = addArray(modes, QStringLiteral("mnuOptionsSpotsSoundsModesFilter"), modeCaptions, true);
    QMenu* refresh = addSubMenu(spots, QStringLiteral("mnuOptionsSpotsRefreshTime"), QStringLiteral("Refresh Time"));
    m_refresh = addArray(refresh, QStringLiteral("mnuOptionsSpotsRefreshTimeSeconds"), refreshCaptions, true);

    // "Check only the chosen item" menus.
    for (const QList<QAction*>* group : std::initializer_list<const QList<QAction*>*>{&m_myOperation, &m_countyName, &m_mrcSize, &emailItems}) {
        // An action group is exclusive by default, so checking one item unchecks the rest. The
        // team logging and spot menus are left out: their marks come from m_spotMenus, through
        // applySpotMenuState.
        auto* exclusive = new QActionGroup(this);
        for (QAction* action : *group)
            exclusive->addAction(action);
    }
    // Each connection keeps its own copy of the position i and of the member function to call, so
    // one handler serves a whole menu. The signal is triggered, which a click or shortcut emits
    // but setChecked does not.
    const auto connectArray = [this](const QList<QAction*>& actions, void (frmMain::*handler)(int)) {
        for (int i = 0; i < actions.size(); ++i)
            connect(actions[i], &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
    };
    connectArray(m_myOperation, &frmMain::mnuOptionsMyOperation_Click);
    connectArray(m_countyName, &frmMain::mnuOptionsCountyName_Click);
    connectArray(m_mrcSize, &frmMain::mnuOptionsMRC_Click);
    connectArray(m_teamLogging, &frmMain::mnuOptionsTeamLogging_Click);
    connectArray(m_sounds, &frmMain::mnuOptionsSpotsSoundsOnOff_Click);
    connectArray(testItems, &frmMain::mnuOptionsSpotsSoundTest_Click);
    connectArray(m_highlight, &frmMain::mnuOptionsSpotsHighlightOnOff_Click);
    connectArray(m_bands, &frmMain::mnuOptionsSpotsSoundsBandsFilter_Click);
    connectArray(m_modes, &frmMain::mnuOptionsSpotsSoundsModesFilter_Click);
    connectArray(m_refresh, &frmMain::mnuOptionsSpotsRefreshTimeSeconds_Click);
    // This shows the state m_spotMenus starts with; the user's saved choices come later, through
    // SetSpotOptionMenus.
    applySpotMenuState();

    // Window
    m_mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    m_mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    // The list of windows is made each time the menu opens, so opening or closing a screen needs
    // no update here.
    connect(m_mnuWindow, &QMenu::aboutToShow, this, &frmMain::rebuildWindowMenu);

    // Help
    m_mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(m_mnuHelp, QStringLiteral("mnuHelpScreen"), QStringLiteral("Screen")), &QAction::triggered, this,
            &frmMain::mnuHelpScreen_Click);
    connect(addItem(m_mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents")), &QAction::triggered,
            this, &frmMain::mnuHelpContents_Click);
    addScreenItem(m_mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About "), QStringLiteral("frmAbout"));
    // F1 asks for the page of the screen in front, also while the Help menu is hidden (sign-in)
    // and from the screens that are windows of their own.
    auto* helpKey = new QAction(this);
    helpKey->setObjectName(QStringLiteral("actHelpKey"));
    helpKey->setShortcut(QKeySequence::HelpContents);
    helpKey->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut works only when its action belongs to a widget. The window is used rather than
    // the Help menu, which can be hidden.
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, this, &frmMain::mnuHelpScreen_Click);

    // The pop-up menu of independent cities (the fixed-station screen shows it).
    m_mnuIndependentCities = new QMenu(QStringLiteral("Independent Cities "), this);
    m_mnuIndependentCities->setObjectName(QStringLiteral("mnuIndependentCities"));
    m_mnuIndependentCitiesNV = addSubMenu(m_mnuIndependentCities, QStringLiteral("mnuIndependentCitiesNV"),
                                          QStringLiteral("Independent Cities  - NV"));
    m_mnuIndependentCitiesVA = addSubMenu(m_mnuIndependentCities, QStringLiteral("mnuIndependentCitiesVA"),
                                          QStringLiteral("Independent Cities - VA"));
    m_mnuIndependentCitiesDC = addSubMenu(m_mnuIndependentCities, QStringLiteral("mnuIndependentCitiesDC"),
                                          QStringLiteral("Washington DC"));

    // Version: caption only.
    m_mnuVersion = bar->addAction(QStringLiteral("Version"));
    m_mnuVersion->setObjectName(QStringLiteral("mnuVersion"));
    // This brings the bar's own events to eventFilter, which refits the version caption when the
    // room in the bar changes.
    bar->installEventFilter(this);

    // Before sign-in only "Version" shows.
    for (QMenu* menu : {m_mnuFile, m_mnuLog, m_mnuTools, m_mnuPrint, m_mnuView, m_mnuOptions, m_mnuWindow, m_mnuHelp})
        menu->menuAction()->setVisible(false);
    // These three are hidden on their own as well, so making the Tools menu visible does not yet
    // show them.
    for (QAction* action : {m_mnuToolsBackupDatabases, m_mnuToolsDownload, m_mnuToolsRecalculateBook})
        action->setVisible(false);
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    // The names count from 1, as statusPanelText does, while the array counts from 0: m_panels[0]
    // is "sbStatusBarPanel_1".
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("sbStatusBarPanel_%1").arg(i + 1));
    }
    // The stretch of 1 gives the message panel the spare width. The other two, which show the date
    // and time, are permanent widgets: they stay at the right and a temporary message does not
    // cover them.
    bar->addWidget(m_panels[0], 1);
    bar->addPermanentWidget(m_panels[1]);
    bar->addPermanentWidget(m_panels[2]);
}

void frmMain::hideSignInMenus()
{
    // The other menus keep the visibility they have.
    for (QMenu* menu : {m_mnuFile, m_mnuView, m_mnuHelp, m_mnuWindow})
        menu->menuAction()->setVisible(false);
}

void frmMain::setVersionCaption(const QString& caption)
{
    // The caption is kept as it was given, line breaks included, so each later fit starts from the
    // full text and not from a shortened one.
    m_versionCaption = caption;
    m_mnuVersion->setToolTip(menuText(caption));
    fitVersionCaption();
}

void frmMain::fitVersionCaption()
{
    // The caption carries the data folder's path, which can be long: the menu bar would push it
    // (and the menus before it) out of sight. It keeps its start and end, the path's middle
    // gives way, and the whole text stays in the item's tool tip.
    if (m_fittingVersion)
        return;
    // Setting the item's text makes the bar send events to eventFilter. While this flag is set
    // they queue no new fit, so the fit does not set itself off again and again.
    m_fittingVersion = true;
    QMenuBar* bar = menuBar();
    // Until setVersionCaption has been called, the plain word "Version" stands in.
    const QString full = menuText(m_versionCaption.isEmpty() ? QStringLiteral("Version") : m_versionCaption);
    const QFontMetrics metrics(bar->font());
    // The full text goes in first, so a bar that has become wider gets back what an earlier fit
    // cut out.
    m_mnuVersion->setText(full);
    // What is left after the bar's margin and frame is the limit for the item's right edge.
    int room = bar->width() - bar->style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar)
               - bar->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    // A maximised screen of the workspace puts its window buttons in the bar's corners.
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget* buttons = bar->cornerWidget(corner); buttons && buttons->isVisible())
            room -= buttons->sizeHint().width();
    // Each round takes off a tenth of the width, but at least 8 pixels, and measures again where
    // the bar places the item. From 400 the widths are 360, 324 and 292; from 80 down the step is
    // 8, so the loop ends even when nothing fits. The last step can go below zero, hence the lower
    // limit of 0 for the elided text. A bar that is not visible is not measured and keeps the full
    // text.
    int width = metrics.horizontalAdvance(full);
    while (bar->isVisible() && bar->actionGeometry(m_mnuVersion).right() >= room && width > 0) {
        width -= qMax(8, width / 10);
        m_mnuVersion->setText(metrics.elidedText(full, Qt::ElideMiddle, qMax(0, width)));
    }
    m_fittingVersion = false;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A menu shown or hidden changes the room as a new width does, and so do the window buttons a
    // maximised screen puts in the bar's corners.
    const bool roomChanges = event->type() == QEvent::Resize || event->type() == QEvent::Show
                             || event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionAdded
                             || event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved;
    // m_versionFitDue joins a burst of events into one fit: the first event queues it and the
    // others find it already due.
    if (watched == menuBar() && roomChanges && !m_fittingVersion && !m_versionFitDue) {
        m_versionFitDue = true;
        // The fit waits until control is back in the event loop, so the bar has handled the
        // present event before it is measured. The flag is cleared before the fit, so that a later
        // event can queue another.
        QTimer::singleShot(0, this, [this] {
            m_versionFitDue = false;
            fitVersionCaption();
        });
    }
    // The event is passed on in every case; the filter just watches.
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::rebuildWindowMenu()
{
    // Clearing also deletes the actions made for the last opening, and their connections with
    // them.
    m_mnuWindow->clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        // The title comes from the screen itself, and from the sub-window when it holds no screen.
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The ampersand makes the digit after it the access key: the second window reads "2" and
        // its title, and is picked with 2.
        QAction* action = m_mnuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->activeSubWindow());
        // The window can be gone by the time the action is triggered. A QPointer turns null then,
        // and the click does nothing.
        connect(action, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                m_mdiArea->setActiveSubWindow(sub);
        });
    }
    // The screens that are windows of their own follow, so one hidden behind another is found.
    int number = int(windows.size());
    for (const QPointer<QWidget>& window : std::as_const(m_ownWindows)) {
        if (!window || !window->isVisible())
            continue;
        QAction* action = m_mnuWindow->addAction(QStringLiteral("&%1 %2").arg(++number).arg(window->windowTitle()));
        connect(action, &QAction::triggered, this, [window] {
            if (!window)
                return;
            // Only the minimised bit is cleared, so a window that was maximised before it was
            // minimised comes back maximised.
            if (window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            window->activateWindow();
        });
    }
}

// ---- Screens

QMdiSubWindow* frmMain::addChildScreen(QWidget* screen, Qt::WindowFlags flags)
{
    // The object name decides where the screen goes, so it must be set before the screen is passed
    // in.
    if (FormHelpers::ScreenKindOf(screen->objectName()) == FormHelpers::ScreenKind::TopLevel) {
        // Without a parent window: a window kept above the main window would hide the menus the
        // screen's own buttons open there. Nothing of it is left in the workspace.
        screen->setParent(nullptr);
        // Changing the window flags hides a widget, so the caller has to show the screen
        // afterwards.
        screen->setWindowFlags(Qt::Window | flags);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        // Windows closed since the last call have left null entries; they are dropped here so the
        // list does not grow with each opening.
        m_ownWindows.removeAll(nullptr);
        m_ownWindows.append(screen);
        // Null tells the caller that there is no sub-window to work with; the screen stands alone.
        return nullptr;
    }
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(screen, flags);
    // Closing the sub-window deletes it and the screen inside it, so a pointer to the screen must
    // not be kept past that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

QList<QWidget*> frmMain::loadedScreens() const
{
    // The result is a copy, workspace screens first and then the windows of their own. Hidden
    // screens are included, which matters for unposted work.
    QList<QWidget*> screens;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        if (sub->widget())
            screens << sub->widget();
    for (const QPointer<QWidget>& window : m_ownWindows)
        if (window)
            screens << window.data();
    return screens;
}

void frmMain::setScreenOpener(const QString& formName, ScreenOpener opener)
{
    // A second opener for the same form name replaces the first.
    m_screenOpeners.insert(formName, std::move(opener));
}

bool frmMain::openScreen(const QString& formName, const QString& role)
{
    // An empty function counts as no opener, since calling it would throw. True means that the
    // opener was called and says nothing of what it did.
    const auto it = m_screenOpeners.constFind(formName);
    if (it == m_screenOpeners.constEnd() || !*it)
        return false;
    (*it)(role);
    return true;
}

bool frmMain::openScreenOrNotice(const QString& formName, const QString& role)
{
    if (openScreen(formName, role))
        return true;
    ShowNotAvailableMessage(m_session);
    return false;
}

bool frmMain::activateScreen(const QString& formName)
{
    // The workspace is searched first, and a match there counts even if it is hidden. Among
    // top-level windows a hidden one is passed over, as raising it would show nothing.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == formName) {
            m_mdiArea->setActiveSubWindow(sub);
            sub->widget()->setFocus();
            return true;
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == formName && window->isVisible()) {
            window->raise();
            window->activateWindow();
            return true;
        }
    }
    return false;
}

QWidget* frmMain::activeScreen() const
{
    // An active window other than this one wins, be it a screen of its own or a dialog. While
    // another program is in front there is no active window, and the workspace decides.
    QWidget* window = QApplication::activeWindow();
    if (window && window != this)
        return window;
    // The workspace has no active sub-window while this window is not the active one. The current
    // sub-window still tells which screen was last in use, so that one is taken next.
    const QMdiSubWindow* sub = m_mdiArea->activeSubWindow();
    if (!sub)
        sub = m_mdiArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

// ---- Status bar and clock

QString frmMain::statusMessage() const { return m_panels[0]->text(); }
void frmMain::setStatusMessage(const QString& text) { m_panels[0]->setText(text); }

QString frmMain::statusPanelText(int panel) const
{
    // Panels are numbered 1 to 3; another number gives an empty text instead of reading outside
    // the array.
    if (panel < 1 || panel > 3)
        return {};
    return m_panels[panel - 1]->text();
}

void frmMain::updateUtcClock()
{
    // The session's values are refreshed first, and the panels are then filled from them, so the
    // status bar shows the same date and time as the other readers of those values.
    UpdateUTCClock(m_session);
    const CommonValues& values = m_session.commonValues();
    m_panels[1]->setText(values.utcDate);
    m_panels[2]->setText(values.utcTime);
}

void frmMain::timTimer_Timer()
{
    // The first tick does nothing but set the flag; the work starts with the second.
    if (!m_firstTickDone) {
        m_firstTickDone = true;
        return;
    }
    // A failing step never stops the clock or the steps after it.
    try {
        updateUtcClock();
    } catch (...) {
    }
    try {
        animateEntryScreen();
    } catch (...) {
    }
    try {
        blinkStatusMessage();
    } catch (...) {
    }
}

void frmMain::blinkStatusMessage()
{
    // The blinker is given the text now shown and answers with a new one only when it has to
    // change, so otherwise the panel is left as it is.
    if (const auto next = m_blinker.tick(m_panels[0]->text()))
        m_panels[0]->setText(*next);
}

QColor frmMain::indicatorColour(EntryScreenIndicators::BigRigColour colour) const
{
    // The preferences are read at each call, so a colour the user has changed shows the next time
    // the indicator's colour is set.
    const clsSettings& prefs = m_session.userSettings();
    switch (colour) {
    case EntryScreenIndicators::BigRigColour::Red:
        return BigRigRed;
    case EntryScreenIndicators::BigRigColour::Input:
        return ColorApplier::ToQColor(prefs.InputBoxBackColor());
    case EntryScreenIndicators::BigRigColour::Focus:
        return ColorApplier::ToQColor(clsSettings::FocusColor);
    case EntryScreenIndicators::BigRigColour::Locked:
        return ColorApplier::ToQColor(prefs.InputBoxLockedBackColor());
    }
    // The cases above cover the named colours; this return serves a value outside them.
    return ColorApplier::ToQColor(prefs.InputBoxBackColor());
}

void frmMain::animateEntryScreen()
{
    // The screen in front is asked for anew at each tick, so a screen behind it is not animated.
    // With no screen the name is empty and matches none of the names below.
    QWidget* screen = activeScreen();
    const QString name = screen ? screen->objectName() : QString();

    static const QStringList bigRigScreens = {QStringLiteral("frmLogEntryFixed"), QStringLiteral("frmLogEntryNetControl"),
                                              QStringLiteral("frmViewEditPrintLog"), QStringLiteral("frmLogEntryMobile")};
    if (bigRigScreens.contains(name)) {
        // The screen passes its flashing state through a dynamic property and its box by object
        // name, so this window needs no knowledge of the screen's type. If either is missing, the
        // step is skipped.
        const QVariant flash = screen->property("intFlashBigRig");
        auto* box = screen->findChild<QCheckBox*>(QStringLiteral("ckbBigRig"));
        if (flash.isValid() && box) {
            // The box's own colour is the memory between ticks: whether it is red now decides,
            // with the flash value and the focus, what it looks like next.
            const bool red = box->palette().color(QPalette::Window) == BigRigRed;
            if (const auto look = EntryScreenIndicators::bigRig(flash.toInt(), red, box->hasFocus())) {
                if (look->clearValue)
                    box->setChecked(false);
                // Caption, tool tip, tab stop, width and colour change together, and only when the
                // look asks for it. The visibility below is set whenever there is a look at all.
                // Widths are given in twips, 15 to the pixel: 1500 make 100 pixels, or more if the
                // text needs it.
                if (look->changeCaption) {
                    box->setText(look->caption);
                    box->setToolTip(look->toolTip);
                    box->setFocusPolicy(look->tabStop ? Qt::StrongFocus : Qt::NoFocus);
                    // The width the caption was given, or what it needs at the font in use.
                    box->setFixedWidth(std::max(look->widthTwips / 15, box->sizeHint().width()));
                    QPalette pal = box->palette();
                    pal.setColor(QPalette::Window, indicatorColour(look->colour));
                    box->setPalette(pal);
                    box->setAutoFillBackground(true);
                }
                box->setVisible(look->visible);
            }
        }
    }

    // The "My Operation" menu shows while the fixed-station screen is in front and hides for other
    // screens. The spots screen is the exception: it leaves the menu as it was.
    if (name == QLatin1String("frmLogEntryFixed")) {
        m_mnuOptionsMyOperation->setVisible(true);
        // The label's present text and visibility go into the given function, and its answer is
        // written back, so the label carries its own state from tick to tick. A screen without a
        // label of that name is left alone.
        const auto showLabel = [screen](const char* labelName, auto next) {
            if (auto* label = screen->findChild<QLabel*>(QLatin1String(labelName))) {
                const EntryScreenIndicators::Label now{label->text(), label->isVisible()};
                const EntryScreenIndicators::Label after = next(now);
                label->setText(after.caption);
                label->setVisible(after.visible);
            }
        };
        // The award test sets these flags while a call is entered on the screen.
        const ProgramFlags& stars = CountyHunterDirectory::of(m_session).flags();
        showLabel("lblPolarisGemini", [&stars](const EntryScreenIndicators::Label& now) {
            return EntryScreenIndicators::starLabel(stars.PolarisNeeded, stars.GeminiNeeded, now);
        });
        // With team logging off, the team mate's label keeps its text but is hidden, so its needs
        // do not show.
        const bool teamLogging = !m_teamLogging.isEmpty() && m_teamLogging[0]->isChecked();
        showLabel("lblPolarisGeminiTM", [&stars, teamLogging](const EntryScreenIndicators::Label& now) {
            if (!teamLogging)
                return EntryScreenIndicators::Label{now.caption, false};
            return EntryScreenIndicators::starLabel(stars.PolarisNeededTeamMate, stars.GeminiNeededTeamMate, now);
        });
        showLabel("lblQRPStatus", [this](const EntryScreenIndicators::Label& now) {
            return EntryScreenIndicators::qrpLabel(m_mnuOptionsPowerQRP->isChecked(), now);
        });
    } else if (name != QLatin1String("frmViewEditSpots")) {
        m_mnuOptionsMyOperation->setVisible(false);
    }
}

// ---- Menu handlers

void frmMain::mnuFileImportADIF_Click()
{
    // Without the call in the directory the import does not start: the user is told what to do
    // first and is taken to the Tools screen.
    if (!CountyHunters::IsCallInDirectory(m_session, m_session.currentCall())) {
        const QString call = m_session.currentCall();
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("You must:") + LineBreak + QStringLiteral("'Update From Master'") + LineBreak
                                    + QStringLiteral("First!") + LineBreak + QStringLiteral("To load your call into:")
                                    + LineBreak + QStringLiteral("'County Hunter - ") + call + QStringLiteral(".mdb'")
                                    + LineBreak,
                                Prompt::Icon::Exclamation);
        // No role is given, so the Tools screen opens without starting a tool.
        openScreenOrNotice(QStringLiteral("frmTools"));
        return;
    }
    openScreenOrNotice(QStringLiteral("frmImportADIF"));
}

void frmMain::mnuLogDXCC_Click()
{
    const QString call = m_session.currentCall();
    // Two calls get this screen, compared without regard to case. For any other call the item
    // answers with the notice.
    if (call.compare(QLatin1String("DUNMERE"), Qt::CaseInsensitive) == 0
        || call.compare(QLatin1String("BRENVIK"), Qt::CaseInsensitive) == 0)
        openScreenOrNotice(QStringLiteral("frmLogEntryDXCC"));
    else
        ShowNotAvailableMessage(m_session);
}

void frmMain::mnuOptionsMyOperation_Click(int index)
{
    // The index must be a position in the list, as connectArray passes it, because value() gives
    // null outside it. "Mobile" is passed to the fixed-station screen as "M", its first letter,
    // but is saved as the whole word.
    const QString caption = m_myOperation.value(index)->text();
    passMyOperationToFixedScreen(caption.at(0));
    saveMyOperationSetting(caption);
}

void frmMain::mnuOptionsCountyName_Click(int index)
{
    // The position in the menu picks the number of characters: 0 gives 3, 1 gives 4 and 2 gives 5.
    // The last entry, 0, belongs to "Full Name" and means no shortening.
    static constexpr int Lengths[] = {3, 4, 5, 0};
    if (index < 0 || index > 3)
        return;
    markCountyAbbreviationChanged();
    // The list fillers read the choice from the session; nothing is saved.
    m_session.commonValues().countyNameLength = Lengths[index];
}

void frmMain::mnuOptionsMRC_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    const QString spaces(15, QLatin1Char(' '));
    // Index 0 is the smaller card. The prompt shows the size as "3x5", while the setting saved
    // below holds it as "MRC3x5".
    const QString size = index == 0 ? QStringLiteral("3x5") : QStringLiteral("4x6");
    m_cardPrompt = QStringLiteral("Select 'Landscape'") + spaces + QStringLiteral("And") + spaces
                   + QStringLiteral("Paper Size ") + size + QStringLiteral(" Index card");
    showCardPaperComment(m_cardPrompt);
    saveCardSizeSetting(index == 0 ? QStringLiteral("MRC3x5") : QStringLiteral("MRC4x6"));
}

void frmMain::applySpotMenuState()
{
    // Actions and items are paired by position, and the loop stops at the shorter list, so lists
    // of different length cannot read past the end.
    const auto apply = [](const QList<QAction*>& actions, const auto& items) {
        for (int i = 0; i < actions.size() && i < int(items.size()); ++i)
            applyItem(actions[i], items[i]);
    };
    apply(m_sounds, m_spotMenus.sounds());
    apply(m_highlight, m_spotMenus.highlight());
    apply(m_bands, m_spotMenus.bands());
    apply(m_modes, m_spotMenus.modes());
    apply(m_refresh, m_spotMenus.refreshTimes());
    apply(m_teamLogging, m_spotMenus.teamLogging());
    if (m_mnuOptionsSpotsHighlight)
        m_mnuOptionsSpotsHighlight->menuAction()->setVisible(m_spotMenus.highlightMenuVisible());
}

void frmMain::SetSpotOptionMenus(const TeamMate& teamMate)
{
    // A true answer means that the refresh time has to be written back, so that group alone is
    // saved before the menus are redrawn.
    if (m_spotMenus.setInitial(SpotMenuPreferences::read(m_session.userSettings()), m_session.currentCall(), teamMate))
        writeSpotMenuSettings(SpotMenuPreferences::Group::RefreshTime);
    applySpotMenuState();
}

void frmMain::mnuOptionsSpotsSoundsOnOff_Click(int index)
{
    // Qt has already switched the clicked item's mark. The click goes to m_spotMenus, and the
    // redraw then sets each mark from that state, so the menu shows what was decided and not just
    // what Qt toggled. Saving comes last and names only the group concerned. The handlers for
    // highlight, bands, modes and refresh time work the same way.
    m_spotMenus.clickSounds(index);
    applySpotMenuState();
    writeSpotMenuSettings(SpotMenuPreferences::Group::Sounds);
}

void frmMain::mnuOptionsSpotsSoundTest_Click(int index)
{
    // The first item plays the sound of a new spot, any other the one for a county that cannot be
    // parsed.
    playSpotSound(index == 0 ? QStringLiteral("New") : QStringLiteral("Cannot Parse"));
}

void frmMain::mnuOptionsSpotsHighlightOnOff_Click(int index)
{
    m_spotMenus.clickHighlight(index);
    applySpotMenuState();
    writeSpotMenuSettings(SpotMenuPreferences::Group::Highlight);
}

void frmMain::mnuOptionsSpotsSoundsBandsFilter_Click(int index)
{
    m_spotMenus.clickBand(index);
    applySpotMenuState();
    writeSpotMenuSettings(SpotMenuPreferences::Group::Bands);
}

void frmMain::mnuOptionsSpotsSoundsModesFilter_Click(int index)
{
    m_spotMenus.clickMode(index);
    applySpotMenuState();
    writeSpotMenuSettings(SpotMenuPreferences::Group::Modes);
}

void frmMain::mnuOptionsSpotsRefreshTimeSeconds_Click(int index)
{
    m_spotMenus.clickRefreshTime(index);
    applySpotMenuState();
    writeSpotMenuSettings(SpotMenuPreferences::Group::RefreshTime);
}

void frmMain::mnuOptionsTeamLogging_Click(int index)
{
    m_spotMenus.clickTeamLogging(index);
    applySpotMenuState();
    // The entry screens are told after the state and the menus have changed, so a screen that asks
    // teamLoggingOn in response gets the new answer.
    teamLoggingChangedOnEntryScreens(index == SpotOptionMenus::TeamLoggingYes);
    writeSpotMenuSettings(SpotMenuPreferences::Group::TeamLogging);
}

void frmMain::setIndependentCityItems(const IndependentCityMenus& menus)
{
    // A menu is emptied before it is filled, which deletes the old actions, so a second call
    // leaves no doubles. Each new action keeps its own copy of the city's id and caption and does
    // not depend on the list passed in.
    const auto fill = [this](QMenu* menu, const QList<IndependentCityItem>& items) {
        menu->clear();
        for (const IndependentCityItem& item : items) {
            QAction* action = menu->addAction(item.caption);
            action->setObjectName(QStringLiteral("mnuIndependentCity_%1").arg(item.cityId));
            connect(action, &QAction::triggered, this,
                    [this, cityId = item.cityId, caption = item.caption] { mnuIndependentCity_Click(cityId, caption); });
        }
    };
    fill(m_mnuIndependentCitiesDC, menus.dc);
    fill(m_mnuIndependentCitiesNV, menus.nv);
    fill(m_mnuIndependentCitiesVA, menus.va);
}

void frmMain::mnuIndependentCity_Click(qint64 cityId, const QString& caption)
{
    // Index 0 is the heading of a menu.
    if (cityId == 0)
        return;
    m_independentCityCaption = caption;
    const bool virginia = cityId != 5001 && cityId != 5002;
    const QString state = virginia ? caption.right(2) : QString();
    loadIndependentCityCounties(cityId, state);
}

void frmMain::setHelpCaption(const QString& caption)
{
    // The item is found by the name buildMenus gave it, and without it the call does nothing.
    if (auto* item = findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        item->setText(caption);
}

void frmMain::mnuHelpScreen_Click()
{
    // The page of the screen in front: an open window of its own, else the active child
    // screen, else the main window itself.
    const QWidget* screen = activeScreen();
    // With no screen in front, this window's own object name picks the help page.
    const QString formName = screen ? screen->objectName() : objectName();
    // Without a page there is nothing to show, and the help window is left as it is.
    if (const std::optional<QString> page = m_help.PageFor(formName, windowTitle()))
        showHelpPage(*page);
}

void frmMain::mnuHelpContents_Click()
{
    if (const std::optional<QString> page = m_help.Contents(windowTitle()))
        showHelpPage(*page);
}

void frmMain::showScreenHelpAt(const QString& formName, const QString& anchor)
{
    // The form is named by the caller here, so the page need not be that of the screen in front.
    if (const std::optional<QString> page = m_help.PageFor(formName, windowTitle()))
        showHelpPage(*page, anchor);
}

void frmMain::showHelpPage(const QString& path, const QString& anchor)
{
    // The help window is made when it is first needed and then used again, so a new page replaces
    // the old one instead of opening another window. As a child of this window it is deleted with
    // it.
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(this);
    m_helpWindow->setContentsPage(m_help.ContentsPath());
    m_helpWindow->showPage(path, anchor);
}

// ---- Settings and neighbouring screens not yet built

void frmMain::writeSpotMenuSettings(SpotMenuPreferences::Group group)
{
    SpotMenuPreferences::write(m_session.userSettings(), m_spotMenus.settings(), group);
}

void frmMain::saveMyOperationSetting(const QString& caption)
{
    // The value is set in the settings object first and then saved; setting it alone would not
    // write it.
    clsSettings& prefs = m_session.userSettings();
    prefs.setMyOperation(caption);
    prefs.SaveMisc();
}

void frmMain::saveCardSizeSetting(const QString& size)
{
    clsSettings& prefs = m_session.userSettings();
    prefs.setPreferenceMRCSize(size);
    prefs.SavePreferences();
}


bool frmMain::teamLoggingOn() const
{
    // Item 0 is "Yes". Before the menus are built the list is empty and the answer is false.
    return !m_teamLogging.isEmpty() && m_teamLogging[0]->isChecked();
}

void frmMain::passMyOperationToFixedScreen(QChar letter)
{
    // The fixed-station screen's cmbMyOperation takes the letter; its own handler locks or
    // unlocks my station.
    for (QWidget* screen : loadedScreens()) {
        // Every loaded screen is looked at, so a fixed-station screen behind another one gets the
        // letter too.
        if (screen->objectName() != QLatin1String("frmLogEntryFixed"))
            continue;
        if (auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cmbMyOperation"))) {
            // The whole entry must equal the letter, in upper or lower case. If the list has no
            // such entry the index is -1 and the choice stays as it was.
            const int index = combo->findText(QString(letter), Qt::MatchFixedString);
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
    }
}

void frmMain::markCountyAbbreviationChanged()
{
    // The entry screens (fixed, mobile, contest) redraw their county names.
    MarkCountyNamesChangedOnFixedScreen(*this);
    MarkCountyNamesChangedOnMobileScreen(*this);
}

void frmMain::showCardPaperComment(const QString&)
{
    // The card screen's lblPaperSizeComment shows the prompt.
}

void frmMain::teamLoggingChangedOnEntryScreens(bool on)
{
    // The mobile screen's ckbTeamMateLog and the fixed-station screen's needs grids follow.
    TeamLoggingChangedOnMobileScreen(*this, on);
}

void frmMain::loadIndependentCityCounties(qint64 cityId, const QString&)
{
    // The fixed-station screen takes the state from the city's counties themselves.
    PassIndependentCityToFixedScreen(*this, cityId);
}

std::shared_ptr<SoundPlayer> frmMain::soundPlayer()
{
    // The player is made on the first request and then shared. A caller that keeps the pointer
    // keeps the player alive, even past this window.
    if (!m_soundPlayer)
        m_soundPlayer = std::make_shared<DesktopSoundPlayer>();
    return m_soundPlayer;
}

void frmMain::playSpotSound(const QString& kind)
{
    SpotSound::PlaySpotSound(m_session, *soundPlayer(), m_spotMenus, kind, {}, false);
}

void frmMain::stopSpotsScreen()
{
    // When no spots screen is loaded there is nothing to stop.
    if (frmViewEditSpots* spots = LoadedSpotsScreen(*this))
        spots->StopRun();
}

bool frmMain::kwikLogImportRunning() const
{
    // The import screen tells of its work through a dynamic property. A window without that
    // property counts as not importing.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmImportKwikLog") && window->property("blnImportingKwiklog").toBool())
            return true;
    }
    return false;
}

void frmMain::runPendingProgramUpdate()
{
    // Downloaded programs are saved for the user and never run by Vurida.
}

void frmMain::GetVersionNumbers(VersionCheck::Caller caller)
{
    // The wait cursor is set and events are handled once before the work begins, so the cursor
    // shows while the reading goes on. Override cursors are stacked, so each one set needs one
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    const std::optional<QString> caption = VersionCheck::GetVersionNumbers(m_session, *m_InetFiles, caller);
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    // With no answer the captions, the stored version and the main menus stay as they were.
    if (!caption)
        return;
    if (auto* item = findChild<QAction*>(QStringLiteral("mnuToolsDownloadMaster")))
        item->setText(*caption);
    // The caption is taken to start with "Master - ", nine characters, and what follows is the
    // version: "Master - X" leaves "X".
    m_latestMasterVersion = caption->mid(QStringLiteral("Master - ").size()).trimmed();
    // The main menu tells the user when the web holds a newer master than the shared database.
    const QDate latest = VersionCheck::ReadDate(m_latestMasterVersion, m_session.commonValues().shortDateFormat);
    QDate local;
    try {
        local = MasterVersion::GetMasterVersion(m_session);
    } catch (const std::exception&) {
        local = QDate(); // an unknown local master gives no notice
    }
    // Each main menu gets both dates. One that is visible is activated again so that it can show
    // the result at once, and a hidden one just keeps the dates.
    for (auto* menu : findChildren<frmMainMenu*>()) {
        menu->setMasterVersions(local, latest);
        if (menu->isVisible())
            menu->Form_Activate();
    }
}

// ---- Ending

void frmMain::closeEvent(QCloseEvent* event)
{
    // This tells QuitLogger that the window is already closing, so it does not call close a second
    // time. It is taken back below if the closing is refused.
    m_closing = true;
    // The place is saved even if the closing is refused afterwards. A minimised window is not
    // saved. For a maximised or full-screen window the normal rectangle is saved, so the next
    // start does not take the whole screen for the window's own size.
    if (!isMinimized()) {
        const QRect rect = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
        MainWindowGeometry::save(m_session.settings(), rect);
    }
    // The order of the tests counts, because QuitLogger does the actual ending and must run only
    // when the first two let it. If the program is already quitting, or a KwikLog import is
    // running, the window closes without calling it. Only a refusal from QuitLogger keeps the
    // window open.
    if (!m_quitting && !kwikLogImportRunning() && !QuitLogger()) {
        m_closing = false;
        event->ignore();
        return;
    }
    event->accept();
}

bool frmMain::settleUnpostedScreens()
{
    for (QWidget* screen : loadedScreens()) {
        // UnpostedWork is an interface that some screens implement beside their widget class, so
        // the cast goes across to it and gives null for the others.
        auto* work = dynamic_cast<UnpostedWork*>(screen);
        if (!work || work->unpostedSummary().isEmpty())
            continue;
        // The question comes over the screen it is about.
        if (screen->isWindow()) {
            if (screen->isMinimized())
                screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
            screen->raise();
            screen->activateWindow();
        }
        // The first refusal ends the round and with it the closing. Screens asked before it stay
        // settled, and those after it are not asked.
        if (!UnpostedQuestions::SettleBeforeClosing(m_session.prompt(), *work))
            return false;
    }
    return true;
}

void frmMain::EndWithoutQuestions()
{
    // An ending already under way is not started twice, which also ends a repeat queued by the
    // timer below.
    if (m_quitting)
        return;
    // A question open now has no one to answer it: it is closed, and the ending waits until the
    // code that asked has gone on.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A dialog is rejected, so the code waiting for it gets the answer for cancel. Another
        // kind of modal window is just closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // The code that asked continues only after this function returns to the event loop, hence
        // the new call from there. With two questions open on top of each other, it takes two
        // rounds before the ending goes on.
        QTimer::singleShot(0, this, &frmMain::EndWithoutQuestions);
        return;
    }
    for (QWidget* screen : loadedScreens()) {
        auto* work = dynamic_cast<UnpostedWork*>(screen);
        if (!work)
            continue;
        // Only a screen with something unposted is asked to keep it. An empty error means that it
        // was kept. A failure is printed and the ending goes on, since no one is there to decide.
        if (!work->unpostedSummary().isEmpty()) {
            const QString error = work->keepUnposted();
            // What cannot be kept is at least named where a logout leaves its messages.
            if (!error.isEmpty())
                std::fprintf(stderr, "%s: %s could not be kept: %s\n", qUtf8Printable(work->unpostedTitle()),
                             qUtf8Printable(work->unpostedSummary()), qUtf8Printable(error));
        }
        // This is called for each screen with the interface, also when it had nothing unposted,
        // and before QuitLogger closes the windows.
        work->endWithoutQuestions();
    }
    // With this set, QuitLogger skips the questions about unposted work, which has been dealt with
    // above.
    m_endingUnasked = true;
    QuitLogger();
}

bool frmMain::QuitLogger()
{
    // Closing windows further down can lead back here; the second call reports success and does
    // nothing.
    if (m_quitting)
        return true;
    // This is the one place where quitting can be refused, and it comes before anything is
    // stopped, so a refusal leaves the program running as before.
    if (!m_endingUnasked && !settleUnpostedScreens())
        return false;
    // The spots screen is stopped while it is still loaded. An error here, as in the blocks below,
    // must not keep the program from ending.
    try {
        stopSpotsScreen();
    } catch (...) {
    }
    // The flag is set before the windows are closed, so that closeEvent, when close is called
    // below, accepts at once instead of calling this function again.
    m_quitting = true;
    m_timTimer->stop();
    // A page read still waiting would keep the ending program busy.
    m_InetFiles->Cancel();
    try {
        // The workspace is emptied first, then the other visible windows are closed. This window
        // is left out of the loop, because it is either closing already or is closed below.
        m_mdiArea->closeAllSubWindows();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible())
                window->close();
        }
        // With File > Exit the call comes from closeEvent and the window is closing already. When
        // QuitLogger is called directly, as from EndWithoutQuestions, the window still has to be
        // closed here.
        if (!m_closing)
            close();
        // Events waiting from the closed windows are handled before the event loop is told to end.
        QCoreApplication::processEvents();
    } catch (...) {
    }
    try {
        runPendingProgramUpdate();
    } catch (...) {
    }
    // This only asks the event loop to end with code 0. The function still returns, and closeEvent
    // needs the true below to accept the closing.
    QCoreApplication::exit(0);
    return true;
}
