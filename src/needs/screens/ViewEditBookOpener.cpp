// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/ViewEditBookOpener.h"

#include "core/Session.h"
#include "needs/screens/frmViewEditBook.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

// Stores with the main window a function that opens the View/Edit Book screen. It reuses a loaded
// screen that has not been closed, or makes one, wires its services and loads it once; either way
// it ends in Form_Activate. The functions it stores keep a reference to main, so main has to
// outlive them.
void RegisterViewEditBookOpener(MainWindowHost& main, std::function<void(const QString& bookName)> testModeView)
{
    main.setScreenOpener(QLatin1String(frmViewEditBook::FormName), [&main, testModeView](const QString&) {
        frmViewEditBook* screen = nullptr;
        for (QWidget* loaded : main.loadedScreens()) {
            auto* found = qobject_cast<frmViewEditBook*>(loaded);
            // A closed screen sets "Unloaded" in its closeEvent and may still be in the list, so
            // it is passed over and a new one is made.
            if (found && !found->property("Unloaded").toBool())
                screen = found;
        }
        if (!screen) {
            frmViewEditBook::Services services;
            services.showScreen = [&main](const QString& form) {
                // The screen asks for its menu whenever it closes, also while the program is
                // quitting, when no further screen should open.
                if (!main.isQuitting())
                    main.openScreenOrNotice(form);
            };
            services.showHelp = [&main] { main.showScreenHelp(); };
            services.testModeView = testModeView;
            screen = new frmViewEditBook(main.session(), std::move(services));
            main.addChildScreen(screen);
            ShowScreen(main.session(), main.mdiArea(), screen);
            screen->Form_Load();
            // Coming back to the screen from another window shows its book again; the screen's own
            // window becoming active late, while the user works in it, changes nothing.
            QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, screen, [screen](QMdiSubWindow* sub) {
                // Qt sends a null window when no subwindow is active any more; that does not count
                // as leaving for another screen.
                if (!sub)
                    return;
                if (sub->widget() != screen) {
                    screen->setProperty("LeftForAnother", true);
                    return;
                }
                // The flag is cleared before Form_Activate runs, so one return to the screen shows
                // the book once.
                if (screen->property("LeftForAnother").toBool() && !screen->property("Unloaded").toBool()) {
                    screen->setProperty("LeftForAnother", false);
                    screen->Form_Activate();
                }
            });
        } else {
            // Opened from a menu: activated once, here.
            screen->setProperty("LeftForAnother", false);
            ShowScreen(main.session(), main.mdiArea(), screen);
        }
        screen->Form_Activate();
    });
}
