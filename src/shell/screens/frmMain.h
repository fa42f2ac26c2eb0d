// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/ContextHelp.h"
#include "shell/EntryScreenIndicators.h"
#include "shell/MenuActions.h"
#include "spots/SpotMenuPreferences.h"
#include "spots/SpotOptionMenus.h"
#include "shell/StartupHousekeeping.h"
#include "shell/StatusMessageBlinker.h"
#include "shell/screens/HelpWindow.h"
#include "shell/screens/frmSplash.h"
#include "directory/TeamMate.h"
#include "shell/VersionCheck.h"
#include "widgets/MainWindowHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class HttpClient;
class Session;
class SoundPlayer;

// The main window: holds every child screen in its workspace, carries the menus through which
// each screen is reached, shows the UTC clock and blinking messages in its status bar, and ends
// the program through QuitLogger. Its load shows the sign-in screen.
class frmMain : public QMainWindow, public MainWindowHost
{
    Q_OBJECT

public:
    // The window's size on a first run, before the user has left one.
    static constexpr QSize DefaultSize{1024, 720};

    explicit frmMain(Session& session, QWidget* parent = nullptr);
    ~frmMain() override;

    Session& session() const override { return m_session; }
    QMdiArea* mdiArea() const override { return m_mdiArea; }
    // The sign-in screen while it is loaded.
    frmSplash* signInScreen() const { return m_splash; }

    QMdiSubWindow* addChildScreen(QWidget* screen, Qt::WindowFlags flags = {}) override;
    QList<QWidget*> loadedScreens() const override;

    // The one place where the menus reach other screens: each screen's module registers how it
    // is opened. role is the log screen's role text or the Tools screen's mode. openScreen does
    // nothing for a screen that has no opener yet.
    void setScreenOpener(const QString& formName, ScreenOpener opener) override;
    bool openScreen(const QString& formName, const QString& role = {}) override;
    // The same, telling the user when the screen is not there yet (the menu items and the menu
    // screens' buttons).
    bool openScreenOrNotice(const QString& formName, const QString& role = {}) override;
    // Gives an open screen the focus; false when it is not open.
    bool activateScreen(const QString& formName);

    // Panel 1 (messages) and panels 2 and 3 (UTC date and time) of the status bar.
    QString statusMessage() const;
    void setStatusMessage(const QString& text) override;
    QString statusPanelText(int panel) const;

    // The "Version" menu: its caption as set (line breaks included).
    QString versionCaption() const { return m_versionCaption; }
    void setVersionCaption(const QString& caption);

    // The sign-in screen hides "&File", "&View", "&Help" and "&Window" (ShowAllMenus and
    // ShowMainMenus over menuBar() show them again).
    void hideSignInMenus();

    // The spot option and Team Logging menus from the current preferences.
    void SetSpotOptionMenus(const TeamMate& teamMate);
    const SpotOptionMenus& spotOptionMenus() const { return m_spotMenus; }
    // The player of the spot alerts (the desktop's unless a test gives its own).
    std::shared_ptr<SoundPlayer> soundPlayer() override;
    void setSoundPlayer(std::shared_ptr<SoundPlayer> player) { m_soundPlayer = std::move(player); }

    // The items of the independent-city pop-up menu, read at sign-in.
    void setIndependentCityItems(const IndependentCityMenus& menus);
    QMenu* independentCitiesMenu() const { return m_mnuIndependentCities; }
    QString independentCityCaption() const { return m_independentCityCaption; }

    QString cardPrompt() const { return m_cardPrompt; }
    // The settings screen's card size choice sets the prompt too.
    void setCardPrompt(const QString& prompt) { m_cardPrompt = prompt; }

    // Where the help pages are looked for (beside the program unless set otherwise), and the
    // help window once a page has been asked for.
    ContextHelp& contextHelp() { return m_help; }
    HelpWindow* helpWindow() const { return m_helpWindow; }
    // Help > "This Screen": its caption, and the page of the screen in front.
    void setHelpCaption(const QString& caption) override;
    void showScreenHelp() override { mnuHelpScreen_Click(); }
    // The help page of a screen at one of its parts (an anchor of the page).
    void showScreenHelpAt(const QString& formName, const QString& anchor);

    // The web version check: reads the versions page and puts the latest master's date on the
    // "Download" > "Master" item; the date is kept for the Tools screen's version grid.
    void GetVersionNumbers(VersionCheck::Caller caller);
    QString latestMasterVersion() const { return m_latestMasterVersion; }
    HttpClient& InetFiles() const { return *m_InetFiles; }

    bool isQuitting() const override { return m_quitting; }
    // The Team Logging item "Yes" is checked.
    bool teamLoggingOn() const override;
    // Ends the program: asks about every screen holding contacts not yet posted (post them,
    // discard them, or stay), then stops the clock and the spots screen, closes every screen,
    // quits. False when the user stays.
    bool QuitLogger();
    // Ends the program when no one can answer (a signal at logout, kill, Ctrl+C): every screen
    // keeps what it has not yet posted for its next start, then the program quits as above.
    void EndWithoutQuestions();

