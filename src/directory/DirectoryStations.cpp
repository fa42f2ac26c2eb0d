// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryStations.h"
#include "directory/DirectoryValues.h"
#include "platform/ShortKeyHash.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

const char* bytesAt(const SqliteStatement& s, int i) { return reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), i)); }

QDate dateAt(const SqliteStatement& s, int i)
{
    const QString t = s.text(i);
    return t.isNull() ? QDate() : QDate::fromString(t.trimmed().left(10), Qt::ISODate);
}

bool yesAt(const SqliteStatement& s, int i)
{
    switch (sqlite3_column_type(s.handle(), i)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(s.handle(), i) != 0;
    case SQLITE_TEXT: return DirectoryValues::yes(s.text(i));
    case SQLITE_NULL: return false;
    default: return DirectoryValues::yes(s.value(i));
    }
}

bool isAscii(const char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// As QChar::isSpace for the characters below 128.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first row of a key counts.
template <typename Hash, typename Key, typename Value>
void keepFirst(Hash& hash, const Key& key, const Value& value)
{
    if (!hash.contains(key))
        hash.insert(key, value);
}

// What a station takes from the tables beside [County Hunters], each read once into memory by
// Call ID (the first row of a station counts, as it did when they were joined).
struct SideTables
{
    QHash<qint64, QDate> startingDates;   // [Calls - Reassigned]
    QHash<qint64, bool> bigRigsInactive;  // [Big Rigs]
    QSet<qint64> yls;
    QHash<qint64, qint64> stars;          // the highest star award; a station with any award is listed
    QHash<qint64, QDate> silentKeys;
    QHash<QString, QString> districts;    // by lower-cased state
    struct Team
    {
        QString call1, call2;
        qint64 member1 = 0, member2 = 0;
        bool call1Empty = true, call2Empty = true; // Null or ''
    };
    QHash<qint64, Team> asMember1, asMember2;

    explicit SideTables(SqliteDatabase& db)
    {
        forEach(db, QStringLiteral("SELECT [Call ID], [Starting Date] FROM [Calls - Reassigned]"), [&](const SqliteStatement& s) {
            keepFirst(startingDates, s.integer(0), dateAt(s, 1));
        });
        forEach(db, QStringLiteral("SELECT [Call ID], [Inactive] FROM [Big Rigs]"), [&](const SqliteStatement& s) {
            keepFirst(bigRigsInactive, s.integer(0), yesAt(s, 1));
        });
        forEach(db, QStringLiteral("SELECT [Call ID] FROM [YLs]"), [&](const SqliteStatement& s) { yls.insert(s.integer(0)); });
        // The star level is the highest star award (1000 + n is the n-th star).
        forEach(db, QStringLiteral("SELECT [Call ID], [Award ID] FROM [Worked all Counties]"), [&](const SqliteStatement& s) {
            const qint64 award = s.integer(1);
            const qint64 level = sqlite3_column_type(s.handle(), 1) != SQLITE_NULL && award > 1000 && award < 2000 ? award - 1000 : 0;
            qint64& held = stars[s.integer(0)];
            held = std::max(held, level);
        });
        forEach(db, QStringLiteral("SELECT [Call ID], [Silent Key Date] FROM [Silent Keys]"), [&](const SqliteStatement& s) {
            keepFirst(silentKeys, s.integer(0), dateAt(s, 1));
        });
        forEach(db, QStringLiteral("SELECT [State ID], [District ID] FROM [District Directors - States]"), [&](const SqliteStatement& s) {
            if (!s.text(0).isNull())
                keepFirst(districts, s.text(0).toLower(), s.text(1));
        });
        forEach(db, QStringLiteral("SELECT [Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID] FROM [Teams]"),
                [&](const SqliteStatement& s) {
                    const Team team{s.text(0), s.text(1), s.integer(2), s.integer(3), s.text(0).isEmpty(), s.text(1).isEmpty()};
                    if (sqlite3_column_type(s.handle(), 2) != SQLITE_NULL)
                        keepFirst(asMember1, team.member1, team);
                    if (sqlite3_column_type(s.handle(), 3) != SQLITE_NULL)
                        keepFirst(asMember2, team.member2, team);
                });
    }

    template <typename Row>
    static void forEach(SqliteDatabase& db, const QString& sql, Row row)
    {
        SqliteStatement s = db.prepare(sql);
        while (s.step())
            row(s);
    }
};

const QString StationColumns = QStringLiteral(
    "SELECT [Call ID], [Current Call], [First Name], [Middle Initial], [Last Name], [Address], [City], [State], [Zip], [Home County], "
    "CASE WHEN [ZELOR Number] IS NULL THEN '' ELSE COALESCE([ZELOR Prefix], '') || '-' || [ZELOR Number] END, "
    "[ZELOR Expiration Date], [E Mail Address], [Private Email], [Phone Number], [Address DX], [Date Of Last Update], "
    "[Sounds Like Alias] FROM [County Hunters]");

// A column's value worked out once per distinct stored text (Null apart). The texts are kept in
// one block and their hashes beside them, so a look-up compares little and reads no scattered
// memory (a row asks several of these).
template <typename Value>
class StoredTextPool
{
public:
    template <typename Rule>
    const Value& at(const SqliteStatement& s, int i, const Value& forNull, Rule rule)
    {
        const char* bytes = bytesAt(s, i);
        if (!bytes)
            return forNull;
        const quint32 size = quint32(sqlite3_column_bytes(s.handle(), i));
        const size_t hash = ShortKeyHash(bytes, size, 0);
        if ((m_values.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t k = hash & mask;; k = (k + 1) & mask) {
            Slot& slot = m_slots[k];
            if (slot.value == Free) {
                slot = Slot{hash, quint32(m_bytes.size()), size, quint32(m_values.size())};
                m_bytes.insert(m_bytes.end(), bytes, bytes + size);
                m_values.push_back(rule(bytes, int(size)));
                return m_values.back();
            }
            if (slot.hash == hash && slot.size == size && (size == 0 || std::memcmp(m_bytes.data() + slot.start, bytes, size) == 0))
                return m_values[slot.value];
        }
    }

private:
    static constexpr quint32 Free = ~quint32(0);
    struct Slot
    {
        size_t hash = 0;
        quint32 start = 0;
        quint32 size = 0;
        quint32 value = Free;
    };
    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.value == Free)
                continue;
            size_t k = slot.hash & mask;
            while (m_slots[k].value != Free)
                k = (k + 1) & mask;
            m_slots[k] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<char> m_bytes;
    std::vector<Value> m_values;
};

// A stored country: the text kept (a United States address reads "USA") and whether the
// station lives outside the United States.
struct Country
{
    quint32 text = 0;
    bool foreign = false;
};

// The sort key of a row: the first eight characters of its call, folded, decide most comparisons
// without reading the text.
struct SortKey
{
    quint64 prefix = 0; // characters 1 to 4
    quint64 next = 0;   // characters 5 to 8
    qint64 callId = 0;
    int row = 0;
};

// Four characters of the call from first, folded, as one number that sorts as they do.
quint64 foldedPrefix(QStringView call, qsizetype first)
{
    quint64 prefix = 0;
    for (qsizetype k = first; k < first + 4; ++k) {
        char16_t u = k < call.size() ? call[k].unicode() : 0;
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        prefix = (prefix << 16) | u;
    }
    return prefix;
}

bool containsMisc(QStringView call)
{
    for (const QChar c : call) {
        if (c.unicode() >= 0x80)
            return call.toString().toUpper().contains(QLatin1String("MISC"));
    }
    return call.contains(QLatin1String("MISC"), Qt::CaseInsensitive);
}

} // namespace

