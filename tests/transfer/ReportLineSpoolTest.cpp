// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ReportLineSpool.h"

#include <gtest/gtest.h>

namespace report_line_spool_test {

namespace {

QByteArray joined(ReportLineSpool& spool)
{
    QByteArray all;
    spool.forEachBlock([&all](const QByteArray& block) { all += block; });
    return all;
}

// The lines come back as the file's bytes in their order, whether they stayed in memory or went
// to the temporary file, and lines added after a reading follow the ones read.
TEST(ReportLineSpool, LinesComeBackInOrderFromMemoryAndFromTheTemporaryFile)
{
    for (const qsizetype kept : {qsizetype(1), qsizetype(7), qsizetype(1 << 20)}) {
        ReportLineSpool spool(kept);
        EXPECT_TRUE(spool.isEmpty());
        QByteArray expected;
        for (int i = 0; i < 50; ++i) {
            // Plain ASCII lines between those with a letter past it, which comes late in the line.
            const QString line = i % 2 ? QStringLiteral("Bad Date        ' '%1 Grüße").arg(i) : QStringLiteral("Bad Time        ' '%1").arg(i);
            spool.append(line);
            expected += line.toUtf8() + "\r\n";
        }
        spool.append(QString());
        expected += "\r\n";
        EXPECT_FALSE(spool.isEmpty());
        EXPECT_EQ(joined(spool), expected) << kept;
        spool.append(QStringLiteral("last"));
        expected += "last\r\n";
        EXPECT_EQ(joined(spool), expected) << kept;
        spool.clear();
        EXPECT_TRUE(spool.isEmpty());
        EXPECT_EQ(joined(spool), QByteArray()) << kept;
        spool.append(QStringLiteral("again"));
        EXPECT_EQ(joined(spool), QByteArray("again\r\n")) << kept;
    }
}

} // namespace

} // namespace report_line_spool_test
