// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookRebuildQsos.h"
#include "books/BookFilterRules.h"
#include "books/UsaPaBooks.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/HugePageHeap.h"
#include "platform/SqliteDatabase.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <tuple>


namespace {

// Day and time as numbers (the Julian day, the second of the day), which sort and convert
// cheaply on a large log.
QString dayAndTimeColumns()
{
    return clsQSO::DayNumberSql() + QStringLiteral(" AS [Day], CAST(strftime('%s', ") + clsQSO::TimeOfDaySql()
           + QStringLiteral(") AS INTEGER) % 86400 AS [At]");
}

} // namespace

namespace {

// The columns of a read QSO, with the given two in the places of its day and time.
QString columnsWith(const QString& dayAndTime)
{
    return QStringLiteral("q.[QSO ID], q.[Call ID], q.[Call], q.[County ID], q.[County ID - Mine], ") + dayAndTime
           + QStringLiteral(", upper(trim(q.[Operation - Mine])) = 'M', q.[Band], q.[Mode], q.[Operation - Mine], ") + clsQSO::DaySql()
           + QStringLiteral(", q.[Operation - His]");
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

const QString& BookRebuild::LoggedQso::noText()
{
    static const QString none;
    return none;
}

namespace {

// A text's key in the pool: a text of up to eight bytes (a band, a mode, most calls) is its own
// key, its bytes side by side, so equal keys of equal length are equal texts; a longer one is
// hashed. Mixed into a slot by slotOf().
quint64 keyOfBytes(const char* utf8, int bytes)
{
    if (bytes <= 8) {
        quint64 key = 0;
        std::memcpy(&key, utf8, size_t(bytes));
        return key;
    }
    quint64 hash = 14695981039346656037ull;
    for (int n = 0; n < bytes; ++n)
        hash = (hash ^ quint8(utf8[n])) * 1099511628211ull;
    return hash;
}

size_t slotOf(quint64 key, size_t mask)
{
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

const QString* BookRebuildQsos::TextPool::text(const SqliteStatement& st, int i)
{
    sqlite3_stmt* h = st.handle();
    const int type = sqlite3_column_type(h, i);
    if (type == SQLITE_NULL)
        return &BookRebuild::LoggedQso::noText();
    if (type != SQLITE_TEXT)
        return text(st.value(i).toString());
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
    return find(utf8, sqlite3_column_bytes(h, i), nullptr);
}

const QString* BookRebuildQsos::TextPool::text(const SqliteStatement& st, int i, int& hint)
{
    sqlite3_stmt* h = st.handle();
    if (sqlite3_column_type(h, i) != SQLITE_TEXT)
        return text(st, i);
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
    const int bytes = sqlite3_column_bytes(h, i);
    if (hint >= 0) {
        const Entry& e = m_entries[size_t(hint)];
        if (e.bytes == quint32(bytes) && std::memcmp(m_bytes.data() + e.at, utf8, size_t(bytes)) == 0)
            return e.text;
    }
    return find(utf8, bytes, nullptr, &hint);
}

const QString* BookRebuildQsos::TextPool::text(const SqliteStatement& st, int i, std::array<Hint, 2>& hints)
{
    sqlite3_stmt* h = st.handle();
    if (sqlite3_column_type(h, i) != SQLITE_TEXT)
        return text(st, i);
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
    const int bytes = sqlite3_column_bytes(h, i);
    // A text of up to eight bytes is its key: the hint alone tells it, the pool's entries and
    // bytes left where they lie. A longer one is compared byte by byte once its key agrees.
    const quint64 key = keyOfBytes(utf8, bytes);
    for (size_t n = 0; n < hints.size(); ++n) {
        const Hint& hint = hints[n];
        if (!hint.text || hint.key != key || hint.bytes != quint32(bytes))
            continue;
        if (bytes > 8 && std::memcmp(m_bytes.data() + m_entries[size_t(hint.found)].at, utf8, size_t(bytes)) != 0)
            continue;
        if (n != 0)
            std::swap(hints[0], hints[n]);
        return hints[0].text;
    }
    int found = -1;
    const QString* t = find(utf8, bytes, nullptr, &found);
    hints[1] = hints[0];
    hints[0] = Hint{key, t, found, quint32(bytes)};
    return t;
}

const QString* BookRebuildQsos::TextPool::text(const SqliteStatement& st, int i, Recent& recent)
{
    sqlite3_stmt* h = st.handle();
    if (sqlite3_column_type(h, i) != SQLITE_TEXT)
        return text(st, i);
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
    const int bytes = sqlite3_column_bytes(h, i);
    if (bytes > 8)
        return find(utf8, bytes, nullptr);
    // A few places of the column's own, each for the text whose key falls there last.
    const quint64 key = keyOfBytes(utf8, bytes);
    static_assert((Recent::Size & (Recent::Size - 1)) == 0, "a place is the mixed key's bits under a mask");
    const size_t at = slotOf(key, Recent::Size - 1);
    if (recent.found[at] >= 0 && recent.keys[at] == key && recent.bytes[at] == quint8(bytes))
        return m_entries[size_t(recent.found[at])].text;
    int found = -1;
    const QString* t = find(utf8, bytes, nullptr, &found);
    recent.keys[at] = key;
    recent.bytes[at] = quint8(bytes);
    recent.found[at] = found;
    return t;
}

const QString* BookRebuildQsos::TextPool::text(const QString& text)
{
    if (text.isNull())
        return &BookRebuild::LoggedQso::noText();
    const QByteArray utf8 = text.toUtf8();
    return find(utf8.constData(), int(utf8.size()), &text);
}

const QString* BookRebuildQsos::TextPool::find(const char* utf8, int bytes, const QString* made, int* found)
{
    // A log's calls, bands and modes are short and repeat: their bytes find them.
    const quint64 hash = keyOfBytes(utf8, bytes);
    if (m_slots.empty())
        m_slots.assign(1024, -1);
    size_t mask = m_slots.size() - 1;
    size_t slot = slotOf(hash, mask);
    while (m_slots[slot] >= 0) {
        const Entry& e = m_entries[size_t(m_slots[slot])];
        if (e.hash == hash && e.bytes == quint32(bytes) && (bytes <= 8 || std::memcmp(m_bytes.data() + e.at, utf8, size_t(bytes)) == 0)) {
            if (found)
                *found = m_slots[slot];
            return e.text;
        }
        slot = (slot + 1) & mask;
    }
    m_texts.push_back(made ? *made : QString::fromUtf8(utf8, bytes));
    if (found)
        *found = int(m_entries.size());
    m_slots[slot] = int(m_entries.size());
    m_entries.push_back({hash, quint32(m_bytes.size()), quint32(bytes), &m_texts.back()});
    m_bytes.append(utf8, size_t(bytes));
    if (m_entries.size() * 2 > m_slots.size()) {
        m_slots.assign(m_slots.size() * 2, -1);
        mask = m_slots.size() - 1;
        for (size_t n = 0; n < m_entries.size(); ++n) {
            size_t at = slotOf(m_entries[n].hash, mask);
            while (m_slots[at] >= 0)
                at = (at + 1) & mask;
            m_slots[at] = int(n);
        }
    }
    return &m_texts.back();
}

namespace {

// Day and time of day as dayAndTimeColumns() gives them for a stored date and time: the time
// read here as the statements' time_of_day() reads it, the day worked out here for a plain
// "YYYY-MM-DD" and asked of the database for any other, so a run reads the log without SQLite's
// date functions on every row.
class DayAndTime
{
public:
    explicit DayAndTime(SqliteDatabase& log)
        : m_ask(log.prepare(QStringLiteral("SELECT ") + dayAndTimeColumns() + QStringLiteral(", ") + clsQSO::DaySql()
                            + QStringLiteral(" FROM (SELECT ?1 AS [Date], ?2 AS [Time]) AS q")))
    {
    }

    // The day (nullopt for none) and the second of the day of the row's date and time columns,
    // and its day's text as clsQSO::DaySql() gives it (none for no day). True when the date was
    // "YYYY-MM-DD" and no more. timeRead tells whether the time stands for a time of day (else
    // the second is 0, the start of the day).
    bool read(sqlite3_stmt* row, int dateColumn, int timeColumn, BookRebuildQsos::TextPool& texts, std::optional<qint64>& day, qint64& at,
              bool& timeRead, const QString*& dayText)
    {
        const Cell date = cellOf(row, dateColumn);
        const std::optional<int> second = secondOf(row, timeColumn);
        timeRead = second.has_value();
        at = second.value_or(0);
        // Rows of one day mostly follow one another: a date text the same as the row before's
        // is that row's day.
        if (m_sameDay && date.type == SQLITE_TEXT && date.bytes == m_sameDayBytes && std::memcmp(date.text, m_sameDayText, size_t(date.bytes)) == 0) {
            day = m_sameDay;
            dayText = m_sameDayShown;
            return date.bytes == 10;
        }
        if (const std::optional<qint64> quickDay = dayOf(date)) {
            day = quickDay;
            dayText = quickDayText(date, texts);
            if (dayText && date.bytes <= int(sizeof m_sameDayText)) {
                std::memcpy(m_sameDayText, date.text, size_t(date.bytes));
                m_sameDayBytes = date.bytes;
                m_sameDay = quickDay;
                m_sameDayShown = dayText;
            }
            return date.bytes == 10;
        }
        sqlite3_stmt* ask = m_ask.handle();
        sqlite3_bind_value(ask, 1, sqlite3_column_value(row, dateColumn));
        sqlite3_bind_null(ask, 2);
        if (!m_ask.step())
            throw std::runtime_error("The day of a QSO could not be read");
        day = sqlite3_column_type(ask, 0) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(sqlite3_column_int64(ask, 0));
        dayText = askedDayText(ask, texts);
        m_ask.reset();
        return false;
    }

private:
    // A column's type and, for a text, its bytes.
    struct Cell
    {
        int type = SQLITE_NULL;
        const unsigned char* text = nullptr;
        int bytes = 0;
    };
    static Cell cellOf(sqlite3_stmt* row, int column)
    {
        Cell c;
        c.type = sqlite3_column_type(row, column);
        if (c.type == SQLITE_TEXT) {
            c.text = sqlite3_column_text(row, column);
            c.bytes = sqlite3_column_bytes(row, column);
        }
        return c;
    }
    // The day's text of a text date that dayOf() reads, the day before kept, as rows of one day
    // often follow one another.
    const QString* quickDayText(const Cell& date, BookRebuildQsos::TextPool& texts)
    {
        const auto* text = reinterpret_cast<const char*>(date.text);
        const int bytes = 10;
        if (m_lastDay && bytes == m_lastBytes && std::memcmp(text, m_last, size_t(bytes)) == 0)
            return m_lastDay;
        std::memcpy(m_last, text, size_t(bytes));
        m_lastBytes = bytes;
        m_lastDay = texts.text(QString::fromLatin1(text, bytes));
        return m_lastDay;
    }
    static const QString* askedDayText(sqlite3_stmt* ask, BookRebuildQsos::TextPool& texts)
    {
        if (sqlite3_column_type(ask, 2) == SQLITE_NULL)
            return &BookRebuild::LoggedQso::noText();
        return texts.text(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ask, 2)), sqlite3_column_bytes(ask, 2)));
    }
    // The Julian day number of a text date, read as every reader reads it (StoredDayText).
    static std::optional<qint64> dayOf(const Cell& c)
    {
        if (c.type != SQLITE_TEXT)
            return std::nullopt;
        const QDate day = StoredDayText::dayOf(QByteArrayView(c.text, c.bytes));
        return day.isValid() ? std::optional<qint64>(day.toJulianDay()) : std::nullopt;
    }
    // The second of the day the column's text stands for, as time_of_day() reads it.
    static std::optional<int> secondOf(sqlite3_stmt* row, int column)
    {
        if (sqlite3_column_type(row, column) == SQLITE_NULL)
            return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return TimeOfDayText::secondOf(QByteArrayView(text, sqlite3_column_bytes(row, column)));
    }

    SqliteStatement m_ask;
    // The last date text dayOf() read, with its day and its day's text.
    unsigned char m_sameDayText[32] = {};
    int m_sameDayBytes = 0;
    std::optional<qint64> m_sameDay;
    const QString* m_sameDayShown = nullptr;
    char m_last[10] = {};
    int m_lastBytes = 0;
    const QString* m_lastDay = nullptr;
};

// A whole-number column of the type given as SqliteStatement::value(i).toLongLong() reads it.
qint64 numberOf(const SqliteStatement& st, int i, int type)
{
    if (type == SQLITE_INTEGER)
        return sqlite3_column_int64(st.handle(), i);
    return type == SQLITE_NULL ? 0 : st.value(i).toLongLong();
}

// An operation as the books' one text rule reads it: 'M' mobile, 'P' portable, 0 any other.
char operationOf(const SqliteStatement& st, int i)
{
    sqlite3_stmt* h = st.handle();
    const int type = sqlite3_column_type(h, i);
    if (type == SQLITE_NULL)
        return 0;
    if (type == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(h, i);
        int from = 0;
        int to = sqlite3_column_bytes(h, i);
        while (from < to && text[from] == ' ')
            ++from;
        while (to > from && text[to - 1] == ' ')
            --to;
        if (to - from != 1)
            return 0;
        const unsigned char c = text[from] & ~0x20; // an ASCII letter in upper case
        return c == 'M' || c == 'P' ? char(c) : 0;
    }
    const QString text = st.value(i).toString();
    return BookFilterRules::IsMobile(text) ? 'M' : BookFilterRules::IsMobileOrPortable(text) ? 'P' : 0;
}

// The first five columns of either read: QSO ID, Call ID, Call, County ID, County ID - Mine.
// With callHints, the two call texts each Call ID last had are tried first: a station is mostly
// logged under one call, now and then with "/M" after it. True when the QSO ID is a whole
// number and the other three numbers are whole numbers or Null.
bool readIdsAndCall(BookRebuild::LoggedQso& r, const SqliteStatement& st, BookRebuildQsos::TextPool& texts,
                    std::vector<std::array<BookRebuildQsos::TextPool::Hint, 2>>* callHints = nullptr)
{
    sqlite3_stmt* h = st.handle();
    const int qsoIdType = sqlite3_column_type(h, QsoId);
    const int callIdType = sqlite3_column_type(h, CallId);
    const int hisType = sqlite3_column_type(h, County);
    const int mineType = sqlite3_column_type(h, CountyMine);
    r.qsoId = numberOf(st, QsoId, qsoIdType);
    r.callId = numberOf(st, CallId, callIdType);
    constexpr qint64 HintedCallIds = 1 << 20;
    if (callHints && callIdType == SQLITE_INTEGER && r.callId >= 0 && r.callId < HintedCallIds) {
        if (size_t(r.callId) >= callHints->size())
            callHints->resize(size_t(r.callId) + 1);
        r.callText = texts.text(st, Call, (*callHints)[size_t(r.callId)]);
    } else {
        r.callText = texts.text(st, Call);
    }
    r.his = numberOf(st, County, hisType);
    r.mine = numberOf(st, CountyMine, mineType);
    r.hasCallId = callIdType != SQLITE_NULL;
    r.hasHis = hisType != SQLITE_NULL;
    r.hasMine = mineType != SQLITE_NULL;
    auto nullOrWhole = [](int type) { return type == SQLITE_NULL || type == SQLITE_INTEGER; };
    return qsoIdType == SQLITE_INTEGER && nullOrWhole(callIdType) && nullOrWhole(hisType) && nullOrWhole(mineType);
}

// The day's text of the last row read as a date, with that date.
struct LastDayDate
{
    const QString* text = nullptr;
    QDate date;
    int operationHint = -1; // the place in the pool of the last operation text read
};

// Both operations' marks of a row, the prefix books' self credit by the day's text (with
// lastDay, the date of a day's text the same as the last row's is not read again).
void markOperations(BookRebuild::LoggedQso& r, const SqliteStatement& st, int hisColumn, int mineColumn, LastDayDate* lastDay = nullptr,
                    BookRebuildQsos::TextPool* texts = nullptr)
{
    const char his = operationOf(st, hisColumn);
    const char mine = operationOf(st, mineColumn);
    r.hisMobile = his == 'M';
    r.hisMobileOrPortable = his != 0;
    r.mobileMine = mine == 'M';
    // Only "M" or "P" can earn it: the day is read as a date for those alone.
    if (mine == 0)
        return;
    if (!lastDay) {
        r.prefixSelfCredit = UsaPaBooks::SelfCreditQso(st.value(mineColumn).toString(), QDate::fromString(r.day(), Qt::ISODate));
        return;
    }
    if (lastDay->text != r.dayText) {
        lastDay->text = r.dayText;
        lastDay->date = QDate::fromString(r.day(), Qt::ISODate);
    }
    // My operation's text from the run's pool, where the few a log holds are made once.
    r.prefixSelfCredit = UsaPaBooks::SelfCreditQso(texts ? *texts->text(st, mineColumn, lastDay->operationHint) : st.value(mineColumn).toString(), lastDay->date);
}

} // namespace

BookRebuild::LoggedQso BookRebuildQsos::rowOf(const SqliteStatement& st, TextPool& texts)
{
    sqlite3_stmt* h = st.handle();
    BookRebuild::LoggedQso r;
    readIdsAndCall(r, st, texts);
    r.date = sqlite3_column_type(h, Day) == SQLITE_NULL ? QDate() : QDate::fromJulianDay(sqlite3_column_int64(h, Day));
    r.at = qint32(int(sqlite3_column_int64(h, At)));
    r.bandText = texts.text(st, Band);
    r.modeText = texts.text(st, Mode);
    r.dayText = texts.text(st, DayText);
    markOperations(r, st, OperationHis, OperationMine);
    // The column of a selection of my own mobile QSOs, as the rules' queries read it.
    r.mobileMine = sqlite3_column_int64(h, MobileMine) != 0;
    return r;
}

namespace {

// The columns a run orders its rows by, each a whole number (or Null) as SQLite orders them
// among others of its column: Null first.
std::pair<bool, qint64> dayKey(const BookRebuild::LoggedQso& q)
{
    return {q.date.isValid(), q.date.isValid() ? q.date.toJulianDay() : 0};
}

} // namespace

namespace {

// A sort key of day, time of day and place that orders as dayKey() and the second of the day do
// where it differs (a day from 0 to 2^45 and a second below 2^17, as every day and time SQLite
// gives), and ties otherwise: half the size of the row's own keys, so a large log sorts in half
// the memory, and ties are put to those keys.
struct DayKey
{
    quint64 when;
    qint32 place;
};

quint64 whenOf(const BookRebuild::LoggedQso& r)
{
    constexpr qint64 LastSecond = (1 << 17) - 1;
    constexpr qint64 LastDay = (qint64(1) << 45) - 1;
    constexpr quint64 Valid = quint64(1) << 63;
    const quint64 second = quint64(std::clamp<qint64>(r.at, 0, LastSecond));
    if (!r.date.isValid())
        return second;
    const qint64 day = r.date.toJulianDay();
    if (day < 0)
        return Valid;
    if (day > LastDay)
        return Valid | (quint64(LastDay) << 17) | quint64(LastSecond);
    return Valid | (quint64(day) << 17) | second;
}

} // namespace

BookRebuildQsos::BookRebuildQsos(SqliteDatabase& log, qint64 qsos)
    : m_log(log)
{
    // Read in the table's own order and sorted here by day, time and QSO ID: sorting in SQLite
    // moves every read column through its sorter.
    const qsizetype expected = qsos >= 0 ? qsos : m_log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
    m_rows.reserve(expected);
    // A large log's rows are one block beyond the room a run keeps in 2 MB pages.
    HugePageHeap::adviseLargeBlock(m_rows.constData(), size_t(m_rows.capacity()) * sizeof(BookRebuild::LoggedQso));
    // Rowids run from 1 up, with gaps where QSOs were deleted: a table by rowid is compact. Far
    // apart, they are looked up in sorted order instead.
    if (const auto bounds = rowidBounds(m_log)) {
        const auto [lowest, highest] = *bounds;
        if (lowest >= 0 && highest <= 4 * qint64(expected) + 100000)
            m_position.assign(size_t(highest + 1), -1);
    }
    const bool dense = !m_position.empty();
    DayAndTime dayAndTime(m_log);
    std::vector<std::array<TextPool::Hint, 2>> callHints; // by Call ID, its last two call texts
    TextPool::Recent bands;     // the band texts read last, as for the mode
    TextPool::Recent modes;
    LastDayDate lastDay;        // the date of the last mobile row's day
    // The YL marks come from the shared database's [YLs], read once; a log without it reads no
    // marks, and one that holds other than whole numbers is asked by the database row by row.
    QSet<qint64> yls;
    QString ylColumn = QStringLiteral("0");
    try {
        SqliteStatement y = m_log.prepare(QStringLiteral("SELECT [Call ID] FROM [YLs]"));
        while (y.step()) {
            const int type = sqlite3_column_type(y.handle(), 0);
            if (type == SQLITE_INTEGER)
                yls.insert(sqlite3_column_int64(y.handle(), 0));
            else if (type != SQLITE_NULL)
                ylColumn = QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [YLs])");
        }
    } catch (const std::exception&) {
        m_ylsRead = false;
    }
    const bool ylsAsked = ylColumn != QLatin1String("0");
    // Call IDs of a directory's size are marked in a table by number instead.
    constexpr qint64 MarkedCallIds = qint64(1) << 22;
    std::vector<char> ylMarks;
    const bool ylsMarked = !ylsAsked && std::all_of(yls.cbegin(), yls.cend(), [](qint64 id) { return id >= 0 && id < MarkedCallIds; });
    if (ylsMarked) {
        for (const qint64 id : std::as_const(yls)) {
            if (size_t(id) >= ylMarks.size())
                ylMarks.resize(size_t(id) + 1, 0);
            ylMarks[size_t(id)] = 1;
        }
    }
    auto isYl = [&](qint64 callId) {
        if (!ylsMarked)
            return yls.contains(callId);
        return callId >= 0 && callId < qint64(ylMarks.size()) && ylMarks[size_t(callId)] != 0;
    };
    // The stored columns alone: each is read here as the rules' queries would read it.
    // The first five as readIdsAndCall() reads them.
    enum Read { ReadQsoId, ReadCallId, ReadCall, ReadCounty, ReadCountyMine, ReadDate, ReadTime, ReadBand, ReadMode, ReadOperationMine, ReadOperationHis, ReadRowid, ReadYl };
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT q.[QSO ID], q.[Call ID], q.[Call], q.[County ID], q.[County ID - Mine], q.[Date], q.[Time], q.[Band], "
                                                      "q.[Mode], q.[Operation - Mine], q.[Operation - His], q.rowid, ")
                                       + ylColumn + QStringLiteral(" FROM [QSO - Master] AS q"));
    sqlite3_stmt* h = st.handle();
    // The sort keys of day and time, made as the rows are read (used while the numbers are whole).
    std::vector<DayKey> keys;
    keys.reserve(size_t(expected));
    // Megabytes for a large log, written row by row: 2 MB pages, as for the rows.
    HugePageHeap::adviseLargeBlock(keys.data(), keys.capacity() * sizeof(DayKey));
    while (st.step()) {
        std::optional<qint64> day;
        qint64 at = 0;
        bool timeRead = false;
        const int place = int(m_rows.size());
        BookRebuild::LoggedQso& r = m_rows.emplace_back();
        m_plainDaysAndTimes = dayAndTime.read(h, ReadDate, ReadTime, m_texts, day, at, timeRead, r.dayText) && m_plainDaysAndTimes;
        const bool whole = readIdsAndCall(r, st, m_texts, &callHints);
        r.date = day ? QDate::fromJulianDay(*day) : QDate();
        r.bandText = m_texts.text(st, ReadBand, bands);
        r.modeText = m_texts.text(st, ReadMode, modes);
        markOperations(r, st, ReadOperationHis, ReadOperationMine, &lastDay, &m_texts);
        r.minute = timeRead ? qint16(at / 60) : qint16(-1);
        // With every number whole or Null, a Call ID that is not Null is a whole number.
        const bool callWhole = r.hasCallId && (whole || sqlite3_column_type(h, ReadCallId) == SQLITE_INTEGER);
        r.yl = ylsAsked ? sqlite3_column_int64(h, ReadYl) != 0 : callWhole && isYl(r.callId);
        r.at = qint32(at);
        keys.push_back({whenOf(r), qint32(place)});
        m_wholeNumbers = whole && m_wholeNumbers;
        const qint64 rowid = sqlite3_column_int64(h, ReadRowid);
        if (dense && rowid >= 0 && rowid < qint64(m_position.size()))
            m_position[size_t(rowid)] = place;
        else
            m_sparse.emplace_back(rowid, place);
    }
    if (!m_sparse.empty()) {
        // A rowid beyond those counted before the read (the table grew meanwhile): every row is
        // looked up in sorted order.
        for (size_t rowid = 0; rowid < m_position.size(); ++rowid) {
            if (m_position[rowid] >= 0)
                m_sparse.emplace_back(qint64(rowid), m_position[rowid]);
        }
        m_position.clear();
        m_position.shrink_to_fit();
        std::sort(m_sparse.begin(), m_sparse.end());
    }

    std::vector<int> order(size_t(m_rows.size()));
    if (m_wholeNumbers) {
        // The keys are sorted side by side rather than looked up in the rows for each
        // comparison; equal keys keep the table's order.
        std::sort(keys.begin(), keys.end(), [&](const DayKey& x, const DayKey& y) {
            if (x.when != y.when)
                return x.when < y.when;
            const BookRebuild::LoggedQso& a = m_rows[x.place];
            const BookRebuild::LoggedQso& b = m_rows[y.place];
            return std::make_tuple(dayKey(a), a.at, a.qsoId, x.place) < std::make_tuple(dayKey(b), b.at, b.qsoId, y.place);
        });
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].place;
        keys = {};
    } else {
        // A key that is no whole number orders as SQLite orders mixed values: it sorts there.
        keys = {};
        order.clear();
        SqliteStatement sorted = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                               + dayAndTimeOrder() + QStringLiteral(", q.[QSO ID]"));
        while (sorted.step())
            order.push_back(positionOf(sorted.value(0).toLongLong()));
    }
    keepInOrder(order);
    // Moved in: QHash::insert() would copy a list of every row.
    m_orders.emplace(QStringLiteral("q.[QSO ID]"), std::move(order));
}

