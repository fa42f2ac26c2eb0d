// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/SlashCallFixer.h"

#include <QDialog>

// Ties a SlashCallFixer, which holds the current call, its correction and a note, to the widgets
// that show them. The click handlers are public and can be called directly, and the accessors give
// access to the widgets they change.
class QGroupBox;
class QLabel;
class QPushButton;
class Session;

// The modal dialog of the import's call-fixing phase: shows each staged call with a "/" and
// writes the part the user picks.
class frmADICallFixer : public QDialog
{
    Q_OBJECT

public:
    explicit frmADICallFixer(Session& session, QWidget* parent = nullptr);

    void cmdGetSlashCalls_Click();
    void cmdSelectLeft_Click();
    void cmdSelectRight_Click();
    void cmdAutoSelect_Click();
    void cmdDeleteSlash_Click();
    void cmdSelectOK_Click();

    // A changeable reference to the dialog's own fixer; it is valid as long as the dialog exists.
    SlashCallFixer& fixer() { return m_fixer; }
    QLabel* lblCall() const { return m_lblCall; }
    QLabel* lblCallWithASlash() const { return m_lblCallWithASlash; }
    QLabel* lblTotalRecords() const { return m_lblTotalRecords; }
    QPushButton* cmdDone() const { return m_cmdDone; }
    QGroupBox* fraFix() const { return m_fraFix; }

private:
    void GetNextSlashCall();
    void showCurrent(bool found);
    // An empty note leaves the fixer's note unchanged.
    void corrected(const QString& call, const QString& note);

    Session& m_session;
    SlashCallFixer m_fixer;
    QLabel* m_lblTitle;
    QLabel* m_lblTotalRecords;
    QPushButton* m_cmdGetSlashCalls;
    QPushButton* m_cmdDone;
    QGroupBox* m_fraFix;
    QLabel* m_lblCallWithASlash;
    QLabel* m_lblCall;
    QLabel* m_lblSelectNote;
    QPushButton* m_cmdSelectOK;
};
