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
#include <numeric>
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

template <typename Row>
void forEachRow(SqliteDatabase& db, const QString& sql, Row row)
{
    SqliteStatement s = db.prepare(sql);
    while (s.step())
        row(s);
}

// A team's call as a station's record gives it: trimmed, Null kept apart from ''.
QString trimmedTeamCall(const QString& call)
{
    if (call.isNull())
        return {};
    const QString t = call.trimmed();
    return t.isEmpty() ? QStringLiteral("") : t;
}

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

// Up to eight characters of the call, folded, a byte each, as one number that sorts as they do.
// A character beyond ASCII ends the number with a byte above every ASCII one, so calls alike up
// to there are told apart by their texts.
quint64 foldedPrefix(QStringView call)
{
    quint64 prefix = 0;
    bool ended = false;
    for (qsizetype k = 0; k < 8; ++k) {
        char16_t u = ended || k >= call.size() ? 0 : call[k].unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        if (u >= 0x80) {
            u = 0x80;
            ended = true;
        }
        prefix = (prefix << 8) | u;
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

// What a station's list and record show in place of a stored text: "None" for the home county of
// a station outside the United States, "Private" for a mail address kept private; a null text
// where the stored text shows.
QLatin1StringView standIn(bool foreign, bool emailPrivate, DirectoryStations::Field which)
{
    if (which == DirectoryStations::Field::HomeCounty && foreign)
        return QLatin1StringView("None");
    if (which == DirectoryStations::Field::Email && emailPrivate)
        return QLatin1StringView("Private");
    return {};
}

} // namespace

// Fills a DirectoryStations: the stations' rows first, then what the tables beside them add,
// marked on the rows of each Call ID.
class DirectoryStationsReader
{
public:
    explicit DirectoryStationsReader(DirectoryStations& out)
        : m_out(out)
    {
        // The block of calls never starts empty, so an empty call has an address and is no Null.
        m_out.m_calls.push_back(u'\0');
    }

    void read(SqliteDatabase& db)
    {
        // Room for every row up front: growing would copy what is read and touch twice the memory.
        const qint64 expected = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();
        forEachRow(db, QStringLiteral("SELECT [State ID], [District ID] FROM [District Directors - States]"), [&](const SqliteStatement& s) {
            if (!s.text(0).isNull()) {
                const QString state = s.text(0).toLower();
                if (!m_districts.contains(state))
                    m_districts.insert(state, s.text(1));
            }
        });
        m_out.m_rows.reserve(size_t(expected));
        m_out.m_calls.reserve(size_t(expected) * 8);
        m_out.m_bytes.reserve(size_t(expected) * 96);
        SqliteStatement row = db.prepare(StationColumns);
        while (row.step())
            station(row, m_out.m_rows.emplace_back());
        sortKeys();
        m_out.m_byCallId.build(m_out.m_rows, m_out.m_keyOrder);
        readSideTables(db);
    }

private:
    using Row = DirectoryStations::Row;
    using Text = DirectoryStations::Text;

    quint32 shared(const QString& text)
    {
        m_out.m_shared.push_back(text);
        return quint32(m_out.m_shared.size() - 1);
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

    // The texts of a row, each written after its size + 1 (0 for Null) in seven bits a byte,
    // the lowest first, every byte but the last with its high bit set.
    struct StoredText
    {
        const char* bytes = nullptr; // nullptr for Null
        int size = 0;
    };
    static StoredText storedText(const SqliteStatement& s, int i)
    {
        const char* bytes = bytesAt(s, i);
        return bytes ? StoredText{bytes, sqlite3_column_bytes(s.handle(), i)} : StoredText{};
    }
    // A phone number goes first, as its eight bytes.
    quint32 addTexts(const qint64* phone, const StoredText* texts, int count)
    {
        size_t room = sizeof(qint64);
        for (int k = 0; k < count; ++k)
            room += size_t(texts[k].size) + 5;
        const size_t start = m_out.m_bytes.size();
        m_out.m_bytes.resize(start + room);
        char* out = m_out.m_bytes.data() + start;
        if (phone) {
            std::memcpy(out, phone, sizeof(qint64));
            out += sizeof(qint64);
        }
        for (int k = 0; k < count; ++k) {
            quint32 n = texts[k].bytes ? quint32(texts[k].size) + 1 : 0;
            while (n >= 0x80) {
                *out++ = char((n & 0x7f) | 0x80);
                n >>= 7;
            }
            *out++ = char(n);
            if (texts[k].size > 0) {
                std::memcpy(out, texts[k].bytes, size_t(texts[k].size));
                out += texts[k].size;
            }
        }
        m_out.m_bytes.resize(size_t(out - m_out.m_bytes.data()));
        return quint32(start);
    }

    // Fills a new row from the statement's.
    void station(const SqliteStatement& s, Row& r)
    {
        r.callId = s.integer(0);
        r.call = trimmedCall(s, 1);
        r.startingDay = m_neverReassigned;
        const Country& country = m_countries.at(s, 15, NullCountry, [this](const char* bytes, int size) {
            QString dx = QString::fromUtf8(bytes, size);
            dx.replace(QLatin1String("United States"), QLatin1String("USA"), Qt::CaseInsensitive);
            return Country{shared(dx), !dx.isEmpty() && dx.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0};
        });
        r.addressDx = country.text;
        r.foreign = country.foreign;
        // The state and its district, worked out once per stored state.
        const StateTexts& state = m_states.at(s, 7, NullState, [&](const char* bytes, int size) {
            const QString text = QString::fromUtf8(bytes, size);
            return StateTexts{shared(text), shared(m_districts.value(text.toLower()))};
        });
        r.state = country.foreign ? m_dx : state.state;
        r.district = state.district;
        // The stored number, private or not; the private flag applies where it is shown.
        qint64 phone = 0;
        switch (sqlite3_column_type(s.handle(), 14)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            r.hasPhone = true;
            phone = sqlite3_column_int64(s.handle(), 14);
            break;
        default: {
            const QVariant stored = s.value(14);
            r.hasPhone = !stored.isNull();
            phone = stored.toLongLong();
            break;
        }
        }
        r.emailPrivate = yesAt(s, 13);
        // A foreign station's home county and a private mail address are not kept: the record
        // shows "None" and "Private".
        const StoredText texts[] = {storedText(s, 2),
                                    storedText(s, 3),
                                    storedText(s, 4),
                                    storedText(s, 5),
                                    storedText(s, 6),
                                    storedText(s, 8),
                                    country.foreign ? StoredText{} : storedText(s, 9),
                                    storedText(s, 10),
                                    r.emailPrivate ? StoredText{} : storedText(s, 12),
                                    storedText(s, 17)};
        r.texts = addTexts(r.hasPhone ? &phone : nullptr, texts, int(std::size(texts)));
        r.updateDay = dayAt(s, 16);
        r.zelorExpiresDay = dayAt(s, 11);
    }

    // Marks a fact of a Call ID on each of its rows (none when no station has it).
    template <typename Mark>
    void mark(qint64 callId, Mark mark)
    {
        for (int row = m_out.m_byCallId.first(callId); row >= 0; row = m_out.m_byCallId.next(row))
            mark(m_out.m_rows[size_t(row)]);
    }

    // What the tables beside [County Hunters] add to the stations; the first row of a station
    // in each table counts.
    void readSideTables(SqliteDatabase& db)
    {
        forEachRow(db, QStringLiteral("SELECT [Call ID], [Starting Date] FROM [Calls - Reassigned]"), [&](const SqliteStatement& s) {
            mark(s.integer(0), [&](Row& r) {
                if (!r.reassigned) {
                    r.reassigned = true;
                    const qint32 day = dayAt(s, 1);
                    if (day != NoDay)
                        r.startingDay = day;
                }
            });
        });
        forEachRow(db, QStringLiteral("SELECT [Call ID], [Inactive] FROM [Big Rigs]"), [&](const SqliteStatement& s) {
            mark(s.integer(0), [&](Row& r) {
                if (!r.isBigRig) {
                    r.isBigRig = true;
                    r.bigRigActive = !yesAt(s, 1);
                }
            });
        });
        forEachRow(db, QStringLiteral("SELECT [Call ID] FROM [YLs]"), [&](const SqliteStatement& s) {
            mark(s.integer(0), [](Row& r) { r.isYl = true; });
        });
        // The star level is the highest star award (1000 + n is the n-th star).
        forEachRow(db, QStringLiteral("SELECT [Call ID], [Award ID] FROM [Worked all Counties]"), [&](const SqliteStatement& s) {
            const qint64 award = s.integer(1);
            const quint16 level = sqlite3_column_type(s.handle(), 1) != SQLITE_NULL && award > 1000 && award < 2000 ? quint16(award - 1000) : 0;
            mark(s.integer(0), [level](Row& r) {
                r.awards = true;
                r.stars = std::max(r.stars, level);
            });
        });
        forEachRow(db, QStringLiteral("SELECT [Call ID], [Silent Key Date] FROM [Silent Keys]"), [&](const SqliteStatement& s) {
            mark(s.integer(0), [&](Row& r) {
                if (!r.silentKey) {
                    r.silentKey = true;
                    r.silentKeyDay = dayAt(s, 1);
                }
            });
        });
        forEachRow(db, QStringLiteral("SELECT [Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID] FROM [Teams]"),
                   [&](const SqliteStatement& s) {
                       const int index = int(m_out.m_teams.size());
                       const QString call1 = s.text(0), call2 = s.text(1);
                       m_out.m_teams.push_back({trimmedTeamCall(call1), trimmedTeamCall(call2), s.integer(2), s.integer(3), call1.isEmpty(),
                                                call2.isEmpty()});
                       // A station's first team as member 1 and as member 2 count.
                       for (const int member : {2, 3}) {
                           if (sqlite3_column_type(s.handle(), member) == SQLITE_NULL)
                               continue;
                           for (int row = m_out.m_byCallId.first(s.integer(member)); row >= 0; row = m_out.m_byCallId.next(row)) {
                               m_out.m_rows[size_t(row)].inTeam = true;
                               auto& teams = m_out.m_teamsOf.try_emplace(row, -1, -1).first->second;
                               qint32& first = member == 2 ? teams.first : teams.second;
                               if (first < 0)
                                   first = index;
                           }
                       }
                   });
        // A master entry under a "MISC" call that carries awards is not filed.
        for (Row& r : m_out.m_rows) {
            if (r.awards && r.callId < 100000)
                r.listed = !containsMisc(m_out.view(r.call));
        }
    }

    void sortKeys()
    {
        const auto& rows = m_out.m_rows;
        std::vector<quint64> prefix(rows.size());
        for (int i = 0; i < int(rows.size()); ++i)
            prefix[size_t(i)] = foldedPrefix(m_out.call(i));
        // The rows by their prefixes a byte at a time, the last first, each pass keeping the
        // order of the one before; bytes all prefixes share are skipped.
        auto& order = m_out.m_keyOrder;
        order.resize(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<int> other(rows.size());
        for (int shift = 0; shift < 64; shift += 8) {
            size_t count[257] = {};
            for (const quint64 p : prefix)
                ++count[((p >> shift) & 0xff) + 1];
            if (std::find(std::begin(count) + 1, std::end(count), rows.size()) != std::end(count))
                continue;
            for (int b = 1; b < 257; ++b)
                count[b] += count[b - 1];
            for (const int row : order)
                other[count[(prefix[size_t(row)] >> shift) & 0xff]++] = row;
            order.swap(other);
        }
        // Rows alike in their prefixes are told apart by the whole call, then by Call ID.
        for (auto run = order.begin(); run != order.end();) {
            const quint64 p = prefix[size_t(*run)];
            const auto end = std::find_if(run + 1, order.end(), [&](int row) { return prefix[size_t(row)] != p; });
            if (end - run > 1) {
                std::sort(run, end, [this, &rows](int a, int b) {
                    const int c = SqliteText::compareNoCase(m_out.call(a), m_out.call(b));
                    return c != 0 ? c < 0 : rows[size_t(a)].callId < rows[size_t(b)].callId;
                });
            }
            run = end;
        }
    }

    static constexpr qint32 NoDay = DirectoryStations::NoDay;
    const Country NullCountry{};
    const StateTexts NullState{};

    DirectoryStations& m_out;
    // Shared text 0 is the Null text: a Null country or state (NullCountry, NullState) names it.
    const quint32 m_null = shared(QString());
    const quint32 m_dx = shared(QStringLiteral("DX"));
    const qint32 m_neverReassigned = dayOf(clsCountyHunter::NeverReassigned());
    QHash<QString, QString> m_districts; // by lower-cased state
    StoredTextPool<Country> m_countries;
    StoredTextPool<StateTexts> m_states;
};

void DirectoryStations::CallIdIndex::build(const std::vector<Row>& rows, const std::vector<int>& order)
{
    m_near.clear();
    m_far.clear();
    m_sameCallId.clear();
    if (rows.empty())
        return;
    // The table starts at the lowest Call ID not below 0 (the lowest of all when every one is)
    // and holds at most four places per row; the rest are far.
    qint64 low = std::numeric_limits<qint64>::max(), lowest = low, high = std::numeric_limits<qint64>::min();
    for (const Row& r : rows) {
        lowest = std::min(lowest, r.callId);
        if (r.callId >= 0)
            low = std::min(low, r.callId);
    }
    if (low == std::numeric_limits<qint64>::max())
        low = lowest;
    for (const Row& r : rows) {
        if (r.callId >= low)
            high = std::max(high, r.callId);
    }
    m_low = low;
    m_near.assign(size_t(std::min(quint64(high) - quint64(low) + 1, quint64(rows.size()) * 4 + 1024)), 0);
    // A later row of a Call ID goes behind the first.
    const auto follow = [&](int first, int row) {
        if (m_sameCallId.empty())
            m_sameCallId.assign(rows.size(), -1);
        m_sameCallId[size_t(row)] = m_sameCallId[size_t(first)];
        m_sameCallId[size_t(first)] = row;
    };
    for (const int row : order) {
        const qint64 callId = rows[size_t(row)].callId;
        const quint64 place = quint64(callId) - quint64(m_low);
        if (place < m_near.size()) {
            qint32& slot = m_near[size_t(place)];
            if (slot == 0)
                slot = row + 1;
            else
                follow(slot - 1, row);
        } else {
            m_far.emplace_back(callId, row);
        }
    }
    // Rows alike in Call ID stay in the order given.
    std::stable_sort(m_far.begin(), m_far.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t kept = 0;
    for (size_t k = 0; k < m_far.size(); ++k) {
        if (kept > 0 && m_far[kept - 1].first == m_far[k].first)
            follow(m_far[kept - 1].second, m_far[k].second);
        else
            m_far[kept++] = m_far[k];
    }
    m_far.resize(kept);
}

int DirectoryStations::CallIdIndex::first(qint64 callId) const
{
    const quint64 place = quint64(callId) - quint64(m_low);
    if (place < m_near.size())
        return m_near[size_t(place)] - 1;
    if (m_far.empty())
        return -1;
    const auto it = std::lower_bound(m_far.begin(), m_far.end(), callId, [](const auto& e, qint64 id) { return e.first < id; });
    return it != m_far.end() && it->first == callId ? it->second : -1;
}

std::shared_ptr<DirectoryStations> DirectoryStations::read(SqliteDatabase& db)
{
    auto stations = std::make_shared<DirectoryStations>();
    DirectoryStationsReader(*stations).read(db);
    return stations;
}

int DirectoryStations::rowOfCallId(qint64 callId) const
{
    return m_byCallId.first(callId);
}

QString DirectoryStations::textOf(Stored t)
{
    if (t.size < 0)
        return QString();
    if (t.size == 0)
        return QStringLiteral("");
    return QString::fromUtf8(t.bytes, t.size);
}

inline DirectoryStations::Stored DirectoryStations::nextStored(const char*& at)
{
    // Most texts are shorter than 127 bytes: their size is one byte.
    quint32 n = static_cast<unsigned char>(*at++);
    if (n >= 0x80) {
        n &= 0x7f;
        for (int shift = 7;; shift += 7) {
            const auto b = static_cast<unsigned char>(*at++);
            n |= quint32(b & 0x7f) << shift;
            if (b < 0x80)
                break;
        }
    }
    if (n == 0)
        return {};
    const Stored t{at, qint32(n - 1)};
    at += n - 1;
    return t;
}

DirectoryStations::Stored DirectoryStations::stored(int row, Field which) const
{
    const Row& r = m_rows[size_t(row)];
    const char* at = m_bytes.data() + r.texts + (r.hasPhone ? sizeof(qint64) : 0);
    for (int k = 0; k < int(which); ++k)
        nextStored(at);
    return nextStored(at);
}

qint64 DirectoryStations::phoneNumber(int row) const
{
    const Row& r = m_rows[size_t(row)];
    qint64 phone = 0;
    if (r.hasPhone)
        std::memcpy(&phone, m_bytes.data() + r.texts, sizeof(qint64));
    return phone;
}

QString DirectoryStations::text(int row, Field which) const
{
    const Row& r = m_rows[size_t(row)];
    const QLatin1StringView instead = standIn(r.foreign, r.emailPrivate, which);
    return instead.isNull() ? textOf(stored(row, which)) : QString(instead);
}

qsizetype DirectoryStations::sizeOf(Stored t)
{
    if (t.size <= 0)
        return 0;
    return isAscii(t.bytes, t.size) ? qsizetype(t.size) : textOf(t).size();
}

qsizetype DirectoryStations::textSize(int row, Field which) const
{
    const Row& r = m_rows[size_t(row)];
    if (const QLatin1StringView instead = standIn(r.foreign, r.emailPrivate, which); !instead.isNull())
        return instead.size();
    return sizeOf(stored(row, which));
}

DirectoryStations::TextSizes DirectoryStations::textSizes(int row) const
{
    const Row& r = m_rows[size_t(row)];
    TextSizes sizes;
    const char* at = m_bytes.data() + r.texts + (r.hasPhone ? sizeof(qint64) : 0);
    for (int k = 0; k < FieldCount; ++k) {
        const Stored t = nextStored(at);
        const QLatin1StringView instead = standIn(r.foreign, r.emailPrivate, Field(k));
        sizes[size_t(k)] = instead.isNull() ? sizeOf(t) : instead.size();
    }
    return sizes;
}

std::optional<QLatin1StringView> DirectoryStations::asciiText(int row, Field which) const
{
    const Row& r = m_rows[size_t(row)];
    if (const QLatin1StringView instead = standIn(r.foreign, r.emailPrivate, which); !instead.isNull())
        return instead;
    const Stored t = stored(row, which);
    if (t.size < 0)
        return QLatin1StringView();
    if (!isAscii(t.bytes, t.size))
        return std::nullopt;
    // An empty text has its place in the block, so it is empty, not Null, as text() makes it.
    return QLatin1StringView(t.bytes, t.size);
}

clsCountyHunter DirectoryStations::makeRecord(int row) const
{
    const Row& r = m_rows[size_t(row)];
    // The row's texts in the order they were written. A Null stays Null, an empty text stays
    // empty: statements bind them as Null and ''.
    const char* at = m_bytes.data() + r.texts;
    const qint64 phone = phoneNumber(row);
    if (r.hasPhone)
        at += sizeof(qint64);
    const auto next = [&at]() { return textOf(nextStored(at)); };
    const QString firstName = next(), middleInitial = next(), lastName = next(), address = next(), city = next(), zip = next(),
                  homeCounty = next(), zelorNumber = next(), email = next(), alias = next();

    clsCountyHunter e;
    const QString call = view(r.call).toString();
    e.setCallID(r.callId);
    e.setCurrentCall(call);
    e.GetComboType(call);
    e.setStartingDate(dateOf(r.startingDay));
    e.setFirstName(firstName);
    e.setMiddleInitial(middleInitial);
    e.setLastName(lastName);
    e.setAddress(address);
    e.setCity(city);
    e.setAddressDX(m_shared[r.addressDx]);
    e.setState(m_shared[r.state]);
    const auto shown = [&r](Field which, const QString& stored) {
        const QLatin1StringView instead = standIn(r.foreign, r.emailPrivate, which);
        return instead.isNull() ? stored : QString(instead);
    };
    e.setHomeCounty(shown(Field::HomeCounty, homeCounty));
    e.setDistrict(m_shared[r.district]);
    e.setZipCode(zip);
    e.setPhoneNumber(r.hasPhone ? QString::number(phone) : QString());
    e.setEmailAddress(shown(Field::Email, email));
    e.setDateOfLastUpdate(dateOf(r.updateDay));
    e.setZELORNumber(zelorNumber);
    e.setZELORExpirationDate(dateOf(r.zelorExpiresDay));
    e.setSoundsLikeAlias(alias);
    e.setSilentKeyDateValue(dateOf(r.silentKeyDay));
    e.setStars(QString::number(r.stars));
    e.setIsYl(r.isYl);
    e.setIsBigRig(r.isBigRig);
    e.setBigRigActive(r.bigRigActive);
    // A station is found as member 1 or member 2 of a team; its mate is the other one.
    const std::pair<qint32, qint32> teams = r.inTeam ? m_teamsOf.at(row) : std::pair<qint32, qint32>(-1, -1);
    const Team* t1 = teams.first >= 0 ? &m_teams[size_t(teams.first)] : nullptr;
    const Team* t2 = teams.second >= 0 ? &m_teams[size_t(teams.second)] : nullptr;
    if (t1 && !t1->call1Empty) {
        e.setTeamMateID(t1->member2);
        e.setTeamMateCall(t1->call2);
    } else {
        e.setTeamMateID(t2 && !t2->call1Empty ? t2->member1 : 0);
        e.setTeamMateCall(t2 && !t2->call2Empty ? t2->call1 : QString());
    }
    return e;
}

const DirectoryStations::Record& DirectoryStations::record(int row) const
{
    Record& made = m_records[row];
    if (!made) {
        made = std::make_shared<clsCountyHunter>(makeRecord(row));
        made->setCallKey(made->CurrentCall());
    }
    return made;
}
