// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/CardScreenOpener.h"
#include "core/Session.h"
#include "reports/screens/ReportPreview.h"
#include "reports/screens/frmViewEditPrintMRCs.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"

#include <QMdiArea>
#include <QVariant>

// Installs an opener that looks through the main window's loaded screens for a card screen still
// in use, builds one if there is none, then shows and activates it. The stored callback keeps a
// reference to main and, when no presenter factory was passed, to its session as well, so both
// must outlive it.
void RegisterCardScreenOpener(MainWindowHost& main, std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter)
{
    Session& session = main.session();
    if (!makePresenter)
        makePresenter = [&session](QWidget* parent) { return std::make_unique<ReportPreview>(session.prompt(), parent); };
    main.setScreenOpener(QLatin1String(frmViewEditPrintMRCs::FormName), [&main, makePresenter](const QString&) {
        frmViewEditPrintMRCs* screen = nullptr;
        for (QWidget* loaded : main.loadedScreens()) {
            auto* found = qobject_cast<frmViewEditPrintMRCs*>(loaded);
            // A screen marked Unloaded may still be in the list; it is passed over so that a fresh
            // one gets built.
            if (found && !found->property("Unloaded").toBool())
                screen = found;
        }
        if (!screen) {
            frmViewEditPrintMRCs::Services services;
            services.makePresenter = makePresenter;
            services.showScreen = [&main](const QString& form) {
                if (!main.isQuitting())
                    main.openScreenOrNotice(form);
            };
            services.showHelp = [&main] { main.showScreenHelp(); };
            services.setHelpCaption = [&main](const QString& caption) { main.setHelpCaption(caption); };
            screen = new frmViewEditPrintMRCs(main.session(), std::move(services));
            main.addChildScreen(screen);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        // Runs on every opening, for a screen found in the list as well as for a new one, and
        // after ShowScreen.
        screen->Form_Activate();
    });
}
