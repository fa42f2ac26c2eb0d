// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EveryBook.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

// Creates and lists each catalogue book in one transaction, then gives the single-slot and series
// books the lowest QSO ID of each even county, leaving other kinds without new rows.
void AddEveryBookHalfFilled(SqliteDatabase& log)
{
    Transaction tx(log);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        CreateBookTableOfShape(log, b.table, b.shape);
        AddBookListRow(log, b.name, 1);
        if (b.kind == BookCatalogue::Kind::SingleSlot || b.kind == BookCatalogue::Kind::Series) {
            // NOT IN skips counties the book already holds: county 8 is added once, county 7 fails
            // the % 2 test.
            log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID], MIN([QSO ID]) FROM [QSO - Master] "
                                    "WHERE [County ID] BETWEEN 1 AND 4000 AND [County ID] % 2 = 0 AND [County ID] NOT IN (SELECT [County ID] FROM %1) "
                                    "GROUP BY [County ID]")
                         .arg(SchemaNames::QuoteTableName(b.table)));
        }
    }
    tx.commit();
}
