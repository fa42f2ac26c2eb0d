// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsError.h"
#include "core/RecordRunners.h"

// Collects one problem's fields through its setters, then stores them as a single row when AddNew
// is called.
clsError::clsError(Session& session)
    : m_session(session)
{
}

void clsError::AddNew()
{
    RecordSet rs;
    // The values bind by position, in the order of the columns.
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) "
                                    "VALUES(?, ?, ?, ?)"),
                     {qlonglong(m_qsoId), m_errorType, m_data, m_source});
}
