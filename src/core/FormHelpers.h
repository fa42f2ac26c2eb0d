// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// How each screen is shown, which controls the screen layout leaves where they are, and the
// small text helper that the screens share.
namespace FormHelpers {

enum class ScreenKind {
    MdiChild,     // maximised inside the main window
    TopLevel,     // a window of its own, maximised
    ModalDialog,  // a dialog that blocks its caller
    FixedDialog,  // a dialog of fixed size
};

// By the screen's form name (without regard to case); unknown names are children of the main window.
ScreenKind ScreenKindOf(const QString& formName);

// Controls that the screen layout never moves: timers, dialogs, menus, data controls and the
// like, told by a fragment of their name.
bool IsNeverMoved(const QString& controlName);

// The text followed by blanks up to width characters; a longer text comes back unchanged.
QString PadRight(const QString& text, int width);

} // namespace FormHelpers
