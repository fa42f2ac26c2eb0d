// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyedList.h"

#include <gtest/gtest.h>

namespace {

struct Step
{
    const char* name;
    QStringList keys; // each added in turn, "" for an entry without a key
    int removeAt;     // a position taken out after the adds, -1 none
    QStringList expected; // the values in order
    QList<std::pair<QString, int>> found; // each key and where it is found then (-1 none)
};

// Entries filed without a key, before and after some that are filed under one, are found by
// their keys in their places, however many came without one before.
class KeyedListFinds : public ::testing::TestWithParam<Step>
{
};

TEST_P(KeyedListFinds, EveryKeyAtItsEntry)
{
    const Step& step = GetParam();
    KeyedList<QString> list("entry");
    for (int i = 0; i < step.keys.size(); ++i)
        list.add(QStringLiteral("v%1").arg(i), step.keys.at(i));
    if (step.removeAt >= 0)
        list.removeAt(step.removeAt);
    QStringList values;
    for (const QString& value : list)
        values << value;
    EXPECT_EQ(values, step.expected);
    for (const auto& [key, at] : step.found) {
        EXPECT_EQ(list.indexOf(key), at) << qPrintable(key);
        if (at >= 0) {
            EXPECT_EQ(list.at(list.indexOfFiled(key)), step.expected.at(at)) << qPrintable(key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KeyedListFinds,
    ::testing::Values(
        Step{"NoneKeyed", {"", "", ""}, -1, {"v0", "v1", "v2"}, {{"", -1}, {"a", -1}}},
        Step{"KeyedAfterUnkeyed", {"", "", "a", "", "B"}, -1, {"v0", "v1", "v2", "v3", "v4"}, {{"A", 2}, {"b", 4}, {"c", -1}}},
        Step{"UnkeyedTakenOutBeforeKey", {"", "", "a", "", "b"}, 1, {"v0", "v2", "v3", "v4"}, {{"a", 1}, {"b", 3}}},
        Step{"KeyedTakenOut", {"", "a", "", "b"}, 1, {"v0", "v2", "v3"}, {{"a", -1}, {"b", 2}}},
        Step{"UnkeyedTakenOutOfUnkeyed", {"", "", ""}, 0, {"v1", "v2"}, {{"", -1}}}),
    [](const ::testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

TEST(KeyedList, AKeyFiledAlreadyAfterUnkeyedEntriesAddsNothing)
{
    KeyedList<QString> list("entry");
    list.add(QStringLiteral("first"), {});
    list.add(QStringLiteral("second"), QStringLiteral("k"));
    EXPECT_THROW(list.add(QStringLiteral("third"), QStringLiteral("K")), std::invalid_argument);
    EXPECT_EQ(list.size(), 2);
    list.add(QStringLiteral("fourth"), {});
    EXPECT_EQ(list.indexOf(QStringLiteral("k")), 1);
    EXPECT_THROW(list.indexOfFiled(QStringLiteral("x")), std::out_of_range);
}

} // namespace
