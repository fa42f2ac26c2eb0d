// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ImportedLog.h"

#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"

#include <QFileInfo>
#include <QSet>
#include <exception>

namespace ImportedLog {

// Finds most tables by their QSO ID column rather than from a fixed list, then clears by name
// those the column test may miss. Only rows go; the tables and their indexes stay.
void EmptyQsoTables(SqliteDatabase& db)
{
    // Lower-case names of the tables already emptied, so the book pass below skips them however
    // the catalogue spells them.
    QSet<QString> emptied;
    for (const QString& table : db.tableNames()) {
        if (table.compare(QLatin1String("Temp - QSOs"), Qt::CaseInsensitive) == 0)
            continue;
        if (db.columnNames(table).contains(QStringLiteral("QSO ID"), Qt::CaseInsensitive)) {
            db.exec(QStringLiteral("DELETE FROM ") + SchemaNames::QuoteTableName(table));
            emptied.insert(table.toLower());
        }
    }
    for (const QString& table : {QStringLiteral("MRC - Status")})
        if (db.tableExists(table))
            db.exec(QStringLiteral("DELETE FROM ") + SchemaNames::QuoteTableName(table));
    // The catalogue may list a book this log has no table for, and a DELETE on a missing table
    // would fail the import.
    for (const BookCatalogue::Book& book : BookCatalogue::all())
        if (!emptied.contains(book.table.toLower()) && db.tableExists(book.table))
            db.exec(QStringLiteral("DELETE FROM ") + SchemaNames::QuoteTableName(book.table));
}

namespace {
const QString kMaster = QStringLiteral("QSO - Master");
}

QList<SchemaEdits::IndexInfo> SetMasterIndexesAside(SqliteDatabase& db)
{
    QList<SchemaEdits::IndexInfo> aside;
    // A null result means no row came back, so one probe tells an empty table without counting its
    // rows.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [QSO - Master] LIMIT 1")).isNull())
        return aside;
    for (const SchemaEdits::IndexInfo& index : SchemaEdits::indexesOf(db, QStringLiteral("main"), kMaster)) {
        if (index.unique)
            continue;
        db.exec(QStringLiteral("DROP INDEX main.") + SchemaNames::QuoteIndexName(index.name));
        // The definition must outlive the drop: RemakeMasterIndexes builds its SQL from this list
        // alone.
        aside << index;
    }
    return aside;
}

void RemakeMasterIndexes(SqliteDatabase& db, const QList<SchemaEdits::IndexInfo>& indexes, const std::function<void()>& between)
{
    for (const SchemaEdits::IndexInfo& index : indexes) {
        db.exec(SchemaEdits::indexSql(QStringLiteral("main"), kMaster, index));
        // Calling an empty std::function throws, and the default argument is empty.
        if (between)
            between();
    }
}

// Standard exceptions end here as a message, so the caller gets no other sign of a failed reload;
// whatever was loaded before the failure is not undone.
void ReloadDirectoryAndNeeds(Session& session, const QString& title, bool directoryCurrent)
{
    try {
        if (!directoryCurrent) {
            CountyHunters::GetAll(session);
            CountyHunters::GetPrevious(session);
        }
        NeedsEngine& needs = NeedsState::of(session).engine();
        needs.LoadAllBooksNeeds(session.currentCall());
        const QString mate = session.teamMateCall();
        // A team mate may be set without a log file at that path; the mate's needs are then left
        // as they are.
        if (!mate.isEmpty() && QFileInfo::exists(session.logPath(mate)))
            needs.LoadAllBooksNeeds(mate);
    } catch (const std::exception& e) {
        session.prompt().tell(title, QStringLiteral("The directory and needs could not be reloaded:\n") + QString::fromUtf8(e.what()),
                              Prompt::Icon::Critical);
    }
}

} // namespace ImportedLog
