// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/LogTableCache.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <QVariant>
#include <exception>

namespace LogTableCache {
namespace {

struct Entry
{
    std::weak_ptr<void> lifetime; // the connection the names were read from
    qint64 version = -1;
    quint64 checkedInRun = 0;
    QSet<QString> folded;      // tables and views, ASCII case folded
    QSet<QString> tablesLower; // tables only, lower case
};

struct State
{
    QHash<QPair<const SqliteDatabase*, QString>, Entry> entries;
    int openRuns = 0;
    quint64 run = 0; // 0: no run open
};

thread_local State state;

bool sameConnection(const std::weak_ptr<void>& kept, const std::weak_ptr<void>& now)
{
    return !kept.expired() && !kept.owner_before(now) && !now.owner_before(kept);
}

qint64 schemaVersion(SqliteDatabase& db, const QString& quotedSchema)
{
    return db.scalar(QStringLiteral("PRAGMA %1.schema_version").arg(quotedSchema)).toLongLong();
}

void reload(SqliteDatabase& db, const QString& quotedSchema, Entry& entry)
{
    entry.folded.clear();
    entry.tablesLower.clear();
    SqliteStatement st = db.prepare(QStringLiteral("SELECT name, type FROM %1.sqlite_master WHERE type IN ('table','view')").arg(quotedSchema));
    while (st.step()) {
        const QString name = st.value(0).toString();
        entry.folded.insert(SqliteText::noCaseKey(name));
        if (st.value(1).toString() == QLatin1String("table") && !name.startsWith(QLatin1String("sqlite_")))
            entry.tablesLower.insert(name.toLower());
    }
}

// The schema's entry, brought up to date when the run (or, outside a run, the question) needs it.
Entry& entryFor(SqliteDatabase& db, const QString& schema, bool forceCheck)
{
    Entry& entry = state.entries[qMakePair(static_cast<const SqliteDatabase*>(&db), schema)];
    const std::weak_ptr<void> lifetime = db.lifetime();
    const bool known = sameConnection(entry.lifetime, lifetime);
    if (known && !forceCheck && state.run != 0 && entry.checkedInRun == state.run)
        return entry;
    const QString quoted = SqliteDatabase::quoteIdentifier(schema);
    const qint64 version = schemaVersion(db, quoted);
    if (!known || version != entry.version) {
        reload(db, quoted, entry);
        entry.lifetime = lifetime;
        entry.version = version;
    }
    entry.checkedInRun = state.run;
    return entry;
}

} // namespace

bool exists(SqliteDatabase& db, const QString& table, const QString& schema)
{
    const QString key = SqliteText::noCaseKey(table);
    if (entryFor(db, schema, false).folded.contains(key))
        return true;
    // A table made since the run's check is found by checking again.
    return state.run != 0 && entryFor(db, schema, true).folded.contains(key);
}

bool tableListed(SqliteDatabase& db, const QString& table)
{
    return tableListedLower(db, table.toLower());
}

bool tableListedLower(SqliteDatabase& db, const QString& key)
{
    const QString main = QStringLiteral("main");
    if (entryFor(db, main, false).tablesLower.contains(key))
        return true;
    return state.run != 0 && entryFor(db, main, true).tablesLower.contains(key);
}

RunScope::RunScope()
    : m_exceptions(std::uncaught_exceptions())
{
    static thread_local quint64 runs = 0;
    if (state.openRuns++ == 0)
        state.run = ++runs;
}

RunScope::~RunScope()
{
    if (--state.openRuns == 0)
        state.run = 0;
    // A failed run's tables go with its rollback, and the schema version goes back with them:
    // names read during the run are not trusted again.
    if (std::uncaught_exceptions() > m_exceptions)
        state.entries.clear();
}

} // namespace LogTableCache
