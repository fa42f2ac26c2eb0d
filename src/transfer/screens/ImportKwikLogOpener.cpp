// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/screens/ImportKwikLogOpener.h"

#include "transfer/screens/frmImportKwikLog.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"

void RegisterImportKwikLogOpener(MainWindowHost& main)
{
    main.setScreenOpener(QStringLiteral("frmImportKwikLog"), [&main](const QString&) {
        frmImportKwikLog* screen = nullptr;
        for (QWidget* loaded : main.loadedScreens())
            if (auto* found = qobject_cast<frmImportKwikLog*>(loaded))
                screen = found;
        if (!screen) {
            // A window of its own: it stays while the run hides the main window.
            screen = new frmImportKwikLog(main);
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}
