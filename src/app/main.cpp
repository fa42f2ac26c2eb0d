#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/screens/MessageBoxPrompt.h"
#include "shell/screens/frmMain.h"

#include <QApplication>
#include <QDir>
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

    // A first start on this machine gets the default data folder with the template log, the
    // shared database and a starter master, so the new user can sign in as "Vurida" at once.
    const bool folderChosen = settings.contains(QString::fromLatin1(clsSettings::AppName), QStringLiteral("Last User"),
                                                 QStringLiteral("Last user Folder"));
    const QString defaultFolder = clsSettings::DefaultDataFolder();
    if (!folderChosen && !QDir(defaultFolder).exists()) {
        const QString error = InstallationBuilder::ensureDataFolder(defaultFolder);
        if (!error.isEmpty())
            prompt.tell(QString::fromLatin1(Session::AppName),
                        QStringLiteral("The data folder '%1' could not be set up:\r\n%2").arg(defaultFolder, error),
                        Prompt::Icon::Critical);
    }

    // The main window's load shows the sign-in screen; the program ends through QuitLogger.
    frmMain mainWindow(session);
    prompt.setParent(&mainWindow);
    mainWindow.showMaximized();
    return app.exec();
}
