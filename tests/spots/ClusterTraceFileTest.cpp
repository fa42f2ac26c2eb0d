// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterTraceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cluster_trace_file_test {

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A cluster that never stops fills the trace to its limit and no further: the newest lines are
// kept whole and in order, the oldest dropped.
TEST(ClusterTraceFile, StaysWithinItsLimitAndKeepsTheNewestLines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Cluster Log - K1ABC.txt"));
    const qint64 limit = 4096;
    ClusterTraceFile trace(path, limit);
    const int lines = 2000;
    for (int i = 0; i < lines; ++i) {
        ASSERT_TRUE(trace.append(QStringLiteral("Cluster Data: DX de W1AW: 14336.0 K4XYZ Harris TX [SSB] %1").arg(i)));
        ASSERT_LE(QFile(path).size(), limit) << "after line " << i;
    }
    const QList<QByteArray> kept = bytesOf(path).split('\n');
    ASSERT_GT(kept.size(), 10);
    EXPECT_TRUE(kept.last().isEmpty()) << "the file ends with a whole line";
    // The kept lines are the last ones, in order, each whole.
    for (qsizetype k = 0; k + 1 < kept.size(); ++k) {
        const int number = lines - int(kept.size() - 1) + int(k);
        EXPECT_EQ(kept[k], QStringLiteral("Cluster Data: DX de W1AW: 14336.0 K4XYZ Harris TX [SSB] %1").arg(number).toUtf8());
    }
    EXPECT_GE(QFile(path).size(), limit / 2 - 100) << "half the limit or more of the newest lines is kept";
}

TEST(ClusterTraceFile, ALineLongerThanTheLimitKeepsItsEnd)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Cluster Log - K1ABC.txt"));
    ClusterTraceFile trace(path, 100);
    ASSERT_TRUE(trace.append(QStringLiteral("first")));
    ASSERT_TRUE(trace.append(QString(500, QLatin1Char('x')) + QStringLiteral("END")));
    const QByteArray kept = bytesOf(path);
    EXPECT_LE(kept.size(), 100);
    EXPECT_TRUE(kept.endsWith("END\n"));
}

} // namespace

} // namespace cluster_trace_file_test
