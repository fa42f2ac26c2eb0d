// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SignInLogic.h"
#include "core/AppVersion.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Prompt.h"
#include "shell/LogFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString LineBreak = QStringLiteral("\r\n");
} // namespace

const QString SignInLogic::F8Question = QStringLiteral(
    "WARNING - WARNING \r\n"
    "Do you want to proceed to delete all data from Calls you have entered in 'Common'\r\n"
    "Note: All Calls you have entered will be restored in this process, but, not the Call Data like 'First Name' etc");

const QString SignInLogic::LocateFilter = QStringLiteral("County Hunter - .MDB (County?Hunter?-?*.mdb)");

// The caption reads m_programFolder and not the parameter, which has already been moved from. This
// relies on the header declaring m_programFolder before m_versionCaptionText, since members are
// initialised in declaration order.
SignInLogic::SignInLogic(Session& session, QString programFolder)
    : m_session(session)
    , m_programFolder(std::move(programFolder))
    , m_versionCaptionText(QStringLiteral("Version: ") + LineBreak + AppVersion::text() + QStringLiteral(" - Path: '")
                           + m_programFolder + QLatin1Char('\''))
{
}

QString SignInLogic::versionLabel()
{
    return QStringLiteral("Version ") + LineBreak + AppVersion::text();
}

QStringList SignInLogic::load()
{
    clsSettings& settings = m_session.userSettings();
    settings.GetLastUser();
    m_session.setCurrentCall(settings.LastUser());
    const QString folder = settings.LastUserFolder();
    // By now the session already has the last user's call, but its data folder and the menu
    // caption stay as they were.
    if (!LogFolder::isUsableFolder(folder))
        return {};
    m_session.setDataFolder(folder);
    // A folder where a log should be would otherwise leave its call without a button and the
    // user without a word.
    const QStringList folders = LogFolder::logNamedFolders(folder);
    // The message does not end the load: proper logs lying beside such folders are still offered
    // below.
    if (!folders.isEmpty())
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("These are folders, not logs, so there is no sign-in with them:\r\n%1\r\n\r\nA log is a file "
                                               "of that name in '%2'.")
                                    .arg(folders.join(QStringLiteral("\r\n")), QDir::toNativeSeparators(folder)),
                                Prompt::Icon::Exclamation);
    const QStringList calls = LogFolder::calls(folder);
    if (!calls.isEmpty())
        m_versionMenuCaption = m_versionCaptionText;
    return calls;
}

std::optional<QStringList> SignInLogic::locate(const QString& chosenFile)
{
    if (chosenFile.trimmed().isEmpty() || !LogFolder::isLogFile(chosenFile))
        return std::nullopt;
    // The present permissions are read first and the owner's bits added to them, so no permission
    // the file already has is lost.
    const QFileInfo info(chosenFile);
    // A file copied from elsewhere may be read-only; the log must be writable to be used.
    QFile::setPermissions(chosenFile, info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The current call is not set from the chosen file; the caller gets the calls of the whole
    // folder to pick from.
    m_session.setDataFolder(info.absolutePath());
    return LogFolder::calls(info.absolutePath());
}

void SignInLogic::resetToLocate()
{
    // The data folder, the F6 and F8 flags and the menu caption survive this.
    m_session.setCurrentCall(QString());
}

std::optional<QString> SignInLogic::onF8()
{
    // Switching off needs no question. The caption then shows the version without the program
    // path.
    if (m_f8) {
        m_f8 = false;
        m_versionMenuCaption = QStringLiteral("Version: ") + LineBreak + AppVersion::text();
        return m_versionMenuCaption;
    }
    const int answer = m_session.prompt().ask(m_session.appTitle(), F8Question, Prompt::Buttons::YesNo,
                                              Prompt::Icon::Critical, Prompt::No);
    // Any answer but Yes leaves flag and caption alone, and nullopt tells the caller so.
    if (answer != Prompt::Yes)
        return std::nullopt;
    // Nothing is deleted here; the flag only takes effect when repairAddedCalls() is read.
    m_f8 = true;
    m_versionMenuCaption = QStringLiteral("Version: ") + LineBreak + AppVersion::text() + QStringLiteral(" Repair Common");
    return m_versionMenuCaption;
}

QString SignInLogic::onF9()
{
    // The session holds this mode, so the caption is chosen from its state after the switch. A
    // second press brings back the plain caption text, including one given through
    // setVersionCaptionText.
    m_session.setTestMode(!m_session.testMode());
    m_versionMenuCaption = m_session.testMode() ? QStringLiteral("Test Mode: ") + LineBreak + m_versionCaptionText
                                                : m_versionCaptionText;
    return m_versionMenuCaption;
}
