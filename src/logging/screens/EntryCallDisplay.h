// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CallDisplay.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The call display of an entry screen, over the calls box, name and info labels and Big Rig box
// the screen builds into these members.
class EntryCallDisplay : public CallDisplay
{
public:
    QString txtCalls() const override;
    void setTxtCalls(const QString& text, int selectionStart, int selectionLength) override;
    QString lblNames() const override;
    void setLblNames(const QString& text) override;
    QString lblInfo() const override;
    void setLblInfo(const QString& text) override;
    void setCkbBigRigVisible(bool visible) override;

protected:
    QLineEdit* m_txtCalls = nullptr;
    QLabel* m_lblNames = nullptr;
    QLabel* m_lblInfo = nullptr;
    QCheckBox* m_ckbBigRig = nullptr;
};
