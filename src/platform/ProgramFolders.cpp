// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// No texts at namespace scope: the folders may be asked for while other files' statics start.
constexpr const char* ReferenceMarker = "list-of-counties.csv";
constexpr const char* HelpMarker = "index.html";

// The test for an empty name matters: QDir takes an empty path as the current directory, so the
// marker would be looked for wherever the program was started.
bool holds(const QString& folder, const char* file)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QLatin1String(file))).isFile();
}

} // namespace

namespace ProgramFolders {

// In the fallback, section() drops the last part of the path: /opt/x/bin/prog gives /opt/x/bin. An
// unresolved link gives an empty string, which the functions below take as "no folder".
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (and in programs without one) the kernel names it.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString installedShareFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return {};
    // From /usr/bin this gives /usr/share/vurida. Either marker is enough to accept it, so a share
    // folder with help but no reference data is returned too.
    const QString share = QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../share/vurida")));
    if (holds(QDir(share).filePath(QStringLiteral("data")), ReferenceMarker)
        || holds(QDir(share).filePath(QStringLiteral("help")), HelpMarker))
        return share;
    return {};
}

QString buildTreeCheckout(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return {};
    QDir dir(programFolder);
    // The starting folder is level 0, so up to BuildTreeDepth parents are searched beyond it.
    for (int level = 0; level <= BuildTreeDepth; ++level) {
        QFile file(dir.filePath(QLatin1String(BuildTreeFileName)));
        if (file.open(QIODevice::ReadOnly)) {
            // Trimming takes off a line end after the path, which would otherwise make the folder
            // test fail.
            const QString checkout = QString::fromUtf8(file.read(4096)).trimmed();
            if (QDir::isAbsolutePath(checkout) && QFileInfo(checkout).isDir())
                return QDir::cleanPath(checkout);
            // The first file that opens settles the search, even when its content names no
            // existing folder; parents are not tried after it.
            return {};
        }
        if (!dir.cdUp())
            break;
    }
    return {};
}

QString referenceDataFolder(const QString& programFolder)
{
    if (const QString share = installedShareFolder(programFolder); !share.isEmpty()) {
        const QString data = QDir(share).filePath(QStringLiteral("data"));
        // An installed share folder without the data gives an empty result here, and the checkout
        // is not consulted.
        return holds(data, ReferenceMarker) ? data : QString();
    }
    if (const QString checkout = buildTreeCheckout(programFolder); !checkout.isEmpty()) {
        const QString data = QDir(checkout).filePath(QStringLiteral("data"));
        if (holds(data, ReferenceMarker))
            return data;
    }
    return {};
}

// Unlike the data folder, the result is not tested for its marker, so the returned path may not
// exist.
QString helpFolder(const QString& programFolder)
{
    if (const QString share = installedShareFolder(programFolder); !share.isEmpty())
        return QDir(share).filePath(QStringLiteral("help"));
    if (programFolder.isEmpty())
        return {};
    return QDir(programFolder).filePath(QStringLiteral("help"));
}

} // namespace ProgramFolders
