// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsErrorHandler.h"
#include "core/AppVersion.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/SqliteError.h"

namespace {
// Builds and shows the two error boxes from state gathered beforehand. Callers set the module
// name, messages and current error; a Report method turns them into text, shows it through the
// session's prompt and then clears the details. The error number links the parts: it is set from a
// plain number or an exception, and in the code report it decides whether a number and description
// appear at all.
const QString CRLF = QStringLiteral("\r\n");
}

clsErrorHandler::clsErrorHandler(Session& session)
    : m_session(session)
{
}

void clsErrorHandler::setCurrentError(int number, const QString& description)
{
    m_errorNumber = number;
    m_errorDescription = description;
}

void clsErrorHandler::setCurrentError(const std::exception& error)
{
    // A database error brings its own code and message; the general branch would reduce its code
    // to GenericErrorNumber.
    if (const auto* db = dynamic_cast<const SqliteError*>(&error))
        setCurrentError(db->code(), db->message());
    else // any other failure still counts as an error, so its description is shown
        setCurrentError(GenericErrorNumber, QString::fromUtf8(error.what()));
}

// Carries the number and the caller's user message; the stored error description appears only in
// CodeErrorText.
QString clsErrorHandler::UserErrorText() const
{
    return QStringLiteral("Error: ") + QString::number(m_errorNumber) + QStringLiteral(" Occured in") + CRLF + CRLF
        + QStringLiteral("Module Name: ") + m_moduleName + CRLF + CRLF
        + QStringLiteral("Version: ") + AppVersion::text() + CRLF + CRLF
        + m_messageUserError;
}

QString clsErrorHandler::CodeErrorText() const
{
    QString text;
    // Below 1 means no current error, so number and description are left out. GenericErrorNumber,
    // being 1, is just high enough to have its description shown.
    if (m_errorNumber < 1) {
        text += QStringLiteral("A Problem Has Occurred In Module: '") + m_moduleName + QStringLiteral(" '") + CRLF;
    } else {
        text += QStringLiteral("Error Number ") + QString::number(m_errorNumber) + QStringLiteral(" Has Occurred In Module: '")
            + m_moduleName + QStringLiteral(" '") + CRLF + QStringLiteral("Error Description: '") + m_errorDescription
            + QStringLiteral("'") + CRLF;
    }
    if (m_lineNumber < 1)
        text += QStringLiteral("         (Error Line Number Not Available)") + CRLF + CRLF;
    else
        text += QStringLiteral("Error Occurred In Line Number: ") + QString::number(m_lineNumber) + CRLF + CRLF;
    text += (m_errorFixAttempted ? QStringLiteral("A Fix Was Attempted - (NOT Successfull).") : QStringLiteral("No Fix Was Attempted"))
        + CRLF + CRLF;
    if (m_reportToTeam) {
        text += QStringLiteral("Please Report The Information Above To A Member Of The Vurida") + CRLF
            + QStringLiteral("Team Plus Describe The Exact Sequence Of Events Leading Up") + CRLF
            + QStringLiteral("To The Error.  A Screen Shot Would Also Be Very Helpful.") + CRLF + CRLF;
    }
    if (!m_specialMessage.isEmpty())
        text += QStringLiteral("==> Special Message For This Error/Problem <==") + CRLF + CRLF + m_specialMessage;
    return text;
}

void clsErrorHandler::ReportUserError(Prompt::Icon icon)
{
    m_session.prompt().tell(m_session.appTitle(), UserErrorText(), icon);
    // Must follow the box, whose text is built from the fields cleared here.
    resetAfterReport();
}

void clsErrorHandler::ReportCodeError()
{
    m_session.prompt().tell(QString::fromLatin1(CodeErrorTitle), CodeErrorText(), Prompt::Icon::Information);
    resetAfterReport();
}

void clsErrorHandler::resetAfterReport()
{
    m_lineNumber = 0;
    m_messageCodeError.clear();
    m_messageUserError.clear();
    m_specialMessage.clear();
    m_errorNumber = 0;
    m_errorDescription.clear();
}
