// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/ImportProblemsOpener.h"

#include "runs/screens/frmViewEditImportProblems.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"

#include <QMdiArea>
#include <QVariant>

// Stores in the main window an opener that reuses a loaded import problems screen unless its
// Unloaded property is set, and otherwise creates, adds, shows and then loads a new one. Both
// paths end in Form_Activate. The opener holds main by reference, so main must still exist
// whenever it runs.
void RegisterImportProblemsOpener(MainWindowHost& main)
{
    main.setScreenOpener(QLatin1String(frmViewEditImportProblems::FormName), [&main](const QString&) {
        frmViewEditImportProblems* screen = nullptr;
        for (QWidget* loaded : main.loadedScreens()) {
            auto* found = qobject_cast<frmViewEditImportProblems*>(loaded);
            if (found && !found->property("Unloaded").toBool())
                screen = found;
        }
        if (!screen) {
            screen = new frmViewEditImportProblems(main);
            main.addChildScreen(screen);
            ShowScreen(main.session(), main.mdiArea(), screen);
            screen->Form_Load();
        } else {
            ShowScreen(main.session(), main.mdiArea(), screen);
        }
        screen->Form_Activate();
    });
}
