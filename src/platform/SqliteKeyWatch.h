// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include "platform/SqliteRowHook.h"

class SqliteDatabase;
struct sqlite3;

// Collects, while it lives, the key of every row one connection inserts, updates (the key
// before and after) or deletes in some tables of its main file: a whole-number value of one
// column of each table. Tells afterwards whether nothing written escaped it: every row the
// connection changed was seen, every key of a watched table was a whole number or Null, and no
// table or index changed. A connection has one such watch at a time; where the SQLite library
// cannot tell rows before they change, nothing is ever complete.
class SqliteKeyWatch
{
public:
    // keyColumns: each watched table, by its name in lower case, with the position of its key
    // column; -1 for a table without one, which is reported with no keys when written.
    SqliteKeyWatch(SqliteDatabase& db, QHash<QByteArray, int> keyColumns);
    ~SqliteKeyWatch();
    SqliteKeyWatch(const SqliteKeyWatch&) = delete;
    SqliteKeyWatch& operator=(const SqliteKeyWatch&) = delete;

    // Whether every row the connection wrote since the start was seen with its key.
    bool complete();
    // The keys written, by table (lower case), for each watched table written; a Null key is
    // left out.
    const QHash<QByteArray, QSet<qint64>>& keys() const { return m_keys; }

private:
    static void onRow(void* watch, sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid);
    void note(sqlite3* db, int operation, const char* table);

    const QHash<QByteArray, int> m_keyColumns;
    bool m_unkeyed = false; // a watched row whose key was no whole number
    QHash<QByteArray, QSet<qint64>> m_keys;
    QByteArray m_name; // the last table's name in lower case, kept between rows
    SqliteRowHook m_hook; // last: set once the rest is in place
};
