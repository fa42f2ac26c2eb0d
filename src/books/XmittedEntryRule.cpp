// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/XmittedEntryRule.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuildQsos.h"
#include "core/SchemaNames.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QDate>
#include <charconv>
#include <sqlite3.h>
#include <tuple>

namespace {

using Part = XmittedEntryRule::Part;
using BookFilterRules::LastCountyId;

// Gives the SQL form of one key part over the log alias q. The selected keys and the comparison in
// holds() both use it, so band and mode are normalised alike in both.
QString expressionOf(Part part)
{
    switch (part) {
    case Part::MyCounty:
        return QStringLiteral("q.[County ID - Mine]");
    case Part::Day:
        // A QSO without a day is a key of its own (a number, which no day's text equals): posting
        // finds no entry of its day and enters it.
        return QStringLiteral("ifnull(") + clsQSO::DaySql() + QStringLiteral(", -q.[QSO ID] - 1)");
    case Part::Band:
        return QsoText::keySql(QStringLiteral("q.[Band]"));
    case Part::Mode:
        return QsoText::keySql(QStringLiteral("q.[Mode]"));
    }
    return {};
}

// Each part with its length before it, so no two keys run together.
void append(QByteArray& key, QByteArrayView part)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, part.size()).ptr;
    key.append(digits, end - digits);
    key += ':';
    key += part;
}

void appendNumber(QByteArray& key, qint64 number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    append(key, QByteArrayView(digits, end - digits));
}

} // namespace

// A limit of 0 means that a county may have as many entries as it has different days, bands and
// modes.
const XmittedEntryRule& XmittedEntryRule::xmitted()
{
    static const XmittedEntryRule rule({Part::MyCounty, Part::Day, Part::Band, Part::Mode}, 0);
    return rule;
}

// Band and mode are not part of this key, so a second QSO from the same county on the same day is
// a duplicate whatever its band or mode. A county takes 50 entries at most.
const XmittedEntryRule& XmittedEntryRule::masterGold()
{
    static const XmittedEntryRule rule({Part::MyCounty, Part::Day}, 50);
    return rule;
}

XmittedEntryRule::XmittedEntryRule(std::initializer_list<Part> key, int entriesPerCounty)
    : m_key(key)
    , m_entriesPerCounty(entriesPerCounty)
{
    Q_ASSERT(m_key.size() <= MaxParts && m_key.contains(Part::MyCounty));
}

// The condition comes in two forms, SQL for statements and a test for QSOs already read. Both must
// accept the same QSOs, or the two ways of rebuilding a book would differ.
BookRebuild::Condition XmittedEntryRule::mobileInCounty()
{
    return {QStringLiteral("upper(trim(q.[Operation - Mine])) = 'M' AND q.[County ID - Mine] BETWEEN 1 AND %1").arg(LastCountyId),
            {},
            [](const BookRebuild::LoggedQso& q) { return q.mobileMine && q.hasMine && q.mine >= 1 && q.mine <= LastCountyId; }};
}

QString XmittedEntryRule::keySql() const
{
    QStringList parts;
    for (Part p : m_key)
        parts << expressionOf(p);
    return parts.join(QStringLiteral(", "));
}

QString XmittedEntryRule::firstSql()
{
    return clsQSO::PostingOrderSql();
}

// The QSO ID comes last to break ties, so two QSOs of the same second still have a definite first.
bool XmittedEntryRule::comesFirst(const BookRebuild::LoggedQso& a, const BookRebuild::LoggedQso& b)
{
    // A run's rows hold the day and the second of the day firstSql() orders by.
    return std::tie(a.date, a.at, a.qsoId) < std::tie(b.date, b.at, b.qsoId);
}

// Builds the same bytes as keyOf() does for a QSO in memory, from the columns keySql() selected,
// starting at first. After a false return the key may be half filled and must not be used.
bool XmittedEntryRule::keyOfColumns(const SqliteStatement& st, int first, QByteArray& key) const
{
    sqlite3_stmt* h = st.handle();
    key.resize(0); // keeps its room for the next row
    for (qsizetype i = 0; i < m_key.size(); ++i) {
        const int column = first + int(i);
        const int type = sqlite3_column_type(h, column);
        switch (m_key[i]) {
        case Part::MyCounty:
            // Only a whole number can equal a QSO's County ID.
            if (type != SQLITE_INTEGER)
                return false;
            appendNumber(key, sqlite3_column_int64(h, column));
            break;
        // A row without a day arrives here as the negative number from expressionOf(), for example
        // -8 for QSO 7, and is refused by its type.
        case Part::Day:
            // Only a text date has a day.
            if (type != SQLITE_TEXT)
                return false;
            [[fallthrough]];
        case Part::Band:
        case Part::Mode: {
            // The text is fetched before its length, so that the byte count belongs to the UTF-8
            // form. A NULL column gives a null pointer and length 0, and becomes an empty part.
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
            append(key, QByteArrayView(data ? data : "", sqlite3_column_bytes(h, column)));
            break;
        }
        }
    }
    return true;
}

