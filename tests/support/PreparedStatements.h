// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

// The prepared statements a connection holds, kept ones included.
inline int PreparedStatementCount(const SqliteDatabase& db)
{
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        ++n;
    return n;
}
