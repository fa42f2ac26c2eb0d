#include "needs/colBookNeeds.h"

#include <stdexcept>

clsBookNeed& colBookNeeds::Add(const clsBookNeed& need, const QString& key)
{
    if (!key.isEmpty() && m_byKey.contains(key))
        throw std::invalid_argument("The needs of " + need.BookName.toStdString() + " hold the county " + key.toStdString() + " already");
    auto record = std::make_shared<clsBookNeed>(need);
    m_order.append(record);
    if (!key.isEmpty())
        m_byKey.insert(key, record);
    return *record;
}

const clsBookNeed& colBookNeeds::Item(const QString& key) const
{
    static const clsBookNeed none;
    auto it = m_byKey.constFind(key);
    if (it == m_byKey.constEnd())
        it = m_byKey.constFind(QStringLiteral("0"));
    return it == m_byKey.constEnd() ? none : **it;
}

clsBookNeed* colBookNeeds::find(const QString& key)
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? nullptr : it->get();
}

void colBookNeeds::Remove(const QString& key)
{
    const std::shared_ptr<clsBookNeed> record = m_byKey.take(key);
    if (record)
        m_order.removeOne(record);
}
