// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsBookNeed.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The needs of one book for one call, in the order they were loaded, each filed under its County
// ID (as a number, or as decimal text: "0" for the placeholder). A look-up of a county that is not needed answers
// with the placeholder, whose CountyID is 0; so a county is needed exactly when Item(id).CountyID
// is above 0, and the book's needed counties number Count() - 1.
class colBookNeeds
{
public:
    // Files a new record under the key (under none when the key is empty) and returns it; a key
    // already filed throws std::invalid_argument and adds nothing.
    clsBookNeed& Add(const clsBookNeed& need, const QString& key);
    // The record filed under the key, else the placeholder, else (a collection loaded without
    // one) an empty record with County ID 0.
    const clsBookNeed& Item(const QString& key) const;
    const clsBookNeed& Item(qint64 countyId) const;
    // The record filed under the key itself; nullptr when none is.
    clsBookNeed* find(const QString& key);
    clsBookNeed* find(qint64 countyId);
    bool contains(const QString& key) const;
    bool contains(qint64 countyId) const { return m_byCounty.contains(countyId); }
    // Files a new record under its County ID; the same duplicate rule as Add.
    clsBookNeed& Add(clsBookNeed&& need, qint64 countyId);
    // Takes the record out; a key that is not filed is ignored.
    void Remove(const QString& key);
    void Remove(qint64 countyId);
    int Count() const { return int(m_order.size()); }
    // The counties needed, the placeholder left out.
    int neededCount() const { return Count() - (contains(qint64(0)) ? 1 : 0); }
    void reserve(int count);

    // Records in loading order.
    auto begin() const { return m_order.cbegin(); }
    auto end() const { return m_order.cend(); }

private:
    // A key is a County ID as decimal text; any other text names no county.
    static std::optional<qint64> countyOf(const QString& key);

    QList<std::shared_ptr<clsBookNeed>> m_order;
    QHash<qint64, std::shared_ptr<clsBookNeed>> m_byCounty;
};
