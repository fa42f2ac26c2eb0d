// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/ToolsScreenOpener.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmTools.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Registers under "frmTools" a function that looks through the workspace for a usable Tools
// screen, makes one if there is none, then shows and activates it before any mode is started. The
// function keeps a reference to the main window that stores it.
void RegisterToolsScreenOpener(frmMain& main)
{
    main.setScreenOpener(QStringLiteral("frmTools"), [&main](const QString& mode) {
        frmTools* screen = nullptr;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
            auto* tools = qobject_cast<frmTools*>(sub->widget());
            // A screen marked "Unloaded" can still be in the list, so it is passed over.
            if (tools && !tools->property("Unloaded").toBool())
                screen = tools;
        }
        if (!screen) {
            screen = new frmTools(main);
            main.addChildScreen(screen);
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
        if (!mode.isEmpty())
            screen->OpenInMode(mode);
    });
}
