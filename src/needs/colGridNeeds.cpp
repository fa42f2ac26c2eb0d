// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/colGridNeeds.h"

#include <stdexcept>

// Keeps each grid row's record in two places that share it: a list that gives the order of rows
// and a hash that finds a record by its normalised book name. The constructor files the header
// record first, so Count() starts at 1 and Item has a record to fall back on.
colGridNeeds::colGridNeeds()
{
    Add(0, 0, QStringLiteral("Dummy"), QLatin1String(HeaderKey), QString(), QLatin1String(HeaderKey));
}

clsGridNeed& colGridNeeds::Add(int countyRow, int countyLineRow, const QString& needType, const QString& book,
                               const QString& text, const QString& key)
{
    // The check comes before the record is made, so a refused key leaves both the list and the
    // hash as they were.
    if (!key.isEmpty() && contains(key))
        throw std::invalid_argument("The needs grid shows the book " + key.toStdString() + " already");
    auto record = std::make_shared<clsGridNeed>();
    record->Book = book + text;
    record->NeedType = needType;
    record->CountyRow = countyRow;
    record->CountyLineRow = countyLineRow;
    m_order.append(record);
    if (!key.isEmpty())
        m_byKey.insert(normalised(key), record);
    return *record;
}

clsGridNeed& colGridNeeds::Item(const QString& key)
{
    auto it = m_byKey.constFind(normalised(key));
    if (it == m_byKey.constEnd())
        it = m_byKey.constFind(normalised(QLatin1String(HeaderKey)));
    return **it;
}

void colGridNeeds::Remove(const QString& key)
{
    // The header record stays: every look-up of an unknown book relies on it.
    if (normalised(key) == normalised(QLatin1String(HeaderKey)))
        return;
    // take() gives a null pointer for a key that is not filed, and the list is then left alone.
    const std::shared_ptr<clsGridNeed> record = m_byKey.take(normalised(key));
    if (record)
        m_order.removeOne(record);
}
