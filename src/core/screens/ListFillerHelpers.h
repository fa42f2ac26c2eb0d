// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;
class QWidget;

// What the list fillers and the field helpers share on the widget side.
namespace ListFillerHelpers {

// The form name of the screen a control sits on: the object name of the nearest ancestor (the
// widget itself included) whose name begins with "frm"; empty when there is none.
QString FormNameOf(const QWidget* widget);

// Lets the screen's queued events run (not the user's input, so a click cannot re-enter the
// filler half-way).
void LetPendingEventsRun();

// Selects the entry equal to the text without regard to case, or no entry when none is.
// Gives the position selected, -1 for none.
int SelectEntry(QComboBox* combo, const QString& text);

} // namespace ListFillerHelpers
