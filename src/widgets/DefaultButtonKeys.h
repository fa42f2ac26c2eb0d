// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QPushButton;
class QWidget;

// Enter on a screen presses its default button, as it does in a dialog (a plain widget has no
// default button of its own in Qt): the button with the focus when a button has it, else the
// screen's button marked default, when it is shown and enabled. A control that takes Enter
// itself (a multi-line text, an open list) keeps it; Enter reaches the screen only when the
// control with the focus leaves it.
class DefaultButtonKeys : public QObject
{
    Q_OBJECT
public:
    // Watches form for Enter; once per form, however often it is called. Dialogs keep their own.
    static void install(QWidget* form);

    // The button Enter presses on form now; nullptr when none.
    static QPushButton* buttonFor(QWidget* form);

    // Makes button the default button of form and takes the default from every other button
    // of it: a screen has one default button at a time, as a dialog has. Colours are left as
    // they are.
    static void makeDefault(QWidget* form, QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DefaultButtonKeys(QWidget* form);
};
