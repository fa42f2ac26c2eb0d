// SPDX-License-Identifier: GPL-3.0-or-later
// The hook that shows a row before it changes is part of the library's interface only where it
// was built with it; whether it was is asked before it is used.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/SqliteKeyWatch.h"
#include "platform/SqliteDatabase.h"

#include <cstring>
#include <sqlite3.h>

SqliteKeyWatch::SqliteKeyWatch(SqliteDatabase& db, QHash<QByteArray, int> keyColumns)
    : m_db(db)
    , m_alive(db.lifetime())
    , m_keyColumns(std::move(keyColumns))
{
    if (!sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK"))
        return;
    m_schemaAtStart = schemaVersion();
    m_changesAtStart = sqlite3_total_changes64(m_db.handle());
    sqlite3_preupdate_hook(m_db.handle(), &SqliteKeyWatch::onRow, this);
    m_hooked = true;
}

SqliteKeyWatch::~SqliteKeyWatch()
{
    if (m_hooked && !m_alive.expired())
        sqlite3_preupdate_hook(m_db.handle(), nullptr, nullptr);
}

qint64 SqliteKeyWatch::schemaVersion()
{
    return m_db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
}

void SqliteKeyWatch::onRow(void* watch, sqlite3* db, int operation, const char* schema, const char* table, long long, long long)
{
    auto* self = static_cast<SqliteKeyWatch*>(watch);
    ++self->m_rows;
    if (std::strcmp(schema, "main") == 0)
        self->note(db, operation, table);
}

void SqliteKeyWatch::note(sqlite3* db, int operation, const char* table)
{
    const size_t size = std::strlen(table);
    if (size_t(m_name.size()) != size || qstrnicmp(m_name.constData(), table, qsizetype(size)) != 0)
        m_name = QByteArray(table, qsizetype(size)).toLower();
    const auto column = m_keyColumns.constFind(m_name);
    if (column == m_keyColumns.constEnd())
        return;
    QSet<qint64>& keys = m_keys[m_name];
    if (*column < 0)
        return;
    const auto keep = [&](sqlite3_value* value) {
        switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            keys.insert(sqlite3_value_int64(value));
            break;
        default:
            m_unkeyed = true;
            break;
        }
    };
    sqlite3_value* value = nullptr;
    if (operation != SQLITE_INSERT) {
        if (sqlite3_preupdate_old(db, *column, &value) != SQLITE_OK)
            m_unkeyed = true;
        else
            keep(value);
    }
    if (operation != SQLITE_DELETE) {
        value = nullptr;
        if (sqlite3_preupdate_new(db, *column, &value) != SQLITE_OK)
            m_unkeyed = true;
        else
            keep(value);
    }
}

bool SqliteKeyWatch::complete()
{
    if (!m_hooked || m_alive.expired() || m_unkeyed)
        return false;
    // Still the hook of the connection, so every row it was shown was counted here.
    if (sqlite3_preupdate_hook(m_db.handle(), &SqliteKeyWatch::onRow, this) != this)
        return false;
    // The rows the connection changes count those the hook is not shown (a table without rowid).
    return sqlite3_total_changes64(m_db.handle()) - m_changesAtStart == m_rows && schemaVersion() == m_schemaAtStart;
}
