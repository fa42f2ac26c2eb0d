// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/clsContestCounty.h"

#include <QHash>
#include <QList>
#include <QString>

// The counties of one state in the club contest, in list order, each filed under a key (the
// contest files each under its County ID as text); look-ups by key ignore case.
class colContestCounties
{
public:
    // A new county filed under key (under none when the key is empty); returns it. A key that is
    // filed already throws std::invalid_argument and adds nothing.
    clsContestCounty& Add(const QString& stateId, const QString& county, const QString& county3, const QString& county4,
                          const QString& county5, qint64 countyId, bool worked, const QString& key);
    // The county filed under key; std::out_of_range when none is.
    clsContestCounty& Item(const QString& key);
    const clsContestCounty& Item(const QString& key) const;
    // By position from 0.
    const clsContestCounty& at(int index) const { return m_items.at(index); }
    // The county filed under key, or null.
    clsContestCounty* find(const QString& key);
    int Count() const { return int(m_items.size()); }
    // By key; a key filed under none is passed over.
    void Remove(const QString& key);
    void RemoveAt(int index);

    QList<clsContestCounty>::const_iterator begin() const { return m_items.cbegin(); }
    QList<clsContestCounty>::const_iterator end() const { return m_items.cend(); }

private:
    void reindex();

    QList<clsContestCounty> m_items;
    QList<QString> m_keys;
    QHash<QString, int> m_index; // upper-case key -> position
};
