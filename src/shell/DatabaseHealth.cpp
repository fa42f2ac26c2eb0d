// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DatabaseHealth.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/IndexRepair.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace DatabaseHealth {

namespace {

// Holds back sign-in when the disk is nearly full or a database is damaged beyond its indexes.
// checkWhenDue calls checkFully when the date kept in the settings is too old, and recordFullCheck
// writes a new date unless the verdict was Damaged, so a damaged file is checked again next time.
// checkFully announces rebuilt indexes itself but hands other damage back as text, which the
// caller builds into its own message.
const QString ChecksSection = QStringLiteral("Database Checks");

QString shown(const QString& path) { return QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\''); }

} // namespace

qint64 freeBytesAt(const QString& path)
{
    const QStorageInfo storage(path);
    // Unknown space must not look like a full disk, so it is -1, not 0; diskHasRoom lets a
    // negative figure through.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

QString diskFullMessage(const QString& folder, qint64 freeBytes)
{
    const QStorageInfo storage(folder);
    const QString disk = storage.isValid() ? QDir::toNativeSeparators(storage.rootPath()) : QDir::toNativeSeparators(folder);
    // A negative count is shown as 0, and the division rounds down: 524,800 free bytes read as 512
    // KB.
    return QStringLiteral("The disk %1 that holds the data folder %2 is full: %3 KB are free.\r\n\r\n"
                          "Sign-in stops and nothing was changed. Free some space on that disk, then start Vurida again.")
        .arg(QLatin1Char('\'') + disk + QLatin1Char('\''), shown(folder))
        .arg(qMax<qint64>(0, freeBytes) / 1024);
}

bool diskHasRoom(Session& session, const std::function<qint64(const QString&)>& freeBytes)
{
    const QString folder = session.dataFolder();
    const qint64 free = freeBytes ? freeBytes(folder) : freeBytesAt(folder);
    // Exactly 1,048,576 free bytes are enough; one byte less stops sign-in.
    if (free < 0 || free >= MinimumFreeBytes)
        return true;
    session.prompt().tell(session.appTitle(), diskFullMessage(folder, free), Prompt::Icon::Critical);
    return false;
}

Health checkFully(Session& session, SqliteDatabase& db, const QString& path, QString* problem, const QString& schema)
{
    const IndexRepair::Result result = IndexRepair::checkAndRepair(db, schema);
    switch (result.verdict) {
    case IndexRepair::Result::Verdict::Sound:
        return Health::Sound;
    case IndexRepair::Result::Verdict::IndexesRebuilt:
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("The indexes of %1 were damaged: they have been rebuilt from its data, and nothing was lost.")
                                  .arg(shown(path)),
                              Prompt::Icon::Information);
        return Health::Rebuilt;
    case IndexRepair::Result::Verdict::Damaged:
        break;
    }
    // The caller may pass null when it does not want the findings. The text is worded to follow
    // "cannot be used: ".
    if (problem)
        *problem = QStringLiteral("it is damaged (%1)").arg(result.findings.join(QStringLiteral("; ")));
    return Health::Damaged;
}

bool checkWhenDue(Session& session, const QString& path)
{
    // A file that is missing or has no bytes holds nothing to check. No date is recorded for it,
    // so its check stays due once it has data.
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        return true;
    const QString key = QFileInfo(path).fileName();
    const QDate today = session.clock().nowUtc().date();
    const QDate last = QDate::fromString(session.settings().value(QLatin1String(Session::AppName), ChecksSection, key), Qt::ISODate);
    // A check made on 1 March still counts on 8 March (7 days) and is due again on 9 March. A date
    // that cannot be read, or that lies in the future because the clock was set back, counts as no
    // check.
    if (last.isValid() && last <= today && last.daysTo(today) <= FullCheckDays)
        return true;
    QString problem;
    {
        SqliteDatabase db(path);
        if (checkFully(session, db, path, &problem) == Health::Damaged) {
            session.prompt().tell(session.appTitle(),
                                  shown(path) + QStringLiteral(" cannot be used: ") + problem
                                      + QStringLiteral(".\r\n\r\nSign-in stops and nothing was changed. Put that right, then start Vurida again."),
                                  Prompt::Icon::Critical);
            return false;
        }
    }
    recordFullCheck(session, path);
    return true;
}

void recordFullCheck(Session& session, const QString& path)
{
    // The day is the UTC day in ISO form, just as checkWhenDue reads it, so the count of days does
    // not shift with the time zone.
    session.settings().setValue(QLatin1String(Session::AppName), ChecksSection, QFileInfo(path).fileName(),
                                session.clock().nowUtc().date().toString(Qt::ISODate));
}

} // namespace DatabaseHealth
