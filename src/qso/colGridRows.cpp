// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/colGridRows.h"

#include <stdexcept>

// Keeps grid rows in order with an optional key for each. m_entries and m_keys run parallel by
// position, and m_index gives the position of each non-empty key, so a change to one must reach
// the others. Look-ups that miss fall back on the entry under "0".
const clsGridRow& colGridRows::Add(int row, const QString& key)
{
    if (!key.isEmpty() && m_index.contains(key))
        throw std::invalid_argument("The grid row list holds the key '" + key.toStdString() + "' already");
    // The size before the append is the new entry's position.
    if (!key.isEmpty())
        m_index.insert(key, int(m_entries.size()));
    m_entries.append(clsGridRow(row));
    m_keys.append(key);
    return m_entries.last();
}

clsGridRow colGridRows::rowZeroEntry() const
{
    const auto it = m_index.constFind(QStringLiteral("0"));
    if (it == m_index.constEnd())
        throw std::out_of_range("The grid row list holds neither the key asked for nor '0'");
    return m_entries.at(*it);
}

clsGridRow colGridRows::Item(int index) const
{
    if (index >= 0 && index < m_entries.size())
        return m_entries.at(index);
    return rowZeroEntry();
}

clsGridRow colGridRows::Item(const QString& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? rowZeroEntry() : m_entries.at(*it);
}

void colGridRows::Remove(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return;
    // Copied out first, since the erase invalidates the iterator.
    const int position = *it;
    m_index.erase(it);
    m_entries.removeAt(position);
    m_keys.removeAt(position);
    // Later entries have moved up one: with keys 5, 7, 9, removing 7 refiles 9 from position 2 to
    // 1.
    for (int i = position; i < m_keys.size(); ++i) {
        if (!m_keys.at(i).isEmpty())
            m_index[m_keys.at(i)] = i;
    }
}

void colGridRows::Clear()
{
    m_entries.clear();
    m_keys.clear();
    m_index.clear();
    ++m_clearCount;
}
