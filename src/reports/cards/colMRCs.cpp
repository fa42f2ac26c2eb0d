// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/colMRCs.h"

#include <stdexcept>
#include <utility>

// Keeps card records in the order they were added, with an index from lower-case key to position.
// The long Add hands its record to the shorter one, which checks the key before it changes
// anything. Look-ups by key go through the index, and a removal rebuilds it. The returned
// references point into the list, so finish with them before the next Add or Remove.
clsMRC& colMRCs::Add(qint64 qsoId, const QString& call, qint64 number, const QDate& dateSent, const QDate& dateReturned,
                     const QString& sentVia, const QDate& logDate, const QString& state, const QString& county, qint64 countyId,
                     const QString& book, const QString& key)
{
    clsMRC record;
    record.setQSOID(qsoId);
    record.setLogCall(call);
    record.setNumber(number);
    record.setDateSent(dateSent);
    record.setDateReturned(dateReturned);
    record.setSentVia(sentVia);
    record.setLogDate(logDate);
    record.setState(state);
    record.setCounty(county);
    record.setCountyID(countyId);
    record.setBook(book);
    return Add(std::move(record), key);
}

clsMRC& colMRCs::Add(clsMRC record, const QString& key)
{
    if (!key.isEmpty()) {
        if (m_index.contains(key.toLower()))
            throw std::invalid_argument("The card list holds the key '" + key.toStdString() + "' already");
        // The size before the append is the new record's position: with two cards held, the third
        // gets 2.
        m_index.insert(key.toLower(), int(m_items.size()));
    }
    m_items.append(std::move(record));
    m_keys.append(key);
    return m_items.last();
}

const clsMRC& colMRCs::Item(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw std::out_of_range("No card at position " + std::to_string(index));
    return m_items.at(index);
}

const clsMRC& colMRCs::Item(const QString& key) const
{
    const auto found = m_index.constFind(key.toLower());
    if (key.isEmpty() || found == m_index.cend())
        throw std::out_of_range("The card list holds no key '" + key.toStdString() + "'");
    return m_items.at(*found);
}

void colMRCs::Remove(int index)
{
    // Called only for its bounds check, which throws before either list is touched.
    Item(index);
    m_items.removeAt(index);
    m_keys.removeAt(index);
    reindex();
}

void colMRCs::Remove(const QString& key)
{
    Item(key);
    Remove(m_index.value(key.toLower()));
}

void colMRCs::reindex()
{
    // A removal moves later records down by one, so their stored positions must be made anew.
    m_index.clear();
    for (int i = 0; i < m_keys.size(); ++i)
        if (!m_keys.at(i).isEmpty())
            m_index.insert(m_keys.at(i).toLower(), i);
}
