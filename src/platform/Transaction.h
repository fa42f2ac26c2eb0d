// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SqliteDatabase;

// A scoped unit of work: rolled back unless commit() is called. Nests through savepoints, so a
// step that owns a transaction can run inside a larger one.
class Transaction
{
public:
    explicit Transaction(SqliteDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    SqliteDatabase& m_db;
    QString m_name;
    bool m_active = true;
};
