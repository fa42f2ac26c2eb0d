#include "directory/DirectoryLoad.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryValues.h"
#include "directory/colCountyHunters.h"
#include "platform/ColumnPool.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace CountyHunters {

namespace {

// The directory's columns as DirectoryValues reads them, straight from the statement.
QString textAt(const SqliteStatement& s, int i) { return s.text(i); }
QString callAt(const SqliteStatement& s, int i) { return s.text(i).trimmed(); }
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

// The first row of a key counts.
template <typename Hash, typename Key, typename Value>
void keepFirst(Hash& hash, const Key& key, const Value& value)
{
    if (!hash.contains(key))
        hash.insert(key, value);
}

// What a station's entry takes from the tables beside [County Hunters], each read once into
// memory by Call ID (the first row of a station counts, as it did when they were joined).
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

// One station's entry from its row of StationColumns and the side tables.
// Texts many stations share (first names, cities, states, counties), each made once and shared
// by every entry that holds it, as the statement's text of the column would give it.
class SharedTexts
{
public:
    const QString& at(const SqliteStatement& s, int i)
    {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), i));
        if (!bytes)
            return m_null;
        const int size = sqlite3_column_bytes(s.handle(), i);
        auto it = m_texts.constFind(ColumnPoolKey{QByteArray::fromRawData(bytes, size)});
        if (it == m_texts.constEnd())
            it = m_texts.insert(ColumnPoolKey{QByteArray(bytes, size)}, QString::fromUtf8(bytes, size));
        return *it;
    }

private:
    QString m_null;
    QHash<ColumnPoolKey, QString> m_texts;
};

// Dates many stations share (the day of a directory update, an expiry date), each read once, as
// dateAt reads them.
class SharedDates
{
public:
    QDate at(const SqliteStatement& s, int i)
    {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), i));
        if (!bytes)
            return QDate();
        const int size = sqlite3_column_bytes(s.handle(), i);
        auto it = m_dates.constFind(ColumnPoolKey{QByteArray::fromRawData(bytes, size)});
        if (it == m_dates.constEnd())
            it = m_dates.insert(ColumnPoolKey{QByteArray(bytes, size)}, dateAt(s, i));
        return *it;
    }

private:
    QHash<ColumnPoolKey, QDate> m_dates;
};

struct EntryTexts
{
    SharedTexts firstNames, middleInitials, lastNames, cities, states, homeCounties, countries;
    SharedDates updated, expiring;
    // The district of each distinct stored state, looked up once.
    QHash<ColumnPoolKey, QString> districts;
    QString noDistrict;
    const QString& districtOf(const SqliteStatement& s, int i, const SideTables& side)
    {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), i));
        if (!bytes)
            return noDistrict;
        const int size = sqlite3_column_bytes(s.handle(), i);
        auto it = districts.constFind(ColumnPoolKey{QByteArray::fromRawData(bytes, size)});
        if (it == districts.constEnd())
            it = districts.insert(ColumnPoolKey{QByteArray(bytes, size)}, side.districts.value(QString::fromUtf8(bytes, size).toLower()));
        return *it;
    }
    QHash<qint64, QString> stars;
    const QString& starsOf(qint64 level)
    {
        auto it = stars.constFind(level);
        if (it == stars.constEnd())
            it = stars.insert(level, QString::number(level));
        return *it;
    }
};

