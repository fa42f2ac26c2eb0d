// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedBank.h"
#include "needs/NeedKinds.h"

// Holds the needs of one call as one shared collection per slot key, which NeedKinds derives from
// a book or table name. The constructor fills every known slot, so a lookup by name finds a
// collection even before a load.
NeedBank::NeedBank()
{
    for (const QString& key : NeedKinds::slotKeys())
        m_slots.insert(key, std::make_shared<colBookNeeds>());
}

colBookNeeds* NeedBank::needsOf(const QString& bookOrTable)
{
    const std::optional<NeedKinds::Kind> kind = NeedKinds::of(bookOrTable);
    // An empty slot key must stop here, since slot() would insert a collection under it.
    return kind && !kind->slot.isEmpty() ? &slot(kind->slot) : nullptr;
}

const colBookNeeds* NeedBank::needsOf(const QString& bookOrTable) const
{
    const std::optional<NeedKinds::Kind> kind = NeedKinds::of(bookOrTable);
    return kind ? m_slots.value(kind->slot).get() : nullptr;
}

colBookNeeds& NeedBank::slot(const QString& slotKey)
{
    std::shared_ptr<colBookNeeds>& held = m_slots[slotKey];
    if (!held)
        held = std::make_shared<colBookNeeds>();
    return *held;
}

colBookNeeds& NeedBank::renewSlot(const QString& slotKey)
{
    std::shared_ptr<colBookNeeds>& held = m_slots[slotKey];
    // A pointer or reference taken from the slot earlier no longer leads to the bank's collection.
    held = std::make_shared<colBookNeeds>();
    return *held;
}