void BookRebuildQsos::keepInOrder(std::vector<int>& order)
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
        size_t j = i;
        while (true) {
            placed[j] = 1;
            const size_t from = size_t(order[j]);
            if (from == i) {
                m_rows[qsizetype(j)] = std::move(row);
                break;
            }
            m_rows[qsizetype(j)] = std::move(m_rows[qsizetype(from)]);
            j = from;
        }
    }
    // The table's order and the rowids now lead to the new places.
    m_tableOrder.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        m_tableOrder[size_t(order[i])] = int(i);
    for (int& at : m_position) {
        if (at >= 0)
            at = m_tableOrder[size_t(at)];
    }
    for (auto& [rowid, at] : m_sparse)
        at = m_tableOrder[size_t(at)];
    m_tablePlace = order;
    for (size_t i = 0; i < n; ++i)
        order[i] = int(i);
}

BookRebuildQsos::~BookRebuildQsos() = default;

BookRebuild::SelectedQsos BookRebuildQsos::all() const
{
    // Kept in that order, the rows are taken as they lie, without a list of their places.
    if (m_tableOrder.size() == size_t(m_rows.size()))
        return BookRebuild::SelectedQsos(&m_rows);
    return BookRebuild::SelectedQsos(&m_rows, m_orders.value(QStringLiteral("q.[QSO ID]")));
}

