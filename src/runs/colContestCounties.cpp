// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/colContestCounties.h"

#include <stdexcept>

// Keeps an ordered list of counties in three parallel parts: the items, their keys at the same
// positions, and a hash from upper-case key to position. Adding checks the hash before it touches
// the lists, so a refused key leaves nothing behind. Look-ups go through find, and a removal
// shifts positions, so the hash is rebuilt after it. An empty key stays out of the hash, so such
// an entry is reached by position or iteration only.
clsContestCounty& colContestCounties::Add(const QString& stateId, const QString& county, const QString& county3,
                                          const QString& county4, const QString& county5, qint64 countyId, bool worked,
                                          const QString& key)
{
    const QString filed = key.toUpper();
    if (!key.isEmpty() && m_index.contains(filed))
        throw std::invalid_argument("The contest county list holds the key '" + key.toStdString() + "' already");
    // Made in its place: a county item copies all its texts.
    clsContestCounty& item = m_items.emplaceBack();
    item.setStateID(stateId);
    item.setCounty(county);
    item.setCounty3Character(county3);
    item.setCounty4Character(county4);
    item.setCounty5Character(county5);
    item.setCountyID(countyId);
    item.setWorked(worked);
    m_keys.append(key);
    if (!key.isEmpty())
        m_index.insert(filed, int(m_items.size()) - 1);
    return m_items.last();
}

// The pointer goes into the list's own storage, so a later Add or removal can leave it dangling.
clsContestCounty* colContestCounties::find(const QString& key)
{
    const auto it = m_index.constFind(key.toUpper());
    return key.isEmpty() || it == m_index.constEnd() ? nullptr : &m_items[*it];
}

clsContestCounty& colContestCounties::Item(const QString& key)
{
    if (clsContestCounty* item = find(key))
        return *item;
    throw std::out_of_range("The contest county list holds no key '" + key.toStdString() + "'");
}

const clsContestCounty& colContestCounties::Item(const QString& key) const
{
    return const_cast<colContestCounties*>(this)->Item(key);
}

void colContestCounties::Remove(const QString& key)
{
    const auto it = m_index.constFind(key.toUpper());
    if (key.isEmpty() || it == m_index.constEnd())
        return;
    RemoveAt(*it);
}

void colContestCounties::RemoveAt(int index)
{
    if (index < 0 || index >= m_items.size())
        throw std::out_of_range("The contest county list has no entry " + std::to_string(index));
    m_items.removeAt(index);
    m_keys.removeAt(index);
    reindex();
}

// Entries behind a removed one move down by one: with A, B, C at 0, 1, 2, removing B puts C at 1.
void colContestCounties::reindex()
{
    m_index.clear();
    for (int i = 0; i < m_keys.size(); ++i) {
        if (!m_keys.at(i).isEmpty())
            m_index.insert(m_keys.at(i).toUpper(), i);
    }
}
