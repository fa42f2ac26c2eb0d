// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoText.h"

#include <gtest/gtest.h>

namespace qso_text_test {

namespace {

// A QSO's text against one the code names in Latin-1 compares as it does against the same text
// held in a QString: blanks off both ends, ASCII letters in either case, every other character
// only as itself.
TEST(QsoTextSame, ALatinOneTextComparesAsTheSameTextHeldInAString)
{
    const struct
    {
        QString text;
        const char* latin1;
        bool same;
    } cases[] = {
        {QStringLiteral("M"), "M", true},
        {QStringLiteral(" m  "), "M", true},
        {QStringLiteral("M"), " m ", true},
        {QStringLiteral("MM"), "M", false},
        {QStringLiteral(""), "M", false},
        {QStringLiteral("   "), "", true},
        {QString(), "", true},
        {QStringLiteral("\tM"), "M", false},
        {QStringLiteral("Yes"), "YES", true},
        {QStringLiteral("Ye s"), "YES", false},
        {QStringLiteral("\u00e9"), "\xe9", true},
        {QStringLiteral("\u00c9"), "\xe9", false},
        {QStringLiteral("\u0169"), "\xe9", false},
        {QStringLiteral("ssb"), "SSB", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.latin1);
        const QLatin1StringView latin1(c.latin1);
        EXPECT_EQ(QsoText::same(c.text, latin1), c.same);
        EXPECT_EQ(QsoText::same(c.text, latin1), QsoText::same(QStringView(c.text), QStringView(QString(latin1))));
    }
}

} // namespace

} // namespace qso_text_test
