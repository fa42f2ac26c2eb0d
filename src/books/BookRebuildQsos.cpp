// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookRebuildQsos.h"
#include "books/BookFilterRules.h"
#include "books/UsaPaBooks.h"
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace {

// The stored time as SQLite's time() reads it, with a one-digit hour ("9:05:00") given its
// leading zero; a QSO without a readable time counts from the start of its day.
const QString QsoTime =
    QStringLiteral("COALESCE(time(CASE WHEN substr(q.[Time], 2, 1) = ':' THEN '0' || q.[Time] ELSE q.[Time] END), '00:00:00')");

} // namespace

QString BookRebuildQsos::timeOfDay()
{
    return QsoTime;
}

namespace {

// Day and time as numbers (the Julian day, the second of the day), which sort and convert
// cheaply on a large log.
QString dayAndTimeColumns()
{
    return QStringLiteral("CAST(julianday(substr(q.[Date], 1, 10)) + 0.5 AS INTEGER) AS [Day], CAST(strftime('%s', ") + QsoTime
           + QStringLiteral(") AS INTEGER) % 86400 AS [At]");
}

} // namespace

namespace {

// The columns of a read QSO, with the given two in the places of its day and time.
QString columnsWith(const QString& dayAndTime)
{
    return QStringLiteral("q.[QSO ID], q.[Call ID], q.[Call], q.[County ID], q.[County ID - Mine], ") + dayAndTime
           + QStringLiteral(", upper(trim(q.[Operation - Mine])) = 'M', q.[Band], q.[Mode], q.[Operation - Mine], substr(q.[Date], 1, 10), "
                          "q.[Operation - His]");
}

} // namespace

QString BookRebuildQsos::columns()
{
    return columnsWith(dayAndTimeColumns());
}

QString BookRebuildQsos::dayAndTimeOrder()
{
    return QStringLiteral("[Day], [At]");
}

namespace {

// The columns of columns() by place.
enum Column { QsoId, CallId, Call, County, CountyMine, Day, At, MobileMine, Band, Mode, OperationMine, DayText, OperationHis, ColumnCount };

} // namespace

QString BookRebuildQsos::TextPool::text(const SqliteStatement& st, int i)
{
    sqlite3_stmt* h = st.handle();
    const int type = sqlite3_column_type(h, i);
    if (type == SQLITE_NULL)
        return QString();
    if (type != SQLITE_TEXT)
        return st.value(i).toString();
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
    const int bytes = sqlite3_column_bytes(h, i);
    // A log's calls, bands and modes are short and repeat: a cheap hash finds them.
    quint64 hash = 14695981039346656037ull;
    for (int n = 0; n < bytes; ++n)
        hash = (hash ^ quint8(utf8[n])) * 1099511628211ull;
    if (m_slots.empty())
        m_slots.assign(1024, -1);
    size_t mask = m_slots.size() - 1;
    size_t slot = size_t(hash) & mask;
    while (m_slots[slot] >= 0) {
        const Entry& e = m_entries[size_t(m_slots[slot])];
        if (e.hash == hash && e.utf8.size() == bytes && std::memcmp(e.utf8.constData(), utf8, size_t(bytes)) == 0)
            return e.text;
        slot = (slot + 1) & mask;
    }
    const QString text = QString::fromUtf8(utf8, bytes);
    m_slots[slot] = int(m_entries.size());
    m_entries.push_back({hash, QByteArray(utf8, bytes), text});
    if (m_entries.size() * 2 > m_slots.size()) {
        m_slots.assign(m_slots.size() * 2, -1);
        mask = m_slots.size() - 1;
        for (size_t n = 0; n < m_entries.size(); ++n) {
            size_t at = size_t(m_entries[n].hash) & mask;
            while (m_slots[at] >= 0)
                at = (at + 1) & mask;
            m_slots[at] = int(n);
        }
    }
    return text;
}

namespace {

// Day and time of day as dayAndTimeColumns() gives them for a stored date and time: worked out
// here for the forms a log holds ("2024-03-01", "09:05" or "9:05:30"), asked of the database for
// any other, so a run reads the log without SQLite's date functions on every row.
class DayAndTime
{
public:
    explicit DayAndTime(SqliteDatabase& log)
        : m_ask(log.prepare(QStringLiteral("SELECT ") + dayAndTimeColumns() + QStringLiteral(" FROM (SELECT ?1 AS [Date], ?2 AS [Time]) AS q")))
    {
    }

