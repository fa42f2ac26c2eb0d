// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/InstalledVersion.h"
#include "core/AppVersion.h"
#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Finds the version to report for the running program by asking dpkg-query, and falls back to the
// built version wherever that gives no answer. current() runs the query, fromQuery() checks that
// the package is installed and lists this very executable, and upstreamOf() cuts the Debian parts
// off its version.
constexpr int QueryTimeoutMs = 5000;
} // namespace

namespace InstalledVersion {

QString upstreamOf(const QString& debianVersion)
{
    QString version = debianVersion.trimmed();
    if (const qsizetype colon = version.indexOf(QLatin1Char(':')); colon >= 0)
        version = version.mid(colon + 1);
    // The last dash counts, since an upstream version may hold dashes itself: "1:2.0-rc1-3" is
    // "2.0-rc1-3" after the step above and "2.0-rc1" after this one.
    if (const qsizetype dash = version.lastIndexOf(QLatin1Char('-')); dash >= 0)
        version = version.left(dash);
    return version;
}

QString fromQuery(const QString& answer, const QString& programPath)
{
    const QStringList lines = answer.split(QLatin1Char('\n'));
    if (lines.size() < 3 || lines[0].trimmed() != QLatin1String("installed") || programPath.isEmpty())
        return {};
    // The files start at the third line; dpkg indents them, hence the trim before the exact
    // comparison.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].trimmed() == programPath)
            return upstreamOf(lines[1]);
    }
    return {};
}

QString current()
{
    const QString built = AppVersion::text();
    // Only an installed program can be the package's; the build tree's never is.
    if (!QCoreApplication::instance() || ProgramFolders::installedShareFolder().isEmpty())
        return built;
    const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
    if (dpkgQuery.isEmpty())
        return built;
    QProcess query;
    query.setProgram(dpkgQuery);
    query.setArguments({QStringLiteral("-W"), QStringLiteral("-f=") + QueryFormat, PackageName});
    query.start(QIODevice::ReadOnly);
    // Also false when the query could not start; one that hangs is killed and waited for before
    // the QProcess goes out of scope.
    if (!query.waitForFinished(QueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return built;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return built;
    // Symbolic links are resolved because fromQuery() compares the whole path with the package's
    // list.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString version = fromQuery(QString::fromUtf8(query.readAllStandardOutput()), program);
    return version.isEmpty() ? built : version;
}

} // namespace InstalledVersion
