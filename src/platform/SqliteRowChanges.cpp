// SPDX-License-Identifier: GPL-3.0-or-later
// The hook that shows a row before it changes is part of the library's interface only where it
// was built with it; SqliteRowHook asks whether it was before it is used.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/SqliteRowChanges.h"
#include "platform/SqliteDatabase.h"

#include <cstring>
#include <sqlite3.h>

namespace {

// A value as SqliteStatement::value reads it from a column.
QVariant variantOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text is fetched before its length: the fetch may convert the value to UTF-8, and the
        // length must count the converted bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return QVariant();
    }
}

} // namespace

bool SqliteRowChanges::available() { return SqliteRowHook::available(); }

SqliteRowChanges::SqliteRowChanges(SqliteDatabase& db, std::function<bool(const QString& table)> watched)
    : m_db(db)
    , m_watched(std::move(watched))
    , m_hook(db, &SqliteRowChanges::onRow, this)
{
}

// Members go in reverse order of declaration, so m_hook is taken off the connection before the
// lists that note() fills are destroyed.
SqliteRowChanges::~SqliteRowChanges() = default;

void SqliteRowChanges::onRow(void* watch, sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid)
{
    static_cast<SqliteRowChanges*>(watch)->note(db, operation, table, oldRowid, newRowid);
}

// Folds successive changes of one row into one Row, found again through m_at. For a row inserted
// at rowid 5, moved to 7 and then deleted, m_at leads from 5 to 7 to nothing, and the Row ends
// with neither before nor after, which changes() drops.
void SqliteRowChanges::note(sqlite3* db, int operation, const char* table, long long oldRowid, long long newRowid)
{
    const size_t size = std::strlen(table);
    // A run of rows from one table keeps m_lastIndex and skips both the hash and the m_watched
    // callback.
    if (size_t(m_lastName.size()) != size || std::memcmp(m_lastName.constData(), table, size) != 0) {
        m_lastName = QByteArray(table, qsizetype(size));
        auto found = m_tableIndex.constFind(m_lastName);
        if (found == m_tableIndex.constEnd()) {
            const QString name = QString::fromUtf8(m_lastName);
            // The index is the place the name is about to take in m_tableNames: 0 for the first
            // watched table, 1 for the next. An unwatched name is remembered as -1, so it is not
            // asked about again.
            const int index = m_watched(name) ? int(m_tableNames.size()) : -1;
            if (index >= 0)
                m_tableNames << name;
            found = m_tableIndex.insert(m_lastName, index);
        }
        m_lastIndex = *found;
    }
    if (m_lastIndex < 0)
        return;
    const int columns = sqlite3_preupdate_count(db);
    const auto image = [&](bool old, QVariantList& values) {
        values.clear();
        values.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* value = nullptr;
            if ((old ? sqlite3_preupdate_old(db, i, &value) : sqlite3_preupdate_new(db, i, &value)) != SQLITE_OK || !value) {
                // The Null put in for an unreadable value keeps the later values at their column
                // positions; m_failed makes complete() false.
                m_failed = true;
                values << QVariant();
                continue;
            }
            values << variantOf(value);
        }
    };
    // The row as it was comes from its first change; a row first met by its insert had none.
    qsizetype place = -1;
    if (operation != SQLITE_INSERT) {
        if (const auto at = m_at.constFind({m_lastIndex, oldRowid}); at != m_at.constEnd()) {
            place = *at;
            // The old rowid is free once the row moves or goes. A row deleted at rowid 5 and
            // another inserted there later are therefore two entries, not one.
            m_at.erase(at);
        } else {
            // First met by an update or a delete: the values are still the original ones now, and
            // later changes leave beforeValues alone.
            place = m_changed.size();
            Row row;
            row.table = m_lastIndex;
            row.before = true;
            image(true, row.beforeValues);
            m_changed << std::move(row);
        }
    } else {
        place = m_changed.size();
        Row row;
        row.table = m_lastIndex;
        m_changed << std::move(row);
    }
    // The reference is taken only after the appends above, which may move the list's elements.
    Row& row = m_changed[place];
    row.after = operation != SQLITE_DELETE;
    if (row.after) {
        image(false, row.afterValues);
        m_at.insert({m_lastIndex, newRowid}, place);
    } else {
        row.afterValues.clear();
    }
}

bool SqliteRowChanges::complete()
{
    if (m_failed || !m_hook.sawEverything())
        return false;
    // A row is followed from change to change by its rowid, which a table without rowid lacks.
    for (const QString& table : std::as_const(m_tableNames)) {
        if (m_db.scalar(QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ? COLLATE NOCASE"), {table}).toLongLong() != 0)
            return false;
    }
    // Each row has a value for every column its table has.
    const QList<QStringList>& columnsOf = columns();
    for (const Row& row : std::as_const(m_changed)) {
        const qsizetype count = columnsOf.at(row.table).size();
        if ((row.before && row.beforeValues.size() != count) || (row.after && row.afterValues.size() != count))
            return false;
    }
    return true;
}

const QList<QStringList>& SqliteRowChanges::columns()
{
    // The table list only grows, so a different size means a table was met since the last read.
    // The whole list is then read again, keeping it parallel to m_tableNames, so that Row::table
    // indexes both.
    if (m_columnsOf.size() != m_tableNames.size()) {
        m_columnsOf.clear();
        for (const QString& table : std::as_const(m_tableNames))
            m_columnsOf << m_db.columnNames(table);
    }
    return m_columnsOf;
}

QList<SqliteRowChanges::Change> SqliteRowChanges::changes()
{
    const QList<QStringList>& columnsOf = columns();
    QList<Change> found;
    for (const Row& row : std::as_const(m_changed)) {
        // Drops a row updated back to its first values and one both inserted and deleted here. A
        // row only inserted or only deleted has before unlike after and stays.
        if (row.before == row.after && row.beforeValues == row.afterValues)
            continue;
        found << Change{m_tableNames.at(row.table), columnsOf.at(row.table), row.before, row.beforeValues, row.after, row.afterValues};
    }
    return found;
}