std::optional<std::pair<qint64, qint64>> BookRebuildQsos::rowidBounds(SqliteDatabase& log)
{
    // min() and max() in one select step through the whole table; each on its own is read from
    // one end of it.
    SqliteStatement bounds = log.prepare(QStringLiteral("SELECT (SELECT min(rowid) FROM [QSO - Master]), (SELECT max(rowid) FROM [QSO - Master])"));
    if (!bounds.step() || sqlite3_column_type(bounds.handle(), 0) == SQLITE_NULL)
        return std::nullopt;
    return std::make_pair(sqlite3_column_int64(bounds.handle(), 0), sqlite3_column_int64(bounds.handle(), 1));
}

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

int BookRebuildQsos::keyOf(const QString* text)
{
    auto it = m_keyOfText.constFind(text);
    if (it != m_keyOfText.constEnd())
        return *it;
    const QString key = text->isNull() ? QString(QLatin1String("")) : QsoText::key(*text);
    auto known = m_keyNumbers.constFind(key);
    if (known == m_keyNumbers.constEnd()) {
        known = m_keyNumbers.insert(key, int(m_keyTexts.size()));
        m_keyTexts.push_back(key);
    }
    m_keyOfText.insert(text, *known);
    return *known;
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
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                       + dayAndTimeOrder() + QStringLiteral(", ") + orderTail);
    while (st.step())
        positions.push_back(positionOf(st.value(0).toLongLong()));
    return *m_orders.emplace(orderTail, std::move(positions));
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
        auto dayOf = [&](int at) { return dayKey(m_rows[at]); };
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

