// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class Session;
class SoundPlayer;

// What a screen may ask of the main window: its workspace, how other screens are opened, the
// status line, the help item's caption and the state of its menus. The main window implements
// it; screens and their openers know the main window only through it.
class MainWindowHost
{
public:
    using ScreenOpener = std::function<void(const QString& role)>;

    virtual ~MainWindowHost() = default;

    virtual Session& session() const = 0;
    // The workspace that holds the child screens.
    virtual QMdiArea* mdiArea() const = 0;
    // Takes a new screen into the main window's keeping: a child screen goes into the workspace
    // (its window there is returned); a screen that is a window of its own stays beside the main
    // window, not over it, and is deleted when it closes (nullptr is returned).
    virtual QMdiSubWindow* addChildScreen(QWidget* screen, Qt::WindowFlags flags = {}) = 0;
    // Every loaded screen: those in the workspace and those that are windows of their own.
    virtual QList<QWidget*> loadedScreens() const = 0;

    // Each screen's module registers how it is opened; role is the log screen's role text or the
    // Tools screen's mode. openScreen does nothing for a screen that has no opener yet;
    // openScreenOrNotice tells the user so.
    virtual void setScreenOpener(const QString& formName, ScreenOpener opener) = 0;
    virtual bool openScreen(const QString& formName, const QString& role = {}) = 0;
    virtual bool openScreenOrNotice(const QString& formName, const QString& role = {}) = 0;

    // Panel 1 (messages) of the status bar.
    virtual void setStatusMessage(const QString& text) = 0;
    // The caption of Help > "This Screen", and showing the help page it names.
    virtual void setHelpCaption(const QString& caption) = 0;
    virtual void showScreenHelp() = 0;

    // The program is ending: screens open nothing more.
    virtual bool isQuitting() const = 0;
    // The Team Logging item "Yes" is checked.
    virtual bool teamLoggingOn() const = 0;
    // The player of the spot alerts.
    virtual std::shared_ptr<SoundPlayer> soundPlayer() = 0;
};
