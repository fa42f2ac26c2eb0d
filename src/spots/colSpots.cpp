// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/colSpots.h"

// Keeps each spot either as a light entry pointing into shared text or as a full record. AddRow
// stores values only; Item, and iteration through it, calls made, which turns an entry into a
// record once, while Row reads either form through rowOf without making one. Entries refer to
// m_calls, m_texts and m_records by position, so removing a spot shortens none of the three.
colSpots::colSpots() = default;
colSpots::~colSpots() = default;

std::shared_ptr<clsSpot> colSpots::Add(const QString& Calls, const QString& SpotDate, const QString& SpotTime,
                                       const QString& CountyState, const QString& Frequency, const QString& Mode,
                                       const QString& SubMode, const QString& ModeParsed, const QString& Spotter,
                                       qint32 SpotID, const QString& sKey)
{
    auto spot = std::make_shared<clsSpot>();
    spot->setRow(SpotRow{Calls, SpotDate, SpotTime, CountyState, Frequency, Mode, SubMode, ModeParsed, Spotter, SpotID});
    // Filed before the record is stored, so a duplicate key throws with m_records unchanged. The
    // record number is the size before the push: with 3 records held it is 3, the slot filled
    // next.
    const Entry& entry = m_list.add(Entry{0, 0, {}, 0, qint32(m_records.size())}, sKey);
    m_records.push_back(std::move(spot));
    return m_records[entry.record];
}

void colSpots::AddRow(const SpotRow& row)
{
    const RowTexts texts{KeepText(row.spotDate), KeepText(row.spotTime), KeepText(row.countyState), KeepFrequency(row.frequency),
                         KeepText(row.mode),     KeepText(row.subMode),  KeepText(row.modeParsed),  KeepText(row.spotter)};
    AddRow(row.calls, texts, row.spotNumber);
}

void colSpots::AddRow(QStringView calls, const RowTexts& texts, qint32 spotNumber)
{
    // An offset, not a pointer, since appending may move the text: with 10 characters held, 4 more
    // are kept as start 10, size 4.
    const qsizetype at = m_calls.size();
    m_calls.append(calls);
    m_list.add(Entry{at, calls.size(), texts, spotNumber}, {});
}

void colSpots::ReserveAsMany(const colSpots& other)
{
    m_list.reserve(other.Count());
    m_calls.reserve(other.m_calls.size());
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
    if (entry.record >= 0)
        return m_records[entry.record]->row();
    const RowTexts& t = entry.texts;
    // Never a null text, as the page's cell it was read from was none.
    const QString calls(m_calls.constData() + entry.callsAt, entry.callsSize);
    return SpotRow{calls,                m_texts.at(t.spotDate), m_texts.at(t.spotTime),   m_texts.at(t.countyState),
                   m_texts.at(t.frequency), m_texts.at(t.mode), m_texts.at(t.subMode), m_texts.at(t.modeParsed),
                   m_texts.at(t.spotter), entry.spotNumber};
}

const std::shared_ptr<clsSpot>& colSpots::made(const Entry& entry) const
{
    if (entry.record < 0) {
        auto spot = std::make_shared<clsSpot>();
        // Must run while record is still -1; once that is set, rowOf would look in m_records
        // instead of the kept values.
        spot->setRow(rowOf(entry));
        // The record holds the values from now on.
        entry.record = qint32(m_records.size());
        m_records.push_back(std::move(spot));
    }
    return m_records[entry.record];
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
    // Read before removeAt takes the entry away. The slot is then emptied, not erased, so the
    // other records keep their numbers.
    const qint32 record = m_list.at(index - 1).record;
    m_list.removeAt(index - 1);
    if (record >= 0)
        m_records[record].reset();
}

void colSpots::Remove(const QString& key)
{
    // indexOfFiled counts from 0, Remove(int) from 1.
    Remove(m_list.indexOfFiled(key) + 1);
}
