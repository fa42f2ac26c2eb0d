#pragma once
#include "needs/clsBookNeed.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The needs of one book for one call, in the order they were loaded, each filed under its County
// ID as decimal text ("0" for the placeholder). A look-up of a county that is not needed answers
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
    const clsBookNeed& Item(qint64 countyId) const { return Item(QString::number(countyId)); }
    // The record filed under the key itself; nullptr when none is.
    clsBookNeed* find(const QString& key);
    bool contains(const QString& key) const { return m_byKey.contains(key); }
    // Takes the record out; a key that is not filed is ignored.
    void Remove(const QString& key);
    int Count() const { return int(m_order.size()); }
    // The counties needed, the placeholder left out.
    int neededCount() const { return Count() - (contains(QStringLiteral("0")) ? 1 : 0); }

    // Records in loading order.
    auto begin() const { return m_order.cbegin(); }
    auto end() const { return m_order.cend(); }

private:
    QList<std::shared_ptr<clsBookNeed>> m_order;
    QHash<QString, std::shared_ptr<clsBookNeed>> m_byKey;
};
