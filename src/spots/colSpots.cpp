// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/colSpots.h"
#include "spots/clsSpot.h"

colSpots::colSpots() = default;
colSpots::~colSpots() = default;

std::shared_ptr<clsSpot> colSpots::Add(const QString& Calls, const QString& SpotDate, const QString& SpotTime,
                                       const QString& CountyState, const QString& Frequency, const QString& Mode,
                                       const QString& SubMode, const QString& ModeParsed, const QString& Spotter,
                                       qint32 SpotID, const QString& sKey)
{
    auto spot = std::make_shared<clsSpot>();
    spot->setCalls(Calls);
    spot->setSpotDate(SpotDate);
    spot->setSpotTime(SpotTime);
    spot->setCountyState(CountyState);
    spot->setFrequency(Frequency);
    spot->setMode(Mode);
    spot->setSubMode(SubMode);
    spot->setModeParsed(ModeParsed);
    spot->setSpotter(Spotter);
    spot->setSpotNumber(SpotID);
    return m_list.add(std::move(spot), sKey);
}

std::shared_ptr<clsSpot> colSpots::Item(int index) const
{
    return m_list.at(index - 1);
}

std::shared_ptr<clsSpot> colSpots::Item(const QString& key) const
{
    return m_list.at(m_list.indexOfFiled(key));
}

void colSpots::Remove(int index)
{
    m_list.removeAt(index - 1);
}

void colSpots::Remove(const QString& key)
{
    m_list.remove(key);
}
