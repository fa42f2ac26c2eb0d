// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommitReports.h"

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace CommitReports {

namespace {

// Hooks SQLite connections as they open and passes their commits and statements on to listeners.
// onOpen, registered once for the process, gives a connection a commit hook and a trace. The hook
// marks the connection as committing; the trace clears that mark at the end of a statement that
// leaves it in autocommit mode, which pairs Begins with Returned. Both callbacks and the setters
// share one Watch, keyed by connection handle.
struct Watch
{
    std::function<void(Event)> listener;
    std::map<sqlite3*, std::function<void()>> statementListeners;
    std::map<sqlite3*, std::function<void(const char*)>> statementEndListeners;
    // Connections whose commit has begun and not yet returned.
    std::map<sqlite3*, bool> committing;
    std::map<sqlite3*, int> commits;
};

Watch& watch()
{
    static Watch w;
    return w;
}

int onCommit(void* db)
{
    Watch& w = watch();
    w.committing[static_cast<sqlite3*>(db)] = true;
    ++w.commits[static_cast<sqlite3*>(db)];
    if (w.listener)
        w.listener(Event::Begins);
    // Zero lets the commit go on; any other value would make SQLite roll it back.
    return 0;
}

int onTrace(unsigned type, void*, void* statement, void*)
{
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
    Watch& w = watch();
    if (type == SQLITE_TRACE_STMT) {
        if (const auto it = w.statementListeners.find(db); it != w.statementListeners.end() && it->second)
            it->second();
        return 0;
    }
    // A statement has ended: the commit it made (COMMIT, or a statement outside a transaction)
    // has returned once the connection is back out of a transaction.
    if (const auto it = w.committing.find(db); it != w.committing.end() && it->second && sqlite3_get_autocommit(db)) {
        // Cleared before the listener is told, so later statements don't report the same commit
        // again.
        it->second = false;
        if (w.listener)
            w.listener(Event::Returned);
    }
    if (const auto it = w.statementEndListeners.find(db); it != w.statementEndListeners.end() && it->second) {
        // Called through a copy: the listener may replace or remove itself, which would destroy
        // the stored function while it runs.
        const std::function<void(const char*)> listener = it->second;
        listener(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    }
    return 0;
}

int onOpen(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_commit_hook(db, onCommit, db);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onTrace, nullptr);
    return SQLITE_OK;
}

} // namespace

void install()
{
    static std::once_flag once;
    // SQLite takes the entry point as a plain void function but calls it with onOpen's parameters,
    // hence the cast.
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen)); });
}

void setListener(std::function<void(Event)> listener) { watch().listener = std::move(listener); }

// A connection with no commit yet gets an entry of 0.
int commitsOn(sqlite3* db) { return watch().commits[db]; }

void setStatementListener(sqlite3* db, std::function<void()> listener)
{
    if (listener)
        watch().statementListeners[db] = std::move(listener);
    else
        watch().statementListeners.erase(db);
}

void setStatementEndListener(sqlite3* db, std::function<void(const char*)> listener)
{
    if (listener)
        watch().statementEndListeners[db] = std::move(listener);
    else
        watch().statementEndListeners.erase(db);
}

} // namespace CommitReports
