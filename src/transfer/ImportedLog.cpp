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

void EmptyQsoTables(SqliteDatabase& db)
{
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
    for (const BookCatalogue::Book& book : BookCatalogue::all())
        if (!emptied.contains(book.table.toLower()) && db.tableExists(book.table))
            db.exec(QStringLiteral("DELETE FROM ") + SchemaNames::QuoteTableName(book.table));
}

void ReloadDirectoryAndNeeds(Session& session, const QString& title)
{
    try {
        CountyHunters::GetAll(session);
        CountyHunters::GetPrevious(session);
        NeedsEngine& needs = NeedsState::of(session).engine();
        needs.LoadAllBooksNeeds(session.currentCall());
        const QString mate = session.teamMateCall();
        if (!mate.isEmpty() && QFileInfo::exists(session.logPath(mate)))
            needs.LoadAllBooksNeeds(mate);
    } catch (const std::exception& e) {
        session.prompt().tell(title, QStringLiteral("The directory and needs could not be reloaded:\n") + QString::fromUtf8(e.what()),
                              Prompt::Icon::Critical);
    }
}

} // namespace ImportedLog