// Fills a DirectoryStations from the statements, row by row.
class DirectoryStationsReader
{
public:
    explicit DirectoryStationsReader(DirectoryStations& out)
        : m_out(out)
    {
        // The block never starts empty, so an empty text has an address and is no Null.
        m_out.m_block.push_back(u'\0');
    }

    void read(SqliteDatabase& db)
    {
        const SideTables side(db);
        // Room for every row up front: growing would copy what is read and touch twice the memory.
        const qint64 expected = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();
        m_out.m_rows.reserve(size_t(expected));
        m_out.m_block.reserve(size_t(expected) * 80);
        SqliteStatement row = db.prepare(StationColumns);
        while (row.step())
            m_out.m_rows.push_back(station(row, side));
        m_out.m_records.resize(m_out.m_rows.size());
        sortKeys();
    }

private:
    using Row = DirectoryStations::Row;
    using Text = DirectoryStations::Text;

    quint32 shared(const QString& text)
    {
        m_out.m_shared.push_back(text);
        return quint32(m_out.m_shared.size() - 1);
    }

    // A column's text as the statement's text would give it, in the block.
    Text append(const SqliteStatement& s, int i)
    {
        const char* bytes = bytesAt(s, i);
        if (!bytes)
            return {};
        return append(bytes, sqlite3_column_bytes(s.handle(), i));
    }
    Text append(const char* bytes, int size)
    {
        if (!isAscii(bytes, size))
            return append(QString::fromUtf8(bytes, size));
        Text t{quint32(m_out.m_block.size()), size};
        m_out.m_block.insert(m_out.m_block.end(), bytes, bytes + size);
        return t;
    }
    Text append(const QString& text)
    {
        if (text.isNull())
            return {};
        Text t{quint32(m_out.m_block.size()), qint32(text.size())};
        m_out.m_block.insert(m_out.m_block.end(), text.utf16(), text.utf16() + text.size());
        return t;
    }
    // A number's decimal digits, as QString::number gives them.
    Text appendNumber(qint64 number)
    {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        // Digits of the magnitude, worked on as unsigned so the lowest number has one too.
        quint64 n = number < 0 ? 0 - quint64(number) : quint64(number);
        do {
            *--p = char('0' + n % 10);
            n /= 10;
        } while (n != 0);
        if (number < 0)
            *--p = '-';
        return append(p, int(end - p));
    }
    // A column's text trimmed, as QString::trimmed would give it.
    Text appendTrimmed(const SqliteStatement& s, int i)
    {
        const char* bytes = bytesAt(s, i);
        if (!bytes)
            return {};
        int size = sqlite3_column_bytes(s.handle(), i);
        if (!isAscii(bytes, size))
            return append(QString::fromUtf8(bytes, size).trimmed());
        while (size > 0 && isAsciiSpace(*bytes)) {
            ++bytes;
            --size;
        }
        while (size > 0 && isAsciiSpace(bytes[size - 1]))
            --size;
        return append(bytes, size);
    }

