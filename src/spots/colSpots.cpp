// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/colSpots.h"

colSpots::colSpots() = default;
colSpots::~colSpots() = default;

std::shared_ptr<clsSpot> colSpots::Add(const QString& Calls, const QString& SpotDate, const QString& SpotTime,
                                       const QString& CountyState, const QString& Frequency, const QString& Mode,
                                       const QString& SubMode, const QString& ModeParsed, const QString& Spotter,
                                       qint32 SpotID, const QString& sKey)
{
    auto spot = std::make_shared<clsSpot>();
    spot->setRow(SpotRow{Calls, SpotDate, SpotTime, CountyState, Frequency, Mode, SubMode, ModeParsed, Spotter, SpotID});
    return m_list.add(Entry{{}, std::move(spot)}, sKey).spot;
}

void colSpots::AddRow(SpotRow row)
{
    row.frequency = clsSpot::KeptFrequency(std::move(row.frequency));
    m_list.add(Entry{std::move(row), nullptr}, {});
}

const std::shared_ptr<clsSpot>& colSpots::made(const Entry& entry) const
{
    if (!entry.spot) {
        entry.spot = std::make_shared<clsSpot>();
        entry.spot->setRow(entry.row);
        // The record holds the values from now on.
        entry.row = {};
    }
    return entry.spot;
}

std::shared_ptr<clsSpot> colSpots::Item(int index) const
{
    return made(m_list.at(index - 1));
}

std::shared_ptr<clsSpot> colSpots::Item(const QString& key) const
{
    return made(m_list.at(m_list.indexOfFiled(key)));
}

SpotRow colSpots::Row(int index) const
{
    const Entry& entry = m_list.at(index - 1);
    return entry.spot ? entry.spot->row() : entry.row;
}

void colSpots::Remove(int index)
{
    m_list.removeAt(index - 1);
}

void colSpots::Remove(const QString& key)
{
    m_list.remove(key);
}
