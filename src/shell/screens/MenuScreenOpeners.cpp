// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/MenuScreenOpeners.h"
#include "books/screens/frmViewEditBookSummary.h"
#include "directory/MasterRebuild.h"
#include "core/Session.h"
#include "directory/screens/frmNewCH.h"
#include "directory/screens/frmViewEditCountyHunters.h"
#include "directory/screens/frmViewLastNumbers.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "logging/screens/frmLogEntryDXCC.h"
#include "logging/screens/frmLogEntryMobile.h"
#include "needs/screens/ViewEditBookOpener.h"
#include "platform/screens/DesktopUrlOpener.h"
#include "qso/RecentCallsList.h"
#include "reports/printer/clsPrintBook.h"
#include "reports/screens/CardScreenOpener.h"
#include "reports/screens/PaperPrinter.h"
#include "reports/screens/ReportPreview.h"
#include "reports/screens/frmPrintBook.h"
#include "reports/screens/frmPrintNeeds.h"
#include "runs/LogViews.h"
#include "runs/screens/ImportProblemsOpener.h"
#include "runs/screens/LogScreenOpener.h"
#include "runs/screens/frmLogEntryNetControl.h"
#include "runs/screens/frmLogEntryZelorContest.h"
#include "platform/Prompt.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "spots/ClusterLines.h"
#include "spots/SpotsState.h"
#include "spots/clsCluster.h"
#include "spots/clsSpot.h"
#include "spots/screens/ViewEditSpotsOpener.h"
#include "spots/screens/frmViewEditSpots.h"
#include "shell/screens/DirectoryScreenOpeners.h"
#include "shell/screens/HelpWindow.h"
#include "shell/screens/LoadedScreen.h"
#include "shell/screens/frmLogMenu.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmMainMenu.h"
#include "shell/screens/frmMapMenu.h"
#include "shell/screens/frmPrintMenu.h"
#include "shell/screens/frmScreenMap.h"
#include "shell/screens/frmViewEditMenu.h"
#include "shell/screens/frmViewEditSettings.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace {

