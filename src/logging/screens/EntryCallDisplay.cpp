// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/EntryCallDisplay.h"
#include "logging/screens/EntryScreenFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// The widget pointers start as null and are used unchecked here and below, so the derived screen
// must create its widgets before anything calls this display.
QString EntryCallDisplay::txtCalls() const { return m_txtCalls->text(); }

// The selection travels with the text, since replacing a line edit's text alone would lose it.
void EntryCallDisplay::setTxtCalls(const QString& text, int selectionStart, int selectionLength)
{
    EntryScreenFields::setCallsText(m_txtCalls, text, selectionStart, selectionLength);
}

QString EntryCallDisplay::lblNames() const { return m_lblNames->text(); }
void EntryCallDisplay::setLblNames(const QString& text) { m_lblNames->setText(text); }
QString EntryCallDisplay::lblInfo() const { return m_lblInfo->text(); }
void EntryCallDisplay::setLblInfo(const QString& text) { m_lblInfo->setText(text); }
void EntryCallDisplay::setCkbBigRigVisible(bool visible) { m_ckbBigRig->setVisible(visible); }
