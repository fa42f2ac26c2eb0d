// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ShortKeyHash.h"

#include <QHash>
#include <QString>
#include <list>
#include <vector>

struct sqlite3_stmt;

// The prepared statements of one connection kept for their next use while a
// SqliteDatabase::StatementReuse scope is open: a statement that ends is reset and kept under
// its text, and the next statement of the same text takes it instead of being parsed again.
// Outside such a scope it keeps nothing. When it holds as many texts or statements as it may,
// the texts used longest ago make room for the new one, so the statements of the work at hand
// are kept however many texts a session has met before.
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
    // The connection is closing: what is kept is finalised now, and nothing is kept again,
    // whatever scopes are still open (a statement left in the pool would keep the file open).
    void shutDown();
    bool isOpen() const { return m_depth > 0; }

    // A kept statement of this text, now the caller's; null when there is none.
    sqlite3_stmt* take(const QString& sql);
    // Keeps the statement (reset, parameters cleared) and returns true; false when the pool is
    // closed, and the caller finalises it.
    bool give(const QString& sql, sqlite3_stmt* statement);

    // The most texts and statements kept at once.
    static constexpr qsizetype MaxKept = 2048;

private:
    void clear();

    // A statement's text as the key it is kept under: a loop takes and gives back the same few
    // texts for every row, so the cheap hash of short keys is used rather than the keyed one.
    struct Text
    {
        QString sql;
        // The texts a loop uses are mostly the very string it used the time before.
        bool operator==(const Text& other) const
        {
            return sql.size() == other.sql.size() && (sql.constData() == other.sql.constData() || sql == other.sql);
        }
        friend size_t qHash(const Text& key, size_t seed = 0) noexcept
        {
            return ShortKeyHash(key.sql.constData(), size_t(key.sql.size()) * sizeof(QChar), seed);
        }
    };
    struct Kept
    {
        std::vector<sqlite3_stmt*> idle;
        std::list<Text>::iterator used; // its place in m_used
    };

    // The text becomes the one used last.
    void touch(Kept& kept);
    // Finalises the statements of the text used longest ago and forgets it.
    void dropOldest();

    int m_depth = 0;
    // The idle statements of each text. A text keeps its entry while the scope is open, so a
    // statement taken and given back row after row costs no memory of its own each time.
    QHash<Text, Kept> m_idle;
    std::list<Text> m_used; // the texts of m_idle, used last first
    qsizetype m_kept = 0; // statements in m_idle
};
