// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

// A text of a KwikLog staging row: Null, or one of the conversion's shared texts. A row holds a
// pointer where it held a variant, so a large conversion's rows take a third of the memory; the
// few distinct texts (calls, dates, counties) live once in the pool.
class KwikLogStagedText
{
    // A pooled text with its number in the pool.
    struct Entry {
        QString text;
        qint32 number = 0;
    };

public:
    // The texts the rows point to. Addresses stay put while texts are added; clear() only once
    // no row points into it any more.
    class Pool
    {
    public:
        KwikLogStagedText add(const QString& text)
        {
            // A null text and an empty one compare equal as texts but are kept apart, as the
            // staged values were.
            if (text.isNull()) {
                if (!m_null)
                    m_null = &m_texts.emplace_back(Entry{QString(), qint32(m_texts.size())});
                return KwikLogStagedText(m_null);
            }
            auto it = m_index.constFind(text);
            if (it == m_index.constEnd())
                it = m_index.insert(text, &m_texts.emplace_back(Entry{text, qint32(m_texts.size())}));
            return KwikLogStagedText(it.value());
        }
        // Null for an invalid variant, its text otherwise.
        KwikLogStagedText add(const QVariant& value) { return value.isNull() ? KwikLogStagedText() : add(value.toString()); }
        void clear()
        {
            m_index = QHash<QString, const Entry*>();
            std::deque<Entry>().swap(m_texts);
            m_null = nullptr;
        }

    private:
        std::deque<Entry> m_texts;
        QHash<QString, const Entry*> m_index;
        const Entry* m_null = nullptr;
    };

    KwikLogStagedText() = default;

    bool isNull() const { return m_text == nullptr; }
    // A null text for Null, as a Null variant's text is.
    const QString& toString() const
    {
        static const QString none;
        return m_text ? m_text->text : none;
    }
    // The text's number in its pool, from 0 in the order added; -1 for Null. Texts of one pool
    // have one number each; texts of two pools may share one.
    qint32 number() const { return m_text ? m_text->number : -1; }
    // The value to bind: an invalid variant for Null.
    QVariant toVariant() const { return m_text ? QVariant(m_text->text) : QVariant(); }

    // Null equals only Null; texts compare as texts.
    bool operator==(const KwikLogStagedText& other) const
    {
        return m_text == other.m_text || (m_text && other.m_text && m_text->text == other.m_text->text);
    }
    bool operator!=(const KwikLogStagedText& other) const { return !(*this == other); }

private:
    explicit KwikLogStagedText(const Entry* text) : m_text(text) {}
    const Entry* m_text = nullptr;
};

// Values worked out once per staged text and found again by the text's number in its pool, not
// by a hash of its address: a step that asks for every field of every row looks each one up in a
// table it indexes. A text of another pool that shares a number with one already kept is told
// apart by its address and kept aside. Values stay where they are while the memo lives.
template <typename Value>
class KwikLogTextMemo
{
public:
    // The value kept for the text, or none.
    const Value* find(const KwikLogStagedText& text) const
    {
        const size_t at = place(text);
        if (at < m_byNumber.size() && m_byNumber[at] && m_byNumber[at]->first == &text.toString())
            return &m_byNumber[at]->second;
        return m_aside.value(&text.toString(), nullptr);
    }
    // Keeps the value for a text that has none yet.
    const Value& insert(const KwikLogStagedText& text, Value value)
    {
        const Kept* kept = &m_values.emplace_back(&text.toString(), std::move(value));
        const size_t at = place(text);
        if (at >= m_byNumber.size())
            m_byNumber.resize(std::max(at + 1, 2 * m_byNumber.size()), nullptr);
        if (!m_byNumber[at])
            m_byNumber[at] = kept;
        else
            m_aside.insert(&text.toString(), &kept->second);
        return kept->second;
    }

private:
    // Null (number -1) in the first place.
    static size_t place(const KwikLogStagedText& text) { return size_t(qint64(text.number()) + 1); }

    using Kept = std::pair<const QString*, Value>;
    std::deque<Kept> m_values;
    std::vector<const Kept*> m_byNumber; // by place, the first text kept there
    QHash<const QString*, const Value*> m_aside;
};
