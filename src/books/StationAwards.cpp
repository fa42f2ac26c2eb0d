// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/StationAwards.h"
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>

StationAwards::StationAwards(SqliteDatabase& db, int firstId, int lastId)
{
    SqliteStatement st = db.prepare(QStringLiteral("SELECT [Call ID], [Award ID], day_of([Award Date]) FROM [Worked all Counties] "
                                                   "WHERE [Award ID] BETWEEN ? AND ? AND day_of([Award Date]) IS NOT NULL ORDER BY [Call ID], [Award ID]"));
    st.bindAll({firstId, lastId});
    struct Read
    {
        qint64 callId;
        std::pair<int, QDate> award;
    };
    std::vector<Read> read;
    while (st.step()) {
        // A whole number as it is stored; any other value as a variant reads it.
        const qint64 callId = sqlite3_column_type(st.handle(), 0) == SQLITE_INTEGER ? st.integer(0) : st.value(0).toLongLong();
        read.push_back({callId, {st.value(1).toInt(), QDate::fromString(st.value(2).toString(), Qt::ISODate)}});
    }
    // Each station's awards together, in the order they were read: a Call ID stored other than
    // as a whole number may read as one that sorts elsewhere.
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) { return a.callId < b.callId; });
    m_awards.reserve(read.size());
    for (const Read& r : read)
        m_awards.push_back(r.award);
    // A directory's Call IDs run from 1 up: a table by ID is compact. Far apart or below 0, the
    // IDs are looked up in sorted order instead.
    const qint64 highest = read.empty() ? -1 : read.back().callId;
    const bool byId = read.empty() || (read.front().callId >= 0 && highest <= 4 * qint64(read.size()) + 65536);
    if (byId) {
        m_starts.assign(size_t(highest + 2), 0);
        for (const Read& r : read)
            ++m_starts[size_t(r.callId) + 1];
        for (size_t n = 1; n < m_starts.size(); ++n)
            m_starts[n] += m_starts[n - 1];
        return;
    }
    for (size_t n = 0; n < read.size(); ++n) {
        if (n == 0 || read[n].callId != read[n - 1].callId) {
            m_ids.push_back(read[n].callId);
            m_starts.push_back(quint32(n));
        }
    }
    m_starts.push_back(quint32(read.size()));
}

std::span<const std::pair<int, QDate>> StationAwards::awardsOf(qint64 callId) const
{
    // Asked for every QSO of a rebuild: the station's awards are read where they are kept.
    size_t at = 0;
    if (m_ids.empty()) {
        if (callId < 0 || callId >= qint64(m_starts.size()) - 1)
            return {};
        at = size_t(callId);
    } else {
        const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), callId);
        if (it == m_ids.end() || *it != callId)
            return {};
        at = size_t(it - m_ids.begin());
    }
    return std::span<const std::pair<int, QDate>>(m_awards.data() + m_starts[at], m_starts[at + 1] - m_starts[at]);
}

int StationAwards::countBy(qint64 callId, const QDate& date, int maxId) const
{
    int n = 0;
    for (const auto& a : awardsOf(callId))
        n += a.first <= maxId && a.second <= date;
    return n;
}

int StationAwards::highestBy(qint64 callId, const QDate& date) const
{
    int best = 0;
    for (const auto& a : awardsOf(callId)) {
        if (a.second <= date)
            best = qMax(best, a.first);
    }
    return best;
}

bool StationAwards::holds(qint64 callId, int awardId) const
{
    for (const auto& a : awardsOf(callId)) {
        if (a.first == awardId)
            return true;
    }
    return false;
}
