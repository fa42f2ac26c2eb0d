// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookItem.h"

#include <QString>
#include <vector>

// A book list: the books of one log in the order they were added, keyed by the book name
// (without regard to case).
class colBooks
{
public:
    // Adds an item under the key (without a key when the key is empty); throws
    // std::invalid_argument when the key is already held.
    BookItem& Add(const QString& bookName, bool tracked, qint16 workedCount, qint16 neededCount, bool bookNeeded,
                      qint16 gridRow, const QString& key);
    // By position (0 for the first) or key; throws std::out_of_range when there is none.
    const BookItem& Item(int index) const;
    const BookItem& Item(const QString& key) const;
    // nullptr for a key that is not held.
    const BookItem* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    int Count() const { return int(m_items.size()); }
    bool Remove(const QString& key);
    void Remove(int index);
    // The book names in list order.
    QStringList names() const;

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    struct Entry
    {
        QString key;
        BookItem item;
    };
    std::vector<Entry>::const_iterator locate(const QString& key) const;

    std::vector<Entry> m_items;
};
