#pragma once
#include "core/clsSettings.h"
#include "support/TestSession.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>

// Points the last-user settings at a folder, as an earlier run would have left them.
inline void setLastUserFolder(TestSession& ts, const QString& folder, const QString& call = {})
{
    clsSettings& settings = ts.session().userSettings();
    settings.setLastUser(call);
    settings.setLastUserFolder(folder);
    settings.SaveLastUser();
}

// Empty SQLite files standing in for logs; the shared database gets one table, since linking
// refuses a shared database without any.
inline void createLogs(TestSession& ts, const QStringList& fileNames)
{
    for (const QString& name : fileNames) {
        if (name == QLatin1String("County Hunters - Common.mdb"))
            ts.createDatabase(name, QStringLiteral("CREATE TABLE [County Hunters] ([Call ID] INTEGER);"));
        else
            ts.createDatabase(name);
    }
}

// Runs the deletions screens asked for when they closed.
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A test that ended the program (QuitLogger) leaves every later event loop returning at once, as
// a real program would be ending; a short run of the application's own loop clears that, so web
// transfers, which wait in event loops, work in the tests that follow.
inline void clearProgramEnd()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
