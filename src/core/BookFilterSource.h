// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// Where the look-ups read a book's band and mode filter; the per-book filter collection
// implements it.
class BookFilterSource
{
public:
    struct Filter
    {
        QString band;
        QString mode;
    };

    virtual ~BookFilterSource() = default;
    // The filter of the book (by name, without regard to case); nullopt for a book without one.
    virtual std::optional<Filter> filterOf(const QString& bookName) const = 0;
};
