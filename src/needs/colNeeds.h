// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsNeed.h"

#include <QList>
#include <QString>
#include <memory>

// The records of the older need model, one per book, keyed by book name (a record added with an
// empty key has none and answers for every book without a record of its own).
class colNeeds
{
public:
    // A new record with both rows 0 and both texts empty, stored under the key.
    clsNeed& Add(const QString& bookName, qint16 tracked, qint16 bookCount, const QString& key);
    // The record under the key, else the record stored without a key; nullptr when neither is.
    clsNeed* Item(const QString& key);
    int Count() const { return int(m_items.size()); }
    void Remove(const QString& key);

    struct Entry
    {
        QString key;
        std::shared_ptr<clsNeed> need;
    };
    QList<Entry>::const_iterator begin() const { return m_items.begin(); }
    QList<Entry>::const_iterator end() const { return m_items.end(); }

private:
    QList<Entry> m_items;
};
