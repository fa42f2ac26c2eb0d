#include "books/BookRebuildQsos.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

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
    r.moment = QDateTime(r.date, QTime::fromMSecsSinceStartOfDay(int(st.value(6).toLongLong()) * 1000));
    r.mobileMine = st.value(7).toLongLong() != 0;
    r.band = st.value(8).toString();
    return r;
}

BookRebuildQsos::BookRebuildQsos(SqliteDatabase& log)
    : m_log(log)
{
    const QString tail = QStringLiteral("q.[QSO ID]");
    SqliteStatement st = m_log.prepare(QStringLiteral("SELECT ") + columns() + QStringLiteral(", q.rowid FROM [QSO - Master] AS q ORDER BY ")
                                       + dayAndTimeOrder() + QStringLiteral(", ") + tail);
    QList<qint64> rowids;
    while (st.step()) {
        rowids << st.value(9).toLongLong();
        m_rows << rowOf(st);
    }
    // Rowids run from 1 up, with gaps where QSOs were deleted: a table by rowid is compact. Far
    // apart, they are looked up in sorted order instead.
    const qint64 highest = rowids.isEmpty() ? 0 : *std::max_element(rowids.begin(), rowids.end());
    const bool dense = highest <= 4 * qint64(rowids.size()) + 100000 && std::none_of(rowids.begin(), rowids.end(), [](qint64 id) { return id < 0; });
    if (dense) {
        m_position.assign(size_t(highest + 1), -1);
        for (qsizetype i = 0; i < rowids.size(); ++i)
            m_position[size_t(rowids[i])] = int(i);
    } else {
        for (qsizetype i = 0; i < rowids.size(); ++i)
            m_sparse.emplace_back(rowids[i], int(i));
        std::sort(m_sparse.begin(), m_sparse.end());
    }
    std::vector<int> identity(size_t(m_rows.size()));
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = int(i);
    m_orders.insert(tail, std::move(identity));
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
