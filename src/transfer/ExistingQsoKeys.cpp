// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ExistingQsoKeys.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "transfer/StagedTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The UTF-8 text with ASCII letters in upper case, as the log's text columns compare: the bytes
// themselves, not a copy, when it has no small letter (most texts).
QByteArray upper(QByteArrayView utf8)
{
    const auto small = [](char c) { return c >= 'a' && c <= 'z'; };
    if (std::none_of(utf8.begin(), utf8.end(), small))
        return QByteArray::fromRawData(utf8.data(), utf8.size());
    QByteArray copy = utf8.toByteArray();
    for (char& c : copy)
        if (small(c))
            c = char(c - 'a' + 'A');
    return copy;
}

// The column as text, as the import's texts read it (valid until the next row); Null is none.
bool textOf(sqlite3_stmt* st, int column, const SqliteStatement& rows, QByteArray& out)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_FLOAT:
        // A number as the program's own texts write it, not as SQLite would.
        out = rows.value(column).toString().toUtf8();
        return true;
    default:
        out = QByteArray::fromRawData(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), sqlite3_column_bytes(st, column));
        return true;
    }
}

} // namespace

size_t qHash(const ExistingQsoKeys::Key& k, size_t seed)
{
    return qHashMulti(seed, k.callId, k.countyId, k.myCountyId, k.date, k.band, k.mode, k.time);
}

QByteArray ExistingQsoKeys::Texts::keyOf(QByteArrayView utf8) const
{
    return m_anyCase ? upper(utf8) : QByteArray::fromRawData(utf8.data(), utf8.size());
}

int ExistingQsoKeys::Texts::add(QByteArrayView utf8)
{
    const ColumnPoolKey key{keyOf(utf8)};
    const auto found = m_numbers.constFind(key);
    if (found != m_numbers.cend())
        return *found;
    const int number = int(m_numbers.size());
    // Kept: the key may be the caller's bytes.
    m_numbers.insert(ColumnPoolKey{QByteArray(key.bytes.constData(), key.bytes.size())}, number);
    return number;
}

int ExistingQsoKeys::Texts::find(QByteArrayView utf8) const
{
    return m_numbers.value(ColumnPoolKey{keyOf(utf8)}, -1);
}

void ExistingQsoKeys::load(SqliteDatabase& db, const QStringList& dates)
{
    m_keys.clear();
    // The dates' rows by the Date index; a blob (the one kind of value sorted after every text)
    // by its range of the same index.
    SqliteStatement rows = db.prepare(QStringLiteral(
        "SELECT [Call ID], [County ID], [County ID - Mine], [Date], trim([Band]), [Mode], [Time] FROM [QSO - Master] "
        "WHERE [Date] IN (SELECT value FROM json_each(?)) OR [Date] >= X''"));
    rows.bindText(1, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(dates)).toJson(QJsonDocument::Compact)));
    sqlite3_stmt* st = rows.handle();
    QByteArray date, band, mode, time;
    while (rows.step()) {
        // A Null (or a text in a number column) matches no value an import compares it with.
        bool integers = true;
        for (int c = 0; c < 3; ++c)
            integers = integers && sqlite3_column_type(st, c) == SQLITE_INTEGER;
        if (integers && textOf(st, 3, rows, date) && textOf(st, 4, rows, band) && textOf(st, 5, rows, mode) && textOf(st, 6, rows, time))
            m_keys.insert(Key{rows.integer(0), rows.integer(1), rows.integer(2), m_dates.add(date), m_bands.add(band), m_modes.add(mode),
                              m_times.add(time)});
    }
}

ExistingQsoKeys::Key ExistingQsoKeys::find(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band,
                                            const QString& mode, const QString& time) const
{
    // Asked for every staged row: the texts are made UTF-8 in buffers kept from row to row.
    ToUtf8Into(date, m_utf8[0]);
    ToUtf8Into(band.trimmed(), m_utf8[1]);
    ToUtf8Into(mode, m_utf8[2]);
    ToUtf8Into(time, m_utf8[3]);
    return Key{callId, countyId, myCountyId, m_dates.find(m_utf8[0]), m_bands.find(m_utf8[1]), m_modes.find(m_utf8[2]), m_times.find(m_utf8[3])};
}

bool ExistingQsoKeys::contains(const Key& key) const
{
    // A text no QSO holds matches none.
    return key.date >= 0 && key.band >= 0 && key.mode >= 0 && key.time >= 0 && m_keys.contains(key);
}

bool ExistingQsoKeys::contains(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band,
                               const QString& mode, const QString& time) const
{
    return contains(find(callId, countyId, myCountyId, date, band, mode, time));
}

void ExistingQsoKeys::insert(Key key, const QString& date, const QString& band, const QString& mode, const QString& time)
{
    // The band is kept as the log's own trim gives it; that differs from the look-up's only
    // where the band has other blanks than spaces at its ends.
    const bool otherBlanks = !band.isEmpty() && ((band.front().isSpace() && band.front() != QLatin1Char(' '))
                                                 || (band.back().isSpace() && band.back() != QLatin1Char(' ')));
    if (key.date < 0)
        key.date = m_dates.add(date.toUtf8());
    if (key.band < 0 || otherBlanks)
        key.band = m_bands.add(SqliteText::trim(band).toUtf8());
    if (key.mode < 0)
        key.mode = m_modes.add(mode.toUtf8());
    if (key.time < 0)
        key.time = m_times.add(time.toUtf8());
    m_keys.insert(key);
}

void ExistingQsoKeys::insert(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band,
                             const QString& mode, const QString& time)
{
    m_keys.insert(Key{callId, countyId, myCountyId, m_dates.add(date.toUtf8()), m_bands.add(SqliteText::trim(band).toUtf8()),
                      m_modes.add(mode.toUtf8()), m_times.add(time.toUtf8())});
}
