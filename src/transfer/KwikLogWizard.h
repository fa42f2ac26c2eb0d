// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;

// The pages the KwikLog import wizard leads through before its run: the caution (and the
// team-mate question), the choice of the KwikLog folder, its QSO files, and the check that
// every state has its book file. The screen shows what this decides; Proceed is the one move.
class KwikLogWizard
{
public:
    enum class Step { Introduction, FindDirectory, AddOrDeleteQsoFiles, VerifyAll50States };
    // What the screen does after Proceed.
    enum class Next { Stay, Shown, BackToMainMenu, Run };

    explicit KwikLogWizard(Session& session);

    Step step() const { return m_step; }
    // The base name of the current step's description page ("Step 00 - Introduction").
    QString description() const;
    // Step 07 deletes the calls the user added: unless a team mate's log was converted first.
    bool deleteNewCalls() const { return m_deleteNewCalls; }
    QString folder() const { return m_folder; }

    Next Proceed();

    // The caution, and with a team mate the question whether his log was converted already:
    // the last answer (Ok, Cancel, Yes or No).
    int ConfirmKwikLogConversion(const QString& text);
    // The states that need a book file: [States] without "DX" and "XX".
    QStringList FillStateList();
    // The QSO files and the state files ("??" names without an extension) of the folder.
    QStringList qsoFiles() const;
    QStringList stateFiles() const;
    // How many states of the list have a file; the missing ones go into missingStates().
    int VerifyStateFiles();
    QString missingStates() const { return m_missing; }

private:
    Session& m_session;
    Step m_step = Step::Introduction;
    bool m_deleteNewCalls = false;
    QString m_folder;
    QStringList m_states;
    QString m_missing;
};
