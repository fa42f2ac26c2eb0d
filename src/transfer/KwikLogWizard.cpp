// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogWizard.h"
#include "transfer/KwikLogConversion.h"

#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Leads the import up to its run as a small state machine: each Proceed() acts on the current
// step, moves m_step on by one when that step is satisfied, and returns what the screen does next.
// The steps share the folder taken from the picked file, the state list loaded at that same
// moment, and the text of the missing states. The order matters, because the state check counts
// files of that folder against that list. Nothing is converted or deleted here; Next::Run leaves
// that to the caller.
const QString kTitle = QStringLiteral("Import KwikLog Files");
}

KwikLogWizard::KwikLogWizard(Session& session) : m_session(session) {}

QString KwikLogWizard::description() const
{
    switch (m_step) {
    case Step::Introduction:
        return QStringLiteral("Step 00 - Introduction");
    case Step::FindDirectory:
        return QStringLiteral("Step 01- Find Directory");
    case Step::AddOrDeleteQsoFiles:
        return QStringLiteral("Step 02 - Add-Delete QSO Files");
    case Step::VerifyAll50States:
        return QStringLiteral("Step 03 - Verify State Files");
    }
    // Without a default case a compiler can warn when a step is added to the enum but not here;
    // the four known steps return above.
    return {};
}

int KwikLogWizard::ConfirmKwikLogConversion(const QString& text)
{
    Prompt& prompt = m_session.prompt();
    const Prompt::Answer first = prompt.ask(
        kTitle,
        QStringLiteral("Caution - This conversion will delete all contacts you have logged using ZELOR Vurida. If you have existing data, be sure "
                       "to EXPORT an ADIF file so the data is recoverable before proceeding. "),
        Prompt::Buttons::OkCancel, Prompt::Icon::Critical, Prompt::Ok);
    const QString mate = CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed();
    // Cancel ends the matter before the second question. Without a team mate the first answer goes
    // back as it is, so Yes can come only from the team-mate question.
    if (first == Prompt::Cancel || mate.isEmpty())
        return first;
    const QString crLf = QStringLiteral("\r\n");
    return prompt.ask(kTitle,
                      text + crLf + QStringLiteral("Has detected a 'Team-Mate':") + crLf + crLf + mate + crLf + crLf
                          + QStringLiteral("Have you already converted:") + crLf + crLf + mate + QStringLiteral("???") + crLf,
                      Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes);
}

QStringList KwikLogWizard::FillStateList()
{
    m_states = KwikLogConversion::StateList(m_session);
    return m_states;
}

QStringList KwikLogWizard::qsoFiles() const
{
    return m_folder.isEmpty() ? QStringList() : KwikLogConversion::QsoFiles(m_folder);
}

QStringList KwikLogWizard::stateFiles() const
{
    QStringList names;
    if (m_folder.isEmpty())
        return names;
    // A name of one character passes too, and case is kept as on disk. "TX" is taken, "TX.QSO" is
    // too long, and the dot test drops a short name such as "A.".
    for (const QFileInfo& fi : QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (fi.fileName().size() <= 2 && !fi.fileName().contains(QLatin1Char('.')))
            names << fi.fileName();
    return names;
}

int KwikLogWizard::VerifyStateFiles()
{
    // Starts afresh, and the folder is read again on each call, so files the user adds between two
    // tries count and old misses don't pile up.
    m_missing.clear();
    const QStringList files = stateFiles();
    int found = 0;
    for (const QString& state : m_states) {
        // A file "tx" serves the state "TX".
        if (files.contains(state, Qt::CaseInsensitive)) {
            ++found;
            continue;
        }
        // The heading goes in with the first miss only: with TX and UT absent the text ends
        // "states: TX, UT".
        m_missing = m_missing.isEmpty() ? QStringLiteral("Missing the following states: ") + state : m_missing + QStringLiteral(", ") + state;
    }
    return found;
}

KwikLogWizard::Next KwikLogWizard::Proceed()
{
    Prompt& prompt = m_session.prompt();
    switch (m_step) {
    case Step::Introduction: {
        const int answer = ConfirmKwikLogConversion(QStringLiteral("Convert Kwiklog"));
        if (answer == Prompt::Cancel)
            return Next::BackToMainMenu;
        // Ok (no team mate) and No (his log not converted yet) both set the flag; only Yes leaves
        // it false.
        if (answer != Prompt::Yes)
            m_deleteNewCalls = true;
        m_step = Step::FindDirectory;
        return Next::Shown;
    }
    case Step::FindDirectory: {
        const QString path = prompt.chooseFile(QStringLiteral("Open"), m_session.dataFolder(), QStringLiteral("(*.QSO);;(*.log)"));
        if (path.isEmpty()) {
            prompt.tell(kTitle, QStringLiteral("Invalid File Name - Try Again"));
            return Next::Stay;
        }
        // The picked file merely points to its folder; which file it was is not kept.
        m_folder = QFileInfo(path).absolutePath();
        // Has to happen before VerifyStateFiles(), which walks this list: an empty one would find
        // 0 states and hold the wizard at its last step.
        FillStateList();
        m_step = Step::AddOrDeleteQsoFiles;
        return Next::Shown;
    }
    case Step::AddOrDeleteQsoFiles:
        m_step = Step::VerifyAll50States;
        return Next::Shown;
    case Step::VerifyAll50States:
        // Fifty states with their files are enough, whatever the list holds besides.
        if (VerifyStateFiles() < 50) {
            prompt.tell(kTitle, m_missing);
            return Next::Stay;
        }
        // Can be reached with m_missing filled: a list of 51 with one file absent still finds 50.
        return Next::Run;
    }
    return Next::Stay;
}
