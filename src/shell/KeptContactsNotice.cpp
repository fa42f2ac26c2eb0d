// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeptContactsNotice.h"
#include "core/UnpostedStore.h"
#include "logging/FixedEntryKept.h"
#include "logging/MobileRunKept.h"
#include "runs/ContestGridKept.h"
#include "runs/ContestPosting.h"
#include "shell/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>

namespace {

// Builds the sign-in notice by walking the logs in the folder and, for each, the kinds of contacts
// UnpostedStore reports as kept. The table in keptScreens() ties a kind to its screen's title, its
// menu path and a function that reads the stored JSON. summaryIn() uses that function to word one
// kept file, and text() joins the lines.
struct KeptScreen
{
    const char* kind;
    const char* title;
    const char* openedBy;
    std::function<QString(const QJsonObject&)> summary;
};

// Gives the differently typed Kept classes one signature for the table; JSON that fromJson()
// refuses yields an empty text.
template <typename Kept>
QString summaryOf(const QJsonObject& json)
{
    const std::optional<Kept> kept = Kept::fromJson(json);
    return kept ? kept->summary() : QString();
}

const QList<KeptScreen>& keptScreens()
{
    static const QList<KeptScreen> screens = {
        {MobileRunKept::StoreName, "Log Entry - Mobile Run", "Log > Mobile", summaryOf<MobileRunKept>},
        {FixedEntryKept::StoreName, "Log Entry - Fixed", "Log > Fixed", summaryOf<FixedEntryKept>},
        {ContestGridKept::StoreName, ContestPosting::ScreenTitle, "ZELOR Contest on the Log Menu", summaryOf<ContestGridKept>},
    };
    return screens;
}

QString summaryIn(const QString& path, const KeptScreen& screen)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("a file that cannot be read");
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Broken JSON, a document that is no object and content the screen's class refuses all end as
    // an empty summary, so the user still hears of such a file.
    const QString summary = document.isObject() ? screen.summary(document.object()) : QString();
    return summary.isEmpty() ? QStringLiteral("a file the screen cannot take back") : summary;
}

} // namespace

namespace KeptContactsNotice {

QString text(const QString& folder)
{
    const QDir dir(folder);
    QStringList lines;
    for (const QString& log : LogFolder::logFileNames(folder)) {
        const QString call = LogFolder::callOfFileName(log);
        const QString logPath = dir.filePath(log);
        for (const QString& kind : UnpostedStore::keptKinds(logPath)) {
            for (const KeptScreen& screen : keptScreens()) {
                // A kind with no row in the table adds no line.
                if (kind != QLatin1String(screen.kind))
                    continue;
                // One arg() call with all four texts fills the places in a single pass, so a "%1"
                // inside a summary is left as it is.
                lines << QStringLiteral("%1: %2, on the screen \"%3\" (%4)")
                             .arg(call, summaryIn(UnpostedStore::pathFor(logPath, kind), screen),
                                  QLatin1String(screen.title), QLatin1String(screen.openedBy));
            }
        }
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Kept when the program last ended, not yet posted:\r\n\r\n") + lines.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\nSigned in with that call, open that screen to put them back on it.");
}

} // namespace KeptContactsNotice