std::shared_ptr<clsCountyHunter> stationEntry(const SqliteStatement& row, const SideTables& side, EntryTexts& texts)
{
    auto r = std::make_shared<clsCountyHunter>();
    const qint64 callId = row.integer(0);
    const QString currentCall = callAt(row, 1);
    r->setCallID(callId);
    r->setCurrentCall(currentCall);
    r->GetComboType(currentCall);
    const QDate starting = side.startingDates.value(callId);
    r->setStartingDate(starting.isValid() ? starting : clsCountyHunter::NeverReassigned());
    r->setFirstName(texts.firstNames.at(row, 2));
    r->setMiddleInitial(texts.middleInitials.at(row, 3));
    r->setLastName(texts.lastNames.at(row, 4));
    r->setAddress(textAt(row, 5));
    r->setCity(texts.cities.at(row, 6));
    const QString& state = texts.states.at(row, 7);
    QString dx = texts.countries.at(row, 15);
    dx.replace(QLatin1String("United States"), QLatin1String("USA"), Qt::CaseInsensitive);
    r->setAddressDX(dx);
    if (!dx.isEmpty() && dx.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0) {
        r->setState(QStringLiteral("DX"));
        r->setHomeCounty(QStringLiteral("None"));
    } else {
        r->setState(state);
        r->setHomeCounty(texts.homeCounties.at(row, 9));
    }
    r->setDistrict(texts.districtOf(row, 7, side));
    r->setZipCode(textAt(row, 8));
    // The stored number, private or not; the private flag applies where it is shown.
    const QVariant phone = row.value(14);
    r->setPhoneNumber(phone.isNull() ? QString() : QString::number(phone.toLongLong()));
    r->setEmailAddress(yesAt(row, 13) ? QStringLiteral("Private") : textAt(row, 12));
    r->setDateOfLastUpdate(texts.updated.at(row, 16));
    r->setZELORNumber(textAt(row, 10));
    r->setZELORExpirationDate(texts.expiring.at(row, 11));
    r->setSoundsLikeAlias(textAt(row, 17));
    r->setSilentKeyDateValue(side.silentKeys.value(callId));
    r->setStars(texts.starsOf(side.stars.value(callId)));
    r->setIsYl(side.yls.contains(callId));
    const auto rig = side.bigRigsInactive.constFind(callId);
    const bool bigRig = rig != side.bigRigsInactive.constEnd();
    r->setIsBigRig(bigRig);
    r->setBigRigActive(bigRig && !*rig);
    // A station is found as member 1 or member 2 of a team; its mate is the other one.
    const auto t1 = side.asMember1.constFind(callId);
    const auto t2 = side.asMember2.constFind(callId);
    const bool inT1 = t1 != side.asMember1.constEnd() && !t1->call1Empty;
    if (inT1) {
        r->setTeamMateID(t1->member2);
        r->setTeamMateCall(t1->call2.trimmed());
    } else {
        const bool inT2 = t2 != side.asMember2.constEnd();
        r->setTeamMateID(inT2 && !t2->call1Empty ? t2->member1 : 0);
        r->setTeamMateCall(inT2 && !t2->call2Empty ? t2->call1.trimmed() : QString());
    }
    return r;
}

// The order the directory files its keys in: by trimmed call without regard to (ASCII) case,
// then by Call ID, so of two stations sharing a call the one with the lower Call ID keeps it.
struct SortKey
{
    SortKey(const QString& c, qint64 id, int i)
        : call(c)
        , callId(id)
        , index(i)
    {
        // The first four characters, folded, decide most comparisons without reading the text.
        for (qsizetype k = 0; k < 4; ++k) {
            char16_t u = k < c.size() ? c[k].unicode() : 0;
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + 32);
            prefix = (prefix << 16) | u;
        }
    }
    QString call;
    qint64 callId;
    int index;
    quint64 prefix = 0;
};

// Compares as the texts' ASCII lower-case forms would, without making them.
int compareFolded(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void sortKeys(std::vector<SortKey>& keys)
{
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int c = compareFolded(a.call, b.call);
        return c != 0 ? c < 0 : a.callId < b.callId;
    });
}

// Every station of [County Hunters] with its entry, in row order, and the stations' first rows
// by Call ID.
struct Stations
{
    std::vector<std::shared_ptr<clsCountyHunter>> entries;
    std::vector<bool> listed; // false: a master entry under a "MISC" call that carries awards
    std::vector<SortKey> keyOrder; // every entry, in the order the directory files keys
    std::shared_ptr<QHash<qint64, colCountyHunters::Record>> byCallId = std::make_shared<QHash<qint64, colCountyHunters::Record>>();
};

Stations readStations(SqliteDatabase& db)
{
    const SideTables side(db);
    Stations stations;
    SqliteStatement row = db.prepare(StationColumns);
    EntryTexts texts;
    while (row.step()) {
        auto entry = stationEntry(row, side, texts);
        const qint64 callId = entry->CallID();
        const bool misc = callId < 100000 && entry->CurrentCall().toUpper().contains(QLatin1String("MISC")) && side.stars.contains(callId);
        stations.entries.push_back(std::move(entry));
        stations.listed.push_back(!misc);
    }
    // A station's first row in key order stands for it.
    std::vector<SortKey>& keys = stations.keyOrder;
    keys.reserve(stations.entries.size());
    for (int i = 0; i < int(stations.entries.size()); ++i)
        keys.push_back({stations.entries[i]->CurrentCall(), stations.entries[i]->CallID(), i});
    sortKeys(keys);
    stations.byCallId->reserve(int(keys.size()));
    for (const SortKey& k : keys)
        keepFirst(*stations.byCallId, k.callId, stations.entries[k.index]);
    return stations;
}

} // namespace

