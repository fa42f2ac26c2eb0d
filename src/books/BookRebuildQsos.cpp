#include "books/BookRebuildQsos.h"
#include "platform/SqliteDatabase.h"

#include <QHash>
#include <algorithm>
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

QString BookRebuildQsos::columns()
{
    return QStringLiteral("q.[QSO ID], q.[Call ID], q.[Call], q.[County ID], q.[County ID - Mine], ") + dayAndTimeColumns()
           + QStringLiteral(", upper(trim(q.[Operation - Mine])) = 'M', q.[Band]");
}

QString BookRebuildQsos::dayAndTimeOrder()
{
    return QStringLiteral("[Day], [At]");
}

BookRebuild::LoggedQso BookRebuildQsos::rowOf(const SqliteStatement& st)
{
    BookRebuild::LoggedQso r;
    r.qsoId = st.value(0).toLongLong();
    r.callId = st.value(1).toLongLong();
    r.call = st.value(2).toString();
    r.his = st.value(3).toLongLong();
    r.mine = st.value(4).toLongLong();
    const QVariant day = st.value(5);
    r.date = day.isNull() ? QDate() : QDate::fromJulianDay(day.toLongLong());
    r.moment = BookRebuild::momentKey(r.date, int(st.value(6).toLongLong()) * 1000);
    r.mobileMine = st.value(7).toLongLong() != 0;
    r.band = st.value(8).toString();
    return r;
}

namespace {

// A whole number as SQLite orders it among others of its column: Null first.
struct OrderedNumber
{
    bool present = false;
    qint64 value = 0;

    // Null, or a whole number; false for a text or real, which orders otherwise.
    bool read(const QVariant& v)
    {
        present = !v.isNull();
        value = v.toLongLong();
        return !present || v.typeId() == QMetaType::LongLong;
    }
    auto key() const { return std::make_pair(present, value); }
};

} // namespace

struct BookRebuildQsos::SortKey
{
    OrderedNumber day;
    qint64 at = 0;
    OrderedNumber callId;
    OrderedNumber county;
    qint64 qsoId = 0;
};

BookRebuildQsos::BookRebuildQsos(SqliteDatabase& log)
    : m_log(log)
{
    // Read in the table's own order and sorted here by day, time and QSO ID: sorting in SQLite
    // moves every read column through its sorter.
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT ") + columns() + QStringLiteral(", q.rowid, q.[Call ID], q.[County ID] FROM [QSO - Master] AS q"));
    QList<BookRebuild::LoggedQso> read;
    std::vector<SortKey> keys;
    std::vector<qint64> rowids;
    while (st.step()) {
        read << rowOf(st);
        SortKey k;
        m_wholeNumbers = k.day.read(st.value(5)) && m_wholeNumbers;
        k.at = st.value(6).toLongLong();
        m_wholeNumbers = st.value(0).typeId() == QMetaType::LongLong && k.callId.read(st.value(10)) && k.county.read(st.value(11)) && m_wholeNumbers;
        k.qsoId = read.last().qsoId;
        keys.push_back(k);
        rowids.push_back(st.value(9).toLongLong());
    }
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const SortKey& x = keys[size_t(a)];
        const SortKey& y = keys[size_t(b)];
        return std::make_tuple(x.day.key(), x.at, x.qsoId) < std::make_tuple(y.day.key(), y.at, y.qsoId);
    });
    if (!m_wholeNumbers) {
        // A key that is no whole number orders as SQLite orders mixed values: it sorts there.
        order.clear();
        QHash<qint64, int> at;
        for (size_t i = 0; i < rowids.size(); ++i)
            at.insert(rowids[i], int(i));
        SqliteStatement sorted = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                               + dayAndTimeOrder() + QStringLiteral(", q.[QSO ID]"));
        while (sorted.step())
            order.push_back(at.value(sorted.value(0).toLongLong()));
    }
    m_rows.reserve(read.size());
    m_keys.reserve(keys.size());
    QList<qint64> sortedRowids;
    for (const int i : order) {
        m_rows << read[i];
        m_keys.push_back(keys[size_t(i)]);
        sortedRowids << rowids[size_t(i)];
    }
    const QList<qint64>& ids = sortedRowids;

    // Rowids run from 1 up, with gaps where QSOs were deleted: a table by rowid is compact. Far
    // apart, they are looked up in sorted order instead.
    const qint64 highest = ids.isEmpty() ? 0 : *std::max_element(ids.begin(), ids.end());
    const bool dense = highest <= 4 * qint64(ids.size()) + 100000 && std::none_of(ids.begin(), ids.end(), [](qint64 id) { return id < 0; });
    if (dense) {
        m_position.assign(size_t(highest + 1), -1);
        for (qsizetype i = 0; i < ids.size(); ++i)
            m_position[size_t(ids[i])] = int(i);
    } else {
        for (qsizetype i = 0; i < ids.size(); ++i)
            m_sparse.emplace_back(ids[i], int(i));
        std::sort(m_sparse.begin(), m_sparse.end());
    }
    std::vector<int> identity(size_t(m_rows.size()));
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = int(i);
    m_orders.insert(QStringLiteral("q.[QSO ID]"), std::move(identity));
}

BookRebuildQsos::~BookRebuildQsos() = default;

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
    // The rules' tails of a Call ID or County ID before the QSO ID: the rows already stand by
    // day, time and QSO ID, so a stable sort on the one column keeps the QSO IDs in order.
    const bool byCall = orderTail == QLatin1String("q.[Call ID], q.[QSO ID]");
    const bool byCounty = orderTail == QLatin1String("q.[County ID], q.[QSO ID]");
    if (m_wholeNumbers && (byCall || byCounty)) {
        for (int i = 0; i < int(m_rows.size()); ++i)
            positions.push_back(i);
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            const SortKey& x = m_keys[size_t(a)];
            const SortKey& y = m_keys[size_t(b)];
            const auto xTail = byCall ? x.callId.key() : x.county.key();
            const auto yTail = byCall ? y.callId.key() : y.county.key();
            return std::make_tuple(x.day.key(), x.at, xTail) < std::make_tuple(y.day.key(), y.at, yTail);
        });
        return *m_orders.insert(orderTail, std::move(positions));
    }
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT q.rowid, ") + dayAndTimeColumns() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                       + dayAndTimeOrder() + QStringLiteral(", ") + orderTail);
    while (st.step())
        positions.push_back(positionOf(st.value(0).toLongLong()));
    return *m_orders.insert(orderTail, std::move(positions));
}

QList<BookRebuild::LoggedQso> BookRebuildQsos::select(const QString& where, const QVariantList& values, const QString& orderTail)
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
    QList<BookRebuild::LoggedQso> rows;
    rows.reserve(count);
    for (const int at : positions) {
        if (at >= 0 && passes[size_t(at)])
            rows << m_rows[at];
    }
    return rows;
}

QList<BookRebuild::LoggedQso> BookRebuildQsos::select(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail)
{
    QList<BookRebuild::LoggedQso> rows;
    for (const int at : order(orderTail)) {
        if (at >= 0 && test(m_rows[at]))
            rows << m_rows[at];
    }
    return rows;
}
