// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/clsFilter.h"
#include "core/BookFilterSource.h"

#include <QString>
#include <vector>

// The band and mode filters of one call's books, keyed by the trimmed book name (without
// regard to case), in the order they were added.
class colFilters : public BookFilterSource
{
public:
    // Adds a filter under the key; throws std::invalid_argument when the key is already held.
    clsFilter& Add(const QString& mode, const QString& band, const QString& key);
    // Throws std::out_of_range for a key that is not held.
    clsFilter& Item(const QString& key);
    const clsFilter& Item(const QString& key) const;
    // nullptr for a key that is not held.
    clsFilter* find(const QString& key);
    const clsFilter* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    int Count() const { return int(m_items.size()); }
    bool Remove(const QString& key);

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    std::optional<Filter> filterOf(const QString& bookName) const override;

private:
    struct Entry
    {
        QString key;
        clsFilter filter;
    };
    std::vector<Entry>::const_iterator locate(const QString& key) const;

    std::vector<Entry> m_items;
};
