// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ComboTypeAhead.h"

namespace {
// Matches the keys typed into a combo against the start of its entries and tells the caller what
// to select. press keeps the typed letters between calls, drops them when the combo changes or
// nothing is selected, and has search look up the new prefix.
bool typeable(int key)
{
    return key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}
} // namespace

void ComboTypeAhead::reset()
{
    m_combo = nullptr;
    m_typed.clear();
}

int ComboTypeAhead::FindFirst(const QStringList& items, const QString& prefix)
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString ComboTypeAhead::InvalidEntryMessage(const QString& typed)
{
    return QLatin1Char('\'') + typed + QStringLiteral("' is an invalid entry!");
}

ComboTypeAhead::Result ComboTypeAhead::press(const void* combo, const QStringList& items, int currentIndex,
                                             bool wholeTextSelected, int key)
{
    if (combo != m_combo || currentIndex == -1)
        m_typed.clear();
    m_combo = combo;

    if (key == Tab)
        return {};

    if (key == Backspace) {
        if (wholeTextSelected)
            m_typed.clear();
        if (!m_typed.isEmpty())
            m_typed.chop(1);
        // An emptied prefix clears the selection, and swallowed stays false, so the key may still
        // go further.
        if (m_typed.isEmpty()) {
            Result cleared;
            cleared.index = -1;
            return cleared;
        }
        return search(items);
    }

    // Punctuation goes nowhere, not even into the typed letters.
    if (!typeable(key)) {
        Result swallowed;
        swallowed.swallowed = true;
        return swallowed;
    }

    const QChar c(key);
    if (wholeTextSelected)
        m_typed = c;
    else
        m_typed += c;
    return search(items);
}

ComboTypeAhead::Result ComboTypeAhead::search(const QStringList& items)
{
    Result r;
    r.swallowed = true;
    const int found = FindFirst(items, m_typed);
    // The refused letter is taken off again, so the next key extends the shorter prefix: with
    // "Texas" and "Tennessee", "TEN" selects index 1, and a following X is refused, leaving "TEN"
    // and caret 3.
    if (found < 0) {
        r.refused = m_typed;
        m_typed.chop(1);
        r.caret = int(m_typed.size());
        return r;
    }
    r.selected = true;
    r.index = found;
    r.caret = int(m_typed.size());
    return r;
}
