// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class SqliteDatabase;

// The counties a book's needs are drawn from (County ID below 4000, the placeholder's 0
// included), each with its state's county count, read once for a whole load of needs.
class NeedCounties
{
public:
    struct County
    {
        qint64 id = 0;
        bool inStates = false; // the county's state is one of [States]
        // Where the county's name, its state and the state's county count (as [County Count]
        // reads as text; null without one) stand in texts(), which each need of the load shares.
        quint32 countyText = 0, stateText = 0, countText = 0;
    };

    explicit NeedCounties(SqliteDatabase& log);

    // The rows the list is read from, every value with its type, in one text: two reads that
    // give the same text give the same list, so a list kept from an earlier read serves while
    // the text stays the same. Far cheaper than reading the list itself.
    static QByteArray sourceOf(SqliteDatabase& log);
    // The tables the list is read from.
    static QStringList sourceTables();

    // By County ID, lowest first.
    const std::vector<County>& byId() const { return m_counties; }
    // Positions in byId() by State ID, then county name, without regard to case (put in order
    // when first asked for).
    const std::vector<int>& byStateAndName() const;
    // The position in byId() of the county of the ID; -1 when the list has none.
    int indexOf(qint64 id) const;
    // The counties' names and the states and counts they show, each state and count once.
    const std::shared_ptr<const std::vector<QString>>& texts() const { return m_texts; }

private:
    std::vector<County> m_counties;
    std::shared_ptr<const std::vector<QString>> m_texts;
    std::vector<std::pair<bool, bool>> m_nulls; // each county's State ID and name are Null
    mutable std::vector<int> m_byStateAndName;
    std::vector<int> m_atId; // position by County ID for the IDs from 0 up; -1 for none
};