    quint32 sharedText(StoredTextPool<quint32>& pool, const SqliteStatement& s, int i)
    {
        return pool.at(s, i, NullText, [this](const char* bytes, int size) { return shared(QString::fromUtf8(bytes, size)); });
    }

    Row station(const SqliteStatement& s, const SideTables& side)
    {
        Row r;
        r.callId = s.integer(0);
        r.call = appendTrimmed(s, 1);
        const QDate starting = side.startingDates.value(r.callId);
        r.startingDate = starting.isValid() ? starting : clsCountyHunter::NeverReassigned();
        r.firstName = sharedText(m_firstNames, s, 2);
        r.middleInitial = sharedText(m_middleInitials, s, 3);
        r.lastName = sharedText(m_lastNames, s, 4);
        r.address = append(s, 5);
        r.city = sharedText(m_cities, s, 6);
        const Country& country = m_countries.at(s, 15, NullCountry, [this](const char* bytes, int size) {
            QString dx = QString::fromUtf8(bytes, size);
            dx.replace(QLatin1String("United States"), QLatin1String("USA"), Qt::CaseInsensitive);
            return Country{shared(dx), !dx.isEmpty() && dx.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0};
        });
        r.addressDx = country.text;
        if (country.foreign) {
            r.state = m_dx;
            r.homeCounty = m_none;
        } else {
            r.state = sharedText(m_states, s, 7);
            r.homeCounty = sharedText(m_homeCounties, s, 9);
        }
        r.district = m_districts.at(s, 7, NullText, [&](const char* bytes, int size) {
            return shared(side.districts.value(QString::fromUtf8(bytes, size).toLower()));
        });
        r.zipCode = append(s, 8);
        // The stored number, private or not; the private flag applies where it is shown.
        switch (sqlite3_column_type(s.handle(), 14)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            r.phone = appendNumber(sqlite3_column_int64(s.handle(), 14));
            break;
        default: {
            const QVariant phone = s.value(14);
            r.phone = append(phone.isNull() ? QString() : QString::number(phone.toLongLong()));
            break;
        }
        }
        r.emailPrivate = yesAt(s, 13);
        if (!r.emailPrivate)
            r.email = append(s, 12);
        r.dateOfLastUpdate = m_updated.at(s, 16, NoDate, [&](const char*, int) { return dateAt(s, 16); });
        r.zelorNumber = append(s, 10);
        r.zelorExpirationDate = m_expiring.at(s, 11, NoDate, [&](const char*, int) { return dateAt(s, 11); });
        r.soundsLikeAlias = append(s, 17);
        r.silentKeyDate = side.silentKeys.value(r.callId);
        const qint64 level = side.stars.value(r.callId);
        auto star = m_stars.constFind(level);
        if (star == m_stars.constEnd())
            star = m_stars.insert(level, shared(QString::number(level)));
        r.stars = *star;
        r.isYl = side.yls.contains(r.callId);
        const auto rig = side.bigRigsInactive.constFind(r.callId);
        r.isBigRig = rig != side.bigRigsInactive.constEnd();
        r.bigRigActive = r.isBigRig && !*rig;
        // A station is found as member 1 or member 2 of a team; its mate is the other one.
        const auto t1 = side.asMember1.constFind(r.callId);
        const auto t2 = side.asMember2.constFind(r.callId);
        if (t1 != side.asMember1.constEnd() && !t1->call1Empty) {
            r.teamMateId = t1->member2;
            r.teamMateCall = append(t1->call2.trimmed());
        } else {
            const bool inT2 = t2 != side.asMember2.constEnd();
            r.teamMateId = inT2 && !t2->call1Empty ? t2->member1 : 0;
            r.teamMateCall = append(inT2 && !t2->call2Empty ? t2->call1.trimmed() : QString());
        }
        r.listed = !(r.callId < 100000 && side.stars.contains(r.callId) && containsMisc(m_out.view(r.call)));
        return r;
    }

