// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/colCountyHunters.h"
#include "directory/DirectoryStations.h"
#include "platform/ShortKeyHash.h"

#include <QVarLengthArray>
#include <stdexcept>

namespace {

// Keeps county hunter entries in a vector in filing order and finds them by key through an
// open-addressing table of positions. A keyed entry goes through fileUnder, which hashes the
// upper-cased key, turns a duplicate away and hands over to file; look-ups repeat the same hash
// and probe. Entries for stations of a load hold only a row until recordAt fetches or makes the
// record, so setStations has to come before AddStation. Removing an entry shifts the positions
// behind it, so the index is rebuilt and the Call ID map marked stale.
bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The upper-case form of a key as QString::toUpper gives it, made without an allocation for the
// usual plain-letter call, and its hash.
class UpperKey
{
public:
    explicit UpperKey(QStringView key)
    {
        if (isAscii(key)) {
            m_ascii.resize(key.size());
            for (qsizetype i = 0; i < key.size(); ++i) {
                const char16_t c = key[i].unicode();
                // For "w1aw", 'w' is 119 and becomes 87, 'W'; the digit passes unchanged.
                m_ascii[i] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
            }
            m_view = QStringView(m_ascii.constData(), m_ascii.size());
        } else {
            // Other text needs the full Unicode rules, which can change the length: "ß" becomes
            // "SS".
            m_text = key.toString().toUpper();
            m_view = m_text;
        }
    }
    QStringView view() const { return m_view; }
    size_t hash() const { return ShortKeyHash(m_view.data(), size_t(m_view.size()) * sizeof(QChar), 0); }

private:
    QVarLengthArray<char16_t, 32> m_ascii;
    QString m_text;
    // Points into this object's own m_ascii or m_text, so a view taken from a temporary UpperKey
    // must be used before the statement ends.
    QStringView m_view;
};

// Whether the filed key's upper-case form is upper.
bool sameUpper(QStringView filed, QStringView upper)
{
    if (!isAscii(filed))
        return UpperKey(filed).view() == upper;
    // Upper-casing ASCII keeps the length, so differing sizes settle it. The non-ASCII case above
    // cannot take this shortcut.
    if (filed.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < filed.size(); ++i) {
        const char16_t c = filed[i].unicode();
        if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != upper[i].unicode())
            return false;
    }
    return true;
}

} // namespace

colCountyHunters::colCountyHunters() = default;
colCountyHunters::~colCountyHunters() = default;
colCountyHunters::colCountyHunters(colCountyHunters&&) noexcept = default;
colCountyHunters& colCountyHunters::operator=(colCountyHunters&&) noexcept = default;

colCountyHunters::Record colCountyHunters::Add(Record record, const QString& key)
{
    // A null record is replaced so that an entry of Kind::Record always has one; recordAt and
    // CallIdAt would otherwise turn to m_stations with its row of -1.
    if (!record)
        record = std::make_shared<clsCountyHunter>();
    Entry entry;
    entry.record = record;
    if (key.isEmpty())
        file(std::move(entry));
    else if (!fileUnder(key, std::move(entry)))
        throw std::invalid_argument(QStringLiteral("The directory already holds the call '%1'").arg(key).toStdString());
    return record;
}

bool colCountyHunters::fileUnder(QStringView key, Entry entry)
{
    const UpperKey upper(key);
    const size_t hash = upper.hash();
    // Checked before anything is stored, so a refused key leaves the entries and m_keyText as they
    // were.
    if (indexOf(hash, upper.view()) >= 0)
        return false;
    entry.keySize = qint32(key.size());
    entry.hash = hash;
    // A station's key is read from the load and needs no copy. Other keys are appended: in a new
    // collection "W1AW" starts at 1, behind the leading null, and the next key at 5. An offset
    // stays right when the vector moves its storage, where a pointer would not.
    if (entry.kind != Kind::Station) {
        entry.keyStart = quint32(m_keyText.size());
        m_keyText.insert(m_keyText.end(), key.utf16(), key.utf16() + key.size());
    }
    return file(std::move(entry));
}

void colCountyHunters::setStations(std::shared_ptr<const DirectoryStations> stations)
{
    // Entries keep a row, not the load it came from, so those already filed read from whichever
    // load is set here.
    m_stations = std::move(stations);
}

