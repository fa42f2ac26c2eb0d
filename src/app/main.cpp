// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/ProgramFolders.h"
#include "platform/SettingsStore.h"
#include "platform/SilentPrompt.h"
#include "platform/screens/MessageBoxPrompt.h"
#include "shell/ContextHelp.h"
#include "shell/DataFolderLock.h"
#include "shell/LogFolder.h"
#include "shell/screens/ProgramRun.h"
#include "shell/screens/frmMain.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

// "vurida --where": the folders this program takes its reference data and help pages from, and
// the page F1 shows on the sign-in screen, without starting the program or touching any file.
int printFolders(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SilentPrompt prompt;
    ContextHelp help(prompt);
    help.SetHelpFile();
    const auto line = [](const char* caption, const QString& value) {
        std::printf("%s: %s\n", caption, qUtf8Printable(value.isEmpty() ? QStringLiteral("(none)") : QDir::toNativeSeparators(value)));
    };
    line("Program", ProgramFolders::programFolder());
    line("Reference data", InstallationBuilder::defaultReferenceDataFolder());
    line("Help pages", help.helpFolder());
    line("Sign-in help page", help.PageFor(QStringLiteral("frmSplash"), QString()).value_or(QString()));
    line("Data folder", clsSettings::DefaultDataFolder());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--where") == 0)
        return printFolders(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Session::AppName));
    // The desktop matches the windows with the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vurida.Vurida"));

    SettingsStore settings(SettingsStore::defaultPath());
    MessageBoxPrompt prompt;
    SystemClock clock;
    Session session(settings, prompt, clock);
    // Told before anything is decided by what the file held (the folder of the last sign-in).
    if (!settings.readProblem().isEmpty())
        prompt.tell(QString::fromLatin1(Session::AppName), settings.readProblem(), Prompt::Icon::Exclamation);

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
    // A clean end, on a signal too: the files signed into need no full check at the next
    // sign-in of this version.
    const int exitCode = RunProgram(mainWindow, session, settings);
    // The last chance to save the settings changed in this run: a failure is told, not lost in silence.
    settings.syncOrTell(prompt, QString::fromLatin1(Session::AppName));
    return exitCode;
}