    void sortKeys()
    {
        std::vector<SortKey> keys;
        keys.reserve(m_out.m_rows.size());
        for (int i = 0; i < int(m_out.m_rows.size()); ++i)
            keys.push_back({foldedPrefix(m_out.call(i), 0), foldedPrefix(m_out.call(i), 4), m_out.m_rows[size_t(i)].callId, i});
        std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            if (a.next != b.next)
                return a.next < b.next;
            const int c = SqliteText::compareNoCase(m_out.call(a.row), m_out.call(b.row));
            return c != 0 ? c < 0 : a.callId < b.callId;
        });
        auto& order = m_out.m_keyOrder;
        auto& byCallId = m_out.m_byCallId;
        order.reserve(keys.size());
        byCallId.reserve(keys.size());
        for (const SortKey& k : keys) {
            order.push_back(k.row);
            byCallId.emplace_back(k.callId, int(order.size()) - 1);
        }
        // A station's first row in key order stands for its Call ID.
        std::stable_sort(byCallId.begin(), byCallId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        byCallId.erase(std::unique(byCallId.begin(), byCallId.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                       byCallId.end());
        for (auto& [callId, position] : byCallId)
            position = order[size_t(position)];
    }

    static constexpr quint32 NullText = 0;
    const Country NullCountry{};
    const QDate NoDate{};

    DirectoryStations& m_out;
    const quint32 m_null = shared(QString()); // NullText
    const quint32 m_dx = shared(QStringLiteral("DX"));
    const quint32 m_none = shared(QStringLiteral("None"));
    StoredTextPool<quint32> m_firstNames, m_middleInitials, m_lastNames, m_cities, m_states, m_homeCounties, m_districts;
    StoredTextPool<Country> m_countries;
    StoredTextPool<QDate> m_updated, m_expiring;
    QHash<qint64, quint32> m_stars;
};

std::shared_ptr<DirectoryStations> DirectoryStations::read(SqliteDatabase& db)
{
    auto stations = std::make_shared<DirectoryStations>();
    DirectoryStationsReader(*stations).read(db);
    return stations;
}

int DirectoryStations::rowOfCallId(qint64 callId) const
{
    const auto it = std::lower_bound(m_byCallId.begin(), m_byCallId.end(), callId, [](const auto& e, qint64 id) { return e.first < id; });
    return it != m_byCallId.end() && it->first == callId ? it->second : -1;
}

QString DirectoryStations::text(Text t) const
{
    // A Null stays Null, an empty text stays empty: statements bind them as Null and ''.
    return t.size < 0 ? QString() : QString(reinterpret_cast<const QChar*>(m_block.data() + t.start), t.size);
}

clsCountyHunter DirectoryStations::makeRecord(int row) const
{
    const Row& r = m_rows[size_t(row)];
    clsCountyHunter e;
    const QString call = text(r.call);
    e.setCallID(r.callId);
    e.setCurrentCall(call);
    e.GetComboType(call);
    e.setStartingDate(r.startingDate);
    e.setFirstName(m_shared[r.firstName]);
    e.setMiddleInitial(m_shared[r.middleInitial]);
    e.setLastName(m_shared[r.lastName]);
    e.setAddress(text(r.address));
    e.setCity(m_shared[r.city]);
    e.setAddressDX(m_shared[r.addressDx]);
    e.setState(m_shared[r.state]);
    e.setHomeCounty(m_shared[r.homeCounty]);
    e.setDistrict(m_shared[r.district]);
    e.setZipCode(text(r.zipCode));
    e.setPhoneNumber(text(r.phone));
    e.setEmailAddress(r.emailPrivate ? QStringLiteral("Private") : text(r.email));
    e.setDateOfLastUpdate(r.dateOfLastUpdate);
    e.setZELORNumber(text(r.zelorNumber));
    e.setZELORExpirationDate(r.zelorExpirationDate);
    e.setSoundsLikeAlias(text(r.soundsLikeAlias));
    e.setSilentKeyDateValue(r.silentKeyDate);
    e.setStars(m_shared[r.stars]);
    e.setIsYl(r.isYl);
    e.setIsBigRig(r.isBigRig);
    e.setBigRigActive(r.bigRigActive);
    e.setTeamMateID(r.teamMateId);
    e.setTeamMateCall(text(r.teamMateCall));
    return e;
}

const DirectoryStations::Record& DirectoryStations::record(int row) const
{
    Record& made = m_records[size_t(row)];
    if (!made) {
        made = std::make_shared<clsCountyHunter>(makeRecord(row));
        made->setCallKey(made->CurrentCall());
    }
    return made;
}
