// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/colBooks.h"

#include <QStringList>
#include <stdexcept>

// Keeps the books in a plain vector and finds them by scanning it, so list order is the order of
// adding. Lookups, duplicate checks and removal by key all go through this one search, which never
// matches an empty key; items added without a key are reached by position or iteration only.
// References and pointers handed out lead into the vector and may dangle after a later Add or
// Remove.
std::vector<colBooks::Entry>::const_iterator colBooks::locate(const QString& key) const
{
    if (key.isEmpty())
        return m_items.cend();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (!it->key.isEmpty() && it->key.compare(key, Qt::CaseInsensitive) == 0)
            return it;
    }
    return m_items.cend();
}

BookItem& colBooks::Add(const QString& bookName, bool tracked, qint16 workedCount, qint16 neededCount, bool bookNeeded,
                            qint16 gridRow, const QString& key)
{
    // An empty key is never found, so this check lets several items without a key stand side by
    // side.
    if (contains(key))
        throw std::invalid_argument("The book '" + key.toStdString() + "' is already in the list");
    BookItem item;
    item.BookName = bookName;
    // Tracked is held as the text "True" or "False", not as a bool.
    item.Tracked = tracked ? QStringLiteral("True") : QStringLiteral("False");
    item.WorkedCount = workedCount;
    item.NeededCount = neededCount;
    item.BookNeeded = bookNeeded;
    item.GridRow = gridRow;
    m_items.push_back({key, item});
    return m_items.back().item;
}

const BookItem& colBooks::Item(int index) const
{
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= Count())
        throw std::out_of_range("The book list has no item " + std::to_string(index));
    return m_items[size_t(index)].item;
}

const BookItem* colBooks::find(const QString& key) const
{
    const auto it = locate(key);
    return it == m_items.cend() ? nullptr : &it->item;
}

const BookItem& colBooks::Item(const QString& key) const
{
    const BookItem* item = find(key);
    if (!item)
        throw std::out_of_range("The book '" + key.toStdString() + "' is not in the list");
    return *item;
}

bool colBooks::Remove(const QString& key)
{
    const auto it = locate(key);
    if (it == m_items.cend())
        return false;
    m_items.erase(it);
    return true;
}

void colBooks::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("The book list has no item " + std::to_string(index));
    // Later items move down one place: after removing index 1, the former item 2 answers to 1.
    m_items.erase(m_items.begin() + index);
}

QStringList colBooks::names() const
{
    QStringList list;
    // Takes the item's name rather than its key, so items without a key are listed and a name can
    // occur twice.
    for (const Entry& e : m_items)
        list << e.item.BookName;
    return list;
}
