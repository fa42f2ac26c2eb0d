// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TableText.h"

#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

// Walks a RecordSet from first to last and flattens each row into one string. The whole-database
// dump sends one quoted SELECT per table through the same path.
QStringList QueryRows(SqliteDatabase& db, const QString& sql, const QVariantList& params, const QString& nullText)
{
    QStringList out;
    RecordSet rs = db.query(sql, params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << (rs.value(i).isNull() ? nullText : rs.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList DumpTables(SqliteDatabase& db, const QString& except)
{
    QStringList out;
    for (const QString& table : db.tableNames()) {
        if (table == except)
            continue;
        out << QStringLiteral("## ") + table;
        QStringList content = QueryRows(db, QStringLiteral("SELECT * FROM ") + SqliteDatabase::quoteIdentifier(table));
        // The SELECT asks for no order, so the lines are sorted to make two dumps comparable.
        // Sorting before the append keeps the heading above its rows.
        content.sort();
        out << content;
    }
    return out;
}
