// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"
#include "books/clsBook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace BenchSupport {

QString scratchFolder(const QString& name)
{
    const QString path = QDir::temp().filePath(QStringLiteral("vurida-bench-%1-%2").arg(name, QUuid::createUuid().toString(QUuid::Id128)));
    QDir().mkpath(path);
    return path;
}

QuietSession::QuietSession(const QString& folder)
    : settings(QDir(folder).filePath(QStringLiteral("settings.ini")))
    , session(settings, prompt, clock)
{
    session.setDataFolder(folder);
    // As sign-in does: every change of the log goes through the session's books.
    clsBook::Open(session);
}

int runWithApplication(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void reportMedianAndWorst(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

namespace {

double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMemoryMB() { return statusMB("VmHWM:"); }

double residentMemoryMB() { return statusMB("VmRSS:"); }

const QStringList& directoryFloorQueries()
{
    static const QStringList queries{
        QStringLiteral("SELECT [Call ID], [Starting Date] FROM [Calls - Reassigned]"),
        QStringLiteral("SELECT [Call ID], [Inactive] FROM [Big Rigs]"),
        QStringLiteral("SELECT [Call ID] FROM [YLs]"),
        QStringLiteral("SELECT [Call ID], [Award ID] FROM [Worked all Counties]"),
        QStringLiteral("SELECT [Call ID], [Silent Key Date] FROM [Silent Keys]"),
        QStringLiteral("SELECT [State ID], [District ID] FROM [District Directors - States]"),
        QStringLiteral("SELECT [Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID] FROM [Teams]"),
        QStringLiteral("SELECT [Call ID], [Current Call], [First Name], [Middle Initial], [Last Name], [Address], [City], [State], [Zip], "
                       "[Home County], CASE WHEN [ZELOR Number] IS NULL THEN '' ELSE COALESCE([ZELOR Prefix], '') || '-' || [ZELOR Number] END, "
                       "[ZELOR Expiration Date], [E Mail Address], [Private Email], [Phone Number], [Address DX], [Date Of Last Update], "
                       "[Sounds Like Alias] FROM [County Hunters]"),
        QStringLiteral("SELECT [Call ID], [Old Call] FROM [Calls - Previous]")};
    return queries;
}

} // namespace BenchSupport
