// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QMdiArea;
class QMenuBar;
class QWidget;
class Session;
class clsSettings;

// Opening screens and the small helpers every screen shares. A screen is laid out once
// (its "Tag" property then reads "Centered"), shown maximised inside the main window's
// workspace or as a window of its own by its kind (FormHelpers::ScreenKindOf), with its header
// and display frames shown and the current call in lblCall.

// Shows form the one way every screen is shown and returns it. mdiArea is the main window's
// workspace (without one, children of the main window open as windows of their own). With
// underConstruction the user is told first; modal blocks the caller for a dialog.
QWidget* ShowScreen(Session& session, QMdiArea* mdiArea, QWidget* form, bool underConstruction = false,
                    bool modal = false);

// Arranges fraHeader at the top centre and fraDisplay below it; inside fraDisplay the body is
// centred, fraFunction sits bottom left, fraMiddle bottom centre and fraReturn bottom right.
// A form or display frame that already has a layout of its own keeps it; controls whose name
// marks them as never moved stay where they are.
void LayOutScreen(QWidget* form);

// True while ShowScreen has not yet shown the form; activation handlers return at once then.
bool IsActivationSuppressed(const QWidget* form);

// The control of the form with that name, without regard to case.
QWidget* FindControl(const QWidget* form, const QString& name);

// Centres frame in container; horizontally only when how is "H".
void CenterFrame(QWidget* container, QWidget* frame, const QString& how);

// The command button with this caption (without regard to case) becomes the default button in
// the default-button colour; every other one stops being default and takes the system colour.
// Enter on the screen then presses it (DefaultButtonKeys; ShowScreen sets that up too).
void MarkDefaultButton(QWidget* form, const QString& caption, const clsSettings& settings);

// Closes a screen: the window that holds it in the main window's area, else the screen itself.
void UnloadScreen(QWidget* form);

// Closes a screen that has just opened the next one (a menu that leaves once the next screen is
// up). Closing a screen of the workspace hands the activation to the main window; a window of
// its own shown last comes in front again once that is done.
void UnloadScreenAfterOpening(QWidget* form);

// Enables or disables every control whose name begins "cmd".
void EnableCommandButtons(QWidget* form, bool enabled);

// The notice of a feature that is not there yet; replacement: the variant of the import problems.
void ShowNotAvailableMessage(Session& session, bool replacement = false);

// Shows the main window's menus after sign-in.
void ShowAllMenus(QMenuBar* menuBar);
// Shows or hides "&File", "Options", "&View" and "&Window".
void ShowMainMenus(QMenuBar* menuBar, bool visible);