// Stores an opener under formName that first looks for a loaded Screen of that name and builds one
// only when there is none, so opening a menu twice shows the same widget. prepare runs once per
// built screen, before it joins the main window; an empty one is skipped. ShowScreen and
// Form_Activate run on both paths. Form_Activate comes last because it gives the first button the
// focus, which Qt can give only to a widget that is showing. The other openers here follow the
// same pattern with their own services.
template <typename Screen>
void registerMenu(frmMain& main, const QString& formName, std::function<void(Screen*)> prepare = {})
{
    // The opener runs long after this function has returned, so formName and prepare are captured
    // by value; main is held by reference and has to outlive the opener.
    main.setScreenOpener(formName, [&main, formName, prepare](const QString&) {
        Screen* screen = loadedScreen<Screen>(main, formName);
        if (!screen) {
            screen = new Screen(main);
            if (prepare)
                prepare(screen);
            // Full-screen menus without a frame of their own, like the sign-in screen: they are
            // left through their buttons, and the main window keeps its own caption.
            main.addChildScreen(screen, Qt::FramelessWindowHint);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

// The spot line goes on the spots screen's cluster session, which the entry screens check is
// logged on before they call this.
void sendClusterSpot(frmMain& main, const ClusterSpotPost& post)
{
    // The spots screen is looked up at each call and no pointer to it is kept, because it may be
    // closed between two spots. With none loaded nothing is sent.
    if (frmViewEditSpots* spots = LoadedSpotsScreen(main))
        spots->SendClusterSpot(post);
}

} // namespace

// The menus and the screens whose openers are defined below are not built here; each is made when
// its opener first runs. The print, county-hunter and settings openers are called without their
// optional arguments, so they get the defaults.
void RegisterMenuScreenOpeners(frmMain& main)
{
    // Only the main menu needs a prepare step: it is handed the rebuild of the master tables as a
    // callback, so the menu itself needs no knowledge of MasterRebuild.
    registerMenu<frmMainMenu>(main, MenuActions::MainMenuForm, [&main](frmMainMenu* menu) {
        menu->setMasterRebuild([&main](QListWidget* tablesUpdated, UCThinking* progress) {
            // The MasterRebuild is a temporary that lives for this one call, so every run starts
            // with a new one. Each line it reports becomes an item of the list the menu passed in,
            // and progress is dereferenced, so the menu must pass a real widget.
            MasterRebuild(main.session(), *progress, [tablesUpdated](const QString& line) { tablesUpdated->addItem(line); })
                .RebuildMasterTables();
        });
    });
    registerMenu<frmLogMenu>(main, MenuActions::LogMenuForm);
    registerMenu<frmPrintMenu>(main, MenuActions::PrintMenuForm);
    registerMenu<frmViewEditMenu>(main, MenuActions::ViewEditMenuForm);
    registerMenu<frmMapMenu>(main, MenuActions::MapMenuForm);
    RegisterPrintBookOpener(main);
    RegisterPrintNeedsOpener(main);
    RegisterCardScreenOpener(main);
    RegisterLogEntryFixedOpener(main);
    RegisterLogEntryMobileOpener(main);
    RegisterLogEntryNetControlOpener(main);
    RegisterLogEntryZelorContestOpener(main);
    RegisterLogEntryDXCCOpener(main);
    RegisterBookSummaryOpener(main);
    RegisterViewEditBookOpener(main, [&main](const QString& book) {
        // The printer and the book printer are made anew for each view. The printer is a local
        // declared first because clsPrintBook is given it and must not outlive it.
        PaperPrinter printer(main.mdiArea());
        clsPrintBook(main.session(), printer).View(book);
    });
    RegisterLastNumbersOpener(main);
    RegisterCountyHuntersOpener(main);
    RegisterCountyHunterMiscOpener(main);
    RegisterClubScreenOpener(main);
    RegisterLogScreenOpener(main);
    RegisterSettingsOpener(main);
    RegisterImportProblemsOpener(main);
    RegisterScreenMapOpener(main);
}

void RegisterScreenMapOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmScreenMap::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmScreenMap* screen = loadedScreen<frmScreenMap>(main, formName);
        if (!screen) {
            screen = new frmScreenMap(main);
            main.addChildScreen(screen);
        }
        // The screen map takes no services and has no Form_Load; a map already loaded goes
        // straight to being shown and activated.
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLogEntryFixedOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmLogEntryFixed::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmLogEntryFixed* screen = loadedScreen<frmLogEntryFixed>(main, formName);
        if (!screen) {
            // The services are the screen's only way to reach the main window: its constructor
            // gets just the session and these callbacks. They are filled once per built screen and
            // moved into it, so services must not be used after the constructor call.
            frmLogEntryFixed::Services services;
            services.showScreen = [&main](const QString& form) {
                // The log screen opened from here shows today's QSOs and returns here.
                if (!main.isQuitting())
                    main.openScreenOrNotice(form, form == QLatin1String("frmViewEditPrintLog") ? LogRoles::Today : QString());
            };
            // Asked through a callback rather than passed as a bool, so the screen gets the
            // option's present state each time it asks, even when it was changed after the screen
            // was built.
            services.teamLogging = [&main] { return main.teamLoggingOn(); };
            services.independentCitiesMenu = [&main] { return main.independentCitiesMenu(); };
            services.similarCalls = [&main](const QString& callerForm, const QString& calls) {
                // The calling screen is looked up by name when the call is made. If it is no
                // longer loaded the lookup gives null, and OpenNewCallsScreen then puts the modal
                // window over the main window.
                return OpenNewCallsScreen(main, loadedScreen<QWidget>(main, callerForm), calls);
            };
            services.enableCountyNameOption = [&main](bool enabled) {
                // The submenu is found by its object name, so renaming mnuOptionsCountyName would
                // make this do nothing without an error. The menu's own action is its entry in the
                // parent menu; disabling that entry closes off the whole submenu.
                if (auto* countyName = main.findChild<QMenu*>(QStringLiteral("mnuOptionsCountyName")))
                    countyName->menuAction()->setEnabled(enabled);
            };
            // "Spot this Mobile" sends the spot line on the spots screen's cluster session.
            services.spotThisMobile = [&main](const FixedEntryRules::SpotFromEntry& spot) {
                // The entry screen has its own spot type, so the fields are copied one by one into
                // the type the cluster session takes. A field added to ClusterSpotPost has to be
                // filled here and in the mobile screen's opener too.
                ClusterSpotPost post;
                post.calls = spot.calls;
                post.state = spot.state;
                post.county = spot.county;
                post.countyLine = spot.countyLine;
                post.frequency = spot.frequency;
                post.mode = spot.mode;
                post.subMode = spot.subMode;
                sendClusterSpot(main, post);
            };
            // Posting the contact is wired in with the recent-QSOs grid.
            screen = new frmLogEntryFixed(main.session(), std::move(services));
            main.addChildScreen(screen);
            // Form_Load runs once for each built screen, after it has joined the main window;
            // Form_Activate runs at every opening. Work that must be repeated on return therefore
            // belongs in Form_Activate.
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLogEntryMobileOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmLogEntryMobile::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmLogEntryMobile* screen = loadedScreen<frmLogEntryMobile>(main, formName);
        if (!screen) {
            frmLogEntryMobile::Services services;
            // The common screenShower serves here; the fixed-station screen has a callback of its
            // own because it must pass the log screen a role.
            services.showScreen = screenShower(main);
            services.teamLogging = [&main] { return main.teamLoggingOn(); };
            services.similarCalls = [&main](const QString& callerForm, const QString& calls) {
                return OpenNewCallsScreen(main, loadedScreen<QWidget>(main, callerForm), calls);
            };
            // "Spot My Location" sends the spot line on the spots screen's cluster session.
            services.spotMyLocation = [&main](const SpotHandOver::Spot& spot) {
                // SpotHandOver::Spot carries the same seven values as the fixed screen's spot
                // under capitalized names; both end up in a ClusterSpotPost and take the same way
                // out through sendClusterSpot.
                ClusterSpotPost post;
                post.calls = spot.Calls;
                post.state = spot.State;
                post.county = spot.County;
                post.countyLine = spot.CountyLine;
                post.frequency = spot.Frequency;
                post.mode = spot.Mode;
                post.subMode = spot.SubMode;
                sendClusterSpot(main, post);
            };
            screen = new frmLogEntryMobile(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLogEntryNetControlOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmLogEntryNetControl::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmLogEntryNetControl* screen = loadedScreen<frmLogEntryNetControl>(main, formName);
        if (!screen) {
            // Net control is kept in the net-control calls' logs; any other log has no tables for it.
            if (!frmLogEntryNetControl::LogHoldsNetControl(main.session())) {
                // The check is made only when a new screen would be built; a net-control screen
                // already loaded is shown again without it. The notice comes before the change of
                // screen, so the user knows why the Log Menu appears.
                main.session().prompt().tell(QStringLiteral("Log Entry - Net Control"), frmLogEntryNetControl::NotANetControlLogText(),
                                             Prompt::Icon::Information);
                main.openScreenOrNotice(MenuActions::LogMenuForm);
                // Leaves before ShowScreen and Form_Activate, because screen is still null here.
                return;
            }
            frmLogEntryNetControl::Services services;
            services.showScreen = screenShower(main);
            services.teamLogging = [&main] { return main.teamLoggingOn(); };
            screen = new frmLogEntryNetControl(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLogEntryZelorContestOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmLogEntryZelorContest::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmLogEntryZelorContest* screen = loadedScreen<frmLogEntryZelorContest>(main, formName);
        if (!screen) {
            frmLogEntryZelorContest::Services services;
            services.showScreen = screenShower(main);
            services.teamLogging = [&main] { return main.teamLoggingOn(); };
            // The result is handed back to the contest screen: the call on show when the modal
            // window closed, or no value.
            services.similarCalls = [&main](const QString& callerForm, const QString& calls) {
                return OpenNewCallsScreen(main, loadedScreen<QWidget>(main, callerForm), calls);
            };
            screen = new frmLogEntryZelorContest(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLogEntryDXCCOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmLogEntryDXCC::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmLogEntryDXCC* screen = loadedScreen<frmLogEntryDXCC>(main, formName);
        if (!screen) {
            frmLogEntryDXCC::Services services;
            services.showScreen = screenShower(main);
            // Reads the cluster for the DXCC screen with the HttpClient that screen supplies. No
            // value means the logon failed, while an empty list means it succeeded and there were
            // no rows, so the caller can tell the two apart.
            services.viewCluster = [&main](HttpClient& http) -> std::optional<QList<DxSpotRow>> {
                // The cluster object lives for this one call, so each View Cluster logs on anew
                // and no session is kept between two views.
                clsCluster cluster(main.session(), http);
                if (!cluster.Logon())
                    return std::nullopt;
                return cluster.rows();
            };
            screen = new frmLogEntryDXCC(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void TeamLoggingChangedOnMobileScreen(frmMain& main, bool on)
{
    // Without a loaded mobile screen there is nothing to update: one opened later asks for the
    // option through its teamLogging service.
    if (frmLogEntryMobile* screen = loadedScreen<frmLogEntryMobile>(main, QLatin1String(frmLogEntryMobile::FormName)))
        screen->TeamLoggingChanged(on);
}

void MarkCountyNamesChangedOnMobileScreen(frmMain& main)
{
    // This only sets a mark on the loaded screen. It neither opens the screen nor brings it to the
    // front, so changing the option leaves the user where he is.
    if (frmLogEntryMobile* screen = loadedScreen<frmLogEntryMobile>(main, QLatin1String(frmLogEntryMobile::FormName)))
        screen->setCountyAbbreviationChanged();
}

void PassIndependentCityToFixedScreen(frmMain& main, qint64 cityId)
{
    const QString formName = QLatin1String(frmLogEntryFixed::FormName);
    frmLogEntryFixed* screen = loadedScreen<frmLogEntryFixed>(main, formName);
    // openScreen reports only whether it opened something, so the screen has to be looked up a
    // second time. For example, with no fixed screen loaded the first lookup gives null,
    // openScreen runs the registered opener, and the second lookup finds the new screen. If
    // opening fails, screen stays null and the city is dropped.
    if (!screen && main.openScreen(formName))
        screen = loadedScreen<frmLogEntryFixed>(main, formName);
    if (screen)
        screen->IndependentCityChosen(cityId);
}

void MarkCountyNamesChangedOnFixedScreen(frmMain& main)
{
    // Unlike the passing on of a city, this does not open the screen when it is missing, since
    // there are no county lists to refill.
    if (frmLogEntryFixed* screen = loadedScreen<frmLogEntryFixed>(main, QLatin1String(frmLogEntryFixed::FormName)))
        screen->setCountyAbbreviationChanged();
}

void RegisterPrintBookOpener(frmMain& main, PrintBookOutputs outputs)
{
    Session& session = main.session();
    // outputs is this function's own copy, so filling the gaps does not touch the caller's struct.
    // Each member is tested by itself: a caller may give a presenter and still get the desktop's
    // opener for links. The default presenter holds the session by reference, so the session must
    // outlive the opener.
    if (!outputs.makePresenter)
        outputs.makePresenter = [&session](QWidget* parent) { return std::make_unique<ReportPreview>(session.prompt(), parent); };
    if (!outputs.urlOpener)
        outputs.urlOpener = std::make_shared<DesktopUrlOpener>();
    const QString formName = QLatin1String(frmPrintBook::FormName);
    main.setScreenOpener(formName, [&main, outputs, formName](const QString&) {
        frmPrintBook* screen = loadedScreen<frmPrintBook>(main, formName);
        if (!screen) {
            // The members are copied, not moved, out of the captured outputs, because the same
            // opener may have to build another screen after this one is closed. All screens it
            // builds share the one urlOpener.
            frmPrintBook::Services services{outputs.makePresenter, outputs.urlOpener, screenShower(main)};
            screen = new frmPrintBook(main.session(), std::move(services));
            main.addChildScreen(screen);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterPrintNeedsOpener(frmMain& main, std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter)
{
    Session& session = main.session();
    // An empty makePresenter is replaced before the opener captures it, so the lambda below can
    // pass it on without testing it.
    if (!makePresenter)
        makePresenter = [&session](QWidget* parent) { return std::make_unique<ReportPreview>(session.prompt(), parent); };
    const QString formName = QLatin1String(frmPrintNeeds::FormName);
    main.setScreenOpener(formName, [&main, makePresenter, formName](const QString&) {
        frmPrintNeeds* screen = loadedScreen<frmPrintNeeds>(main, formName);
        if (!screen) {
            frmPrintNeeds::Services services{makePresenter, screenShower(main)};
            screen = new frmPrintNeeds(main.session(), std::move(services));
            main.addChildScreen(screen);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterLastNumbersOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmViewLastNumbers::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmViewLastNumbers* screen = loadedScreen<frmViewLastNumbers>(main, formName);
        if (!screen) {
            frmViewLastNumbers::Services services{screenShower(main)};
            screen = new frmViewLastNumbers(main.session(), std::move(services));
            main.addChildScreen(screen);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        // Form_Load stands outside the block that builds the screen, unlike in the other openers,
        // so the numbers are read again at every opening, including that of a screen already
        // loaded.
        screen->Form_Load();
        screen->Form_Activate();
    });
}

void RegisterCountyHuntersOpener(frmMain& main, std::shared_ptr<UrlOpener> urlOpener)
{
    // The default is made once at registration, and the opener keeps it alive through its captured
    // shared_ptr; each screen built later gets the same object.
    if (!urlOpener)
        urlOpener = std::make_shared<DesktopUrlOpener>();
    const QString formName = QLatin1String(frmViewEditCountyHunters::FormName);
    main.setScreenOpener(formName, [&main, formName, urlOpener](const QString&) {
        frmViewEditCountyHunters* screen = loadedScreen<frmViewEditCountyHunters>(main, formName);
        if (!screen) {
            frmViewEditCountyHunters::Services services;
            services.showScreen = screenShower(main);
            // The page's parts are named after the help contexts ("h700" for the Call search).
            services.showHelp = [&main, formName](int context) { main.showScreenHelpAt(formName, QStringLiteral("h%1").arg(context)); };
            services.urlOpener = urlOpener;
            // Passing no call asks for the "New Calls" form of the modal window, and its result is
            // not used here. The lookup runs at the click and finds this screen itself, over which
            // the window then opens.
            services.showNewCalls = [&main, formName] { OpenNewCallsScreen(main, loadedScreen<QWidget>(main, formName), std::nullopt); };
            screen = new frmViewEditCountyHunters(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterBookSummaryOpener(frmMain& main)
{
    const QString formName = QLatin1String(frmViewEditBookSummary::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmViewEditBookSummary* screen = loadedScreen<frmViewEditBookSummary>(main, formName);
        if (!screen) {
            frmViewEditBookSummary::Services services{screenShower(main)};
            screen = new frmViewEditBookSummary(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
            // Coming back to the summary from another window counts it again.
            QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, screen, [screen](QMdiSubWindow* sub) {
                if (sub && sub->widget() == screen && !screen->property("Unloaded").toBool())
                    screen->Form_Activate();
            });
        }
        // Showing the screen may already have counted it through the subWindowActivated
        // connection. The count before and after tells: with 3 before and 4 after, the work is
        // done and Form_Activate is skipped; with 3 and 3, for instance when the window was active
        // already, it is called here. The number must be taken before ShowScreen.
        const int refreshes = screen->refreshCount();
        ShowScreen(main.session(), main.mdiArea(), screen);
        if (screen->refreshCount() == refreshes)
            screen->Form_Activate();
    });
}

void RegisterSettingsOpener(frmMain& main, std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColor)
{
    const QString formName = QLatin1String(frmViewEditSettings::FormName);
    main.setScreenOpener(formName, [&main, formName, chooseColor](const QString&) {
        frmViewEditSettings* screen = loadedScreen<frmViewEditSettings>(main, formName);
        if (!screen) {
            frmViewEditSettings::Services services;
            services.showScreen = screenShower(main);
            // Caption and card prompt belong to the main window, so the settings screen passes
            // changes on through these two callbacks.
            services.setHelpCaption = [&main](const QString& caption) { main.setHelpCaption(caption); };
            services.cardPromptChanged = [&main](const QString& prompt) { main.setCardPrompt(prompt); };
            // Copied as it is, even when empty: no default is filled in here, unlike for the print
            // screens' presenters.
            services.chooseColor = chooseColor;
            screen = new frmViewEditSettings(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

std::optional<QString> OpenNewCallsScreen(frmMain& main, QWidget* over, const std::optional<QString>& call)
{
    Session& session = main.session();
    frmNewCH::Services services;
    // Capturing the session by reference lets the list be read from the log at each request, for
    // the number of days the screen asks for.
    services.recentCalls = [&session](int days) { return RecentCallsOfLog(session, days); };
    // The help window of a modal screen belongs to it: one of the main window would wait behind it.
    services.showHelp = [&main] {
        // A form without a help page gives no value, and then no window is made.
        const std::optional<QString> page = main.contextHelp().PageFor(QLatin1String(frmNewCH::FormName), main.windowTitle());
        if (!page)
            return;
        // The parent is the modal window active at the moment of the request. A window that is not
        // a child of the modal one would be blocked by it and could not be used.
        auto* help = new HelpWindow(QApplication::activeModalWidget());
        // A QWidget with a parent is normally drawn inside it; the Window flag makes the help a
        // window of its own while the parent still owns it.
        help->setWindowFlag(Qt::Window, true);
        // Each request makes a new help window to which no pointer is kept, so it has to delete
        // itself on closing; otherwise closed ones would pile up until the parent goes.
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->setContentsPage(main.contextHelp().ContentsPath());
        help->showPage(*page);
    };
    return ShowNewCallsScreen(session, std::move(services), over ? over : &main, call);
}
