// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/colModes.h"

// Holds the modes in a KeyedList and answers look-ups with copies. Both Item() forms turn a miss
// into invalidEntry(), so callers get an entry and no exception for an unknown mode.
const clsMode& colModes::Add(qint64 modeId, const QString& mode, const QString& type, const QString& key)
{
    return m_list.add(clsMode(modeId, mode, type), key);
}

clsMode colModes::invalidEntry() const
{
    // Found by key, not by position, so it need not stand last; without it a made-up entry with
    // Mode ID 0 is returned.
    const int invalid = m_list.indexOf(QLatin1String(InvalidKey));
    if (invalid >= 0)
        return m_list.at(invalid);
    // Before the list is loaded a look-up still answers "Invalid".
    return clsMode(0, QLatin1String(InvalidKey), QStringLiteral("XX"));
}

clsMode colModes::Item(int index) const
{
    return m_list.holds(index) ? m_list.at(index) : invalidEntry();
}

clsMode colModes::Item(const QString& key) const
{
    const int index = m_list.indexOf(key);
    return index >= 0 ? m_list.at(index) : invalidEntry();
}

void colModes::Remove(int index)
{
    m_list.removeAt(index);
}

void colModes::Remove(const QString& key)
{
    m_list.remove(key);
}

QList<ModeListItem> colModes::listItems() const
{
    // Keeps list order and includes the "Invalid" entry when the list holds it.
    QList<ModeListItem> items;
    items.reserve(m_list.size());
    for (const clsMode& mode : m_list)
        items << ModeListItem{mode.ModeID(), mode.ModeType()};
    return items;
}
