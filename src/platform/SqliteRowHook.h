// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>
#include <memory>

class SqliteDatabase;
struct sqlite3;

// The hook that shows one connection's rows before they change, held while this lives: it counts
// every row the connection shows it and hands those of the main file on. Tells afterwards whether
// it saw everything the connection wrote: it is still the connection's hook, it was shown every
// row the connection changed since the start, and no table or index changed. A connection has one
// such hook at a time; where the SQLite library cannot show rows before they change, it is never
// set and nothing is ever seen whole.
class SqliteRowHook
{
public:
    // A row of the main file: its table, as the statement that wrote it names it, and its rowid
    // before and after. The connection is the one to read the row's values from.
    using OnRow = void (*)(void* owner, sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid);

    // Whether the library shows rows before they change.
    static bool available();

    SqliteRowHook(SqliteDatabase& db, OnRow onRow, void* owner);
    ~SqliteRowHook();
    SqliteRowHook(const SqliteRowHook&) = delete;
    SqliteRowHook& operator=(const SqliteRowHook&) = delete;

    bool sawEverything();

private:
    static void onHook(void* hook, sqlite3* db, int operation, const char* schema, const char* table, long long oldRowid, long long newRowid);
    qint64 schemaVersion();

    SqliteDatabase& m_db;
    std::weak_ptr<void> m_alive;
    OnRow m_onRow;
    void* m_owner;
    bool m_hooked = false;
    qint64 m_changesAtStart = 0;
    qint64 m_schemaAtStart = 0;
    qint64 m_rows = 0;
};
