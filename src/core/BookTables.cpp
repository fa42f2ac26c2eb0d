// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <sqlite3.h>

namespace {

// Creates the award book tables of a log and enters the listed ones in [Book List]. Each create
// function returns false at once for a table that exists; otherwise it opens a transaction, makes
// the table through createShape, adds a list row where its kind calls for one, and commits last.
// The list row is derived from the table name, so the name decides both the label and the sort
// code. A failed name check throws before the commit is reached.
const QString BookPrefix = QStringLiteral("Book - ");
const QString ReportTwinPrefix = QStringLiteral("Temp - Book - ");

// Call books need this test because BookListName would turn "Temp - Book - X" into the list name
// "Book - X".
bool isReportTwin(const QString& table)
{
    return table.startsWith(ReportTwinPrefix, Qt::CaseInsensitive);
}

// The tables of the transmitted-county books that hold a county on many rows.
bool holdsCountiesRepeated(const QString& table)
{
    // Whole names are compared, so "Book - Xmitted Counties - RAS" is not matched and
    // CreateBookTable gives it the County shape.
    static const QStringList names{QStringLiteral("Book - Xmitted Counties"), QStringLiteral("Book - Xmitted Counties - MD"),
                                   QStringLiteral("Book - Xmitted Counties - MG"), QStringLiteral("Temp - Book - Xmitted Counties - MD")};
    return names.contains(table, Qt::CaseInsensitive);
}

// Checks the name first, so a bad name fails before anything is written.
void createShape(SqliteDatabase& db, const QString& table, Schema::BookShape shape)
{
    if (const QString error = SchemaNames::newTableError(db, QStringLiteral("main"), table); !error.isEmpty())
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The book table '%1' cannot be made: %2").arg(table, error));
    Schema::createTable(db, Schema::bookTable(table, shape));
}

void insertBookListRow(SqliteDatabase& db, const QString& listName, int sortCode)
{
    // A blank name is skipped, but a name with blanks around it is stored as it is: " 70 CM" keeps
    // its leading blank and does not match a row "70 CM".
    if (listName.trimmed().isEmpty())
        return;
    const bool listed =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE"), {listName}).toLongLong() > 0;
    if (!listed)
        db.exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, ?)"), {listName, sortCode});
}

} // namespace

QString BookListName(const QString& tableName)
{
    // Skips the dash and one character: in "Book - 2 Meters" the dash is at 5, so the text from 7
    // on, "2 Meters", is returned. A name without a dash comes back whole.
    const qsizetype dash = tableName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return tableName;
    return tableName.mid(dash + 2);
}

bool CreateBookTable(SqliteDatabase& logDb, const QString& tableName)
{
    if (tableName.trimmed().compare(QLatin1String("Book -"), Qt::CaseInsensitive) == 0)
        return false;
    if (logDb.tableExists(tableName))
        return false;

    Transaction tx(logDb);
    createShape(logDb, tableName, holdsCountiesRepeated(tableName) ? Schema::BookShape::CountyRepeated : Schema::BookShape::County);
    // Report twins begin with "Temp", so they get a table but no list row here.
    if (tableName.startsWith(QLatin1String("Book"), Qt::CaseInsensitive)) {
        QString listName = BookListName(tableName);
        // Table names hold no period: "Book - 125 Meters" is the 1.25 m band book.
        if (listName.contains(QLatin1String("125")))
            listName = QStringLiteral("1.25 Meters");
        const int code = listName.contains(QLatin1String("70"))     ? BookSortCode::Band70Cm
                         : listName.contains(QLatin1String("1.25")) ? BookSortCode::Band125M
                                                                    : BookSortCode::Standard;
        insertBookListRow(logDb, listName, code);
    }
    tx.commit();
    return true;
}

bool CreateCallBookTable(SqliteDatabase& logDb, const QString& tableName)
{
    if (logDb.tableExists(tableName))
        return false;

    Transaction tx(logDb);
    createShape(logDb, tableName, Schema::BookShape::Call);
    // Report twins are never listed, whatever their shape.
    if (!isReportTwin(tableName))
        insertBookListRow(logDb, BookListName(tableName), BookSortCode::CallBook);
    tx.commit();
    return true;
}

bool CreateBookTableOfShape(SqliteDatabase& logDb, const QString& tableName, Schema::BookShape shape)
{
    if (logDb.tableExists(tableName))
        return false;
    Transaction tx(logDb);
    createShape(logDb, tableName, shape);
    tx.commit();
    return true;
}

void AddBookListRow(SqliteDatabase& logDb, const QString& name, int sortCode)
{
    // Removes the prefix wherever it occurs; a name made only of the prefix leaves an empty text,
    // and no row is added.
    QString listName = name;
    listName.remove(BookPrefix, Qt::CaseInsensitive);
    Transaction tx(logDb);
    insertBookListRow(logDb, listName, sortCode);
    tx.commit();
}

void AddBookListRow(Session& session, const QString& name, int sortCode)
{
    session.setCurrentConnection(session.logPath());
    AddBookListRow(session.logDb(), name, sortCode);
}
