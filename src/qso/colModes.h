// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/KeyedList.h"
#include "core/PickLists.h"
#include "qso/clsMode.h"

#include <QList>
#include <QString>
#include <QStringList>

// The shared mode list: clsMode entries keyed by name (without regard to case), in load order,
// the entry "Invalid" last. A look-up of a mode it does not hold gives the "Invalid" entry.
class colModes
{
public:
    static constexpr const char* InvalidKey = "Invalid";

    // Adds an entry under the key (without a key when it is empty) and returns it; a key that is
    // present already throws std::invalid_argument and adds nothing.
    const clsMode& Add(qint64 modeId, const QString& mode, const QString& type, const QString& key);
    // By position from 0, or by key; the "Invalid" entry when there is none.
    clsMode Item(int index) const;
    clsMode Item(const QString& key) const;
    int Count() const { return m_list.size(); }
    bool Holds(const QString& key) const { return m_list.indexOf(key) >= 0; }
    // Throws std::out_of_range when there is no such entry.
    void Remove(int index);
    void Remove(const QString& key);

    QList<clsMode>::const_iterator begin() const { return m_list.begin(); }
    QList<clsMode>::const_iterator end() const { return m_list.end(); }

    // The entries as the mode fillers take them (Mode ID and the listed name).
    QList<ModeListItem> listItems() const;

private:
    clsMode invalidEntry() const;

    KeyedList<clsMode> m_list{"mode"};
};
