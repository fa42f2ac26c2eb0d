// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/KeyedList.h"

#include <QDate>
#include <QString>
#include <memory>

class clsAward;

// A list of awards in the order they were added, each filed under a key or under none (the
// award queries file them without). Positions count from 1.
class colAwards
{
public:
    colAwards();
    ~colAwards();

    // Makes an award of these values, files it under the key (under none when empty; a key
    // filed already throws std::invalid_argument) and returns it.
    std::shared_ptr<clsAward> Add(const QString& logCall, const QString& awardName, const QDate& awardDate, float certificateNumber,
                                  const QString& key = {});
    // By position from 1, or by key; std::out_of_range when there is none.
    std::shared_ptr<clsAward> Item(int index) const;
    std::shared_ptr<clsAward> Item(const QString& key) const;
    int Count() const { return m_list.size(); }
    void Remove(int index);
    void Remove(const QString& key);

    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }

private:
    KeyedList<std::shared_ptr<clsAward>> m_list{"award"};
};
