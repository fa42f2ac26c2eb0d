// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutFacts.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/UpdateFromMaster.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QLocale>
#include <QSysInfo>

namespace AboutFacts {

namespace {

// Gathers the facts the About screen shows, each as finished text. The clock part runs in two
// steps: OffsetsAt turns a time zone and a moment into minutes, and OffsetLabels turns those
// minutes into sentences, with hours here printing 330 minutes as 5.5 and 300 as 5. VersionLabels
// and SystemInfo read from the session instead, the first from the versions table and the master
// data's dates, the second from Qt and the log's SQLite connection. Nothing is kept between calls.
QString hours(int minutes)
{
    return QLocale::c().toString(minutes / 60.0, 'g', QLocale::FloatingPointShortest);
}

// The daylight shift in force at a transition, in seconds; 0 for standard time.
int daylightAt(const QTimeZone::OffsetData& data)
{
    return data.atUtc.isValid() ? data.daylightTimeOffset : 0;
}

// The item is matched without regard to case. No row gives an empty string, so the callers append
// nothing to their labels.
QString versionOf(Session& session, const QString& item)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs, QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = ? COLLATE NOCASE"), {item})
        <= 0)
        return {};
    rs.moveFirst();
    return rs.text(QStringLiteral("Version"));
}

} // namespace

// Qt counts seconds east of UTC, so the sign is turned and the value divided by 60: a standard
// offset of -18000 becomes 300, a daylight shift of 3600 becomes -60.
ClockOffsets OffsetsAt(const QTimeZone& zone, const QDateTime& moment)
{
    ClockOffsets offsets;
    offsets.biasMinutes = -zone.standardTimeOffset(moment) / 60;
    offsets.daylightTime = zone.isDaylightTime(moment);
    // The shift the zone's current rules make, also while standard time is in force: the next
    // change of the clock within a year says it.
    int shift = zone.daylightTimeOffset(moment);
    // In standard time the shift in force is 0, so the next transition is asked for its own. The
    // 366-day limit keeps a zone from being credited with a distant change.
    if (shift == 0) {
        const QTimeZone::OffsetData next = zone.nextTransition(moment);
        if (next.atUtc.isValid() && next.atUtc <= moment.addDays(366))
            shift = daylightAt(next);
    }
    offsets.daylightBiasMinutes = -shift / 60;
    return offsets;
}

// The daylight shift counts only when it is in force and not 0: 300 and -60 give a total of 4
// hours with it on, 5 with it off.
OffsetTexts OffsetLabels(const ClockOffsets& offsets)
{
    const bool on = offsets.daylightTime && offsets.daylightBiasMinutes != 0;
    OffsetTexts texts;
    texts.gmt = QStringLiteral("GMT Time Offset: ") + hours(offsets.biasMinutes) + QStringLiteral(" Hours");
    texts.daylight = QStringLiteral("DST Time Offset: ") + hours(offsets.daylightBiasMinutes) + QStringLiteral(" Hours - Daylight Turned: ")
                     + (on ? QStringLiteral("On") : QStringLiteral("Off"));
    texts.total = QStringLiteral("Total Time Offset: ")
                  + hours(on ? offsets.biasMinutes + offsets.daylightBiasMinutes : offsets.biasMinutes) + QStringLiteral(" Hours");
    return texts;
}

VersionTexts VersionLabels(Session& session)
{
    VersionTexts texts;
    texts.current = QStringLiteral("Current ZELOR Vurida Version: ") + versionOf(session, QStringLiteral("ZELOR Vurida"));
    const QString call = session.currentCall();
    texts.log = call + QStringLiteral(" Version ") + versionOf(session, QStringLiteral("ZELOR Vurida - ") + call);
    const QDate updated = MasterVersion::GetMasterVersion(session);
    texts.master = QStringLiteral("Updated Common Database from Master Version ")
                   + (updated.isValid() ? ShortDateText(updated, session.commonValues().shortDateFormat) : QStringLiteral("(undetermined)"))
                   + QStringLiteral("\n\nDownloaded Master Version: ") + session.downloadedMasterVersion();
    return texts;
}

QString SystemInfo(Session& session)
{
    const QString sqlite = session.logDb().scalar(QStringLiteral("SELECT sqlite_version()")).toString();
    return QStringLiteral("System: ") + QSysInfo::prettyProductName() + QLatin1Char('\n') + QStringLiteral("Kernel: ")
           + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char('\n') + QStringLiteral("Qt: ")
           + QString::fromLatin1(qVersion()) + QLatin1Char('\n') + QStringLiteral("SQLite: ") + sqlite + QLatin1Char('\n')
           + QStringLiteral("Data folder: ") + QDir::toNativeSeparators(session.dataFolder());
}

} // namespace AboutFacts
