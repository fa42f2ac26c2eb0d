// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsGridNeed.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The row records of one needs grid, in order of addition, each filed under its book's name
// (without regard to case or surrounding blanks). A look-up of a book the grid does not show
// answers with the header record.
class colGridNeeds
{
public:
    static constexpr const char* HeaderKey = "Header";

    colGridNeeds();

    // Files a record whose Book is book followed directly by text; a key already filed throws
    // std::invalid_argument and adds nothing.
    clsGridNeed& Add(int countyRow, int countyLineRow, const QString& needType, const QString& book, const QString& text,
                     const QString& key);
    // The record filed under the key, else the header record.
    clsGridNeed& Item(const QString& key);
    bool contains(const QString& key) const { return m_byKey.contains(normalised(key)); }
    int Count() const { return int(m_order.size()); }
    void Remove(const QString& key);

    auto begin() const { return m_order.cbegin(); }
    auto end() const { return m_order.cend(); }

private:
    static QString normalised(const QString& key) { return key.trimmed().toLower(); }

    QList<std::shared_ptr<clsGridNeed>> m_order;
    QHash<QString, std::shared_ptr<clsGridNeed>> m_byKey;
};
