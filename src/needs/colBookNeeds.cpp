// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/colBookNeeds.h"

#include <stdexcept>

std::optional<qint64> colBookNeeds::countyOf(const QString& key)
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    // Only the text QString::number gives names the county: "012" or " 12" never did.
    if (!ok || QString::number(id) != key)
        return std::nullopt;
    return id;
}

clsBookNeed& colBookNeeds::Add(const clsBookNeed& need, const QString& key)
{
    if (key.isEmpty()) {
        m_order.append(std::make_shared<clsBookNeed>(need));
        return *m_order.constLast();
    }
    const std::optional<qint64> county = countyOf(key);
    if (!county)
        throw std::invalid_argument("The needs of " + need.BookName.toStdString() + " are filed by County ID, not by " + key.toStdString());
    return Add(clsBookNeed(need), *county);
}

clsBookNeed& colBookNeeds::Add(clsBookNeed&& need, qint64 countyId)
{
    if (m_byCounty.contains(countyId))
        throw std::invalid_argument("The needs of " + need.BookName.toStdString() + " hold the county " + std::to_string(countyId) + " already");
    auto record = std::make_shared<clsBookNeed>(std::move(need));
    m_order.append(record);
    m_byCounty.insert(countyId, record);
    return *record;
}

const clsBookNeed& colBookNeeds::Item(qint64 countyId) const
{
    static const clsBookNeed none;
    auto it = m_byCounty.constFind(countyId);
    if (it == m_byCounty.constEnd())
        it = m_byCounty.constFind(0);
    return it == m_byCounty.constEnd() ? none : **it;
}

const clsBookNeed& colBookNeeds::Item(const QString& key) const
{
    // A key that names no county finds the placeholder.
    return Item(countyOf(key).value_or(-1));
}

clsBookNeed* colBookNeeds::find(qint64 countyId)
{
    const auto it = m_byCounty.constFind(countyId);
    return it == m_byCounty.constEnd() ? nullptr : it->get();
}

clsBookNeed* colBookNeeds::find(const QString& key)
{
    const std::optional<qint64> county = countyOf(key);
    return county ? find(*county) : nullptr;
}

bool colBookNeeds::contains(const QString& key) const
{
    const std::optional<qint64> county = countyOf(key);
    return county && contains(*county);
}

void colBookNeeds::Remove(qint64 countyId)
{
    const std::shared_ptr<clsBookNeed> record = m_byCounty.take(countyId);
    if (record)
        m_order.removeOne(record);
}

void colBookNeeds::Remove(const QString& key)
{
    if (const std::optional<qint64> county = countyOf(key))
        Remove(*county);
}

void colBookNeeds::reserve(int count)
{
    m_order.reserve(count);
    m_byCounty.reserve(count);
}
