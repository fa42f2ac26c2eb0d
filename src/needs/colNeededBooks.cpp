// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/colNeededBooks.h"
#include "books/BookCatalogue.h"

// Resolves names through the book catalogue and compares the entries by pointer, so two spellings
// of one book match; a name the catalogue does not know is compared as text without regard to
// case.
bool colNeededBooks::holds(const QString& bookOrTable) const
{
    const BookCatalogue::Book* wanted = BookCatalogue::find(bookOrTable);
    for (const clsNeededBook& listed : m_books) {
        if (wanted ? BookCatalogue::find(listed.BookName) == wanted : listed.BookName.compare(bookOrTable, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList colNeededBooks::names() const
{
    QStringList names;
    for (const clsNeededBook& listed : m_books)
        names << listed.BookName;
    return names;
}
