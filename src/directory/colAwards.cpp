// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/colAwards.h"
#include "directory/clsAward.h"

// Builds awards from plain values and leaves filing, look-up and removal to a keyed list, shifting
// positions that count from 1 to the list's 0-based ones.
colAwards::colAwards() = default;
colAwards::~colAwards() = default;

std::shared_ptr<clsAward> colAwards::Add(const QString& logCall, const QString& awardName, const QDate& awardDate,
                                         float certificateNumber, const QString& key)
{
    auto award = std::make_shared<clsAward>();
    award->setLogCall(logCall);
    award->setAwardName(awardName);
    award->setAwardDate(awardDate);
    award->setCertificateNumber(certificateNumber);
    return m_list.add(award, key);
}

std::shared_ptr<clsAward> colAwards::Item(int index) const
{
    // Position 1 reads index 0 of the list; a position of 0 reaches it as -1.
    return m_list.at(index - 1);
}

std::shared_ptr<clsAward> colAwards::Item(const QString& key) const
{
    return m_list.at(m_list.indexOfFiled(key));
}

void colAwards::Remove(int index)
{
    m_list.removeAt(index - 1);
}

void colAwards::Remove(const QString& key)
{
    m_list.remove(key);
}
