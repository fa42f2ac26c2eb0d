// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/clsCountyHunter.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <limits>
#include <memory>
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
    bool hasRecord(int row) const { return m_records[size_t(row)] != nullptr; }
    // A fresh record with the station's data as read.
    clsCountyHunter makeRecord(int row) const;

private:
    // A text of a block: its start and size; size -1 for Null.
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
        qint64 teamMateId = 0;
        qint64 phone = 0;
        Text call;                                                               // in m_calls
        Text address, zipCode, email, zelorNumber, soundsLikeAlias, teamMateCall; // in m_bytes
        qint32 startingDay = NoDay, updateDay = NoDay, zelorExpiresDay = NoDay, silentKeyDay = NoDay;
        // Indexes into the shared texts.
        quint32 firstName = 0, middleInitial = 0, lastName = 0, city = 0, addressDx = 0, state = 0, homeCounty = 0, district = 0,
                stars = 0;
        bool hasPhone : 1 = false;
        bool emailPrivate : 1 = false;
        bool isYl : 1 = false;
        bool isBigRig : 1 = false;
        bool bigRigActive : 1 = false;
        bool listed : 1 = true;
    };
    friend class DirectoryStationsReader;

    QStringView view(Text t) const { return t.size < 0 ? QStringView() : QStringView(m_calls.data() + t.start, t.size); }
    // A text of m_bytes as a statement's text gives it.
    QString text(Text t) const;
    static QDate dateOf(qint32 day) { return day == NoDay ? QDate() : QDate::fromJulianDay(day); }

    std::vector<Row> m_rows;
    std::vector<char16_t> m_calls; // the stations' calls, one after another
    std::vector<char> m_bytes;     // the stations' other texts as stored (UTF-8), one after another
    std::vector<QString> m_shared; // texts many stations share, each once
    std::vector<int> m_keyOrder;
    std::vector<std::pair<qint64, int>> m_byCallId; // sorted by Call ID
    mutable std::vector<Record> m_records;
};
