// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DefaultButtonKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Lets a plain Enter that reaches a screen click a button there, and keeps editable combo boxes
// from holding that Enter back. install puts one filter on the form and one on each editable
// combo; the combo's filter only drops the selection and lets the key go on, while the form's
// filter asks buttonFor for the button and clicks it. This property marks both kinds of widget as
// done, so repeated calls add no second filter.
const char* const InstalledProperty = "DefaultButtonKeys";

bool isPlainEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The Enter of the number pad carries KeypadModifier, so that one modifier is allowed. Repeats
    // of a held key do not count, so holding Enter clicks once.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)
           && !key->isAutoRepeat();
}

// A typed-in list shows the rest of its match selected; Enter there would only take that
// match and stop. The match is taken and Enter goes on to the screen, as from any other field.
class ComboEnterPassesOn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (combo && isPlainEnter(event) && combo->lineEdit() && !combo->view()->isVisible()) {
            QLineEdit* edit = combo->lineEdit();
            // Setting the cursor at the end clears the selection but keeps the text, which accepts
            // the match.
            if (edit->hasSelectedText())
                edit->setCursorPosition(int(edit->text().size()));
        }
        return false;
    }
};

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
    if (!form || qobject_cast<QDialog*>(form))
        return;
    // The combos come before the form's own check, so another call still reaches combos added or
    // made editable since the last one.
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        if (!combo->isEditable() || combo->property(InstalledProperty).toBool())
            continue;
        combo->setProperty(InstalledProperty, true);
        combo->installEventFilter(new ComboEnterPassesOn(combo));
    }
    if (form->property(InstalledProperty).toBool())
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

void DefaultButtonKeys::makeDefault(QWidget* form, QPushButton* button)
{
    if (!form || !button)
        return;
    // The others are cleared first, so two buttons are not marked at the same time.
    for (QPushButton* other : form->findChildren<QPushButton*>())
        if (other != button)
            other->setDefault(false);
    button->setDefault(true);
}

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The key arrives here when the control with the focus has left it to the screen.
    if (!isPlainEnter(event))
        return false;
    QPushButton* button = buttonFor(qobject_cast<QWidget*>(watched));
    if (!button)
        return false;
    button->click();
    return true;
}
