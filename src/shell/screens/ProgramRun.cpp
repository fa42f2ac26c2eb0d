// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/ProgramRun.h"
#include "core/DatabaseCheckSchedule.h"
#include "core/Session.h"
#include "platform/TerminationSignals.h"
#include "shell/screens/frmMain.h"

#include <QApplication>

// Shows the main window, runs the event loop until it ends, then closes the session and only after
// that records a clean close for its data folder, which a crash would leave unrecorded.
int RunProgram(frmMain& mainWindow, Session& session, SettingsStore& settings)
{
    TerminationSignals endSignals;
    QObject::connect(&endSignals, &TerminationSignals::received, &mainWindow, &frmMain::EndWithoutQuestions);
    mainWindow.showMaximized();
    const int exitCode = QApplication::exec();
    session.closeAll();
    DatabaseCheckSchedule::closedCleanly(settings, session.dataFolder());
    return exitCode;
}
