// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogStagedText.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// Each text of a pool finds the value kept for it and no other: Null, the pool's Null text and
// its empty text are three texts.
TEST(KwikLogTextMemo, EachTextOfAPoolFindsItsOwnValue)
{
    KwikLogStagedText::Pool pool;
    const KwikLogStagedText texts[] = {KwikLogStagedText(), pool.add(QString()), pool.add(QStringLiteral("")), pool.add(QStringLiteral("W1AW")),
                                       pool.add(QStringLiteral("2019-05-03")), pool.add(QStringLiteral("SSB"))};
    KwikLogTextMemo<int> memo;
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(memo.find(texts[i]), nullptr) << i;
        EXPECT_EQ(memo.insert(texts[i], 10 + i), 10 + i);
    }
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const int* found = memo.find(texts[i]);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, 10 + i) << i;
    }
    // The same text added again is the same text.
    ASSERT_NE(memo.find(pool.add(QStringLiteral("W1AW"))), nullptr);
    EXPECT_EQ(*memo.find(pool.add(QStringLiteral("W1AW"))), 13);
    EXPECT_EQ(memo.find(pool.add(QStringLiteral("CW"))), nullptr);
}

// Texts of two pools that share their numbers keep their own values, whichever comes first.
TEST(KwikLogTextMemo, TextsOfTwoPoolsWithOneNumberStayApart)
{
    KwikLogStagedText::Pool first, second;
    const KwikLogStagedText a = first.add(QStringLiteral("W1AW")), b = second.add(QStringLiteral("K9XYZ"));
    const KwikLogStagedText same = second.add(QStringLiteral("W1AW")); // one text, another pool
    ASSERT_EQ(a.number(), b.number());
    KwikLogTextMemo<QString> memo;
    memo.insert(a, QStringLiteral("first"));
    EXPECT_EQ(memo.find(b), nullptr);
    EXPECT_EQ(memo.find(same), nullptr);
    memo.insert(b, QStringLiteral("second"));
    ASSERT_NE(memo.find(a), nullptr);
    ASSERT_NE(memo.find(b), nullptr);
    EXPECT_EQ(*memo.find(a), QStringLiteral("first"));
    EXPECT_EQ(*memo.find(b), QStringLiteral("second"));
    EXPECT_EQ(memo.find(same), nullptr);
}

} // namespace
