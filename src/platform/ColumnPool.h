// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ShortKeyHash.h"
#include "platform/SqliteStatement.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <optional>
#include <sqlite3.h>

// A stored text as a pool's key.
struct ColumnPoolKey
{
    QByteArray bytes;
    bool operator==(const ColumnPoolKey& other) const { return bytes == other.bytes; }
};

inline size_t qHash(const ColumnPoolKey& key, size_t seed = 0) noexcept
{
    return ShortKeyHash(key.bytes.constData(), size_t(key.bytes.size()), seed);
}

// One column's values in the reader's form, worked out once per distinct stored value (a rule
// over the value as the statement gives it) and shared by every row that holds it: the rows are
// read straight from the statement, and a large list holds each text once instead of a copy,
// with its allocation, per row. The rule sees a Null as an invalid variant.
template <typename Value>
class ColumnPool
{
public:
    template <typename Rule>
    const Value& get(const SqliteStatement& s, int i, Rule rule)
    {
        sqlite3_stmt* h = s.handle();
        switch (sqlite3_column_type(h, i)) {
        case SQLITE_NULL:
            if (!m_null)
                m_null = rule(QVariant());
            return *m_null;
        case SQLITE_INTEGER: {
            const qint64 key = sqlite3_column_int64(h, i);
            auto it = m_integers.constFind(key);
            if (it == m_integers.constEnd())
                it = m_integers.insert(key, rule(QVariant(key)));
            return *it;
        }
        case SQLITE_FLOAT: {
            const double key = sqlite3_column_double(h, i);
            auto it = m_reals.constFind(key);
            if (it == m_reals.constEnd())
                it = m_reals.insert(key, rule(QVariant(key)));
            return *it;
        }
        default: {
            const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
            const ColumnPoolKey key{QByteArray::fromRawData(bytes ? bytes : "", sqlite3_column_bytes(h, i))};
            auto it = m_texts.constFind(key);
            if (it == m_texts.constEnd())
                it = m_texts.insert(ColumnPoolKey{QByteArray(key.bytes.constData(), key.bytes.size())},
                                    rule(QVariant(QString::fromUtf8(key.bytes))));
            return *it;
        }
        }
    }

private:
    std::optional<Value> m_null;
    QHash<qint64, Value> m_integers;
    QHash<double, Value> m_reals;
    QHash<ColumnPoolKey, Value> m_texts;
};

