// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/cards/clsMRC.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A list of card records in the order they were added, each filed under a key (or none) that
// look-ups compare without regard to case.
class colMRCs
{
public:
    // Makes a record of the values (without a session) and files it; returns it. A key the list
    // holds already throws std::invalid_argument and adds nothing.
    clsMRC& Add(qint64 qsoId, const QString& call, qint64 number, const QDate& dateSent, const QDate& dateReturned,
                const QString& sentVia, const QDate& logDate, const QString& state, const QString& county, qint64 countyId,
                const QString& book, const QString& key = {});
    clsMRC& Add(clsMRC record, const QString& key = {});
    // By position from 0, or by key; std::out_of_range when there is none.
    const clsMRC& Item(int index) const;
    const clsMRC& Item(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    // Room for this many records, made once.
    void Reserve(int count)
    {
        m_items.reserve(count);
        m_keys.reserve(count);
    }
    bool Contains(const QString& key) const { return m_index.contains(key.toLower()); }
    // std::out_of_range when there is no such record.
    void Remove(int index);
    void Remove(const QString& key);

    QList<clsMRC>::const_iterator begin() const { return m_items.cbegin(); }
    QList<clsMRC>::const_iterator end() const { return m_items.cend(); }

private:
    void reindex();

    QList<clsMRC> m_items;
    QStringList m_keys; // one per record; empty for none
    QHash<QString, int> m_index; // lower-case key -> position
};
