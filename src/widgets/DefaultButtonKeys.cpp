// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DefaultButtonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace {
const char* const InstalledProperty = "DefaultButtonKeys";

bool usable(const QPushButton* button)
{
    return button && button->isVisible() && button->isEnabled();
}
} // namespace

DefaultButtonKeys::DefaultButtonKeys(QWidget* form)
    : QObject(form)
{
}

void DefaultButtonKeys::install(QWidget* form)
{
    if (!form || qobject_cast<QDialog*>(form) || form->property(InstalledProperty).toBool())
        return;
    form->setProperty(InstalledProperty, true);
    form->installEventFilter(new DefaultButtonKeys(form));
}

QPushButton* DefaultButtonKeys::buttonFor(QWidget* form)
{
    if (!form)
        return nullptr;
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget()); usable(focused) && form->isAncestorOf(focused))
        return focused;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isDefault() && usable(button))
            return button;
    return nullptr;
}

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The key arrives here when the control with the focus has left it to the screen.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier)
        || key->isAutoRepeat())
        return false;
    QPushButton* button = buttonFor(qobject_cast<QWidget*>(watched));
    if (!button)
        return false;
    button->click();
    return true;
}
