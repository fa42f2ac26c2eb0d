// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"

#include <QString>
#include <QStringList>
#include <optional>

// Which books have needs, where a call's bank keeps them and how they are read: the needs side
// of the book catalogue. A series of books shares one slot, which holds the call's current book.
namespace NeedKinds {

// How a book's needs are read: a line of the book catalogue's rule table says it.
using Query = BookCatalogue::NeedQuery;

struct Kind
{
    const BookCatalogue::Book* book = nullptr;
    QString slot;     // the bank slot: the book's catalogue name, for a series its first book's
    QString needType; // "Band", "Mode", "Call", "Operation", "QRP" or "Date"
    Query query = Query::SingleEntry;
    bool series = false;
    // Five-slot books: the name their slots are read under ("Star" 1 to 5, "Band", "Credit").
    QString slotLabel;
};

// The kind of a book name or table name; nullopt for a book without needs (the transmitted-county
// books, the combined USA-PA book, names the catalogue does not know).
std::optional<Kind> of(const QString& bookOrTable);

// The slot of every kind with needs.
QStringList slotKeys();

} // namespace NeedKinds
