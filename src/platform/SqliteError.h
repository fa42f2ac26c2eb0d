// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

// A failed database call: the SQLite result code, its message and the statement text. what()
// is the message alone, fit for an error box; the statement is only in sql().
class SqliteError : public std::runtime_error
{
public:
    SqliteError(int code, const QString& message, const QString& sql = {});

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    int m_code;
    QString m_message;
    QString m_sql;
};
