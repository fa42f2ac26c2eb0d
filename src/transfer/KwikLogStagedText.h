// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <deque>

// A text of a KwikLog staging row: Null, or one of the conversion's shared texts. A row holds a
// pointer where it held a variant, so a large conversion's rows take a third of the memory; the
// few distinct texts (calls, dates, counties) live once in the pool.
class KwikLogStagedText
{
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
                    m_null = &m_texts.emplace_back();
                return KwikLogStagedText(m_null);
            }
            auto it = m_index.constFind(text);
            if (it == m_index.constEnd())
                it = m_index.insert(text, &m_texts.emplace_back(text));
            return KwikLogStagedText(it.value());
        }
        // Null for an invalid variant, its text otherwise.
        KwikLogStagedText add(const QVariant& value) { return value.isNull() ? KwikLogStagedText() : add(value.toString()); }
        void clear()
        {
            m_index = QHash<QString, const QString*>();
            std::deque<QString>().swap(m_texts);
            m_null = nullptr;
        }

    private:
        std::deque<QString> m_texts;
        QHash<QString, const QString*> m_index;
        const QString* m_null = nullptr;
    };

    KwikLogStagedText() = default;

    bool isNull() const { return m_text == nullptr; }
    // A null text for Null, as a Null variant's text is.
    const QString& toString() const
    {
        static const QString none;
        return m_text ? *m_text : none;
    }
    // The value to bind: an invalid variant for Null.
    QVariant toVariant() const { return m_text ? QVariant(*m_text) : QVariant(); }

    // Null equals only Null; texts compare as texts.
    bool operator==(const KwikLogStagedText& other) const
    {
        return m_text == other.m_text || (m_text && other.m_text && *m_text == *other.m_text);
    }
    bool operator!=(const KwikLogStagedText& other) const { return !(*this == other); }

private:
    explicit KwikLogStagedText(const QString* text) : m_text(text) {}
    const QString* m_text = nullptr;
};
