// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

// Names the controls of a screen for screen readers. Without a name of its own a text field
// would be read out by the caption of the frame around it ("QSO Entry - Right Click Here ..."),
// every field of the frame alike; here each field takes its own label: the label that names it
// as its buddy, else the label beside it or above it in its layout, else the label of the
// frame that holds it alone with its neighbours. A label whose text breaks over lines is read
// as one line. A name given already is kept.
void NameFieldsByTheirLabels(QWidget* form);

// The text of a label as a field's name: without its "&" marks, a closing ":" and line breaks.
QString AccessibleNameOf(const QString& labelText);
