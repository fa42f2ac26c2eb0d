// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/BookReportKinds.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

using BookCatalogue::ReportKind;

// Resolves a book name through the book catalogue to its report kind, table and listed name, and
// checks the table against the log before its name goes into SQL. CheckedBookTable builds on the
// two name lookups and gives an empty text unless both of its checks pass.
ReportKind BookReportKindOf(const QString& bookName)
{
    const QString name = bookName.trimmed();
    // Books of the report screen that are not award books of the catalogue.
    if (name.compare(BookCatalogue::CountyChallenge, Qt::CaseInsensitive) == 0)
        return ReportKind::CountyChallenge;
    if (name.compare(BookCatalogue::NetControlTime, Qt::CaseInsensitive) == 0)
        return ReportKind::NetControlTime;
    if (name.compare(QStringLiteral("Xmitted Counties - RAS"), Qt::CaseInsensitive) == 0)
        return ReportKind::XmittedRAS;
    const BookCatalogue::Book* book = BookCatalogue::find(name);
    return book ? book->traits().report : ReportKind::None;
}

QString BookTableNameOf(const QString& bookName) { return BookCatalogue::TableOf(bookName.trimmed()); }

QString BookListNameOf(const QString& bookName)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookName.trimmed());
    // A name the catalogue does not know comes back as given, untrimmed.
    return book ? book->name : bookName;
}

QString CheckedBookTable(SqliteDatabase& db, const QString& bookName)
{
    const QString table = BookTableNameOf(bookName);
    const QString listed = BookListNameOf(bookName);
    // A match selects the constant 1, so null means no row.
    const bool inList =
        !db.scalar(QStringLiteral("SELECT 1 FROM [Book List] WHERE Trim([Book Name]) = Trim(?) COLLATE NOCASE"), {listed}).isNull();
    // An invalid name skips the query. Only real tables of the main schema count, not views or
    // temporary tables.
    const bool exists = SchemaNames::isValidName(table) &&
                        !db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table})
                             .isNull();
    if (!inList || !exists)
        return {};
    return SchemaNames::QuoteTableName(table);
}

QString BookErrorMessage(const QString& bookName)
{
    return QStringLiteral("There is an error in the Book: '") + bookName + QStringLiteral("'\r\nPlease Recalculate");
}