    // The day (nullopt for Null) and the second of the day of the row's date and time columns.
    // True when the date was "YYYY-MM-DD" and no more and the time one worked out here.
    bool read(sqlite3_stmt* row, int dateColumn, int timeColumn, std::optional<qint64>& day, qint64& at)
    {
        const std::optional<qint64> quickDay = dayOf(row, dateColumn);
        const std::optional<qint64> quickAt = secondOf(row, timeColumn);
        if (quickDay && quickAt) {
            day = quickDay;
            at = *quickAt;
            return sqlite3_column_bytes(row, dateColumn) == 10;
        }
        sqlite3_stmt* ask = m_ask.handle();
        sqlite3_bind_value(ask, 1, sqlite3_column_value(row, dateColumn));
        sqlite3_bind_value(ask, 2, sqlite3_column_value(row, timeColumn));
        if (!m_ask.step())
            throw std::runtime_error("The day and time of a QSO could not be read");
        day = sqlite3_column_type(ask, 0) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(sqlite3_column_int64(ask, 0));
        at = sqlite3_column_int64(ask, 1);
        m_ask.reset();
        return false;
    }

private:
    static bool digits(const unsigned char* text, int from, int count, int& value)
    {
        value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    }
    // "YYYY-MM-DD" with anything after it, a Gregorian date from 1600 on: its Julian day number.
    static std::optional<qint64> dayOf(sqlite3_stmt* row, int column)
    {
        if (sqlite3_column_type(row, column) != SQLITE_TEXT)
            return std::nullopt;
        const unsigned char* text = sqlite3_column_text(row, column);
        int y = 0, m = 0, d = 0;
        if (sqlite3_column_bytes(row, column) < 10 || text[4] != '-' || text[7] != '-' || !digits(text, 0, 4, y) || !digits(text, 5, 2, m)
            || !digits(text, 8, 2, d) || y < 1600 || !QDate::isValid(y, m, d))
            return std::nullopt;
        return QDate(y, m, d).toJulianDay();
    }
    // "HH:MM", "HH:MM:SS" or the same with a one-digit hour, within a day: its second.
    static std::optional<qint64> secondOf(sqlite3_stmt* row, int column)
    {
        if (sqlite3_column_type(row, column) != SQLITE_TEXT)
            return std::nullopt;
        const unsigned char* text = sqlite3_column_text(row, column);
        const int bytes = sqlite3_column_bytes(row, column);
        const int hourDigits = bytes > 1 && text[1] == ':' ? 1 : 2;
        const int rest = bytes - hourDigits;
        int h = 0, m = 0, sec = 0;
        if ((rest != 3 && rest != 6) || text[hourDigits] != ':' || !digits(text, 0, hourDigits, h) || !digits(text, hourDigits + 1, 2, m)
            || (rest == 6 && (text[hourDigits + 3] != ':' || !digits(text, hourDigits + 4, 2, sec))) || h > 23 || m > 59 || sec > 59)
            return std::nullopt;
        return h * 3600 + m * 60 + sec;
    }

    SqliteStatement m_ask;
};

BookRebuild::LoggedQso rowWith(const SqliteStatement& st, BookRebuildQsos::TextPool& texts, std::optional<qint64> day, qint64 at);

} // namespace

BookRebuild::LoggedQso BookRebuildQsos::rowOf(const SqliteStatement& st, TextPool& texts)
{
    sqlite3_stmt* h = st.handle();
    const std::optional<qint64> day = sqlite3_column_type(h, Day) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(sqlite3_column_int64(h, Day));
    return rowWith(st, texts, day, sqlite3_column_int64(h, At));
}