bool colCountyHunters::AddStation(int row)
{
    const QStringView key = m_stations->call(row);
    if (key.isEmpty())
        return false;
    Entry entry;
    entry.row = row;
    entry.kind = Kind::Station;
    return fileUnder(key, std::move(entry));
}

bool colCountyHunters::AddPreviousCall(int row, QStringView oldCall)
{
    if (oldCall.isEmpty())
        return false;
    Entry entry;
    entry.row = row;
    entry.kind = Kind::PreviousCall;
    // The suffix keeps an old call apart from a station filed under the same call: "K1ABC" is
    // filed as "K1ABC_1". The temporary string may go afterwards, since fileUnder copies its text.
    return fileUnder(oldCall.toString() + QStringLiteral("_1"), std::move(entry));
}

bool colCountyHunters::file(Entry entry)
{
    m_stationAtMade = false;
    const int position = int(m_entries.size());
    const bool keyed = entry.keySize >= 0;
    const size_t hash = entry.hash;
    m_entries.push_back(std::move(entry));
    // The entry has to be in m_entries by now, because the insertion may rebuild the whole index
    // from there.
    if (keyed)
        insertIntoIndex(hash, position);
    return true;
}

// A view into m_keyText does not outlast the next filing that appends a key. The entry must be
// keyed: a keySize of -1 is no length, which is why KeyAt tests for it first.
QStringView colCountyHunters::keyOf(const Entry& e) const
{
    return e.kind == Kind::Station ? m_stations->call(e.row) : QStringView(m_keyText.data() + e.keyStart, e.keySize);
}

// Fills the entry's mutable record on first use, so a const look-up can make it. The reference
// points into m_entries and is lost when entries are added or removed.
const colCountyHunters::Record& colCountyHunters::recordAt(size_t position) const
{
    const Entry& e = m_entries[position];
    if (!e.record) {
        if (e.kind == Kind::Station) {
            e.record = m_stations->record(e.row);
        } else {
            // The station's data as loaded, in the format of the old call ("<old call>_1").
            const QStringView key = keyOf(e);
            // A record separate from the station's own entry, as its call key is changed below.
            auto record = std::make_shared<clsCountyHunter>(m_stations->makeRecord(e.row));
            // Dropping the last two characters takes off "_1", so "K1ABC_1" gives "K1ABC".
            record->GetComboType(key.chopped(2).toString());
            record->setCallKey(key.toString());
            e.record = std::move(record);
        }
    }
    return e.record;
}

int colCountyHunters::indexOf(QStringView key) const
{
    if (m_index.empty())
        return -1;
    const UpperKey upper(key);
    return indexOf(upper.hash(), upper.view());
}

int colCountyHunters::indexOf(size_t hash, QStringView upper) const
{
    if (m_index.empty())
        return -1;
    // The slot count is a power of two, so the mask stands in for a remainder: with 64 slots, hash
    // 130 starts at slot 2 and goes on to 3, 4 and so on, wrapping after 63. A free slot ends the
    // search, and the growth rule ensures there is one.
    const size_t mask = m_index.size() - 1;
    for (size_t slot = hash & mask; m_index[slot] != 0; slot = (slot + 1) & mask) {
        const int position = m_index[slot] - 1;
        const Entry& e = m_entries[size_t(position)];
        // Comparing the stored hash first spares most text comparisons; the text still decides,
        // since different keys can share a hash.
        if (e.hash == hash && sameUpper(keyOf(e), upper))
            return position;
    }
    return -1;
}

void colCountyHunters::insertIntoIndex(size_t hash, int position)
{
    // At most half the slotCount in use keeps the probes short.
    if (m_entries.size() * 2 > m_index.size()) {
        // The first key gets 64 slots; the 33rd entry, needing 66, doubles them to 128. Entries
        // without a key count towards this too.
        rebuildIndex(std::max<size_t>(64, m_index.size() * 2));
        return; // the rebuild filed every entry, the new one included
    }
    const size_t mask = m_index.size() - 1;
    size_t slot = hash & mask;
    while (m_index[slot] != 0)
        slot = (slot + 1) & mask;
    m_index[slot] = position + 1;
}

