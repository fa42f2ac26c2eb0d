// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/screens/ImportADIFOpener.h"

#include "widgets/ScreenSwitching.h"
#include "widgets/MainWindowHost.h"
#include "transfer/screens/frmImportADIF.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Reuses a loaded import screen or creates one, running Form_Load just at creation and
// Form_Activate on each opening, after the screen is shown. The stored lambda refers to main, so
// main has to exist whenever the opener runs.
void RegisterImportADIFOpener(MainWindowHost& main)
{
    main.setScreenOpener(QStringLiteral("frmImportADIF"), [&main](const QString&) {
        frmImportADIF* screen = nullptr;
        for (QWidget* loaded : main.loadedScreens())
            if (auto* found = qobject_cast<frmImportADIF*>(loaded))
                screen = found;
        if (!screen) {
            screen = new frmImportADIF(main);
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}
