// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StatementPool.h"

#include <sqlite3.h>

namespace {
// Statements built from data (one per book table, say) must not grow the pool without bound.
constexpr qsizetype MaxKept = 512;
}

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
    if (m_depth > 0 && --m_depth == 0)
        clear();
}

void StatementPool::shutDown()
{
    m_depth = 0;
    clear();
}

sqlite3_stmt* StatementPool::take(const QString& sql)
{
    if (m_depth == 0)
        return nullptr;
    const auto it = m_idle.find(Text{sql});
    if (it == m_idle.end() || it->empty())
        return nullptr;
    sqlite3_stmt* statement = it->back();
    it->pop_back();
    --m_kept;
    return statement;
}

bool StatementPool::give(const QString& sql, sqlite3_stmt* statement)
{
    if (m_depth == 0 || m_kept >= MaxKept)
        return false;
    auto it = m_idle.find(Text{sql});
    if (it == m_idle.end()) {
        // Texts whose statements are all in use count too, so texts built from data stay few.
        if (m_idle.size() >= MaxKept)
            return false;
        it = m_idle.insert(Text{sql}, {});
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    it->push_back(statement);
    ++m_kept;
    return true;
}

void StatementPool::clear()
{
    for (const std::vector<sqlite3_stmt*>& statements : std::as_const(m_idle))
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
    m_idle.clear();
    m_kept = 0;
}
