// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Transaction.h"
#include "platform/SqliteDatabase.h"

#include <atomic>

namespace {
// Numbers savepoints across the whole process, so nested transactions on one connection have
// different names and each releases or rolls back its own.
std::atomic<quint64> s_counter{0};
}

Transaction::Transaction(SqliteDatabase& db)
    : m_db(db)
    , m_name(QStringLiteral("vurida_tx_%1").arg(++s_counter))
{
    m_db.execScript(QStringLiteral("SAVEPOINT %1;").arg(m_name));
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (...) {
            // Destructors must not throw; the connection stays usable for the next statement.
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_db.execScript(QStringLiteral("RELEASE SAVEPOINT %1;").arg(m_name));
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Cleared first, so that a script that throws is not run again by the destructor; commit()
    // clears it last, so a failed release is still rolled back.
    m_active = false;
    m_db.execScript(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1;").arg(m_name));
}
