// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class Session;
class frmSavedQSO;

// What every entry screen asks of the main window; each screen's own Services adds the rest.
struct EntryScreenServices
{
    // Shows another screen by its form name (the menus, the log and spots screens).
    std::function<void(const QString& formName)> showScreen;
    // Shows the saved-QSO dialog of a posting and waits for its OK (modal by default).
    std::function<void(frmSavedQSO& dialog)> showSavedQso;
    // The main window's Team Logging item "Yes".
    std::function<bool()> teamLogging;
    // The new-call screen for calls similar to the entry, opened modally for the calling form;
    // the call chosen there, or nothing when it was closed without one. Without it the user is
    // told the feature is not there yet.
    std::function<std::optional<QString>(const QString& callerForm, const QString& calls)> similarCalls;
    // True while the spots screen is logged on to its cluster.
    std::function<bool()> spotsLoggedOn;

    // The screen of formName, when the main window can show screens.
    void show(const char* formName) const;
    // The saved-QSO dialog through the main window, or modally here without it.
    void showSavedQsoDialog(frmSavedQSO& dialog) const;
    bool teamLoggingOn() const;
    // The spots screen marks the hand-over while it is logged on; the main window may also say so.
    bool spotsOn(Session& session) const;
    // The call chosen on the Similar Calls screen; without that screen the user is told so.
    std::optional<QString> similarCall(Session& session, const char* callerForm, const QString& calls) const;
};