// With County ID 1234, the day 2001-05-06 and the band and mode keys 20 and CW, the result is
// 4:123410:2001-05-062:202:CW. If the key has a day and the QSO's is invalid, the result is empty,
// which callers must test for.
QByteArray XmittedEntryRule::keyOf(const clsQSO& q) const
{
    QByteArray key;
    for (Part p : m_key) {
        switch (p) {
        case Part::MyCounty:
            appendNumber(key, q.CountyIDMine());
            break;
        case Part::Day:
            if (!q.LogDate().isValid())
                return {};
            append(key, q.LogDate().toString(Qt::ISODate).toUtf8());
            break;
        case Part::Band:
            append(key, QsoText::key(q.storedBand()).toUtf8());
            break;
        case Part::Mode:
            append(key, QsoText::key(q.Mode()).toUtf8());
            break;
        }
    }
    return key;
}

bool XmittedEntryRule::holds(SqliteDatabase& log, const QString& table, const clsQSO& q) const
{
    // The QSO's key, part by part; the day is also found as a range of the stored dates, which
    // the log's index on them serves.
    QStringList same;
    QVariantList values;
    for (Part p : m_key) {
        switch (p) {
        case Part::MyCounty:
            values << q.CountyIDMine();
            break;
        case Part::Day: {
            const QDate day = q.LogDate();
            if (!day.isValid())
                return false;
            // The day 2001-05-06 becomes from 2001-05-06 up to but not including 2001-05-07, so
            // stored dates with a time after them are found too. Three values are bound for this
            // part: two for the range and one for the exact comparison added below.
            same << QStringLiteral("q.[Date] >= ?") << QStringLiteral("q.[Date] < ?");
            values << day.toString(Qt::ISODate) << day.addDays(1).toString(Qt::ISODate);
            values << day.toString(Qt::ISODate);
            break;
        }
        case Part::Band:
            values << QsoText::key(q.storedBand());
            break;
        case Part::Mode:
            values << QsoText::key(q.Mode());
            break;
        }
        same << expressionOf(p) + QStringLiteral(" = ?");
    }
    const QString book = SchemaNames::QuoteTableName(table);
    const QString sameKey = same.join(QStringLiteral(" AND "));
    if (m_entriesPerCounty <= 0) {
        return log.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [QSO - Master] AS q INNER JOIN %1 AS b ON b.[QSO ID] = q.[QSO ID] WHERE %2)").arg(book, sameKey),
                          values)
                   .toLongLong()
               != 0;
    }
    // My county's entries, counted, and whether one of them has the key.
    RecordSet rs = log.query(QStringLiteral("SELECT COUNT(*), ifnull(max(%2), 0) FROM %1 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                            "WHERE b.[County ID] = ?")
                                 .arg(book, sameKey),
                             values << q.CountyIDMine());
    rs.moveFirst();
    // True also when the county is full, so to a caller it means that the QSO must not be entered,
    // not that its key was found.
    return rs.value(0).toLongLong() >= m_entriesPerCounty || rs.value(1).toLongLong() != 0;
}

XmittedEntryRule::RowKey XmittedEntryRule::keyOf(const BookRebuild::LoggedQso& q, BookRebuildQsos& qsos) const
{
    // Unused places are zeroed, so a key of two parts compares and hashes the same each time.
    RowKey key{};
    for (qsizetype i = 0; i < m_key.size(); ++i) {
        switch (m_key[i]) {
        case Part::MyCounty:
            key[size_t(i)] = q.mine;
            break;
        case Part::Day:
            key[size_t(i)] = q.date.toJulianDay();
            break;
        case Part::Band:
            key[size_t(i)] = qsos.keyOf(q.bandText);
            break;
        case Part::Mode:
            key[size_t(i)] = qsos.keyOf(q.modeText);
            break;
        }
    }
    return key;
}

bool XmittedEntryRule::keyBefore(const RowKey& a, const RowKey& b, const BookRebuildQsos& qsos) const
{
    for (qsizetype i = 0; i < m_key.size(); ++i) {
        const qint64 x = a[size_t(i)];
        const qint64 y = b[size_t(i)];
        if (x == y)
            continue;
        switch (m_key[i]) {
        case Part::MyCounty:
        case Part::Day:
            return x < y;
        case Part::Band:
        case Part::Mode:
            return qsos.keyText(int(x)) < qsos.keyText(int(y));
        }
    }
    return false;
}
