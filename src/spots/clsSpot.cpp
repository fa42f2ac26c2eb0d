// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/clsSpot.h"
#include "spots/colSpots.h"

#include <stdexcept>

// Holds one spot's fields and copies them to and from a plain SpotRow. A frequency set here passes
// through KeptFrequency, so row() can return "14336." where setRow was given "14336". The rarer
// data, with the spot's own list, is allocated on first use.
clsSpot::clsSpot() = default;
clsSpot::~clsSpot() = default;

void clsSpot::setSpotID(const QString& id)
{
    bool ok = false;
    const qint32 number = id.trimmed().toInt(&ok);
    // Throws before the assignment, so a bad text leaves the previous number in place.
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
    // The leading "::" is needed because the method of the same name hides the class inside this
    // scope.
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

QString clsSpot::KeptFrequency(QString v)
{
    if (!v.contains(QLatin1Char('.')))
        v += QLatin1Char('.');
    return v;
}

void clsSpot::setFrequency(const QString& v)
{
    m_frequency = KeptFrequency(v);
}

void clsSpot::setRow(const SpotRow& row)
{
    m_calls = row.calls;
    m_spotDate = row.spotDate;
    m_spotTime = row.spotTime;
    m_countyState = row.countyState;
    setFrequency(row.frequency);
    m_mode = row.mode;
    m_subMode = row.subMode;
    m_modeParsed = row.modeParsed;
    m_spotter = row.spotter;
    m_spotId = row.spotNumber;
}

SpotRow clsSpot::row() const
{
    return SpotRow{m_calls, m_spotDate, m_spotTime, m_countyState, m_frequency, m_mode, m_subMode, m_modeParsed, m_spotter, m_spotId};
}
