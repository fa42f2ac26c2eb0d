// SPDX-License-Identifier: GPL-3.0-or-later
// The hook that shows a row before it changes is part of the library's interface only where it
// was built with it; whether it was is asked before it is used.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/SqliteRowHook.h"
#include "platform/SqliteDatabase.h"

#include <cstring>
#include <sqlite3.h>

bool SqliteRowHook::available() { return sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK") != 0; }

SqliteRowHook::SqliteRowHook(SqliteDatabase& db, OnRow onRow, void* owner)
    : m_db(db)
    , m_alive(db.lifetime())
    , m_onRow(onRow)
    , m_owner(owner)
{
    if (!available())
        return;
    m_schemaAtStart = schemaVersion();
    m_changesAtStart = sqlite3_total_changes64(m_db.handle());
    sqlite3_preupdate_hook(m_db.handle(), &SqliteRowHook::onHook, this);
    m_hooked = true;
}

SqliteRowHook::~SqliteRowHook()
{
    if (m_hooked && !m_alive.expired())
        sqlite3_preupdate_hook(m_db.handle(), nullptr, nullptr);
}

qint64 SqliteRowHook::schemaVersion() { return m_db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong(); }

void SqliteRowHook::onHook(void* hook, sqlite3* db, int operation, const char* schema, const char* table, long long oldRowid, long long newRowid)
{
    auto* self = static_cast<SqliteRowHook*>(hook);
    ++self->m_rows;
    if (std::strcmp(schema, "main") == 0)
        self->m_onRow(self->m_owner, db, operation, table, oldRowid, newRowid);
}

bool SqliteRowHook::sawEverything()
{
    if (!m_hooked || m_alive.expired())
        return false;
    // Still the hook of the connection, so every row it was shown was counted here.
    if (sqlite3_preupdate_hook(m_db.handle(), &SqliteRowHook::onHook, this) != this)
        return false;
    // The rows the connection changes count those the hook is not shown (a table without rowid).
    return sqlite3_total_changes64(m_db.handle()) - m_changesAtStart == m_rows && schemaVersion() == m_schemaAtStart;
}
