// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoLookups.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <sqlite3.h>

namespace {

// Reads counties and ID sets into memory for look-up by ID; ReadListedCounties hands each row to
// AddListedCounty, whose column numbers let queries of another shape fill the same hash, with
// textOf turning Null into an empty text.
QString textOf(const SqliteStatement& s, int i)
{
    // A stored text is read straight; a number as its value reads as text.
    if (sqlite3_column_type(s.handle(), i) == SQLITE_TEXT)
        return s.text(i);
    const QVariant v = s.value(i);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QHash<qint64, ListedCounty> ReadListedCounties(SqliteDatabase& db)
{
    QHash<qint64, ListedCounty> counties;
    SqliteStatement c = db.prepare(QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties]"));
    while (c.step())
        AddListedCounty(counties, c, 0, 1, 2);
    return counties;
}

const ListedCounty* AddListedCounty(QHash<qint64, ListedCounty>& counties, const SqliteStatement& s, int idColumn, int stateColumn,
                                    int countyColumn)
{
    if (sqlite3_column_type(s.handle(), idColumn) == SQLITE_NULL)
        return nullptr;
    const qint64 id = s.integer(idColumn);
    // A County ID met again replaces the earlier entry. The pointer is into the hash, so a later
    // insert can leave it dangling.
    return &*counties.insert(id, ListedCounty{id, textOf(s, stateColumn), textOf(s, countyColumn)});
}

QSet<qint64> ReadIdSet(SqliteDatabase& db, const QString& sql, const QVariantList& params)
{
    QSet<qint64> ids;
    SqliteStatement s = db.prepare(sql);
    s.bindAll(params);
    while (s.step()) {
        // SQLite reads Null as integer 0, which would put a false ID 0 in the set.
        if (sqlite3_column_type(s.handle(), 0) != SQLITE_NULL)
            ids.insert(s.integer(0));
    }
    return ids;
}
