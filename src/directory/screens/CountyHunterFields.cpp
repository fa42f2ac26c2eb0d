// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/CountyHunterFields.h"
#include "core/PickLists.h"
#include "core/screens/ColorApplier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVariant>

namespace CountyHunterFields {

namespace {

// Reads and changes the widgets of a form through field identifiers instead of widget pointers.
// Each accessor asks control for the widget named after the field, then acts by its actual type; a
// missing widget or one of an unsuitable type is passed over. The two fill functions work on a
// combo handed to them and take their lists from PickLists.
QWidget* control(const QWidget* form, Field field)
{
    return form->findChild<QWidget*>(CountyHunterScreen::nameOf(field));
}

} // namespace

QString text(const QWidget* form, Field field)
{
    QWidget* w = control(form, field);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Reached for other widget types and for a missing one, as qobject_cast passes a null pointer
    // through.
    return {};
}

void setText(QWidget* form, Field field, const QString& text)
{
    // A check box is left alone here; its state is set through setChecked.
    QWidget* w = control(form, field);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
}

void setVisible(QWidget* form, Field field, bool visible)
{
    if (QWidget* w = control(form, field))
        w->setVisible(visible);
}

void setChecked(QWidget* form, Field field, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(control(form, field)))
        box->setChecked(checked);
}

void setBackColour(QWidget* form, Field field, quint32 colour)
{
    if (QWidget* w = control(form, field)) {
        QPalette p = w->palette();
        // Base is the background role of text entry widgets; the rest of the palette is kept.
        p.setColor(QPalette::Base, ColorApplier::ToQColor(colour));
        w->setPalette(p);
    }
}

void setTag(QWidget* form, Field field, const QString& tag)
{
    if (QWidget* w = control(form, field))
        w->setProperty("Tag", tag);
}

void fillStates(Session& session, QComboBox* combo, const QString& selected)
{
    // Holds until the function returns, so clearing, filling and selecting do not reach slots that
    // react to a user's choice.
    const QSignalBlocker quiet(combo);
    combo->clear();
    const QStringList states = PickLists::States(session, true, false, false);
    combo->addItems(states);
    combo->setCurrentIndex(PickLists::IndexOf(states, selected.trimmed()));
}

void fillCounties(Session& session, QComboBox* combo, const QString& state, const QString& selected)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    QStringList names;
    for (const CountyListItem& item : PickLists::Counties(session, state.trimmed(), 0))
        names << item.county;
    // The names go in unsorted by this code, so an index into the list is also the index in the
    // combo.
    combo->addItems(names);
    combo->setCurrentIndex(PickLists::IndexOf(names, selected.trimmed()));
}

} // namespace CountyHunterFields
