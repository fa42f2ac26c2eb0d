// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteError.h"

SqliteError::SqliteError(int code, const QString& message, const QString& sql)
    // The statement is kept apart: what() is shown to the user, and a statement's text means
    // nothing to him (the developer reads it through sql()).
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
    , m_sql(sql)
{
}
