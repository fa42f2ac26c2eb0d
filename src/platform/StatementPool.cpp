// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StatementPool.h"

#include <sqlite3.h>

// Hands prepared statements back and forth between callers and a store keyed by SQL text that
// evicts the least recently used. take() moves a statement out to the caller and give() moves it
// in again, so one in use is not in the pool and clear() does not finalise it. Each text in m_idle
// has one node in m_used, and m_kept counts the idle statements; the three must change together.
StatementPool::~StatementPool()
{
    clear();
}

void StatementPool::open()
{
    ++m_depth;
}

void StatementPool::close()
{
    // After shutDown() the depth is already 0, so scopes that close later do nothing here.
    if (m_depth > 0 && --m_depth == 0)
        clear();
}

void StatementPool::shutDown()
{
    m_depth = 0;
    clear();
}

void StatementPool::touch(Kept& kept)
{
    // Relinks the node without copying it, so kept.used stays valid.
    if (kept.used != m_used.begin())
        m_used.splice(m_used.begin(), m_used, kept.used);
}

void StatementPool::dropOldest()
{
    const auto it = m_idle.find(m_used.back());
    for (sqlite3_stmt* statement : it->idle)
        sqlite3_finalize(statement);
    m_kept -= qsizetype(it->idle.size());
    m_idle.erase(it);
    m_used.pop_back();
}

sqlite3_stmt* StatementPool::take(const QString& sql)
{
    if (m_depth == 0)
        return nullptr;
    const auto it = m_idle.find(Text{sql});
    if (it == m_idle.end())
        return nullptr;
    touch(*it);
    if (it->idle.empty())
        return nullptr;
    sqlite3_stmt* statement = it->idle.back();
    it->idle.pop_back();
    --m_kept;
    return statement;
}

bool StatementPool::give(const QString& sql, sqlite3_stmt* statement)
{
    if (m_depth == 0)
        return false;
    auto it = m_idle.find(Text{sql});
    if (it == m_idle.end()) {
        // Texts whose statements are all in use count too, so texts built from data stay few.
        while (m_idle.size() >= MaxKept)
            dropOldest();
        m_used.push_front(Text{sql});
        it = m_idle.insert(Text{sql}, Kept{{}, m_used.begin()});
    } else {
        touch(*it);
    }
    // Statements of this text past the limit are not kept; those of older texts make room.
    while (m_kept >= MaxKept && m_used.size() > 1 && m_used.back().sql != sql)
        dropOldest();
    if (m_kept >= MaxKept)
        return false;
    // Looked up again, as dropOldest() erases from m_idle and a QHash iterator does not survive
    // that.
    it = m_idle.find(Text{sql});
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    it->idle.push_back(statement);
    ++m_kept;
    return true;
}

void StatementPool::clear()
{
    for (const Kept& kept : std::as_const(m_idle))
        for (sqlite3_stmt* statement : kept.idle)
            sqlite3_finalize(statement);
    m_idle.clear();
    m_used.clear();
    m_kept = 0;
}
