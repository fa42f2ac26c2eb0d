#include "logging/colSubModes.h"

#include <stdexcept>

const clsSubModes& colSubModes::Add(qint64 modeId, const QString& subMode, const QString& key)
{
    // Checked before either list grows, so a refused duplicate leaves both as they were. "usb" is
    // refused once "USB" is held; empty keys may repeat.
    if (!key.isEmpty() && indexOfKey(key) >= 0)
        throw std::invalid_argument("The sub-mode list holds the key '" + key.toStdString() + "' already");
    m_entries.append(clsSubModes(modeId, subMode));
    m_keys.append(key);
    return m_entries.last();
}

int colSubModes::indexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The reference stays good only until the list next changes.
const clsSubModes& colSubModes::Item(int index) const
{
    if (index < 0 || index >= m_entries.size())
        throw std::out_of_range("No sub-mode at that position");
    return m_entries.at(index);
}

const clsSubModes& colSubModes::Item(const QString& key) const
{
    const int index = indexOfKey(key);
    if (index < 0)
        throw std::out_of_range("The sub-mode list holds no key '" + key.toStdString() + "'");
    return m_entries.at(index);
}

void colSubModes::Remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        throw std::out_of_range("No sub-mode at that position");
    m_entries.removeAt(index);
    m_keys.removeAt(index);
}

void colSubModes::Remove(const QString& key)
{
    const int index = indexOfKey(key);
    if (index < 0)
        throw std::out_of_range("The sub-mode list holds no key '" + key.toStdString() + "'");
    // The key is turned into a position first, so both lists lose the same entry.
    Remove(index);
}

QList<SubModeListItem> colSubModes::listItems() const
{
    QList<SubModeListItem> items;
    items.reserve(m_entries.size());
    for (const clsSubModes& entry : m_entries)
        items << SubModeListItem{entry.ModeID(), entry.SubMode()};
    return items;
}
