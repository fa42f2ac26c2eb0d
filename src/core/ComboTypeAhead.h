// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Type-ahead of the combo boxes, without the widget: the letters typed so far into one combo,
// matched against the start of its entries without regard to case. A key that matches nothing
// is refused; punctuation is swallowed.
class ComboTypeAhead
{
public:
    static constexpr int Tab = 9;
    static constexpr int Backspace = 8;
    static constexpr int KeepIndex = -2;

    struct Result {
        bool swallowed = false;  // the key has been dealt with and goes no further
        bool selected = false;   // an entry was selected
        int index = KeepIndex;   // the entry to select, -1 to clear the selection, or KeepIndex
        int caret = -1;          // caret after the typed letters, the rest selected; -1: untouched
        QString refused;         // the typed letters of a refused key, for the notice
    };

    // One key press (a character code) in the combo identified by combo.
    Result press(const void* combo, const QStringList& items, int currentIndex, bool wholeTextSelected, int key);
    void reset();
    QString typed() const { return m_typed; }

    // The first entry that begins with prefix, without regard to case; -1 when none.
    static int FindFirst(const QStringList& items, const QString& prefix);
    static QString InvalidEntryMessage(const QString& typed);

private:
    Result search(const QStringList& items);

    const void* m_combo = nullptr;
    QString m_typed;
};
