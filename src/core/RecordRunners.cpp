// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordRunners.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/TimeOfDayText.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>

namespace {

// Runs one statement on db: a read fills rs and gives its count, a write closes rs and gives
// writeResult. Read-only is asked of SQLite itself, so no leading word or blank can fool it.
long runOn(SqliteDatabase& db, RecordSet& rs, const QString& sql, const QVariantList& params, long writeResult)
{
    // Every call starts a new record set: rows of the caller's previous query must not survive a
    // statement that fails or writes.
    rs.close();
    SqliteStatement stmt = db.prepare(sql);
    stmt.bindAll(params);
    if (!stmt.isReadOnly() || stmt.columnCount() == 0) {
        while (stmt.step()) {
        }
        return writeResult;
    }
    rs = RecordSet::fromStatement(stmt, &db);
    return rs.recordCount();
}

const QString LinkQuestion = QStringLiteral(
    "You apparently copied 'County Hunter - %1' from another computer\r\n"
    "without copying 'County Hunter - Common'\r\n"
    "\r\n"
    "Or you used an old copy of 'County Hunter - Common'\r\n"
    "\r\n"
    "It is recommended that you re-copy 'County Hunter - Common' from that computer to this computer\r\n"
    "Or\r\n"
    "If an old copy, any new calls you may have entered will be lost\r\n"
    "and there will be a conflict in your databases\r\n"
    "\r\n"
    "This may cause errors in your credited awards\r\n"
    "and the aborting of a recalculated Book\r\n"
    "\r\n"
    "If you press 'Yes', Vurida will continue and\r\n"
    "By pressing 'No', Vurida will stop !");

// The master runner never throws; what goes wrong is shown in the standard error box. A
// reporter of its own keeps the shared one's settings out of this box.
void reportMasterError(Session& session, const std::exception& error)
{
    clsErrorHandler reporter(session);
    reporter.setModuleName(QStringLiteral("OpenMasterRecordset"));
    reporter.setReportToTeam(true);
    reporter.setCurrentError(error);
    reporter.ReportCodeError();
}

} // namespace

long OpenLogRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params)
{
    session.setCurrentConnection(session.logPath());
    return runOn(session.logDb(), rs, sql, params, 0);
}

long OpenCountyHuntersRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params)
{
    session.setCurrentConnection(session.sourcePath());
    return runOn(session.sourceDb(), rs, sql, params, 0);
}

long OpenMasterRecordset(Session& session, RecordSet& rs, const QString& sql, const QVariantList& params)
{
    rs.close();
    if (!QFileInfo::exists(session.masterPath())) {
        session.setMasterMissing(true);
        try {
            CopyMasterXToMdb(session, true);
        } catch (const std::exception& error) {
            reportMasterError(session, error);
            return -1;
        }
        if (!QFileInfo::exists(session.masterPath()))
            return -1;
    }
    try {
        return runOn(session.masterDb(), rs, sql, params, -1);
    } catch (const std::exception& error) {
        // The master file is kept: a bad statement says nothing about the file.
        reportMasterError(session, error);
        return -1;
    }
}

bool LinkCommonTables(Session& session)
{
    session.setLinkFailed(false);
    try {
        SqliteDatabase& db = session.logDb();
        const QString common = session.commonPath();
        const QString schema = QLatin1String(Session::CommonSchema);
        if (!QFileInfo::exists(common))
            throw SqliteError(14, QStringLiteral("The database '%1' was not found").arg(common));
        if (QFileInfo(db.attachedPath(schema)).canonicalFilePath() != QFileInfo(common).canonicalFilePath())
            db.attach(common, schema);
        // Attaching reads the catalogue, so a file that is no database fails above. An empty file
        // (a copy that never finished) attaches but holds none of the shared tables.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM common.sqlite_master WHERE type = 'table'")).toLongLong() == 0)
            throw SqliteError(1, QStringLiteral("The database '%1' holds no tables").arg(common));
        return true;
    } catch (const std::exception&) {
        if (session.isTemplateCall())
            return true;
        session.setLinkFailed(true);
        const int answer = session.prompt().ask(session.appTitle(), LinkQuestion.arg(session.currentCall()),
                                                Prompt::Buttons::YesNo, Prompt::Icon::Critical, Prompt::No);
        session.setLastAnswer(answer);
        if (answer == Prompt::No) {
            session.requestQuit();
            return false;
        }
        return true;
    }
}

namespace {

// Moments are computed in UTC so that no local daylight-saving gap moves a QSO's time.
QDateTime startOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
    QString text = value.toString().trimmed();
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (text.size() > 10) {
        text[10] = QLatin1Char('T');
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (moment.isValid())
            return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

// The time of day as seconds after midnight; a missing time counts as midnight.
int secondsOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    QTime time;
    if (value.typeId() == QMetaType::QTime) {
        time = value.toTime();
    } else if (value.typeId() == QMetaType::QDateTime) {
        time = value.toDateTime().time();
    } else {
        // A stored time as the books read it.
        return TimeOfDayText::secondOf(value.toString()).value_or(0);
    }
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

} // namespace

QString FormatDateTimeForSQL(const QVariant& date, const QVariant& time)
{
    if (!date.isValid() || date.isNull() || date.toString().isEmpty())
        return QStringLiteral("'");
    const QDateTime start = startOf(date);
    if (!start.isValid())
        return QStringLiteral("'");
    return start.addSecs(secondsOf(time)).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

QVariant GetFieldValue(const RecordSet& rs, const QString& field)
{
    return rs.value(field);
}
