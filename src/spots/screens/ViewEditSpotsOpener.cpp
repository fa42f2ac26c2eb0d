// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/screens/ViewEditSpotsOpener.h"

#include "platform/screens/DesktopUrlOpener.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/MainWindowHost.h"
#include "spots/screens/frmViewEditSpots.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Finds the loaded spots screen, or creates one, whenever the main window is asked to open it.
// Registration stores a callback under the form's name; each call searches the loaded screens
// again, so no pointer to a closed screen is kept. A new screen gets its services from the main
// window and is loaded once, while showing and activating happen on every call.
frmViewEditSpots* LoadedSpotsScreen(MainWindowHost& main)
{
    for (QWidget* loaded : main.loadedScreens())
        if (auto* screen = qobject_cast<frmViewEditSpots*>(loaded))
            return screen;
    return nullptr;
}

void RegisterViewEditSpotsOpener(MainWindowHost& main, std::function<const SpotOptionMenus*()> spotMenus,
                                 std::shared_ptr<UrlOpener> urlOpener)
{
    if (!urlOpener)
        urlOpener = std::make_shared<DesktopUrlOpener>();
    // The callback outlives this function, so the menus function and URL opener are captured by
    // value; main is captured by reference and must outlive the callback.
    main.setScreenOpener(QLatin1String(frmViewEditSpots::FormName), [&main, spotMenus, urlOpener](const QString&) {
        frmViewEditSpots* screen = LoadedSpotsScreen(main);
        if (!screen) {
            frmViewEditSpots::Services services;
            services.showScreen = [&main](const QString& form) {
                // Requests to show another screen are dropped while the main window is quitting.
                if (!main.isQuitting())
                    main.openScreenOrNotice(form);
            };
            services.setStatus = [&main](const QString& text) { main.setStatusMessage(text); };
            services.setHelpCaption = [&main](const QString& caption) { main.setHelpCaption(caption); };
            services.quitting = [&main] { return main.isQuitting(); };
            services.urlOpener = urlOpener;
            services.teamLogging = [&main] { return main.teamLoggingOn(); };
            services.soundPlayer = main.soundPlayer();
            services.spotMenus = spotMenus;
            screen = new frmViewEditSpots(main.session(), std::move(services));
            main.addChildScreen(screen);
            // Runs only for a new screen, after it has joined the main window and before it is
            // shown.
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}
