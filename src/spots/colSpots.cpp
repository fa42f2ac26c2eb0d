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
    return m_list.add(Entry{{}, {}, 0, std::move(spot)}, sKey).spot;
}

void colSpots::AddRow(const SpotRow& row)
{
    const RowTexts texts{KeepText(row.spotDate), KeepText(row.spotTime), KeepText(row.countyState), KeepFrequency(row.frequency),
                         KeepText(row.mode),     KeepText(row.subMode),  KeepText(row.modeParsed),  KeepText(row.spotter)};
    AddRow(row.calls, texts, row.spotNumber);
}

void colSpots::AddRow(QString calls, const RowTexts& texts, qint32 spotNumber)
{
    m_list.add(Entry{std::move(calls), texts, spotNumber, nullptr}, {});
}

colSpots::TextId colSpots::KeepText(QString text)
{
    if (text.isNull())
        return 0;
    m_texts.append(std::move(text));
    return TextId(m_texts.size() - 1);
}

colSpots::TextId colSpots::KeepFrequency(QString frequency)
{
    return KeepText(clsSpot::KeptFrequency(std::move(frequency)));
}

SpotRow colSpots::rowOf(const Entry& entry) const
{
    if (entry.spot)
        return entry.spot->row();
    const RowTexts& t = entry.texts;
    return SpotRow{entry.calls,          m_texts.at(t.spotDate), m_texts.at(t.spotTime),   m_texts.at(t.countyState),
                   m_texts.at(t.frequency), m_texts.at(t.mode), m_texts.at(t.subMode), m_texts.at(t.modeParsed),
                   m_texts.at(t.spotter), entry.spotNumber};
}

const std::shared_ptr<clsSpot>& colSpots::made(const Entry& entry) const
{
    if (!entry.spot) {
        auto spot = std::make_shared<clsSpot>();
        spot->setRow(rowOf(entry));
        // The record holds the values from now on.
        entry.spot = std::move(spot);
        entry.calls = {};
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
    return rowOf(m_list.at(index - 1));
}

void colSpots::Remove(int index)
{
    m_list.removeAt(index - 1);
}

void colSpots::Remove(const QString& key)
{
    m_list.remove(key);
}
