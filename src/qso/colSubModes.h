// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/KeyedList.h"
#include "core/PickLists.h"
#include "qso/clsSubModes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The shared sub-mode list: clsSubModes entries in load order (by Mode ID, then sort code),
// usually without keys.
class colSubModes
{
public:
    // Adds an entry under the key (without a key when it is empty) and returns it; a key that is
    // present already throws std::invalid_argument and adds nothing.
    const clsSubModes& Add(qint64 modeId, const QString& subMode, const QString& key);
    // By position from 0, or by key (without regard to case); std::out_of_range when none.
    const clsSubModes& Item(int index) const;
    const clsSubModes& Item(const QString& key) const;
    int Count() const { return m_list.size(); }
    // Throws std::out_of_range when there is no such entry.
    void Remove(int index);
    void Remove(const QString& key);

    QList<clsSubModes>::const_iterator begin() const { return m_list.begin(); }
    QList<clsSubModes>::const_iterator end() const { return m_list.end(); }

    // The entries as the sub-mode filler takes them.
    QList<SubModeListItem> listItems() const;

private:
    KeyedList<clsSubModes> m_list{"sub-mode"};
};
