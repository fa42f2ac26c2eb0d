// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TrackedBooks.h"

#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

namespace TrackedBooks {

// Chooses a fixed set of books, marks them as tracked in a log and loads what is still needed for
// them. names() gives the set; fill() takes a list of books and rewrites their rows, while
// loadNeeds() uses names() itself and changes only the tracking marks. Both clear the marks before
// setting new ones, so books tracked earlier drop out.
QStringList names()
{
    QStringList names;
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if (b.rule == BookCatalogue::Rule::Band)
            names << b.name;
    }
    names << QStringLiteral("5 Star") << QStringLiteral("5 Band") << QStringLiteral("5 Mode") << QStringLiteral("Star XX")
          << QStringLiteral("BINGO - Cinco") << QStringLiteral("Big Rig") << QStringLiteral("YL") << QStringLiteral("USA - QRP")
          << QStringLiteral("USA - Digital") << QStringLiteral("Mobile To Mobile") << QStringLiteral("BINGO - Natural");
    // These five and the eleven named above make 16 books; the band books of the catalogue supply
    // the rest.
    for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
        names << QStringLiteral("Call Combo - ") + QLatin1String(combo);
    return names;
}

void fill(SqliteDatabase& log, const QStringList& books)
{
    Transaction tx(log);
    log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
    for (const QString& name : books) {
        // Each name must be in the catalogue, because the result of find is dereferenced at once.
        const BookCatalogue::Book& b = *BookCatalogue::find(name);
        CreateBookTableOfShape(log, b.table, b.shape);
        AddBookListRow(log, b.name, 1);
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {b.name});
        const QString table = SchemaNames::QuoteTableName(b.table);
        // Emptied first, so that a second fill gives the same rows instead of adding to the old
        // ones.
        log.exec(QStringLiteral("DELETE FROM %1").arg(table));
        // A county worked once gets the same QSO ID in both slots, since MIN and MAX then agree;
        // further slots are not set.
        if (b.kind == BookCatalogue::Kind::MultiSlot) {
            log.exec(QStringLiteral("INSERT INTO %1 ([County ID], %2, %3) SELECT [County ID], MIN([QSO ID]), MAX([QSO ID]) "
                                    "FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 GROUP BY [County ID]")
                         .arg(table, SchemaNames::QuoteColumnName(b.slotColumn(1)), SchemaNames::QuoteColumnName(b.slotColumn(2))));
        } else {
            log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID], MIN([QSO ID]) FROM [QSO - Master] "
                                    "WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] % 2 = 0 GROUP BY [County ID]")
                         .arg(table));
        }
    }
    tx.commit();
}

void loadNeeds(Session& session, const QString& userCall, const QString& mateCall)
{
    const QStringList books = names();
    for (const QString& call : {userCall, mateCall}) {
        if (call.isEmpty())
            continue;
        // Each call has its own log and so its own transaction. The updates add no rows: a book
        // missing from [Book List] stays untracked, so the books must be listed beforehand.
        SqliteDatabase& log = session.logDb(call);
        Transaction tx(log);
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        for (const QString& name : books)
            log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {BookCatalogue::find(name)->name});
        tx.commit();
    }
    // The needs are loaded after the commits, so the engine finds the new tracking marks. Each
    // call is set on the engine before its needs are loaded, and an empty mateCall leaves the team
    // mate's side untouched.
    NeedsEngine& engine = NeedsState::of(session).engine();
    engine.setMyCall(userCall);
    engine.LoadAllBooksNeeds(userCall);
    if (!mateCall.isEmpty()) {
        engine.setCallTM(mateCall);
        engine.LoadAllBooksNeeds(mateCall);
    }
}

} // namespace TrackedBooks
