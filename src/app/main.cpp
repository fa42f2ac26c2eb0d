#include "core/DatabaseCheckSchedule.h"
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/screens/MessageBoxPrompt.h"
#include "shell/DataFolderLock.h"
#include "shell/LogFolder.h"
#include "shell/screens/frmMain.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Session::AppName));

    SettingsStore settings(SettingsStore::defaultPath());
    MessageBoxPrompt prompt;
    SystemClock clock;
    Session session(settings, prompt, clock);

    // The folder this start works on: the one of the last sign-in, else the default folder of a
    // new installation. Its lock is taken before anything in it is touched; sign-in takes the
    // lock of another folder the user locates.
    const bool folderChosen = settings.contains(QString::fromLatin1(clsSettings::AppName), QStringLiteral("Last User"),
                                                 QStringLiteral("Last user Folder"));
    session.userSettings().GetLastUser();
    const QString folder = folderChosen ? session.userSettings().LastUserFolder() : clsSettings::DefaultDataFolder();
    if ((!folderChosen || LogFolder::isUsableFolder(folder)) && !DataFolderLock::lock(session, folder))
        return 1;

    // Until a folder is chosen, every start finishes the default folder's installation, so the
    // new user can sign in as "Vurida" even after a first start that was cut short.
    if (!folderChosen) {
        const QString error = InstallationBuilder().completeFirstStart(folder);
        if (!error.isEmpty())
            prompt.tell(QString::fromLatin1(Session::AppName),
                        QStringLiteral("The data folder '%1' could not be set up:\r\n%2").arg(folder, error),
                        Prompt::Icon::Critical);
    }

    // The main window's load shows the sign-in screen; the program ends through QuitLogger.
    frmMain mainWindow(session);
    prompt.setParent(&mainWindow);
    mainWindow.showMaximized();
    const int exitCode = app.exec();
    // A clean end: the files signed into need no full check at the next sign-in of this version.
    session.closeAll();
    DatabaseCheckSchedule::closedCleanly(settings, session.dataFolder());
    return exitCode;
}