namespace {

BookRebuild::LoggedQso rowWith(const SqliteStatement& st, BookRebuildQsos::TextPool& texts, std::optional<qint64> day, qint64 at)
{
    sqlite3_stmt* h = st.handle();
    BookRebuild::LoggedQso r;
    r.qsoId = st.value(QsoId).toLongLong();
    r.callId = st.value(CallId).toLongLong();
    r.call = texts.text(st, Call);
    r.his = st.value(County).toLongLong();
    r.mine = st.value(CountyMine).toLongLong();
    r.date = day ? QDate::fromJulianDay(*day) : QDate();
    r.moment = BookRebuild::momentKey(r.date, int(at) * 1000);
    r.mobileMine = sqlite3_column_int64(h, MobileMine) != 0;
    r.band = texts.text(st, Band);
    r.mode = texts.text(st, Mode);
    r.day = texts.text(st, DayText);
    // His operation and mine by the books' one text rule, as the rebuild's queries read them.
    const QString his = texts.text(st, OperationHis);
    r.hisMobile = BookFilterRules::IsMobile(his);
    r.hisMobileOrPortable = r.hisMobile || BookFilterRules::IsMobileOrPortable(his);
    // Only "M" or "P" can earn it: the day is read as a date for those alone.
    const QString operation = texts.text(st, OperationMine);
    if (BookFilterRules::IsMobileOrPortable(operation))
        r.prefixSelfCredit = UsaPaBooks::SelfCreditQso(operation, QDate::fromString(r.day, Qt::ISODate));
    return r;
}

} // namespace

struct BookRebuildQsos::SortKey
{
    qint64 day = 0;
    qint64 callId = 0;
    qint64 county = 0;
    qint32 at = 0;
    quint8 present = 0; // which of day, callId and county are not Null

    static constexpr quint8 DayPresent = 1, CallPresent = 2, CountyPresent = 4;
    // A whole number as SQLite orders it among others of its column: Null first.
    std::pair<bool, qint64> dayKey() const { return {(present & DayPresent) != 0, day}; }
    std::pair<bool, qint64> callKey() const { return {(present & CallPresent) != 0, callId}; }
    std::pair<bool, qint64> countyKey() const { return {(present & CountyPresent) != 0, county}; }
};

namespace {

// Reads a key column: Null, or a whole number; false for a text or real, which orders otherwise.
bool readWhole(const SqliteStatement& st, int i, qint64& value, quint8& present, quint8 flag)
{
    const int type = sqlite3_column_type(st.handle(), i);
    if (type == SQLITE_NULL)
        return true;
    present |= flag;
    value = st.value(i).toLongLong();
    return type == SQLITE_INTEGER;
}

bool nullOrWhole(const SqliteStatement& st, int i)
{
    const int type = sqlite3_column_type(st.handle(), i);
    return type == SQLITE_NULL || type == SQLITE_INTEGER;
}

} // namespace

BookRebuildQsos::BookRebuildQsos(SqliteDatabase& log)
    : m_log(log)
{
    // Read in the table's own order and sorted here by day, time and QSO ID: sorting in SQLite
    // moves every read column through its sorter.
    const qsizetype expected = m_log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
    m_rows.reserve(expected);
    m_keys.reserve(size_t(expected));
    std::vector<qint64> rowids;
    rowids.reserve(size_t(expected));
    TextPool texts;
    DayAndTime dayAndTime(m_log);
    // The YL marks come from the shared database's [YLs]; a log without it reads no marks.
    auto readAll = [&](const QString& yl) {
        return m_log.prepare(QStringLiteral("SELECT ") + columnsWith(QStringLiteral("q.[Date], q.[Time]")) + QStringLiteral(", q.rowid, ") + yl
                             + QStringLiteral(" FROM [QSO - Master] AS q"));
    };
    std::optional<SqliteStatement> reading;
    try {
        reading.emplace(readAll(QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [YLs])")));
    } catch (const std::exception&) {
        m_ylsRead = false;
        reading.emplace(readAll(QStringLiteral("0")));
    }
    SqliteStatement& st = *reading;
    while (st.step()) {
        std::optional<qint64> day;
        qint64 at = 0;
        m_plainDaysAndTimes = dayAndTime.read(st.handle(), Day, At, day, at) && m_plainDaysAndTimes;
        m_rows << rowWith(st, texts, day, at);
        m_rows.last().time = texts.text(st, At);
        m_rows.last().yl = sqlite3_column_int64(st.handle(), ColumnCount + 1) != 0;
        SortKey k;
        if (day) {
            k.present |= SortKey::DayPresent;
            k.day = *day;
        }
        k.at = qint32(at);
        m_wholeNumbers = sqlite3_column_type(st.handle(), QsoId) == SQLITE_INTEGER && nullOrWhole(st, CountyMine) && readWhole(st, CallId, k.callId, k.present, SortKey::CallPresent)
                         && readWhole(st, County, k.county, k.present, SortKey::CountyPresent) && m_wholeNumbers;
        m_keys.push_back(k);
        rowids.push_back(sqlite3_column_int64(st.handle(), ColumnCount));
    }

    // Rowids run from 1 up, with gaps where QSOs were deleted: a table by rowid is compact. Far
    // apart, they are looked up in sorted order instead.
    const qint64 highest = rowids.empty() ? 0 : *std::max_element(rowids.begin(), rowids.end());
    const bool dense = highest <= 4 * qint64(rowids.size()) + 100000 && std::none_of(rowids.begin(), rowids.end(), [](qint64 id) { return id < 0; });
    if (dense) {
        m_position.assign(size_t(highest + 1), -1);
        for (size_t i = 0; i < rowids.size(); ++i)
            m_position[size_t(rowids[i])] = int(i);
    } else {
        for (size_t i = 0; i < rowids.size(); ++i)
            m_sparse.emplace_back(rowids[i], int(i));
        std::sort(m_sparse.begin(), m_sparse.end());
    }

    std::vector<int> order(m_keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (m_wholeNumbers) {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const SortKey& x = m_keys[size_t(a)];
            const SortKey& y = m_keys[size_t(b)];
            return std::make_tuple(x.dayKey(), x.at, m_rows[a].qsoId) < std::make_tuple(y.dayKey(), y.at, m_rows[b].qsoId);
        });
    } else {
        // A key that is no whole number orders as SQLite orders mixed values: it sorts there.
        order.clear();
        SqliteStatement sorted = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                               + dayAndTimeOrder() + QStringLiteral(", q.[QSO ID]"));
        while (sorted.step())
            order.push_back(positionOf(sorted.value(0).toLongLong()));
    }
    keepInOrder(order, rowids);
    m_orders.insert(QStringLiteral("q.[QSO ID]"), std::move(order));
}

