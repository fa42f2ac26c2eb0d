// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/MasterFileCheck.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;

// The modal notice of the master file check: what was found of the two master files and what
// OK will do with them. OK sets the proceed flag, Cancel clears it.
class frmCHMxRename : public QDialog, public MasterRenameNotice
{
    Q_OBJECT
public:
    explicit frmCHMxRename(Session& session, QWidget* parent = nullptr);

    // Fills the notice from the check, shows it modally and returns the proceed flag.
    bool confirm(const MasterFileCheckState& state) override;
    // Fills the texts without showing the notice.
    void fill(const MasterFileCheckState& state);

private:
    Session& m_session;
    QLabel* m_heading = nullptr;
    QPlainTextEdit* m_action = nullptr;
    QLineEdit* m_xName = nullptr;
    QLineEdit* m_mdbName = nullptr;
    QLineEdit* m_xDateTime = nullptr;
    QLineEdit* m_mdbDateTime = nullptr;
};
