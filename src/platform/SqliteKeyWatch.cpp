// SPDX-License-Identifier: GPL-3.0-or-later
// The hook that shows a row before it changes is part of the library's interface only where it
// was built with it; whether it was is asked before it is used.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/SqliteKeyWatch.h"
#include "platform/SqliteDatabase.h"

#include <cstring>
#include <sqlite3.h>

// Gathers the key values of rows while a connection writes them. The row hook calls onRow() before
// a row of the main file changes, and note() looks its table up in m_keyColumns and adds the old
// and new key to that table's set in m_keys. A key that cannot be read or is neither a whole
// number nor Null sets m_unkeyed, which is not cleared again, so complete() stays false from then
// on.
SqliteKeyWatch::SqliteKeyWatch(SqliteDatabase& db, QHash<QByteArray, int> keyColumns)
    : m_keyColumns(std::move(keyColumns))
    , m_hook(db, &SqliteKeyWatch::onRow, this)
{
}

SqliteKeyWatch::~SqliteKeyWatch() = default;

void SqliteKeyWatch::onRow(void* watch, sqlite3* db, int operation, const char* table, long long, long long)
{
    static_cast<SqliteKeyWatch*>(watch)->note(db, operation, table);
}

void SqliteKeyWatch::note(sqlite3* db, int operation, const char* table)
{
    const size_t size = std::strlen(table);
    if (size_t(m_name.size()) != size || qstrnicmp(m_name.constData(), table, qsizetype(size)) != 0)
        m_name = QByteArray(table, qsizetype(size)).toLower();
    const auto column = m_keyColumns.constFind(m_name);
    if (column == m_keyColumns.constEnd())
        return;
    // The entry is made ahead of the -1 test, so a written table without a key column is still
    // reported, with an empty set.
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
    // An insert has no old row and a delete no new one; an update from key 5 to 7 stores both.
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

bool SqliteKeyWatch::complete() { return !m_unkeyed && m_hook.sawEverything(); }
