// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/clsSettings.h"
#include "platform/SqliteDatabase.h"
#include "support/TestSession.h"
#include "widgets/MainWindowHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QWidget>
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

// Gives the database a table whose index holds other values than the table, as a file whose
// index pages were not all written leaves it: the quick check passes it, the full check finds
// "row N missing from index". No connection to the file may be open.
inline void damageAnIndex(const QString& path)
{
    SqliteDatabase db(path);
    db.execScript(QStringLiteral("CREATE TABLE [Index Check] ([A] TEXT, [B] TEXT);"
                                 "CREATE INDEX [Index Check A] ON [Index Check] ([A]);"
                                 "INSERT INTO [Index Check] VALUES ('one', 'two'), ('three', 'four');"
                                 "PRAGMA writable_schema = ON;"
                                 "UPDATE sqlite_schema SET sql = 'CREATE INDEX [Index Check A] ON [Index Check] ([B])' "
                                 "WHERE name = 'Index Check A';"
                                 "PRAGMA writable_schema = OFF;"));
}

// The loaded screens of that kind, those in the main window's workspace and those that are
// windows of their own.
template <typename Screen>
QList<Screen*> loadedScreensOf(const MainWindowHost& main, const QString& formName = {})
{
    QList<Screen*> screens;
    for (QWidget* loaded : main.loadedScreens())
        if (auto* screen = qobject_cast<Screen*>(loaded); screen && (formName.isEmpty() || screen->objectName() == formName))
            screens << screen;
    return screens;
}