void colCountyHunters::rebuildIndex(size_t slotCount)
{
    m_index.assign(slotCount, 0);
    // RemoveAt passes 0 when the index was never made; the mask below would then wrap round to all
    // ones.
    if (slotCount == 0)
        return;
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].keySize < 0)
            continue;
        size_t slot = m_entries[i].hash & mask;
        while (m_index[slot] != 0)
            slot = (slot + 1) & mask;
        m_index[slot] = qint32(i + 1);
    }
}

colCountyHunters::Record colCountyHunters::find(const QString& key) const
{
    const int position = indexOf(key);
    return position < 0 ? Record() : recordAt(size_t(position));
}

colCountyHunters::Record colCountyHunters::ItemRecord(const QString& key) const
{
    if (Record r = find(key))
        return r;
    if (Record placeholder = find(QLatin1String(PlaceholderKey)))
        return placeholder;
    throw std::out_of_range(QStringLiteral("The call '%1' is not in the directory").arg(key).toStdString());
}

clsCountyHunter& colCountyHunters::Item(const QString& key) const
{
    // The returned pointer ends with this statement; the entry's own copy keeps the record alive
    // behind the reference.
    return *ItemRecord(key);
}

clsCountyHunter& colCountyHunters::at(int position) const
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    return *recordAt(size_t(position));
}

qint64 colCountyHunters::CallIdAt(int position) const
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    const Entry& e = m_entries[size_t(position)];
    return e.record ? e.record->CallID() : m_stations->callId(e.row);
}

int colCountyHunters::positionOfStation(qint64 callId) const
{
    const auto make = [this] {
        m_stationAt.clear();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].kind != Kind::Station)
                continue;
            // The first station filed with a Call ID answers for it.
            const qint64 id = CallIdAt(int(i));
            if (!m_stationAt.contains(id))
                m_stationAt.insert(id, int(i));
        }
        m_stationAtMade = true;
    };
    // Spares the map for IDs of zero or below, such as the placeholder's -1.
    if (callId <= 0)
        return -1;
    if (!m_stationAtMade)
        make();
    auto it = m_stationAt.constFind(callId);
    if (it == m_stationAt.constEnd())
        return -1;
    // A made record can be changed in place: the answer is made again when it no longer holds.
    if (CallIdAt(*it) == callId)
        return *it;
    // If the map gives position 7 for ID 500 but the record there now says 812, the map is made
    // anew and asked once more.
    make();
    it = m_stationAt.constFind(callId);
    return it == m_stationAt.constEnd() ? -1 : *it;
}

int colCountyHunters::UnmadeRowAt(int position) const
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    const Entry& e = m_entries[size_t(position)];
    if (e.record || e.kind == Kind::Record)
        return -1;
    // A station's record may have been made through the load itself; it is the one to read.
    if (e.kind == Kind::Station && m_stations->hasRecord(e.row))
        return -1;
    return e.row;
}

QStringView colCountyHunters::KeyAt(int position) const
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    const Entry& e = m_entries[size_t(position)];
    return e.keySize < 0 ? QStringView() : keyOf(e);
}

bool colCountyHunters::Remove(const QString& key)
{
    const int position = indexOf(key);
    if (position < 0)
        return false;
    RemoveAt(position);
    return true;
}

void colCountyHunters::RemoveAt(int position)
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    // Removals are rare edits; the index is made anew for the positions behind.
    m_entries.erase(m_entries.begin() + position);
    // The removed key's text stays in m_keyText, so the offsets of the other entries still hold.
    m_stationAtMade = false;
    rebuildIndex(m_index.size());
}

void colCountyHunters::clear()
{
    m_stationAtMade = false;
    m_stationAt.clear();
    m_entries.clear();
    m_keyText.assign(1, u'\0');
    m_index.clear();
    m_stations.reset();
}

void colCountyHunters::reserve(int count)
{
    m_entries.reserve(size_t(count));
    size_t slotCount = std::max<size_t>(64, m_index.size());
    // Doubling from 64 keeps the power of two the masks rely on: a count of 1000 needs 2002 slots
    // and gets 2048.
    while (slotCount < size_t(count) * 2 + 2)
        slotCount *= 2;
    if (slotCount > m_index.size())
        rebuildIndex(slotCount);
}
