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

sqlite3_stmt* StatementPool::take(const QString& sql)
{
    if (m_depth == 0)
        return nullptr;
    const auto it = m_idle.find(Text{sql});
    if (it == m_idle.end())
        return nullptr;
    sqlite3_stmt* statement = it.value();
    m_idle.erase(it);
    return statement;
}

bool StatementPool::give(const QString& sql, sqlite3_stmt* statement)
{
    if (m_depth == 0 || m_idle.size() >= MaxKept)
        return false;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_idle.insert(Text{sql}, statement);
    return true;
}

void StatementPool::clear()
{
    for (sqlite3_stmt* statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    m_idle.clear();
}