void BookRebuildQsos::keepInOrder(std::vector<int>& order, const std::vector<qint64>& rowids)
{
    // The rows are kept in the order of day, time and QSO ID, the order nearly every book walks
    // them in: a walk then reads memory front to back instead of jumping about a large log.
    const size_t n = size_t(m_rows.size());
    std::vector<char> placed(n, 0);
    for (const int at : order) {
        if (at < 0 || size_t(at) >= n || placed[size_t(at)])
            return; // not every row once: the rows stay in the table's order
        placed[size_t(at)] = 1;
    }
    if (order.size() != n)
        return;
    // The permutation applied in place, cycle by cycle: place i takes the row at order[i].
    std::fill(placed.begin(), placed.end(), 0);
    for (size_t i = 0; i < n; ++i) {
        if (placed[i])
            continue;
        BookRebuild::LoggedQso row = std::move(m_rows[qsizetype(i)]);
        const SortKey key = m_keys[i];
        size_t j = i;
        while (true) {
            placed[j] = 1;
            const size_t from = size_t(order[j]);
            if (from == i) {
                m_rows[qsizetype(j)] = std::move(row);
                m_keys[j] = key;
                break;
            }
            m_rows[qsizetype(j)] = std::move(m_rows[qsizetype(from)]);
            m_keys[j] = m_keys[from];
            j = from;
        }
    }
    // The table's order and the rowids now lead to the new places.
    m_tableOrder.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        m_tableOrder[size_t(order[i])] = int(i);
    if (m_sparse.empty()) {
        for (size_t i = 0; i < n; ++i)
            m_position[size_t(rowids[size_t(order[i])])] = int(i);
    } else {
        for (auto& [rowid, at] : m_sparse)
            at = m_tableOrder[size_t(at)];
    }
    m_tablePlace = order;
    for (size_t i = 0; i < n; ++i)
        order[i] = int(i);
}

BookRebuildQsos::~BookRebuildQsos() = default;

BookRebuild::SelectedQsos BookRebuildQsos::inTableOrder(const std::function<bool(const BookRebuild::LoggedQso&)>& test) const
{
    // The rows are tested front to back as they are kept, and the few that pass are put back in
    // the table's order.
    std::vector<int> at;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (test(m_rows[i]))
            at.push_back(int(i));
    }
    if (!m_tablePlace.empty())
        std::sort(at.begin(), at.end(), [&](int a, int b) { return m_tablePlace[size_t(a)] < m_tablePlace[size_t(b)]; });
    return BookRebuild::SelectedQsos(&m_rows, std::move(at));
}

