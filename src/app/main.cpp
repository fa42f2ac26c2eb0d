#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/screens/MessageBoxPrompt.h"
#include "shell/screens/frmMain.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Session::AppName));

    InstanceLock lock(InstanceLock::defaultPath());
    if (!lock.tryLock()) {
        QMessageBox::warning(nullptr, QString::fromLatin1(Session::AppName),
                             QStringLiteral("Vurida is already running.\r\nOnly one copy of Vurida can run at a time."));
        return 1;
    }

    SettingsStore settings(SettingsStore::defaultPath());
    MessageBoxPrompt prompt;
    SystemClock clock;
    Session session(settings, prompt, clock);

    // The main window's load shows the sign-in screen; the program ends through QuitLogger.
    frmMain mainWindow(session);
    prompt.setParent(&mainWindow);
    mainWindow.showMaximized();
    return app.exec();
}
