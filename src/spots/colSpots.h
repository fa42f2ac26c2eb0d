// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/KeyedList.h"

#include <QString>
#include <memory>

class clsSpot;

// A list of spots in the order they were added, each filed under a key or under none (the page
// parsers file every spot without one). Positions count from 1.
class colSpots
{
public:
    colSpots();
    ~colSpots();

    // Makes a spot of these values (the frequency through its "." rule), files it under sKey
    // (under none when empty; a key filed already throws std::invalid_argument) and returns it.
    std::shared_ptr<clsSpot> Add(const QString& Calls, const QString& SpotDate, const QString& SpotTime,
                                 const QString& CountyState, const QString& Frequency, const QString& Mode,
                                 const QString& SubMode, const QString& ModeParsed, const QString& Spotter,
                                 qint32 SpotID, const QString& sKey = {});
    // By position from 1, or by key; std::out_of_range when there is none.
    std::shared_ptr<clsSpot> Item(int index) const;
    std::shared_ptr<clsSpot> Item(const QString& key) const;
    int Count() const { return m_list.size(); }
    void Remove(int index);
    void Remove(const QString& key);

    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }

private:
    KeyedList<std::shared_ptr<clsSpot>> m_list{"spot"};
};
