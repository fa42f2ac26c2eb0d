// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// One problem found while logging (a QSO whose call is new to the directory), written as a row
// of [QSO - Problems] for review on the import-problems screen.
class clsError
{
public:
    explicit clsError(Session& session);

    QString Data() const { return m_data; }
    void setData(const QString& data) { m_data = data; }
    QString Source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    QString ErrorType() const { return m_errorType; }
    void setErrorType(const QString& type) { m_errorType = type; }
    long QSOID() const { return m_qsoId; }
    void setQSOID(long id) { m_qsoId = id; }

    // Writes the row; a failure reaches the caller.
    void AddNew();

private:
    Session& m_session;
    QString m_data;
    QString m_source;
    QString m_errorType;
    long m_qsoId = 0;
};
