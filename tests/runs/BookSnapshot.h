// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QMap>
#include <QStringList>

// Every book of the catalogue as a log holds it: by book name, each row as its cells joined by
// "|" (Null as "-"), sorted; the comparisons of books made different ways read them so.
namespace BookSnapshot {

using Rows = QStringList;
using Books = QMap<QString, Rows>;

// Every book of the catalogue listed, tracked and empty in the log.
inline void ListEveryBookEmpty(SqliteDatabase& log)
{
    Transaction tx(log);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        CreateBookTableOfShape(log, b.table, b.shape);
        AddBookListRow(log, b.name, 1);
    }
    tx.commit();
}

inline Books Of(SqliteDatabase& log)
{
    Books books;
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        const QString quoted = SchemaNames::QuoteTableName(b.table);
        SqliteStatement columns = log.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        columns.bindAll({b.table});
        QStringList names;
        while (columns.step())
            names << SchemaNames::QuoteColumnName(columns.value(0).toString());
        Rows rows;
        SqliteStatement select = log.prepare(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), quoted));
        while (select.step()) {
            QStringList cells;
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = select.value(i);
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        books.insert(b.name, rows);
    }
    return books;
}

} // namespace BookSnapshot
