// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/colBookNeeds.h"
#include "needs/colNeededBooks.h"

#include <QHash>
#include <QString>
#include <memory>

// The needs of one call: one collection per kind of book (a series shares one, holding the
// call's current book of the series) and the list of books that had needs at the last load.
class NeedBank
{
public:
    NeedBank();

    // The needs of the book's kind (book name or table name); nullptr for a book without needs.
    colBookNeeds* needsOf(const QString& bookOrTable);
    const colBookNeeds* needsOf(const QString& bookOrTable) const;
    // The collection of a slot (NeedKinds::Kind::slot), made empty when asked for first.
    colBookNeeds& slot(const QString& slotKey);
    // Gives the slot a new, empty collection and returns it.
    colBookNeeds& renewSlot(const QString& slotKey);

    colNeededBooks& neededBooks() { return *m_neededBooks; }
    const colNeededBooks& neededBooks() const { return *m_neededBooks; }
    void renewNeededBooks() { m_neededBooks = std::make_shared<colNeededBooks>(); }

private:
    QHash<QString, std::shared_ptr<colBookNeeds>> m_slots;
    std::shared_ptr<colNeededBooks> m_neededBooks = std::make_shared<colNeededBooks>();
};