int GetAll(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    Stations stations = readStations(session.logDb());
    if (!stations.entries.empty()) {
        // Built aside and swapped in whole: a failure part-way leaves the old directory.
        auto fresh = std::make_shared<colCountyHunters>();
        fresh->reserve(int(stations.keyOrder.size()));
        for (const SortKey& k : stations.keyOrder) {
            if (!stations.listed[size_t(k.index)])
                continue;
            const auto& entry = stations.entries[size_t(k.index)];
            const QString key = entry->CurrentCall();
            // A key filed by an earlier station stays with it.
            if (key.isEmpty() || fresh->contains(key))
                continue;
            entry->setCallKey(key);
            fresh->Add(entry, key);
        }
        state.replaceDirectory(std::move(fresh));
        state.setStationsByCallId(std::move(stations.byCallId));
    }
    return state.directory().Count();
}

void GetPrevious(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    SqliteDatabase& db = session.logDb();
    std::shared_ptr<const QHash<qint64, colCountyHunters::Record>> stations = state.stationsByCallId();
    if (!stations)
        stations = readStations(db).byCallId;
    struct Previous
    {
        QString oldCall;
        qint64 callId;
    };
    std::vector<Previous> previous;
    std::vector<SortKey> keys;
    SqliteStatement row = db.prepare(QStringLiteral("SELECT [Call ID], [Old Call] FROM [Calls - Previous]"));
    while (row.step()) {
        const qint64 callId = row.integer(0);
        if (!stations->contains(callId))
            continue;
        previous.push_back({callAt(row, 1), callId});
        keys.push_back({previous.back().oldCall, callId, int(previous.size()) - 1});
    }
    sortKeys(keys);
    colCountyHunters& dir = state.directory();
    dir.reserve(dir.Count() + int(keys.size()));
    for (const SortKey& k : keys) {
        const Previous& p = previous[k.index];
        const QString key = p.oldCall + QStringLiteral("_1");
        if (p.oldCall.isEmpty() || dir.contains(key))
            continue;
        // The present data of the station that held the call.
        auto entry = std::make_shared<clsCountyHunter>(*stations->value(p.callId));
        entry->GetComboType(p.oldCall);
        entry->setCallKey(key);
        dir.Add(std::move(entry), key);
    }
}

clsCountyHunter& SetUpCountyHunterMe(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    const QString userCall = session.userCall().isEmpty() ? session.currentCall() : session.userCall();
    clsCountyHunter me;
    if (const auto entry = state.directory().find(userCall.trimmed())) {
        me.setCurrentCall(entry->CurrentCall());
        me.setCallID(entry->CallID());
        me.setFirstName(entry->FirstName());
        me.setLastName(entry->LastName());
        me.setComboType(entry->ComboType());
        me.setHomeCounty(entry->HomeCounty());
        me.setIsYl(entry->IsYl());
        me.setIsBigRig(entry->IsBigRig());
        me.setState(entry->State());
        me.setTeamMateID(entry->TeamMateID());
        me.setTeamMateCall(entry->TeamMateCall());
        me.setPhoneNumber(entry->PhoneNumber());
        me.setEmailAddress(entry->EmailAddress());
        me.setAddress(entry->Address());
        me.setCity(entry->City());
        me.setZipCode(entry->ZipCode());
    } else {
        // Not the placeholder's "NewCall": the own record names the user's call even before
        // the directory knows it.
        me.setCurrentCall(userCall.trimmed());
        me.GetComboType(userCall.trimmed());
    }
    state.own() = me;
    return state.own();
}

void AddTeamMembers(Session& session, const QString& call1, const QString& call2, qint64 callId1, qint64 callId2)
{
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    // A call the directory lacks is skipped: the placeholder must never take a team mate.
    if (const auto e1 = dir.find(call1.trimmed())) {
        e1->setTeamMateCall(call2.trimmed());
        e1->setTeamMateID(callId2);
    }
    if (const auto e2 = dir.find(call2.trimmed())) {
        e2->setTeamMateCall(call1.trimmed());
        e2->setTeamMateID(callId1);
    }
}

void RemoveTeamMembers(Session& session, const QString& call1, const QString& call2)
{
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    for (const QString& c : {call1, call2}) {
        if (const auto e = dir.find(c.trimmed())) {
            e->setTeamMateCall(QString());
            e->setTeamMateID(0);
        }
    }
}

} // namespace CountyHunters
