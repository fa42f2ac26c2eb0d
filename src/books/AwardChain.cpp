// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardChain.h"
#include "books/BookCatalogue.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

namespace AwardChain {

int CallBookSize(const BookCatalogue::Book& book)
{
    // The 0 makes both IsCallBookOpen overloads answer false for other kinds of book.
    if (book.kind != BookCatalogue::Kind::CallKeyed)
        return 0;
    return book.detail.toInt() == AwardIds::Polaris ? PolarisStations : GeminiStations;
}

bool IsCallBookOpen(SqliteDatabase& log, const BookCatalogue::Book& book)
{
    // Other books are turned away before their rows are counted.
    if (CallBookSize(book) == 0)
        return false;
    return IsCallBookOpen(book, CallBookStations(log, book));
}

bool IsCallBookOpen(const BookCatalogue::Book& book, qint64 stations)
{
    const int size = CallBookSize(book);
    // With 150 needed, 149 stations leave Gemini open and 150 close it.
    return size != 0 && stations < size;
}

qint64 CallBookStations(SqliteDatabase& log, const BookCatalogue::Book& book)
{
    // SQLite binds values, not table names, so the name is quoted into the text.
    return log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SchemaNames::QuoteTableName(book.table))).toLongLong();
}

} // namespace AwardChain
