// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedCounties.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// SQLite's NOCASE order, a Null before any text.
int compareNullFirst(bool nullA, const QString& a, bool nullB, const QString& b)
{
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    return SqliteText::compareNoCase(a, b);
}

} // namespace

NeedCounties::NeedCounties(SqliteDatabase& log)
{
    SqliteStatement rows = log.prepare(QStringLiteral("SELECT c.[County ID], c.[County], c.[State ID], s.[County Count], s.[State ID] IS NOT NULL"
                                                      " FROM [List of Counties] AS c LEFT JOIN [States] AS s ON s.[State ID] = c.[State ID]"
                                                      " WHERE c.[County ID] < 4000 ORDER BY c.[County ID]"));
    sqlite3_stmt* h = rows.handle();
    auto texts = std::make_shared<std::vector<QString>>();
    const auto keep = [&texts](const QString& text) {
        texts->push_back(text);
        return quint32(texts->size() - 1);
    };
    // The counts and the states repeat county by county: each is kept once.
    QHash<qint64, quint32> counts;
    QHash<QByteArray, quint32> states;
    while (rows.step()) {
        County c;
        c.id = rows.integer(0);
        c.county = rows.value(1).toString();
        c.countyText = keep(c.county);
        if (sqlite3_column_type(h, 2) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, 2));
            const QByteArray state = QByteArray::fromRawData(text, sqlite3_column_bytes(h, 2));
            auto it = states.constFind(state);
            if (it == states.constEnd())
                it = states.insert(QByteArray(state.constData(), state.size()), keep(QString::fromUtf8(state)));
            c.stateText = *it;
        } else {
            c.stateText = keep(rows.value(2).toString());
        }
        c.state = (*texts)[c.stateText];
        const QVariant count = rows.value(3);
        if (count.typeId() == QMetaType::LongLong) {
            auto it = counts.constFind(count.toLongLong());
            if (it == counts.constEnd())
                it = counts.insert(count.toLongLong(), keep(count.toString()));
            c.countText = *it;
        } else {
            c.countText = keep(count.toString());
        }
        c.countyCount = (*texts)[c.countText];
        c.inStates = rows.integer(4) != 0;
        m_nulls.emplace_back(sqlite3_column_type(h, 2) == SQLITE_NULL, sqlite3_column_type(h, 1) == SQLITE_NULL);
        m_counties.push_back(std::move(c));
    }
    m_texts = std::move(texts);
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
    m_byStateAndName.resize(m_counties.size());
    for (int i = 0; i < int(m_byStateAndName.size()); ++i)
        m_byStateAndName[size_t(i)] = i;
    std::stable_sort(m_byStateAndName.begin(), m_byStateAndName.end(), [this](int a, int b) {
        const County& ca = m_counties[size_t(a)];
        const County& cb = m_counties[size_t(b)];
        const auto& [stateNullA, nameNullA] = m_nulls[size_t(a)];
        const auto& [stateNullB, nameNullB] = m_nulls[size_t(b)];
        if (const int byState = compareNullFirst(stateNullA, ca.state, stateNullB, cb.state))
            return byState < 0;
        return compareNullFirst(nameNullA, ca.county, nameNullB, cb.county) < 0;
    });
    return m_byStateAndName;
}
