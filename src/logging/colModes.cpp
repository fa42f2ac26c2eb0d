/*
 * Keeps modes and their keys in two parallel lists, where position i of one belongs to position i
 * of the other, so adding and removing change both in step. Keys are matched by a linear scan that
 * ignores case. A look-up that finds nothing answers with the "Invalid" entry, while a removal
 * that finds nothing throws.
 */
#include "logging/colModes.h"

#include <stdexcept>

const clsMode& colModes::Add(qint64 modeId, const QString& mode, const QString& type, const QString& key)
{
    // An empty key skips the duplicate check, so several modes may go without one; those can be
    // reached by position only.
    if (!key.isEmpty() && indexOfKey(key) >= 0)
        throw std::invalid_argument("The mode list holds the key '" + key.toStdString() + "' already");
    m_entries.append(clsMode(modeId, mode, type));
    m_keys.append(key);
    // The reference points into the list, so use it before the next Add or Remove.
    return m_entries.last();
}

int colModes::indexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Returned by value because the fallback is a temporary with no place in the list.
clsMode colModes::invalidEntry() const
{
    const int invalid = indexOfKey(QLatin1String(InvalidKey));
    if (invalid >= 0)
        return m_entries.at(invalid);
    // Before the list is loaded a look-up still answers "Invalid".
    return clsMode(0, QLatin1String(InvalidKey), QStringLiteral("XX"));
}

clsMode colModes::Item(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return invalidEntry();
    return m_entries.at(index);
}

clsMode colModes::Item(const QString& key) const
{
    const int index = indexOfKey(key);
    return index >= 0 ? m_entries.at(index) : invalidEntry();
}

void colModes::Remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        throw std::out_of_range("No mode at that position");
    m_entries.removeAt(index);
    m_keys.removeAt(index);
}

void colModes::Remove(const QString& key)
{
    const int index = indexOfKey(key);
    if (index < 0)
        throw std::out_of_range("The mode list holds no key '" + key.toStdString() + "'");
    Remove(index);
}

QList<ModeListItem> colModes::listItems() const
{
    QList<ModeListItem> items;
    items.reserve(m_entries.size());
    for (const clsMode& mode : m_entries)
        items << ModeListItem{mode.ModeID(), mode.ModeType()};
    return items;
}
