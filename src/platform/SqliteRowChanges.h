// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include "platform/SqliteRowHook.h"

class SqliteDatabase;
struct sqlite3;

// Keeps, while it lives, every row one connection changes in some tables of its main file, as
// the row was before its first change and as it is after its last: a row inserted has nothing
// before, a row deleted nothing after. Tells afterwards whether nothing written escaped it: every
// row the connection changed was shown to it, no table or index changed, and each watched table
// written has rowids (a row is followed from one change to the next by it). A connection has
// one such watch (or SqliteKeyWatch) at a time; where the SQLite library cannot show rows before
// they change, nothing is ever complete (available() says so beforehand).
class SqliteRowChanges
{
public:
    struct Change
    {
        QString table; // as the statement that wrote it named it
        QStringList columns;
        bool before = false;
        QVariantList beforeValues;
        bool after = false;
        QVariantList afterValues;
    };

    // Whether the library shows rows before they change.
    static bool available();

    // watched: whether a table (by its name as written) is kept; asked once per name.
    SqliteRowChanges(SqliteDatabase& db, std::function<bool(const QString& table)> watched);
    ~SqliteRowChanges();
    SqliteRowChanges(const SqliteRowChanges&) = delete;
    SqliteRowChanges& operator=(const SqliteRowChanges&) = delete;

    // Whether every row the connection wrote since the start was shown to the watch, and the
    // tables are as they were.
    bool complete();
    // The rows of watched tables that differ after from before, in the order of their first
    // change; the columns are read now, so this asks the connection.
    QList<Change> changes();

private:
    static void onRow(void* watch, sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid);
    void note(sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid);
    // The columns of each watched table written, read once they are asked for.
    const QList<QStringList>& columns();

    struct Row
    {
        int table = 0; // index in m_tableNames
        bool before = false;
        QVariantList beforeValues;
        bool after = false;
        QVariantList afterValues;
    };

    SqliteDatabase& m_db;
    std::function<bool(const QString&)> m_watched;
    bool m_failed = false; // a value could not be read
    // Each table name met, as written, and its index (-1: not watched).
    QHash<QByteArray, int> m_tableIndex;
    QStringList m_tableNames;
    QByteArray m_lastName;
    int m_lastIndex = -1;
    QList<Row> m_changed;
    // The row now at (table index, rowid), by its place in m_changed.
    QHash<QPair<int, qint64>, qsizetype> m_at;
    QList<QStringList> m_columnsOf;
    SqliteRowHook m_hook; // last: set once the rest is in place
};