namespace {

// By place in the rows, the number of the text (or pair of texts) the field holds, with one row
// of each: the rows' texts are places in the run's pool, so equal texts are one place.
template <typename Key, typename KeyOf>
void numberRows(const QList<BookRebuild::LoggedQso>& rows, KeyOf keyOf, std::vector<int>& numberOf, std::vector<int>& rowOf)
{
    if (!numberOf.empty() || rows.isEmpty())
        return;
    QHash<Key, int> numbers;
    numberOf.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Key key = keyOf(rows[i]);
        auto it = numbers.constFind(key);
        if (it == numbers.constEnd()) {
            it = numbers.insert(key, int(rowOf.size()));
            rowOf.push_back(int(i));
        }
        numberOf.push_back(*it);
    }
}

} // namespace

BookRebuild::SelectedQsos BookRebuildQsos::selectByBandAndMode(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail)
{
    using Pair = std::pair<const QString*, const QString*>;
    numberRows<Pair>(m_rows, [](const BookRebuild::LoggedQso& q) { return Pair(q.bandText, q.modeText); }, m_pairOf, m_pairRow);
    std::vector<char> passes(m_pairRow.size());
    for (size_t p = 0; p < m_pairRow.size(); ++p)
        passes[p] = test(std::as_const(m_rows)[m_pairRow[p]]) ? 1 : 0;
    std::vector<int> rows;
    for (const int at : order(orderTail)) {
        if (at >= 0 && passes[size_t(m_pairOf[size_t(at)])])
            rows.push_back(at);
    }
    return BookRebuild::SelectedQsos(&m_rows, std::move(rows));
}

