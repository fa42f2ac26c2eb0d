#include "platform/SqliteError.h"

SqliteError::SqliteError(int code, const QString& message, const QString& sql)
    : std::runtime_error((message + (sql.isEmpty() ? QString() : QStringLiteral(" [") + sql + QStringLiteral("]"))).toStdString())
    , m_code(code)
    , m_message(message)
    , m_sql(sql)
{
}
