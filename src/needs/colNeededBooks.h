// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsNeededBook.h"

#include <QList>
#include <QString>

// The books of one call that had needs at the last load, in loading order ([Book List] by sort
// code, then name). A book stays listed until the next load, even once every need is credited.
class colNeededBooks
{
public:
    void Add(const QString& bookName) { m_books.append({bookName}); }
    const clsNeededBook& Item(int index) const { return m_books.at(index); }
    int Count() const { return int(m_books.size()); }
    // Whether the book is listed: book names and table names as the book catalogue reads them,
    // so " 2nd Time" and "2nd Time", or "1.25 Meters" and "125 Meters", are one book.
    bool holds(const QString& bookOrTable) const;
    QStringList names() const;

    auto begin() const { return m_books.cbegin(); }
    auto end() const { return m_books.cend(); }

private:
    QList<clsNeededBook> m_books;
};
