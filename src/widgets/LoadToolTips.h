// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

// Gives every control of the form its ordinary tool tip by the control's name; a control whose
// name has no ordinary tip keeps its own. The date tips name the short date format in use.
void LoadToolTips(QWidget* form, const QString& shortDateFormat);
