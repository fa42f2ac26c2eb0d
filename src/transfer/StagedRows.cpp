// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/StagedRows.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <sqlite3.h>

namespace {

// The classes of values SQLite sorts in this order.
int sortClass(int type)
{
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

// Bytes decide first, then length, so "AB" sorts before "ABC". An empty view may have no data
// pointer, hence no memcmp for n of 0.
int binaryCompare(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int r = n > 0 ? std::memcmp(a.data(), b.data(), size_t(n)) : 0;
    return r != 0 ? r : int(a.size() - b.size());
}

QByteArrayView withoutTrailingBlanks(QByteArrayView a)
{
    while (!a.isEmpty() && a.back() == ' ')
        a.chop(1);
    return a;
}

// The order has to match StagedRows::Column: read() uses one index for the name, the pool in
// columns and the slot in row.values.
const char* const kColumnNames[StagedRows::ColumnCount] = {"QSO File", "Call",      "His State",  "His County", "My State",   "My County",
                                                          "Frequency", "His RST",  "My RST",     "They Mobile", "You Mobile", "Band",
                                                          "Mode",     "Sub Mode",  "Log Time",   "Log Date"};

} // namespace

// Returns the number of the value in this column's pool, adding it if it is new. Rows then hold
// small numbers, and a value that repeats is stored once.
int StagedColumn::add(const SqliteStatement& rows, int column)
{
    sqlite3_stmt* h = rows.handle();
    // The type and number first: reading the text of a number turns the value into text.
    const int type = sqlite3_column_type(h, column);
    if (type == SQLITE_TEXT) {
        // Most values are texts, and a column repeats a few of them: looked up in place.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
        // Borrows SQLite's buffer without copying, which is enough for the lookups but valid only
        // until the statement moves on. A new value therefore gets a deep copy below, and its key
        // is made from that copy.
        const QByteArray bytes = QByteArray::fromRawData(text, sqlite3_column_bytes(h, column));
        // Rows in a run often repeat the one before.
        if (m_last >= 0 && m_values[size_t(m_last)].type == SQLITE_TEXT && m_values[size_t(m_last)].bytes == bytes)
            return m_last;
        const auto found = m_texts.constFind(ColumnPoolKey{bytes});
        if (found != m_texts.cend())
            return m_last = *found;
        const int number = int(m_values.size());
        m_values.push_back({type, 0, 0, QByteArray(bytes.constData(), bytes.size()), QString::fromUtf8(bytes)});
        m_texts.insert(ColumnPoolKey{m_values.back().bytes}, number);
        return m_last = number;
    }
    const qint64 integer = type == SQLITE_INTEGER ? sqlite3_column_int64(h, column) : 0;
    const double real = type == SQLITE_FLOAT ? sqlite3_column_double(h, column) : 0;
    const char* bytes = nullptr;
    int size = 0;
    if (type == SQLITE_BLOB) {
        bytes = static_cast<const char*>(sqlite3_column_blob(h, column));
        size = sqlite3_column_bytes(h, column);
    }
    // The text as the statement gives it (for a blob, its bytes as text).
    const char* text = type == SQLITE_NULL ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    const int textSize = text ? sqlite3_column_bytes(h, column) : 0;
    // Numbers are pooled by their text; a null has no bytes at all.
    if (type != SQLITE_BLOB) {
        bytes = text;
        size = textSize;
    }
    // The type digit in front keeps equal bytes of different types apart: the integer 7 gives the
    // key "17", a blob holding the byte "7" gives "47", and a null is "5" alone.
    QByteArray key(1, char('0' + type));
    if (bytes)
        key.append(bytes, size);
    const auto found = m_others.constFind(ColumnPoolKey{key});
    // m_last is left as it was, so it still names the latest text after a null or a number.
    if (found != m_others.cend())
        return *found;
    const int number = int(m_values.size());
    m_values.push_back({type, integer, real, bytes ? QByteArray(bytes, size) : QByteArray(),
                        text ? QString::fromUtf8(text, textSize) : QString()});
    m_others.insert(ColumnPoolKey{key}, number);
    return number;
}

// Gives each pooled value its place in the collation's order, so rows can be compared by number.
// Values the collation holds equal share a rank: under NOCASE "k1a", "K1A" and "W1B" get 0, 0 and
// 1. Collations other than NOCASE and RTRIM are ranked by bytes. Call it after the last add(),
// since values added later have no rank.
void StagedColumn::rank(const QByteArray& collation)
{
    const bool noCase = collation.compare("NOCASE", Qt::CaseInsensitive) == 0;
    const bool rtrim = collation.compare("RTRIM", Qt::CaseInsensitive) == 0;
    auto compare = [&](const Value& a, const Value& b) {
        const int ca = sortClass(a.type), cb = sortClass(b.type);
        if (ca != cb)
            return ca - cb;
        switch (ca) {
        case 0:
            return 0;
        case 1:
            // Two integers are compared as they are, because a floating type may not hold all 64
            // bits. An integer and a real meet as long double, so 2 and 2.0 are equal.
            if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
                return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
            else {
                const long double x = a.type == SQLITE_INTEGER ? (long double)a.integer : (long double)a.real;
                const long double y = b.type == SQLITE_INTEGER ? (long double)b.integer : (long double)b.real;
                return x < y ? -1 : x > y ? 1 : 0;
            }
        case 2:
            if (noCase)
                return SqliteText::compareNoCase(a.bytes, b.bytes);
            if (rtrim)
                return binaryCompare(withoutTrailingBlanks(a.bytes), withoutTrailingBlanks(b.bytes));
            return binaryCompare(a.bytes, b.bytes);
        default:
            return binaryCompare(a.bytes, b.bytes);
        }
    };
    // Sorts indexes and leaves m_values in place, because the rows already refer to values by
    // position.
    std::vector<int> order(m_values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(m_values[size_t(a)], m_values[size_t(b)]) < 0; });
    m_ranks.assign(m_values.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Rises only where neighbours differ, so ranks run from 0 without gaps.
        if (i > 0 && compare(m_values[size_t(order[i - 1])], m_values[size_t(order[i])]) != 0)
            ++rank;
        m_ranks[size_t(order[i])] = rank;
    }
}

