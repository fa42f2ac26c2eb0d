// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteWriteWatch.h"
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

SqliteWriteWatch::SqliteWriteWatch(SqliteDatabase& db)
    : m_db(db)
    , m_alive(db.lifetime())
{
    m_filesAtStart = files();
    m_changesAtStart = sqlite3_total_changes64(m_db.handle());
    sqlite3_update_hook(m_db.handle(), &SqliteWriteWatch::onRowWritten, this);
}

SqliteWriteWatch::~SqliteWriteWatch()
{
    if (!m_alive.expired())
        sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
}

void SqliteWriteWatch::onRowWritten(void* watch, int, const char*, const char* table, long long)
{
    auto* self = static_cast<SqliteWriteWatch*>(watch);
    ++self->m_rows;
    self->m_tables.insert(QByteArray(table).toLower());
}

// The rows the connection changes count its own inserts, updates and deletes, those the hook
// is not told of too (a table emptied at once, a table without rowid); its own changes of
// tables and indexes move a file's schema version; a commit of any other connection moves the
// file's data version as this connection next reads the file, which the pragma does.
SqliteWriteWatch::Files SqliteWriteWatch::files()
{
    Files files;
    sqlite3* handle = m_db.handle();
    for (int i = 0; const char* name = sqlite3_db_name(handle, i); ++i) {
        if (qstrcmp(name, "temp") == 0)
            continue;
        const char* path = sqlite3_db_filename(handle, name);
        files.names << QByteArray(name) << QByteArray(path ? path : "");
        const QString quoted = SqliteDatabase::quoteIdentifier(QString::fromUtf8(name));
        files.versions << m_db.scalar(QStringLiteral("PRAGMA %1.data_version").arg(quoted)).toLongLong()
                       << m_db.scalar(QStringLiteral("PRAGMA %1.schema_version").arg(quoted)).toLongLong();
    }
    return files;
}

bool SqliteWriteWatch::untouchedSince(const SqliteDatabase& db, const QStringList& tables)
{
    if (m_alive.expired() || &db != &m_db)
        return false;
    // Still the hook of the connection, so every row it wrote was counted here.
    if (sqlite3_update_hook(m_db.handle(), &SqliteWriteWatch::onRowWritten, this) != this)
        return false;
    if (sqlite3_total_changes64(m_db.handle()) - m_changesAtStart != m_rows || !(files() == m_filesAtStart))
        return false;
    for (const QString& table : tables) {
        if (m_tables.contains(table.toUtf8().toLower()))
            return false;
    }
    return true;
}