BookRebuild::SelectedQsos BookRebuildQsos::selectByCall(const std::function<bool(const BookRebuild::LoggedQso&)>& callTest,
                                                        const std::function<bool(const BookRebuild::LoggedQso&)>& rowTest, const QString& orderTail)
{
    numberRows<const QString*>(m_rows, [](const BookRebuild::LoggedQso& q) { return q.callText; }, m_callOf, m_callRow);
    std::vector<char> passes(m_callRow.size());
    for (size_t c = 0; c < m_callRow.size(); ++c)
        passes[c] = callTest(std::as_const(m_rows)[m_callRow[c]]) ? 1 : 0;
    std::vector<int> rows;
    for (const int at : order(orderTail)) {
        if (at >= 0 && passes[size_t(m_callOf[size_t(at)])] && (!rowTest || rowTest(std::as_const(m_rows)[at])))
            rows.push_back(at);
    }
    return BookRebuild::SelectedQsos(&m_rows, std::move(rows));
}

const std::vector<std::vector<int>>& BookRebuildQsos::rowsByCallClass(const QString& name, int classes, const std::function<int(const QString& call)>& classOf)
{
    auto known = m_callClasses.constFind(name);
    if (known != m_callClasses.constEnd())
        return *known;
    numberRows<const QString*>(m_rows, [](const BookRebuild::LoggedQso& q) { return q.callText; }, m_callOf, m_callRow);
    std::vector<int> classOfCall(m_callRow.size());
    for (size_t c = 0; c < m_callRow.size(); ++c) {
        const int k = classOf(std::as_const(m_rows)[m_callRow[c]].call());
        classOfCall[c] = k >= 0 && k < classes ? k : -1;
    }
    std::vector<std::vector<int>> rows(size_t(std::max(classes, 0)));
    for (const int at : order(QStringLiteral("q.[QSO ID]"))) {
        if (at < 0)
            continue;
        const int k = classOfCall[size_t(m_callOf[size_t(at)])];
        if (k >= 0)
            rows[size_t(k)].push_back(at);
    }
    return *m_callClasses.emplace(name, std::move(rows));
}
