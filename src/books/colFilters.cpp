// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/colFilters.h"

#include <stdexcept>

// Holds filters in a vector searched by trimmed key without regard to case; the first match wins.
// Adding, finding and removing by key and the lookup through the base interface all rest on this
// search, so they agree on what counts as the same book. References and pointers returned lead
// into the vector and may dangle after a later Add or Remove.
std::vector<colFilters::Entry>::const_iterator colFilters::locate(const QString& key) const
{
    const QString k = key.trimmed();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        // Case is folded code unit by code unit: keys of other lengths never match.
        if (it->key.size() == k.size() && it->key.compare(k, Qt::CaseInsensitive) == 0)
            return it;
    }
    return m_items.cend();
}

clsFilter& colFilters::Add(const QString& mode, const QString& band, const QString& key)
{
    // Blank keys skip the duplicate check, so several can be held, and a lookup with a blank key
    // finds the first of them.
    if (!key.trimmed().isEmpty() && contains(key))
        throw std::invalid_argument("A filter for the book '" + key.trimmed().toStdString() + "' is already held");
    // Only the key carries the book name; the stored filter's own Book stays empty.
    Entry entry{key.trimmed(), clsFilter()};
    entry.filter.setBand(band);
    entry.filter.setMode(mode);
    m_items.push_back(std::move(entry));
    return m_items.back().filter;
}

const clsFilter* colFilters::find(const QString& key) const
{
    const auto it = locate(key);
    return it == m_items.cend() ? nullptr : &it->filter;
}

clsFilter* colFilters::find(const QString& key)
{
    // Casting const away is valid because this overload runs only on a non-const collection.
    return const_cast<clsFilter*>(static_cast<const colFilters*>(this)->find(key));
}

const clsFilter& colFilters::Item(const QString& key) const
{
    const clsFilter* f = find(key);
    if (!f)
        throw std::out_of_range("No filter is held for the book '" + key.trimmed().toStdString() + "'");
    return *f;
}

clsFilter& colFilters::Item(const QString& key)
{
    return const_cast<clsFilter&>(static_cast<const colFilters*>(this)->Item(key));
}

bool colFilters::Remove(const QString& key)
{
    const auto it = locate(key);
    if (it == m_items.cend())
        return false;
    m_items.erase(it);
    return true;
}

std::optional<BookFilterSource::Filter> colFilters::filterOf(const QString& bookName) const
{
    const clsFilter* f = find(bookName);
    if (!f)
        return std::nullopt;
    // Hands out copies of the band and mode, so the caller's values do not follow later edits.
    return Filter{f->Band(), f->Mode()};
}
