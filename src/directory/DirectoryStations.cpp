// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryStations.h"
#include "directory/DirectoryValues.h"
#include "platform/ShortKeyHash.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <utility>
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

// What a station takes from the tables beside [County Hunters], each read once into memory and
// kept together by Call ID, so a station asks one look-up (the first row of a station in each
// table counts, as it did when they were joined).
struct SideTables
{
    struct Team
    {
        QString call1, call2;
        qint64 member1 = 0, member2 = 0;
        bool call1Empty = true, call2Empty = true; // Null or ''
    };
    struct Station
    {
        QDate startingDate;   // [Calls - Reassigned]
        QDate silentKeyDate;  // [Silent Keys]
        qint64 stars = 0;     // the highest star award
        int asMember1 = -1;   // [Teams], as an index into teams
        int asMember2 = -1;
        bool reassigned = false;
        bool silentKey = false;
        bool awards = false;  // any award: a station with one is listed
        bool yl = false;
        bool bigRig = false;
        bool bigRigInactive = false;
    };
    QHash<qint64, Station> stations;
    std::vector<Team> teams;
    QHash<QString, QString> districts; // by lower-cased state

    // stationCount: about how many stations there are, so the look-up is not made anew as it grows.
    SideTables(SqliteDatabase& db, qint64 stationCount)
    {
        stations.reserve(stationCount);
        forEach(db, QStringLiteral("SELECT [Call ID], [Starting Date] FROM [Calls - Reassigned]"), [&](const SqliteStatement& s) {
            Station& st = stations[s.integer(0)];
            if (!std::exchange(st.reassigned, true))
                st.startingDate = dateAt(s, 1);
        });
        forEach(db, QStringLiteral("SELECT [Call ID], [Inactive] FROM [Big Rigs]"), [&](const SqliteStatement& s) {
            Station& st = stations[s.integer(0)];
            if (!std::exchange(st.bigRig, true))
                st.bigRigInactive = yesAt(s, 1);
        });
        forEach(db, QStringLiteral("SELECT [Call ID] FROM [YLs]"), [&](const SqliteStatement& s) { stations[s.integer(0)].yl = true; });
        // The star level is the highest star award (1000 + n is the n-th star).
        forEach(db, QStringLiteral("SELECT [Call ID], [Award ID] FROM [Worked all Counties]"), [&](const SqliteStatement& s) {
            const qint64 award = s.integer(1);
            const qint64 level = sqlite3_column_type(s.handle(), 1) != SQLITE_NULL && award > 1000 && award < 2000 ? award - 1000 : 0;
            Station& st = stations[s.integer(0)];
            st.awards = true;
            st.stars = std::max(st.stars, level);
        });
        forEach(db, QStringLiteral("SELECT [Call ID], [Silent Key Date] FROM [Silent Keys]"), [&](const SqliteStatement& s) {
            Station& st = stations[s.integer(0)];
            if (!std::exchange(st.silentKey, true))
                st.silentKeyDate = dateAt(s, 1);
        });
        forEach(db, QStringLiteral("SELECT [State ID], [District ID] FROM [District Directors - States]"), [&](const SqliteStatement& s) {
            if (!s.text(0).isNull()) {
                const QString state = s.text(0).toLower();
                if (!districts.contains(state))
                    districts.insert(state, s.text(1));
            }
        });
        forEach(db, QStringLiteral("SELECT [Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID] FROM [Teams]"),
                [&](const SqliteStatement& s) {
                    const int index = int(teams.size());
                    teams.push_back({s.text(0), s.text(1), s.integer(2), s.integer(3), s.text(0).isEmpty(), s.text(1).isEmpty()});
                    if (sqlite3_column_type(s.handle(), 2) != SQLITE_NULL) {
                        int& first = stations[teams.back().member1].asMember1;
                        if (first < 0)
                            first = index;
                    }
                    if (sqlite3_column_type(s.handle(), 3) != SQLITE_NULL) {
                        int& first = stations[teams.back().member2].asMember2;
                        if (first < 0)
                            first = index;
                    }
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

// A stored state: the text kept and its district's.
struct StateTexts
{
    quint32 state = 0;
    quint32 district = 0;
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
        // The blocks never start empty, so an empty text has an address and is no Null.
        m_out.m_calls.push_back(u'\0');
        m_out.m_bytes.push_back('\0');
    }

    void read(SqliteDatabase& db)
    {
        // Room for every row up front: growing would copy what is read and touch twice the memory.
        const qint64 expected = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();
        const SideTables side(db, expected);
        m_out.m_rows.reserve(size_t(expected));
        m_out.m_calls.reserve(size_t(expected) * 8);
        m_out.m_bytes.reserve(size_t(expected) * 48);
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

    // A column's text as stored, in the block of bytes.
    Text bytes(const SqliteStatement& s, int i)
    {
        const char* text = bytesAt(s, i);
        if (!text)
            return {};
        return bytes(text, sqlite3_column_bytes(s.handle(), i));
    }
    Text bytes(const char* text, int size)
    {
        Text t{quint32(m_out.m_bytes.size()), size};
        m_out.m_bytes.insert(m_out.m_bytes.end(), text, text + size);
        return t;
    }
    Text bytes(const QString& text)
    {
        if (text.isNull())
            return {};
        const QByteArray utf8 = text.toUtf8();
        return bytes(utf8.constData(), int(utf8.size()));
    }

    // A column's text trimmed, as QString::trimmed would give it, in the block of calls.
    Text trimmedCall(const SqliteStatement& s, int i)
    {
        const char* text = bytesAt(s, i);
        if (!text)
            return {};
        int size = sqlite3_column_bytes(s.handle(), i);
        if (!isAscii(text, size))
            return call(QString::fromUtf8(text, size).trimmed());
        while (size > 0 && isAsciiSpace(*text)) {
            ++text;
            --size;
        }
        while (size > 0 && isAsciiSpace(text[size - 1]))
            --size;
        Text t{quint32(m_out.m_calls.size()), size};
        m_out.m_calls.insert(m_out.m_calls.end(), text, text + size);
        return t;
    }
    Text call(const QString& text)
    {
        Text t{quint32(m_out.m_calls.size()), qint32(text.size())};
        m_out.m_calls.insert(m_out.m_calls.end(), text.utf16(), text.utf16() + text.size());
        return t;
    }

    // A date's day number. The dates read are ISO dates of four-digit years, well inside the
    // range of the number.
    static qint32 dayOf(const QDate& date) { return date.isValid() ? qint32(date.toJulianDay()) : DirectoryStations::NoDay; }

    // A column's date as dateAt reads it, as a day number: the usual "YYYY-MM-DD..." straight
    // from its digits, anything else as dateAt reads it.
    static qint32 dayAt(const SqliteStatement& s, int i)
    {
        const char* b = bytesAt(s, i);
        if (!b)
            return DirectoryStations::NoDay;
        const auto digit = [b](int k) { return b[k] >= '0' && b[k] <= '9'; };
        if (sqlite3_column_bytes(s.handle(), i) >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && b[4] == '-' && digit(5) && digit(6)
            && b[7] == '-' && digit(8) && digit(9)) {
            const auto number = [b](int k, int n) {
                int v = 0;
                for (int j = k; j < k + n; ++j)
                    v = v * 10 + (b[j] - '0');
                return v;
            };
            return dayOf(QDate(number(0, 4), number(5, 2), number(8, 2)));
        }
        return dayOf(dateAt(s, i));
    }

    quint32 sharedText(StoredTextPool<quint32>& pool, const SqliteStatement& s, int i)
    {
        return pool.at(s, i, NullText, [this](const char* bytes, int size) { return shared(QString::fromUtf8(bytes, size)); });
    }

    Row station(const SqliteStatement& s, const SideTables& side)
    {
        Row r;
        r.callId = s.integer(0);
        r.call = trimmedCall(s, 1);
        const auto found = side.stations.constFind(r.callId);
        const SideTables::Station& st = found != side.stations.constEnd() ? *found : NoSide;
        r.startingDay = st.startingDate.isValid() ? dayOf(st.startingDate) : dayOf(clsCountyHunter::NeverReassigned());
        r.firstName = sharedText(m_firstNames, s, 2);
        r.middleInitial = sharedText(m_middleInitials, s, 3);
        r.lastName = sharedText(m_lastNames, s, 4);
        r.address = bytes(s, 5);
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
        }
        // The state and its district, worked out once per stored state.
        const StateTexts& state = m_states.at(s, 7, NullState, [&](const char* bytes, int size) {
            const QString text = QString::fromUtf8(bytes, size);
            return StateTexts{shared(text), shared(side.districts.value(text.toLower()))};
        });
        if (!country.foreign) {
            r.state = state.state;
            r.homeCounty = sharedText(m_homeCounties, s, 9);
        }
        r.district = state.district;
        r.zipCode = bytes(s, 8);
        // The stored number, private or not; the private flag applies where it is shown.
        switch (sqlite3_column_type(s.handle(), 14)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            r.hasPhone = true;
            r.phone = sqlite3_column_int64(s.handle(), 14);
            break;
        default: {
            const QVariant phone = s.value(14);
            r.hasPhone = !phone.isNull();
            r.phone = phone.toLongLong();
            break;
        }
        }
        r.emailPrivate = yesAt(s, 13);
        if (!r.emailPrivate)
            r.email = bytes(s, 12);
        r.updateDay = dayAt(s, 16);
        r.zelorNumber = bytes(s, 10);
        r.zelorExpiresDay = dayAt(s, 11);
        r.soundsLikeAlias = bytes(s, 17);
        r.silentKeyDay = dayOf(st.silentKeyDate);
        auto star = m_stars.constFind(st.stars);
        if (star == m_stars.constEnd())
            star = m_stars.insert(st.stars, shared(QString::number(st.stars)));
        r.stars = *star;
        r.isYl = st.yl;
        r.isBigRig = st.bigRig;
        r.bigRigActive = st.bigRig && !st.bigRigInactive;
        // A station is found as member 1 or member 2 of a team; its mate is the other one.
        const SideTables::Team* t1 = st.asMember1 >= 0 ? &side.teams[size_t(st.asMember1)] : nullptr;
        const SideTables::Team* t2 = st.asMember2 >= 0 ? &side.teams[size_t(st.asMember2)] : nullptr;
        if (t1 && !t1->call1Empty) {
            r.teamMateId = t1->member2;
            r.teamMateCall = bytes(t1->call2.trimmed());
        } else {
            r.teamMateId = t2 && !t2->call1Empty ? t2->member1 : 0;
            r.teamMateCall = bytes(t2 && !t2->call2Empty ? t2->call1.trimmed() : QString());
        }
        r.listed = !(r.callId < 100000 && st.awards && containsMisc(m_out.view(r.call)));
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
        order.reserve(keys.size());
        for (const SortKey& k : keys)
            order.push_back(k.row);
        // A station's first row in key order stands for its Call ID. The rows mostly come in
        // the order of their Call IDs, each once, and then need no sort.
        auto& byCallId = m_out.m_byCallId;
        byCallId.reserve(keys.size());
        for (int row = 0; row < int(m_out.m_rows.size()); ++row)
            byCallId.emplace_back(m_out.m_rows[size_t(row)].callId, row);
        const bool ascending =
            std::adjacent_find(byCallId.begin(), byCallId.end(), [](const auto& a, const auto& b) { return a.first >= b.first; }) == byCallId.end();
        if (!ascending) {
            std::vector<int> position(order.size());
            for (size_t k = 0; k < order.size(); ++k)
                position[size_t(order[k])] = int(k);
            std::sort(byCallId.begin(), byCallId.end(), [&position](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : position[size_t(a.second)] < position[size_t(b.second)];
            });
            byCallId.erase(std::unique(byCallId.begin(), byCallId.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                           byCallId.end());
        }
    }

    static constexpr quint32 NullText = 0;
    static constexpr qint32 NoDay = DirectoryStations::NoDay;
    const Country NullCountry{};
    const StateTexts NullState{};
    const SideTables::Station NoSide{};

    DirectoryStations& m_out;
    const quint32 m_null = shared(QString()); // NullText
    const quint32 m_dx = shared(QStringLiteral("DX"));
    const quint32 m_none = shared(QStringLiteral("None"));
    StoredTextPool<quint32> m_firstNames, m_middleInitials, m_lastNames, m_cities, m_homeCounties;
    StoredTextPool<Country> m_countries;
    StoredTextPool<StateTexts> m_states;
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
    if (t.size < 0)
        return QString();
    if (t.size == 0)
        return QStringLiteral("");
    return QString::fromUtf8(m_bytes.data() + t.start, t.size);
}

clsCountyHunter DirectoryStations::makeRecord(int row) const
{
    const Row& r = m_rows[size_t(row)];
    clsCountyHunter e;
    const QString call = view(r.call).toString();
    e.setCallID(r.callId);
    e.setCurrentCall(call);
    e.GetComboType(call);
    e.setStartingDate(dateOf(r.startingDay));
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
    e.setPhoneNumber(r.hasPhone ? QString::number(r.phone) : QString());
    e.setEmailAddress(r.emailPrivate ? QStringLiteral("Private") : text(r.email));
    e.setDateOfLastUpdate(dateOf(r.updateDay));
    e.setZELORNumber(text(r.zelorNumber));
    e.setZELORExpirationDate(dateOf(r.zelorExpiresDay));
    e.setSoundsLikeAlias(text(r.soundsLikeAlias));
    e.setSilentKeyDateValue(dateOf(r.silentKeyDay));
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
