// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/LogScreenOpener.h"
#include "runs/LogViews.h"
#include "runs/screens/frmViewEditPrintLog.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/MainWindowHost.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Opens the log screen on request, building one or reusing the loaded one. The registered lambda
// owns one LogScreenShared object, which carries the role, the way back and the start button from
// one opening to the next and is handed to each screen it builds. An opening first updates that
// state from the role, then drops the loaded screen if a new one is wanted, and at last shows and
// activates the screen.
frmViewEditPrintLog* loadedLogScreen(MainWindowHost& main)
{
    for (QWidget* loaded : main.loadedScreens()) {
        auto* screen = qobject_cast<frmViewEditPrintLog*>(loaded);
        if (screen && !screen->property("Unloaded").toBool())
            return screen;
    }
    return nullptr;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

void RegisterLogScreenOpener(MainWindowHost& main, std::function<void()> viewLog,
                             std::function<std::unique_ptr<PrinterDevice>()> makePrinter)
{
    auto shared = std::make_shared<LogScreenShared>();
    main.setScreenOpener(QLatin1String(frmViewEditPrintLog::FormName), [&main, shared, viewLog, makePrinter](const QString& role) {
        frmViewEditPrintLog* screen = loadedLogScreen(main);
        if (!role.isEmpty()) {
            shared->role = role;
            const bool fresh = same(role, LogRoles::ViewEdit) || LogRoles::isExportRole(role);
            if (same(role, LogRoles::ViewEdit))
                shared->startButton = 0;
            if (same(role, LogRoles::Today)) {
                shared->returnCaption = QStringLiteral("Log Entry Fixed");
                shared->returnForm = QStringLiteral("frmLogEntryFixed");
                shared->startButton = 10;
            }
            // Clearing the pointer is what makes the block below build a new screen. With any
            // other role a loaded screen is kept, and Form_Load does not run again for it.
            if (fresh && screen) {
                screen->unloadQuietly();
                screen = nullptr;
            }
        }
        if (!screen) {
            frmViewEditPrintLog::Services services;
            services.showScreen = [&main](const QString& form) {
                if (!main.isQuitting())
                    main.openScreenOrNotice(form);
            };
            services.viewLog = viewLog;
            services.makePrinter = makePrinter;
            screen = new frmViewEditPrintLog(main.session(), shared, std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
        // The shared role is tested, not the argument, so reopening with an empty role after an
        // ADIF export still sets this title.
        if (same(shared->role, LogRoles::ExportAdif)) {
            if (auto* frame = screen->findChild<QGroupBox*>(QStringLiteral("fraFunction")))
                frame->setTitle(QStringLiteral("Export By:"));
        }
    });
}
