// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeptStatementReuse.h"

// Holds one statement-reuse scope and ties it to its connection through a weak lifetime handle, so
// a connection that has ended no longer counts as kept.
bool KeptStatementReuse::keeps(const SqliteDatabase& db) const
{
    const std::shared_ptr<void> kept = m_connection.lock();
    return m_reuse && kept && kept == db.lifetime().lock();
}

void KeptStatementReuse::keepFor(SqliteDatabase& db)
{
    if (keeps(db))
        return;
    // The old scope ends before the new one opens.
    release();
    m_reuse = std::make_unique<SqliteDatabase::StatementReuse>(db);
    m_connection = db.lifetime();
}

void KeptStatementReuse::release()
{
    m_reuse.reset();
    m_connection.reset();
}
