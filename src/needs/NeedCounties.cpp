// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedCounties.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// SQLite's NOCASE order: ASCII letters folded, then the bytes; a Null before any text.
struct SortKey
{
    bool null = true;
    QByteArray folded;
};

SortKey keyOf(bool null, const QString& text)
{
    SortKey key;
    if (null)
        return key;
    key.null = false;
    key.folded = text.toUtf8();
    for (char& c : key.folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

bool before(const SortKey& a, const SortKey& b)
{
    if (a.null != b.null)
        return a.null;
    return a.folded < b.folded;
}

} // namespace

NeedCounties::NeedCounties(SqliteDatabase& log)
{
    SqliteStatement rows = log.prepare(QStringLiteral("SELECT c.[County ID], c.[County], c.[State ID], s.[County Count], s.[State ID] IS NOT NULL"
                                                      " FROM [List of Counties] AS c LEFT JOIN [States] AS s ON s.[State ID] = c.[State ID]"
                                                      " WHERE c.[County ID] < 4000 ORDER BY c.[County ID]"));
    sqlite3_stmt* h = rows.handle();
    QHash<qint64, QString> counts; // the counts repeat state by state: each text made once
    while (rows.step()) {
        County c;
        c.id = rows.integer(0);
        c.county = rows.value(1).toString();
        c.state = rows.value(2).toString();
        const QVariant count = rows.value(3);
        if (count.typeId() == QMetaType::LongLong) {
            auto it = counts.constFind(count.toLongLong());
            if (it == counts.constEnd())
                it = counts.insert(count.toLongLong(), count.toString());
            c.countyCount = *it;
        } else {
            c.countyCount = count.toString();
        }
        c.inStates = rows.integer(4) != 0;
        m_nulls.emplace_back(sqlite3_column_type(h, 2) == SQLITE_NULL, sqlite3_column_type(h, 1) == SQLITE_NULL);
        m_counties.push_back(std::move(c));
    }
    // The IDs lie below 4000: a table of positions finds a county without a search (the first
    // of an ID the list holds twice).
    if (!m_counties.empty() && m_counties.back().id >= 0) {
        m_atId.assign(size_t(m_counties.back().id) + 1, -1);
        for (int i = 0; i < int(m_counties.size()); ++i) {
            if (m_counties[size_t(i)].id >= 0 && m_atId[size_t(m_counties[size_t(i)].id)] < 0)
                m_atId[size_t(m_counties[size_t(i)].id)] = i;
        }
    }
}

int NeedCounties::indexOf(qint64 id) const
{
    if (id >= 0)
        return id < qint64(m_atId.size()) ? m_atId[size_t(id)] : -1;
    const auto it = std::lower_bound(m_counties.begin(), m_counties.end(), id, [](const County& c, qint64 v) { return c.id < v; });
    return it != m_counties.end() && it->id == id ? int(it - m_counties.begin()) : -1;
}

const std::vector<int>& NeedCounties::byStateAndName() const
{
    if (m_byStateAndName.size() == m_counties.size())
        return m_byStateAndName;
    std::vector<std::pair<SortKey, SortKey>> keys;
    keys.reserve(m_counties.size());
    for (size_t i = 0; i < m_counties.size(); ++i)
        keys.emplace_back(keyOf(m_nulls[i].first, m_counties[i].state), keyOf(m_nulls[i].second, m_counties[i].county));
    m_byStateAndName.resize(m_counties.size());
    for (int i = 0; i < int(m_byStateAndName.size()); ++i)
        m_byStateAndName[size_t(i)] = i;
    std::stable_sort(m_byStateAndName.begin(), m_byStateAndName.end(), [&keys](int a, int b) {
        const auto& [stateA, nameA] = keys[size_t(a)];
        const auto& [stateB, nameB] = keys[size_t(b)];
        if (before(stateA, stateB) || before(stateB, stateA))
            return before(stateA, stateB);
        return before(nameA, nameB);
    });
    return m_byStateAndName;
}
