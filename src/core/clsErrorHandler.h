// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Prompt.h"
#include <QString>

class Session;

// Shows the program's two standard error boxes. A reporting procedure sets ModuleName and what its
// report needs, names the current error, then calls one of the Report methods. The current error,
// line number and messages are cleared after each report, so one report never carries another's
// details; the module name and the two flags stay until set again.
class clsErrorHandler
{
public:
    explicit clsErrorHandler(Session& session);

    void setMessageCodeError(const QString& text) { m_messageCodeError = text; }
    QString MessageCodeError() const { return m_messageCodeError; }
    void setMessageUserError(const QString& text) { m_messageUserError = text; }
    QString MessageUserError() const { return m_messageUserError; }
    QString ModuleName() const { return m_moduleName; }
    void setModuleName(const QString& name) { m_moduleName = name; }
    QString SpecialMessage() const { return m_specialMessage; }
    void setSpecialMessage(const QString& text) { m_specialMessage = text; }
    bool ErrorFixAttempted() const { return m_errorFixAttempted; }
    void setErrorFixAttempted(bool on) { m_errorFixAttempted = on; }
    bool ReportToTeam() const { return m_reportToTeam; }
    void setReportToTeam(bool on) { m_reportToTeam = on; }
    int LineNumber() const { return m_lineNumber; }
    void setLineNumber(int line) { m_lineNumber = line; }

    // The error being reported: its number (0 for none) and description.
    void setCurrentError(int number, const QString& description);
    void setCurrentError(const std::exception& error);
    void clearCurrentError() { setCurrentError(0, QString()); }

    QString UserErrorText() const;
    QString CodeErrorText() const;
    // A failure the user must act on (nothing stored, a disk full) takes the error icon.
    void ReportUserError(Prompt::Icon icon = Prompt::Icon::None);
    void ReportCodeError();

    static constexpr const char* CodeErrorTitle = "Vurida Standard Error Message";
    // The number reported for a failure that carries no number of its own.
    static constexpr int GenericErrorNumber = 1;

private:
    void resetAfterReport();

    Session& m_session;
    QString m_messageCodeError;
    QString m_messageUserError;
    QString m_moduleName;
    QString m_specialMessage;
    bool m_errorFixAttempted = false;
    bool m_reportToTeam = false;
    int m_lineNumber = 0;
    int m_errorNumber = 0;
    QString m_errorDescription;
};
