// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardChain.h"
#include "books/BookCatalogue.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

namespace AwardChain {

int CallBookSize(const BookCatalogue::Book& book)
{
    if (book.rule != BookCatalogue::Rule::CallBook)
        return 0;
    return book.detail.toInt() == AwardIds::Polaris ? PolarisStations : GeminiStations;
}

bool IsCallBookOpen(SqliteDatabase& log, const BookCatalogue::Book& book)
{
    const int size = CallBookSize(book);
    if (size == 0)
        return false;
    const qint64 held = log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SchemaNames::QuoteTableName(book.table))).toLongLong();
    return held < size;
}

} // namespace AwardChain
