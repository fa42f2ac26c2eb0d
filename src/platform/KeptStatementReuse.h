// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteDatabase.h"

#include <memory>

// A statement-reuse scope held open on one connection from one piece of work to the next (the
// QSOs a posting engine stores, the books a screen shows), so each text is parsed once for them
// all. Held for another connection, it lets the first one's statements go; the connection's end
// lets them go on its own.
class KeptStatementReuse
{
public:
    KeptStatementReuse() = default;

    // Whether the scope is open on this connection.
    bool keeps(const SqliteDatabase& db) const;
    // Opens the scope on the connection unless it is open there already.
    void keepFor(SqliteDatabase& db);
    void release();

private:
    std::weak_ptr<void> m_connection;
    std::unique_ptr<SqliteDatabase::StatementReuse> m_reuse;
};
