// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/colSubModes.h"

// Passes adds, lookups and removals to one keyed list, whose rules on keys and positions apply
// here, and copies the entries in list order for the pick lists.
const clsSubModes& colSubModes::Add(qint64 modeId, const QString& subMode, const QString& key)
{
    return m_list.add(clsSubModes(modeId, subMode), key);
}

const clsSubModes& colSubModes::Item(int index) const
{
    return m_list.at(index);
}

const clsSubModes& colSubModes::Item(const QString& key) const
{
    // The key becomes a position first, so both lookups end in at().
    return m_list.at(m_list.indexOfFiled(key));
}

void colSubModes::Remove(int index)
{
    m_list.removeAt(index);
}

void colSubModes::Remove(const QString& key)
{
    m_list.remove(key);
}

QList<SubModeListItem> colSubModes::listItems() const
{
    QList<SubModeListItem> items;
    items.reserve(m_list.size());
    for (const clsSubModes& entry : m_list)
        items << SubModeListItem{entry.ModeID(), entry.SubMode()};
    return items;
}
