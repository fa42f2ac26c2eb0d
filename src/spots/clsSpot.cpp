// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/clsSpot.h"
#include "spots/colSpots.h"

#include <stdexcept>

clsSpot::clsSpot() = default;
clsSpot::~clsSpot() = default;

void clsSpot::setSpotID(const QString& id)
{
    bool ok = false;
    const qint32 number = id.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("The spot number '" + id.toStdString() + "' is not a whole number within 32 bits");
    m_spotId = number;
}

colSpots& clsSpot::colSpots()
{
    return *colSpotsShared();
}

std::shared_ptr<colSpots> clsSpot::colSpotsShared()
{
    std::shared_ptr<::colSpots>& list = more().colSpots;
    if (!list)
        list = std::make_shared<::colSpots>();
    return list;
}

clsSpot::More& clsSpot::more()
{
    if (!m_more)
        m_more = std::make_unique<More>();
    return *m_more;
}

void clsSpot::setFrequency(const QString& v)
{
    m_frequency = v;
    if (!m_frequency.contains(QLatin1Char('.')))
        m_frequency += QLatin1Char('.');
}
