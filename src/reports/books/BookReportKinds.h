// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"

#include <QString>

class SqliteDatabase;

// The report of a book, by the book's name without regard to case ("125 Meters" for the 1.25 m
// book).
BookCatalogue::ReportKind BookReportKindOf(const QString& bookName);
// The book's table ("Book - " and the name as the log keeps it).
QString BookTableNameOf(const QString& bookName);
// The name under which [Book List] lists the book.
QString BookListNameOf(const QString& bookName);

// The book's table, quoted, when the book is one of the log's listed books and its table one of
// the log's own; empty otherwise (only then does its name become an identifier).
QString CheckedBookTable(SqliteDatabase& logDb, const QString& bookName);
// What a report says of a book whose table it cannot read.
QString BookErrorMessage(const QString& bookName);