int BookRebuildQsos::positionOf(qint64 rowid) const
{
    if (m_sparse.empty())
        return rowid >= 0 && rowid < qint64(m_position.size()) ? m_position[size_t(rowid)] : -1;
    const auto it = std::lower_bound(m_sparse.begin(), m_sparse.end(), std::make_pair(rowid, -1));
    return it != m_sparse.end() && it->first == rowid ? it->second : -1;
}

const std::vector<int>& BookRebuildQsos::order(const QString& orderTail)
{
    auto it = m_orders.find(orderTail);
    if (it != m_orders.end())
        return *it;
    std::vector<int> positions;
    positions.reserve(size_t(m_rows.size()));
    // The rules' tails of a Call ID or County ID before the QSO ID: the base order already
    // stands by day, time and QSO ID, so a stable sort on the one column keeps the QSO IDs in
    // order.
    const bool byCall = orderTail == QLatin1String("q.[Call ID], q.[QSO ID]");
    const bool byCounty = orderTail == QLatin1String("q.[County ID], q.[QSO ID]");
    if (m_wholeNumbers && (byCall || byCounty)) {
        positions = m_orders.value(QStringLiteral("q.[QSO ID]"));
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            const SortKey& x = m_keys[size_t(a)];
            const SortKey& y = m_keys[size_t(b)];
            const auto xTail = byCall ? x.callKey() : x.countyKey();
            const auto yTail = byCall ? y.callKey() : y.countyKey();
            return std::make_tuple(x.dayKey(), x.at, xTail) < std::make_tuple(y.dayKey(), y.at, yTail);
        });
        return *m_orders.insert(orderTail, std::move(positions));
    }
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                       + dayAndTimeOrder() + QStringLiteral(", ") + orderTail);
    while (st.step())
        positions.push_back(positionOf(st.value(0).toLongLong()));
    return *m_orders.insert(orderTail, std::move(positions));
}

BookRebuild::SelectedQsos BookRebuildQsos::select(const QString& where, const QVariantList& values, const QString& orderTail,
                                                  const std::function<bool(const BookRebuild::LoggedQso&)>& test)
{
    const std::vector<int>& positions = order(orderTail);
    std::vector<char> passes(size_t(m_rows.size()), 0);
    // Most conditions pass most of the log: one pass over the table beats a walk along an index
    // that visits each row again, and only which rows pass matters here, not their order.
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT q.rowid FROM [QSO - Master] AS q NOT INDEXED WHERE ") + where);
    st.bindAll(values);
    qsizetype count = 0;
    while (st.step()) {
        const int at = positionOf(st.value(0).toLongLong());
        if (at >= 0 && !passes[size_t(at)]) {
            passes[size_t(at)] = 1;
            ++count;
        }
    }
    std::vector<int> rows;
    rows.reserve(size_t(count));
    for (const int at : positions) {
        if (at >= 0 && passes[size_t(at)] && (!test || test(m_rows[at])))
            rows.push_back(at);
    }
    return BookRebuild::SelectedQsos(&m_rows, std::move(rows));
}

BookRebuild::SelectedQsos BookRebuildQsos::select(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail,
                                                  const QDate& firstDay, const QDate& lastDay)
{
    const std::vector<int>& positions = order(orderTail);
    auto from = positions.begin();
    auto to = positions.end();
    // Kept in the order of their days, the rows of a window of days lie together: the walk
    // starts at its first day and stops after its last.
    if (m_plainDaysAndTimes && m_tableOrder.size() == size_t(m_rows.size()) && orderTail == QLatin1String("q.[QSO ID]")
        && (firstDay.isValid() || lastDay.isValid())) {
        auto dayOf = [&](int at) { return m_keys[size_t(at)].dayKey(); };
        if (firstDay.isValid())
            from = std::partition_point(positions.begin(), positions.end(), [&](int at) { return dayOf(at) < std::make_pair(true, firstDay.toJulianDay()); });
        if (lastDay.isValid())
            to = std::partition_point(from, positions.end(), [&](int at) { return dayOf(at) <= std::make_pair(true, lastDay.toJulianDay()); });
    }
    std::vector<int> rows;
    for (auto it = from; it < to; ++it) {
        const int at = *it;
        if (at >= 0 && test(m_rows[at]))
            rows.push_back(at);
    }
    return BookRebuild::SelectedQsos(&m_rows, std::move(rows));
}