    // One tick of the one-second clock (public so the clock can be driven directly).
    void timTimer_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The "Version" caption shortened in its middle to the room the menus leave it.
    void fitVersionCaption();
    void MDIForm_Load();
    void buildMenus();
    void buildStatusBar();
    QAction* addItem(QMenu* menu, const QString& objectName, const QString& caption);
    QAction* addScreenItem(QMenu* menu, const QString& objectName, const QString& caption, const QString& formName,
                           const QString& role = {});
    QAction* addNoticeItem(QMenu* menu, const QString& objectName, const QString& caption);
    // An item that does what the menu screen's button of that index does.
    QAction* addButtonItem(QMenu* menu, const QString& objectName, const QString& caption,
                           const QList<MenuActions::Button>& buttons, int index);
    QList<QAction*> addArray(QMenu* menu, const QString& baseName, const QStringList& captions, bool checkable);
    QMenu* addSubMenu(QMenu* menu, const QString& objectName, const QString& caption);
    QWidget* activeScreen() const;
    QColor indicatorColour(EntryScreenIndicators::BigRigColour colour) const;
    void updateUtcClock();
    void animateEntryScreen();
    void blinkStatusMessage();
    void rebuildWindowMenu();
    void applySpotMenuState();

    void mnuFileImportADIF_Click();
    void mnuLogDXCC_Click();
    void mnuOptionsMyOperation_Click(int index);
    void mnuOptionsCountyName_Click(int index);
    void mnuOptionsMRC_Click(int index);
    void mnuOptionsSpotsSoundsOnOff_Click(int index);
    void mnuOptionsSpotsSoundTest_Click(int index);
    void mnuOptionsSpotsHighlightOnOff_Click(int index);
    void mnuOptionsSpotsSoundsBandsFilter_Click(int index);
    void mnuOptionsSpotsSoundsModesFilter_Click(int index);
    void mnuOptionsSpotsRefreshTimeSeconds_Click(int index);
    void mnuOptionsTeamLogging_Click(int index);
    void mnuIndependentCity_Click(qint64 cityId, const QString& caption);
    void mnuHelpScreen_Click();
    void mnuHelpContents_Click();
    void showHelpPage(const QString& path, const QString& anchor = {});

    // The preferences behind the menus.
    void writeSpotMenuSettings(SpotMenuPreferences::Group group);
    void saveMyOperationSetting(const QString& caption);
    void saveCardSizeSetting(const QString& size);
    // Reaching screens and services that later parts provide; each does nothing until then.
    void passMyOperationToFixedScreen(QChar letter);
    void markCountyAbbreviationChanged();
    void showCardPaperComment(const QString& prompt);
    void teamLoggingChangedOnEntryScreens(bool teamLogging);
    void loadIndependentCityCounties(qint64 cityId, const QString& state);
    void playSpotSound(const QString& kind);
    void stopSpotsScreen();
    bool kwikLogImportRunning() const;
    // Asks each screen holding work not yet posted; false as soon as the user stays.
    bool settleUnpostedScreens();
    void runPendingProgramUpdate();

    Session& m_session;
    ContextHelp m_help;
    QPointer<HelpWindow> m_helpWindow;
    QMdiArea* m_mdiArea;
    QTimer* m_timTimer;
    HttpClient* m_InetFiles;
    QString m_latestMasterVersion;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
    QPointer<frmSplash> m_splash;
    StatusMessageBlinker m_blinker;
    SpotOptionMenus m_spotMenus;
    std::shared_ptr<SoundPlayer> m_soundPlayer;
    QHash<QString, ScreenOpener> m_screenOpeners;
    // The screens that are windows of their own; the main window deletes those still open when it goes.
    QList<QPointer<QWidget>> m_ownWindows;

    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuLog = nullptr;
    QMenu* m_mnuTools = nullptr;
    QMenu* m_mnuPrint = nullptr;
    QMenu* m_mnuView = nullptr;
    QMenu* m_mnuOptions = nullptr;
    QMenu* m_mnuWindow = nullptr;
    QMenu* m_mnuHelp = nullptr;
    QMenu* m_mnuIndependentCities = nullptr;
    QMenu* m_mnuIndependentCitiesNV = nullptr;
    QMenu* m_mnuIndependentCitiesVA = nullptr;
    QMenu* m_mnuIndependentCitiesDC = nullptr;
    QMenu* m_mnuOptionsSpotsHighlight = nullptr;
    QAction* m_mnuVersion = nullptr;
    QAction* m_mnuToolsBackupDatabases = nullptr;
    QAction* m_mnuToolsDownload = nullptr;
    QAction* m_mnuToolsRecalculateBook = nullptr;
    QAction* m_mnuToolsUpdateFromMaster = nullptr;
    QAction* m_mnuOptionsMyOperation = nullptr;
    QAction* m_mnuOptionsPowerQRP = nullptr;
    QList<QAction*> m_myOperation;
    QList<QAction*> m_countyName;
    QList<QAction*> m_mrcSize;
    QList<QAction*> m_sounds;
    QList<QAction*> m_highlight;
    QList<QAction*> m_bands;
    QList<QAction*> m_modes;
    QList<QAction*> m_refresh;
    QList<QAction*> m_teamLogging;

    QString m_versionCaption;
    bool m_fittingVersion = false;
    bool m_versionFitDue = false;
    QString m_independentCityCaption;
    QString m_cardPrompt;
    bool m_firstTickDone = false;
    bool m_quitting = false;
    bool m_closing = false;
    // Ending on a signal: no screen asks anything any more.
    bool m_endingUnasked = false;
};
