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
    auto texts = std::make_shared<std::vector<QString>>();
    const auto keep = [&texts](const QString& text) {
        texts->push_back(text);
        return quint32(texts->size() - 1);
    };
    // The states with their county counts, read once and joined to the counties here: a join
    // in the statement looks the state up again for every county. State IDs (text columns: a
    // text or a blob, never a number) match as the join matches them, a text without regard to
    // (ASCII) case and a blob byte for byte; the list holds each at most once.
    struct State
    {
        int type;
        QByteArray id;
        QVariant count;
    };
    std::vector<State> states;
    {
        SqliteStatement rows = log.prepare(QStringLiteral("SELECT [State ID], [County Count] FROM [States]"));
        sqlite3_stmt* h = rows.handle();
        while (rows.step()) {
            const int type = sqlite3_column_type(h, 0);
            if (type != SQLITE_TEXT && type != SQLITE_BLOB)
                continue;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(h, 0));
            states.push_back({type, QByteArray(bytes, sqlite3_column_bytes(h, 0)), rows.value(1)});
        }
    }
    const auto stateOf = [&states](int type, QByteArrayView id) -> const State* {
        for (const State& state : states) {
            if (state.type == type && (type == SQLITE_TEXT ? SqliteText::compareNoCase(state.id, id) == 0 : state.id == id))
                return &state;
        }
        return nullptr;
    };

    SqliteStatement rows = log.prepare(QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties] WHERE [County ID] < 4000"
                                                      " ORDER BY [County ID]"));
    sqlite3_stmt* h = rows.handle();
    // A county's state as the counties name it (the same bytes), with its place in texts, its
    // state (null when the list has none) and the place of its county count.
    struct Named
    {
        quint32 text;
        const State* state;
        quint32 count;
    };
    QHash<QByteArray, Named> named[2]; // the texts, the blobs
    // The counts repeat state by state: each is kept once.
    QHash<qint64, quint32> counts;
    const auto countText = [&](const QVariant& count) {
        if (count.typeId() != QMetaType::LongLong)
            return keep(count.toString());
        auto it = counts.constFind(count.toLongLong());
        if (it == counts.constEnd())
            it = counts.insert(count.toLongLong(), keep(count.toString()));
        return *it;
    };
    while (rows.step()) {
        County c;
        c.id = rows.integer(0);
        c.countyText = keep(rows.value(1).toString());
        const int stateType = sqlite3_column_type(h, 2);
        const State* state = nullptr;
        if (stateType == SQLITE_TEXT || stateType == SQLITE_BLOB) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(h, 2));
            const QByteArray id = QByteArray::fromRawData(bytes, sqlite3_column_bytes(h, 2));
            QHash<QByteArray, Named>& byId = named[stateType == SQLITE_BLOB ? 1 : 0];
            auto it = byId.constFind(id);
            if (it == byId.constEnd()) {
                const State* of = stateOf(stateType, id);
                it = byId.insert(QByteArray(id.constData(), id.size()), {keep(rows.value(2).toString()), of, of ? countText(of->count) : keep(QString())});
            }
            c.stateText = it->text;
            state = it->state;
            c.countText = it->count;
        } else {
            c.stateText = keep(rows.value(2).toString());
            c.countText = keep(QString());
        }
        c.inStates = state != nullptr;
        m_nulls.emplace_back(stateType == SQLITE_NULL, sqlite3_column_type(h, 1) == SQLITE_NULL);
        m_counties.push_back(c);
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

QByteArray NeedCounties::sourceOf(SqliteDatabase& log)
{
    // The same rows the constructor reads, each value as its type's tag, its length and its
    // bytes, so that a text tells from a blob, a number and a Null, and no two lists give the
    // same bytes.
    QByteArray source;
    source.reserve(96 * 1024);
    const auto append = [&source](const void* bytes, qsizetype size) { source.append(static_cast<const char*>(bytes), size); };
    const auto read = [&](const QString& sql, int columns) {
        SqliteStatement rows = log.prepare(sql);
        sqlite3_stmt* h = rows.handle();
        while (rows.step()) {
            for (int c = 0; c < columns; ++c) {
                const char type = char(sqlite3_column_type(h, c));
                source.append(type);
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 v = sqlite3_column_int64(h, c);
                    append(&v, sizeof v);
                } else if (type == SQLITE_FLOAT) {
                    const double v = sqlite3_column_double(h, c);
                    append(&v, sizeof v);
                } else if (type != SQLITE_NULL) {
                    const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(h, c)) : sqlite3_column_blob(h, c);
                    const int size = sqlite3_column_bytes(h, c);
                    append(&size, sizeof size);
                    append(bytes, size);
                }
            }
        }
        source.append('\n');
    };
    read(QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties] WHERE [County ID] < 4000"), 3);
    read(QStringLiteral("SELECT [State ID], [County Count] FROM [States]"), 2);
    return source;
}

QStringList NeedCounties::sourceTables()
{
    return {QStringLiteral("List of Counties"), QStringLiteral("States")};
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
        const std::vector<QString>& texts = *m_texts;
        const auto& [stateNullA, nameNullA] = m_nulls[size_t(a)];
        const auto& [stateNullB, nameNullB] = m_nulls[size_t(b)];
        if (const int byState = compareNullFirst(stateNullA, texts[ca.stateText], stateNullB, texts[cb.stateText]))
            return byState < 0;
        return compareNullFirst(nameNullA, texts[ca.countyText], nameNullB, texts[cb.countyText]) < 0;
    });
    return m_byStateAndName;
}
