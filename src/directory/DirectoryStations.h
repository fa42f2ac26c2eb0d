// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/clsCountyHunter.h"

#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class SqliteDatabase;

// Every station of one directory load, kept compact: numbers, day numbers and flags per station,
// the texts many stations share (names, cities, states, counties) held once, the calls in one
// block and each station's other texts (address, mail) in another as the database stores them.
// A station's full record is made the first time it is asked for, so a load costs little more
// than reading the rows, and a directory that is replaced frees a few blocks instead of a record
// with twenty texts per station.
class DirectoryStations
{
public:
    using Record = std::shared_ptr<clsCountyHunter>;

    // Reads every station of [County Hunters] with the tables beside it. A failing statement
    // throws.
    static std::shared_ptr<DirectoryStations> read(SqliteDatabase& db);

    int count() const { return int(m_rows.size()); }
    qint64 callId(int row) const { return m_rows[size_t(row)].callId; }
    // The trimmed current call, as the directory files the station.
    QStringView call(int row) const { return view(m_rows[size_t(row)].call); }
    // False for a master entry under a "MISC" call that carries awards: not filed.
    bool listed(int row) const { return m_rows[size_t(row)].listed; }
    // The rows in the order the directory files keys: by call without regard to (ASCII) case,
    // then by Call ID, so of two stations sharing a call the one with the lower Call ID keeps it.
    const std::vector<int>& keyOrder() const { return m_keyOrder; }
    // The row that stands for a Call ID (its first in key order), -1 when none.
    int rowOfCallId(qint64 callId) const;

    // The record the directory files under the station's call, made on first use and shared
    // from then on (changes made to it stay).
    const Record& record(int row) const;
    bool hasRecord(int row) const { return m_records.count(row) != 0; }
    // A fresh record with the station's data as read.
    clsCountyHunter makeRecord(int row) const;

    // A station's values as its made record holds them, read without making the record.
    enum class Field { FirstName, MiddleInitial, LastName, Address, City, ZipCode, HomeCounty, ZelorNumber, Email, Alias };
    // "None" for the home county of a station outside the United States, "Private" for a mail
    // address kept private.
    QString text(int row, Field which) const;
    static constexpr int FieldCount = int(Field::Alias) + 1;
    // Asks the processor to fetch a station's values (texts: its texts too, which needs its
    // values fetched already) ahead of reading them: a pass over the stations in an order
    // other than the load's waits on memory for each otherwise.
    void prefetch(int row, bool texts) const
    {
        const Row& r = m_rows[size_t(row)];
        __builtin_prefetch(texts ? static_cast<const void*>(m_bytes.data() + r.texts) : &r);
    }
    // The length of that text, told without making it where the stored text is plain ASCII.
    qsizetype textSize(int row, Field which) const;
    // The lengths of all the station's texts by Field, each as textSize tells it, read in one
    // pass over the row.
    using TextSizes = std::array<qsizetype, FieldCount>;
    TextSizes textSizes(int row) const;
    // The text as a view of its stored bytes where they are plain ASCII (a stand-in's too), so
    // it is read without making it; nullopt where only text() can tell it.
    std::optional<QLatin1StringView> asciiText(int row, Field which) const;
    const QString& state(int row) const { return m_shared[m_rows[size_t(row)].state]; }
    // The stored phone number; 0 without one.
    qint64 phoneNumber(int row) const;
    QDate silentKeyDate(int row) const { return dateOf(m_rows[size_t(row)].silentKeyDay); }

private:
    // A call in m_calls: its start and size; size -1 for Null.
    struct Text
    {
        quint32 start = 0;
        qint32 size = -1;
    };
    // A date as its day number; NoDay for none.
    static constexpr qint32 NoDay = std::numeric_limits<qint32>::min();
    struct Row
    {
        qint64 callId = 0;
        Text call; // in m_calls
        // Where the station's other values start in m_bytes: the phone number (when it has one)
        // and then first name, middle initial, last name, address, city, zip, home county, ZELOR
        // number, mail and alias, one after another, each after its size (see
        // DirectoryStationsReader::addTexts).
        quint32 texts = 0;
        qint32 startingDay = NoDay, updateDay = NoDay, zelorExpiresDay = NoDay, silentKeyDay = NoDay;
        // Indexes into the shared texts.
        quint32 addressDx = 0, state = 0, district = 0;
        quint16 stars = 0; // the highest star award
        bool hasPhone : 1 = false;
        bool emailPrivate : 1 = false;
        bool foreign : 1 = false; // an address outside the United States
        bool isYl : 1 = false;
        bool isBigRig : 1 = false;
        bool bigRigActive : 1 = false;
        bool reassigned : 1 = false;
        bool silentKey : 1 = false;
        bool awards : 1 = false;
        bool listed : 1 = true;
        bool inTeam : 1 = false; // in m_teamsOf
    };
    // A row of [Teams] as a station's record takes it.
    struct Team
    {
        QString call1, call2; // trimmed
        qint64 member1 = 0, member2 = 0;
        bool call1Empty = true, call2Empty = true; // Null or '' as stored
    };
    // The rows by Call ID: the Call IDs of a directory lie mostly close together, so most are
    // found by their place in a table, the few far from the others in a sorted list. Rows that
    // share a Call ID follow one another in m_sameCallId.
    class CallIdIndex
    {
    public:
        // Files the rows in the order given: the first of a Call ID stands for it.
        void build(const std::vector<Row>& rows, const std::vector<int>& order);
        // The first row of the Call ID, -1 when none.
        int first(qint64 callId) const;
        // The next row of the same Call ID, -1 after the last.
        int next(int row) const { return m_sameCallId.empty() ? -1 : m_sameCallId[size_t(row)]; }

    private:
        qint64 m_low = 0;
        std::vector<qint32> m_near;                 // row + 1 by Call ID - m_low; 0 for none
        std::vector<std::pair<qint64, int>> m_far;  // sorted by Call ID
        std::vector<qint32> m_sameCallId;           // empty while every Call ID is one row's
    };
    friend class DirectoryStationsReader;

    // A text of a row as stored: its UTF-8 bytes, size -1 for Null.
    struct Stored
    {
        const char* bytes = nullptr;
        qint32 size = -1;
    };
    // The stored text at, moving at past it.
    static Stored nextStored(const char*& at);
    Stored stored(int row, Field which) const;
    // The length of a stored text as its QString has it.
    static qsizetype sizeOf(Stored t);
    // Null stays Null and an empty text empty: statements bind them as Null and ''.
    static QString textOf(Stored t);

    QStringView view(Text t) const { return t.size < 0 ? QStringView() : QStringView(m_calls.data() + t.start, t.size); }
    static QDate dateOf(qint32 day) { return day == NoDay ? QDate() : QDate::fromJulianDay(day); }

    std::vector<Row> m_rows;
    std::vector<char16_t> m_calls; // the stations' calls, one after another
    std::vector<char> m_bytes;     // the stations' other texts as stored (UTF-8), one after another
    std::vector<QString> m_shared; // texts many stations share, each once
    std::vector<Team> m_teams;
    // For the few stations in a team, by row: the first team the station is member 1 of and
    // the first it is member 2 of, as indexes into m_teams (-1 for none).
    std::unordered_map<int, std::pair<qint32, qint32>> m_teamsOf;
    std::vector<int> m_keyOrder;
    CallIdIndex m_byCallId;
    // The records made so far, by row: most loads are asked for a few.
    mutable std::unordered_map<int, Record> m_records;
};
