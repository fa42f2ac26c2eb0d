// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/BandModeWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

// Reaches the band, mode and frequency fields of a screen through their object names. Every access
// looks the widget up again and keeps no pointer, so a missing field reads as empty text, counts
// as inactive and is skipped when something is to be set. The screen is held by reference and must
// outlive this object.
BandModeWidgets::BandModeWidgets(QWidget& screen)
    : m_screen(screen)
{
}

QWidget* BandModeWidgets::widget(Field field) const
{
    switch (field) {
    case Field::Band:
        return m_screen.findChild<QWidget*>(QStringLiteral("cmbBand"));
    case Field::Mode:
        return m_screen.findChild<QWidget*>(QStringLiteral("cmbMode"));
    case Field::Frequency:
        return m_screen.findChild<QWidget*>(QStringLiteral("txtFrequency"));
    }
    return nullptr;
}

static QString textOf(QWidget* w)
{
    // A null widget fails both casts, so a missing field gives an empty string, as does a widget
    // of another type.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return {};
}

QString BandModeWidgets::bandText() const
{
    return textOf(widget(Field::Band));
}

QString BandModeWidgets::modeText() const
{
    return textOf(widget(Field::Mode));
}

bool BandModeWidgets::isActive(Field field) const
{
    QWidget* w = widget(field);
    // This is the focus within the screen's own window, which it remembers even while another
    // window has the keyboard.
    return w && m_screen.focusWidget() == w;
}

void BandModeWidgets::setTabStop(Field field, bool on)
{
    // Out of the tab order a field can still be clicked into.
    if (QWidget* w = widget(field))
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void BandModeWidgets::clearComboSelections()
{
    for (Field f : {Field::Band, Field::Mode}) {
        if (auto* combo = qobject_cast<QComboBox*>(widget(f))) {
            // Only an editable combo has a line edit, and so a text selection to drop.
            if (QLineEdit* edit = combo->lineEdit())
                edit->deselect();
        }
    }
}

void BandModeWidgets::focusMode()
{
    if (QWidget* w = widget(Field::Mode))
        w->setFocus(Qt::OtherFocusReason);
}

void BandModeWidgets::yieldToEvents()
{
    QApplication::processEvents();
}
