#pragma once
#include <QString>

// Which report a book gets, and where its rows are.
enum class BookReportKind {
    Plain,         // one QSO per county, [Temp - Log]
    NamedCounties, // the counties of a list of their own, with the origin of each name
    YLOM,          // two QSOs per county
    NotBuilt,      // a kind with a report of its own, not built yet
    None,          // no book report serves the name
};

// By the book's name, without regard to case ("125 Meters" for the 1.25 m book).
BookReportKind BookReportKindOf(const QString& bookName);
// The book's table ("Book - " and the name as the log keeps it).
QString BookTableNameOf(const QString& bookName);
// The name under which [Book List] lists the book.
QString BookListNameOf(const QString& bookName);
