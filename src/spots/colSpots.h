// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/KeyedList.h"
#include "spots/clsSpot.h"

#include <QString>
#include <memory>
#include <vector>

// A list of spots in the order they were added, each filed under a key or under none (the page
// parsers file every spot without one). Positions count from 1. A spot added as a row is kept
// as its values, and its record is made the first time it is asked for; from then on the record
// is the spot, changes and all. A row's texts other than its calls are kept once in the list for
// all the rows that hold them (a page repeats its dates, places and spotters row after row).
class colSpots
{
public:
    // A text kept by the list; 0 is the null text.
    using TextId = qint32;
    // The ids of a row's texts other than its calls, by the fields of SpotRow.
    struct RowTexts
    {
        TextId spotDate = 0, spotTime = 0, countyState = 0, frequency = 0, mode = 0, subMode = 0, modeParsed = 0, spotter = 0;
    };

    colSpots();
    ~colSpots();

    // Makes a spot of these values (the frequency through its "." rule), files it under sKey
    // (under none when empty; a key filed already throws std::invalid_argument) and returns it.
    std::shared_ptr<clsSpot> Add(const QString& Calls, const QString& SpotDate, const QString& SpotTime,
                                 const QString& CountyState, const QString& Frequency, const QString& Mode,
                                 const QString& SubMode, const QString& ModeParsed, const QString& Spotter,
                                 qint32 SpotID, const QString& sKey = {});
    // Files a spot of the row's values under none, its record made when first asked for.
    void AddRow(const SpotRow& row);
    // The same with texts kept before: each id given by KeepText (the frequency's by
    // KeepFrequency) of this list. The calls are copied into the list's own text.
    void AddRow(QStringView calls, const RowTexts& texts, qint32 spotNumber);
    // Keeps a text for the rows to come and gives its id; each call keeps one more text.
    TextId KeepText(QString text);
    // The same for a frequency, with the "." rule a spot keeps its frequency by.
    TextId KeepFrequency(QString frequency);
    // Makes room for as many rows and calls as the other list holds, so that adding up to them
    // moves none: a page read again is about as long as it was.
    void ReserveAsMany(const colSpots& other);
    // By position from 1, or by key; std::out_of_range when there is none.
    std::shared_ptr<clsSpot> Item(int index) const;
    std::shared_ptr<clsSpot> Item(const QString& key) const;
    // The values of the spot at the position from 1, without making its record; std::out_of_range
    // when there is none.
    SpotRow Row(int index) const;
    int Count() const { return m_list.size(); }
    void Remove(int index);
    void Remove(const QString& key);

    // The spots in order, each record made as it is reached.
    class const_iterator
    {
    public:
        using difference_type = int;
        using value_type = std::shared_ptr<clsSpot>;
        const_iterator(const colSpots* list, int index)
            : m_list(list)
            , m_index(index)
        {
        }
        std::shared_ptr<clsSpot> operator*() const { return m_list->Item(m_index + 1); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const colSpots* m_list;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

private:
    struct Entry
    {
        // The values until the record is made; the calls are where they stand in m_calls.
        qsizetype callsAt = 0;
        qsizetype callsSize = 0;
        RowTexts texts;
        qint32 spotNumber = 0;
        mutable qint32 record = -1; // where the record stands in m_records, once asked for
    };
    const std::shared_ptr<clsSpot>& made(const Entry& entry) const;
    SpotRow rowOf(const Entry& entry) const;

    KeyedList<Entry> m_list{"spot"};
    QList<QString> m_texts{QString()};
    // The records made, each where its entry says; a removed entry's record is let go.
    mutable std::vector<std::shared_ptr<clsSpot>> m_records;
    // The calls of every row one after the other: a page's rows take no text of their own each.
    QString m_calls;
};
