// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/colNeeds.h"

// Holds the records in a plain list that is searched from the front, so of two records with the
// same key the first one added answers and is the first to be removed.
clsNeed& colNeeds::Add(const QString& bookName, qint16 tracked, qint16 bookCount, const QString& key)
{
    auto need = std::make_shared<clsNeed>();
    need->BookName = bookName;
    need->Tracked = tracked;
    need->BookCount = bookCount;
    m_items << Entry{key, need};
    return *need;
}

clsNeed* colNeeds::Item(const QString& key)
{
    for (const Entry& entry : m_items) {
        if (!key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.need.get();
    }
    for (const Entry& entry : m_items) {
        if (entry.key.isEmpty())
            return entry.need.get();
    }
    return nullptr;
}

void colNeeds::Remove(const QString& key)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // An empty key equals an empty one here, so Remove with an empty key takes out the first
        // record stored without a key.
        if (m_items[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            m_items.removeAt(i);
            return;
        }
    }
}
