// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ShortKeyHash.h"
#include "platform/SqliteStatement.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>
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
// with its allocation, per row. The rule sees a Null as an invalid variant. A value handed out
// stays where it is while the pool lives.
template <typename Value>
class ColumnPool
{
public:
    template <typename Rule>
    const Value& get(const SqliteStatement& s, int i, Rule rule)
    {
        return get(sqlite3_column_value(s.handle(), i), rule);
    }

    // The same for a column's value as the statement's current row holds it
    // (sqlite3_column_value), for a row that reads the column for more than its pool. The value
    // is read once through the statement and then as it stands: a column read takes the
    // statement's checks for each call, a value read none (the program's connections are opened
    // without SQLite's locking, and a statement is stepped by one thread).
    template <typename Rule>
    const Value& get(sqlite3_value* v, Rule rule)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            if (!m_null)
                m_null = rule(QVariant());
            return *m_null;
        case SQLITE_INTEGER: {
            const qint64 key = sqlite3_value_int64(v);
            return m_integers.get(&key, sizeof key, [&] { return rule(QVariant(key)); });
        }
        case SQLITE_FLOAT: {
            const double stored = sqlite3_value_double(v);
            // 0 and -0 are one value, as they compare equal.
            const double key = stored == 0 ? 0.0 : stored;
            return m_reals.get(&key, sizeof key, [&] { return rule(QVariant(stored)); });
        }
        default: {
            const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int size = sqlite3_value_bytes(v);
            return m_texts.get(bytes ? bytes : "", size_t(size),
                               [&] { return rule(QVariant(QString::fromUtf8(bytes ? bytes : "", size))); });
        }
        }
    }

    // The distinct values worked out so far.
    qsizetype size() const { return (m_null ? 1 : 0) + m_integers.size() + m_reals.size() + m_texts.size(); }

private:
    // Values by the bytes of their keys in one open-addressed table of hashes: a look-up that
    // every row of a large read makes touches the key's bytes only where its hash matches, and a
    // key of up to eight bytes (a time, a frequency, a call, a number) not even then, as its slot
    // holds it: such a look-up costs the slot's cache line and the value's.
    class Table
    {
    public:
        template <typename Make>
        const Value& get(const void* key, size_t size, Make make)
        {
            // A column often holds the same value for a run of rows (one day's QSOs, the
            // station's own county): the last value found is tried first.
            if (m_last && m_last->size == size && (size == 0 || std::memcmp(m_bytes.data() + m_last->offset, key, size) == 0))
                return m_last->value;
            const quint64 full = ShortKeyHash(key, size, 0);
            const quint32 tag = tagOf(full, size);
            const quint64 head = headOf(key, size);
            size_t at = 0;
            if (!m_slots.empty()) {
                const size_t mask = m_slots.size() - 1;
                for (at = size_t(full) & mask; m_slots[at].entry != 0; at = (at + 1) & mask) {
                    const Slot& slot = m_slots[at];
                    if (slot.tag != tag || slot.head != head)
                        continue;
                    const Entry& e = m_entries[slot.entry - 1];
                    // The slot holds the whole of a short key; a longer one is compared whole.
                    if (size <= sizeof head || (e.size == size && std::memcmp(m_bytes.data() + e.offset, key, size) == 0)) {
                        m_last = &e;
                        return e.value;
                    }
                }
            }
            Value value = make();
            const quint32 offset = quint32(m_bytes.size());
            m_bytes.insert(m_bytes.end(), static_cast<const char*>(key), static_cast<const char*>(key) + size);
            m_entries.push_back(Entry{offset, quint32(size), std::move(value)});
            if (m_entries.size() * 2 > m_slots.size()) {
                grow();
            } else {
                m_slots[at] = Slot{head, tag, quint32(m_entries.size())};
            }
            m_last = &m_entries.back();
            return m_last->value;
        }

        qsizetype size() const { return qsizetype(m_entries.size()); }

    private:
        struct Slot
        {
            quint64 head = 0;  // the key's first eight bytes, the rest zero
            quint32 tag = 0;   // the high bits of the key's hash and its size (255 for 255 and more)
            quint32 entry = 0; // 1 + the entry's place; 0 for an empty slot
        };
        struct Entry
        {
            quint32 offset, size; // of the key's bytes
            Value value;
        };

        static quint64 headOf(const void* key, size_t size)
        {
            quint64 head = 0;
            std::memcpy(&head, key, std::min(size, sizeof head));
            return head;
        }
        // The low bits of the hash pick the slot; the high ones, with the size, tell keys apart there.
        static quint32 tagOf(quint64 hash, size_t size) { return quint32(hash >> 40) << 8 | quint32(std::min<size_t>(size, 255)); }

        // Twice the slots, every entry filed again by its hash.
        void grow()
        {
            std::vector<Slot> filed(std::max<size_t>(16, m_slots.size() * 2));
            const size_t mask = filed.size() - 1;
            for (size_t n = 0; n < m_entries.size(); ++n) {
                const Entry& e = m_entries[n];
                const char* bytes = m_bytes.data() + e.offset;
                const quint64 hash = ShortKeyHash(bytes, e.size, 0);
                size_t at = size_t(hash) & mask;
                while (filed[at].entry != 0)
                    at = (at + 1) & mask;
                filed[at] = Slot{headOf(bytes, e.size), tagOf(hash, e.size), quint32(n + 1)};
            }
            m_slots = std::move(filed);
        }

        std::vector<Slot> m_slots; // a power of two, at most half of them filled
        std::deque<Entry> m_entries; // a deque: values keep their place as entries are added
        std::vector<char> m_bytes;
        const Entry* m_last = nullptr;
    };

    std::optional<Value> m_null;
    Table m_integers, m_reals, m_texts;
};
