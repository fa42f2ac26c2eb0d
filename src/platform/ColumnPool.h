#pragma once
#include "platform/SqliteStatement.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <optional>
#include <sqlite3.h>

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
            const QByteArray key = QByteArray::fromRawData(bytes ? bytes : "", sqlite3_column_bytes(h, i));
            auto it = m_texts.constFind(key);
            if (it == m_texts.constEnd())
                it = m_texts.insert(QByteArray(key.constData(), key.size()), rule(QVariant(QString::fromUtf8(key))));
            return *it;
        }
        }
    }

private:
    std::optional<Value> m_null;
    QHash<qint64, Value> m_integers;
    QHash<double, Value> m_reals;
    QHash<QByteArray, Value> m_texts;
};