// Loads the staging table in rowid order, pooling each column's values, and then ranks the call,
// date and time columns.
void StagedRows::read(SqliteDatabase& db, const std::function<void()>& between)
{
    QString sql = QStringLiteral("SELECT rowid");
    // The names follow rowid, which is result column 0; that is why column c is read at c + 1.
    for (const char* name : kColumnNames)
        sql += QStringLiteral(", [") + QLatin1String(name) + QLatin1Char(']');
    sql += QStringLiteral(" FROM [Temp - QSOs] ORDER BY rowid");
    rows.reserve(size_t(db.scalar(QStringLiteral("SELECT count(*) FROM [Temp - QSOs]")).toLongLong()));
    SqliteStatement st = db.prepare(sql);
    while (st.step()) {
        Row& row = rows.emplace_back();
        row.rowId = st.integer(0);
        for (int c = 0; c < ColumnCount; ++c)
            row.values[c] = columns[c].add(st, c + 1);
        // Gives the caller a turn after each full thousand rows: 2500 rows make two calls. An
        // empty function is skipped.
        if (rows.size() % 1000 == 0 && between)
            between();
    }
    for (const Column c : {Call, LogDate, LogTime}) {
        const char* collation = nullptr;
        // Asks for the collation the column was declared with, so the ranks agree with SQLite's
        // own sorting of it. If the lookup fails, BINARY is used, SQLite's default.
        if (sqlite3_table_column_metadata(db.handle(), "main", "Temp - QSOs", kColumnNames[c], nullptr, &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            collation = nullptr;
        columns[c].rank(QByteArray(collation ? collation : "BINARY"));
    }
}
