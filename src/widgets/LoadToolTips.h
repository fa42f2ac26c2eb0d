#pragma once

class QWidget;

// Gives every control of the form its ordinary tool tip by the control's name; a control whose
// name has no ordinary tip keeps its own.
void LoadToolTips(QWidget* form);
