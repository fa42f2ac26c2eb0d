// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/clsCountyHunter.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <iterator>
#include <memory>
#include <vector>

class DirectoryStations;

// A keyed collection of county hunter records in filing order. Keys are compared without regard
// to case (as their upper-case forms), through a hash over the upper-cased key, so a look-up per
// keystroke stays cheap for the whole directory. Entries may also be filed without a key (the
// list queries do). The stations of a directory load are filed by row and their records made
// when first asked for.
class colCountyHunters
{
public:
    using Record = std::shared_ptr<clsCountyHunter>;

    // The key of the placeholder entry that stands in for every key the directory lacks.
    static constexpr const char* PlaceholderKey = "NewCall";

    colCountyHunters();
    ~colCountyHunters();
    // Not copied: a copy would make its own records of stations not yet looked up, and a change
    // made through one would not show in the other.
    colCountyHunters(const colCountyHunters&) = delete;
    colCountyHunters& operator=(const colCountyHunters&) = delete;
    colCountyHunters(colCountyHunters&&) noexcept;
    colCountyHunters& operator=(colCountyHunters&&) noexcept;

    // Files the record under the key (empty: without a key) and returns it. Throws
    // std::invalid_argument when the key is already filed.
    Record Add(Record record, const QString& key = {});

    // The load whose stations AddStation and AddPreviousCall file (set before filing them).
    void setStations(std::shared_ptr<const DirectoryStations> stations);
    const DirectoryStations* stations() const { return m_stations.get(); }
    // Files a station of the load under its call; false when the call is empty or filed.
    bool AddStation(int row);
    // Files a station of the load under "<old call>_1", its record the station's data as loaded
    // with the format of the old call; false when the old call is empty or the key filed.
    bool AddPreviousCall(int row, QStringView oldCall);

    // The entry filed under the key; for a key that is not filed, the placeholder entry
    // ("NewCall", Call ID -1). Throws std::out_of_range when neither is filed.
    clsCountyHunter& Item(const QString& key) const;
    Record ItemRecord(const QString& key) const;
    // The entry at a 0-based filing position; throws std::out_of_range past the end.
    clsCountyHunter& at(int position) const;
    // The Call ID of the entry at a position, without making its record.
    qint64 CallIdAt(int position) const;
    // The entry filed under exactly this key, or nullptr (no placeholder).
    Record find(const QString& key) const;
    // The filing position of exactly this key, or -1 (no placeholder): with CallIdAt, a station
    // is looked up without making its record.
    int positionOf(const QString& key) const { return indexOf(key); }
    // The filing position of the station of a load with this Call ID, filed under its own call,
    // or -1: a QSO logged under another call of the station (an old call, a "/M") finds the
    // station the database would give for its Call ID.
    int positionOfStation(qint64 callId) const;
    bool contains(const QString& key) const { return indexOf(key) >= 0; }

    // The row of the load the entry at a position stands for while its record is not made (a
    // list may read the station from the load, as the record would be made from it); -1 for an
    // entry that has its record. Throws std::out_of_range past the end.
    int UnmadeRowAt(int position) const;
    // The key the entry at a position is filed under; empty for one filed without a key.
    QStringView KeyAt(int position) const;
    std::shared_ptr<const DirectoryStations> sharedStations() const { return m_stations; }

    int Count() const { return int(m_entries.size()); }
    // Removes the entry filed under the key; false when none is.
    bool Remove(const QString& key);
    void RemoveAt(int position);
    void clear();
    // Room for this many entries in all, so a load does not regrow the index.
    void reserve(int count);

    // Filing order; each entry as its record.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        const Record& operator*() const { return m_list->recordAt(m_position); }
        const Record* operator->() const { return &m_list->recordAt(m_position); }
        const_iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_position;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_position == other.m_position; }
        bool operator!=(const const_iterator& other) const { return m_position != other.m_position; }

    private:
        friend class colCountyHunters;
        const_iterator(const colCountyHunters* list, size_t position)
            : m_list(list)
            , m_position(position)
        {
        }
        const colCountyHunters* m_list;
        size_t m_position;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_entries.size()); }

private:
    enum class Kind : quint8 { Record, Station, PreviousCall };
    struct Entry
    {
        mutable Record record; // made on first use for a station of the load
        quint32 keyStart = 0;  // the key as filed, in m_keyText (but for a station of the load)
        qint32 keySize = -1;   // -1: filed without a key
        size_t hash = 0;       // of the upper-cased key
        int row = -1;          // the load's station
        Kind kind = Kind::Record;
    };

    // A station of the load is filed under its call as the load holds it; other keys are kept
    // in m_keyText.
    QStringView keyOf(const Entry& e) const;
    const Record& recordAt(size_t position) const;
    // Where the key is filed, -1 when it is not.
    int indexOf(QStringView key) const;
    int indexOf(size_t hash, QStringView upper) const;
    // Files a new entry whose key is last in m_keyText; false (and nothing filed) when the key
    // is filed already.
    bool file(Entry entry);
    // Files the entry under the key, which goes into m_keyText; false when the key is filed.
    bool fileUnder(QStringView key, Entry entry);
    void insertIntoIndex(size_t hash, int position);
    void rebuildIndex(size_t slotCount);

    std::vector<Entry> m_entries;
    std::vector<char16_t> m_keyText{u'\0'}; // never empty, so an empty key has an address
    std::vector<qint32> m_index;             // open addressing: position + 1, 0 for a free slot
    std::shared_ptr<const DirectoryStations> m_stations;
    // Call ID -> position of the stations of the load filed under their own calls; made when
    // first asked for and made again when an answer no longer holds or entries changed.
    mutable QHash<qint64, int> m_stationAt;
    mutable bool m_stationAtMade = false;
};
