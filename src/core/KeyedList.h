// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

// Entries in the order they were added, each filed under a key (or under none) that look-ups
// compare without regard to case: the storage behind the small keyed lists such as the modes
// and sub-modes. The noun names an entry in the errors ("mode", "sub-mode").
template <typename T>
class KeyedList
{
public:
    explicit KeyedList(const char* noun)
        : m_noun(noun)
    {
    }

    // Files the entry under the key (under none when the key is empty) and returns it; a key
    // that is filed already throws std::invalid_argument and adds nothing.
    const T& add(T entry, const QString& key)
    {
        if (indexOf(key) >= 0)
            throw std::invalid_argument("The " + std::string(m_noun) + " list holds the key '" + key.toStdString() + "' already");
        // The keys are kept from the first entry filed under one on, those before it under none.
        if (!key.isEmpty() && m_keys.size() < m_entries.size())
            m_keys.resize(m_entries.size());
        m_entries.append(std::move(entry));
        if (!m_keys.isEmpty() || !key.isEmpty())
            m_keys.append(key);
        return m_entries.last();
    }

    // The position of the entry filed under the key; -1 when none is (and for an empty key).
    int indexOf(const QString& key) const
    {
        if (key.isEmpty())
            return -1;
        for (int i = 0; i < m_keys.size(); ++i) {
            if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // The same, throwing std::out_of_range when no entry is filed under the key.
    int indexOfFiled(const QString& key) const
    {
        const int index = indexOf(key);
        if (index < 0)
            throw std::out_of_range("The " + std::string(m_noun) + " list holds no key '" + key.toStdString() + "'");
        return index;
    }

    // Makes room for this many entries in all, so that adding up to them moves none.
    void reserve(int count)
    {
        m_entries.reserve(count);
    }

    bool holds(int index) const { return index >= 0 && index < m_entries.size(); }
    // By position from 0; std::out_of_range past either end.
    const T& at(int index) const
    {
        requirePosition(index);
        return m_entries.at(index);
    }
    int size() const { return int(m_entries.size()); }

    // Throw std::out_of_range when there is no such entry.
    void removeAt(int index)
    {
        requirePosition(index);
        m_entries.removeAt(index);
        if (!m_keys.isEmpty())
            m_keys.removeAt(index);
    }
    void remove(const QString& key) { removeAt(indexOfFiled(key)); }

    typename QList<T>::const_iterator begin() const { return m_entries.cbegin(); }
    typename QList<T>::const_iterator end() const { return m_entries.cend(); }

private:
    void requirePosition(int index) const
    {
        if (!holds(index))
            throw std::out_of_range("No " + std::string(m_noun) + " at that position");
    }

    const char* m_noun;
    QList<T> m_entries;
    // One per entry, empty for an entry filed without a key; none at all until an entry is
    // filed under one (a spot page files thousands without).
    QStringList m_keys;
};
