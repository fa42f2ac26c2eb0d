#pragma once
#include <QMultiHash>
#include <QString>

struct sqlite3_stmt;

// The prepared statements of one connection kept for their next use while a
// SqliteDatabase::StatementReuse scope is open: a statement that ends is reset and kept under
// its text, and the next statement of the same text takes it instead of being parsed again.
// Outside such a scope it keeps nothing.
class StatementPool
{
public:
    StatementPool() = default;
    ~StatementPool();
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;

    void open();
    // The last scope closing finalises what is kept.
    void close();
    bool isOpen() const { return m_depth > 0; }

    // A kept statement of this text, now the caller's; null when there is none.
    sqlite3_stmt* take(const QString& sql);
    // Keeps the statement (reset, parameters cleared) and returns true; false when the pool is
    // closed or full, and the caller finalises it.
    bool give(const QString& sql, sqlite3_stmt* statement);

private:
    void clear();

    int m_depth = 0;
    QMultiHash<QString, sqlite3_stmt*> m_idle;
};
