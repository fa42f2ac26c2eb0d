// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/clsGridRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A grid row list: entries in the order they were added, each under a key (or none). Keyed by
// row number it is a selection; keyed by QSO ID, a tracking list.
class colGridRows
{
public:
    // Adds an entry for the row under the key (under none when empty) and returns it; a key
    // that is listed already throws std::invalid_argument and adds nothing.
    const clsGridRow& Add(int row, const QString& key);
    // By position from 0 or by key; when there is none, the entry under "0"; when that is
    // missing too, std::out_of_range.
    clsGridRow Item(int index) const;
    clsGridRow Item(const QString& key) const;
    // A QSO ID is looked up by key (QString::number(qsoId)); without this a qint64 would be
    // taken silently as a position.
    clsGridRow Item(qint64) const = delete;
    bool Contains(const QString& key) const { return m_index.contains(key); }
    int Count() const { return int(m_entries.size()); }
    // A key that is not listed is ignored.
    void Remove(const QString& key);
    void Clear();
    // How often the list was cleared: a selection anchored before a clear (a grid reload)
    // points at rows that may be gone.
    quint64 ClearCount() const { return m_clearCount; }

    QList<clsGridRow>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<clsGridRow>::const_iterator end() const { return m_entries.cend(); }

private:
    clsGridRow rowZeroEntry() const;

    QList<clsGridRow> m_entries;
    QStringList m_keys;
    QHash<QString, int> m_index; // key -> position
    quint64 m_clearCount = 0;
};
