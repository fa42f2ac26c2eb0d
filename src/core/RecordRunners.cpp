#include "core/RecordRunners.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>

namespace {

// Runs one statement on db: a read fills rs and gives its count, a write closes rs and gives
// writeResult. Read-only is asked of SQLite itself, so no leading word or blank can fool it.
long runOn(SqliteDatabase& db, RecordSet& rs, const QString& sql, const QVariantList& params, long writeResult)
{
    SqliteStatement stmt = db.prepare(sql);
    stmt.bindAll(params);
    if (!stmt.isReadOnly() || stmt.columnCount() == 0) {
        while (stmt.step()) {
        }
        rs.close();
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
    if (!QFileInfo::exists(session.masterPath())) {
        session.setMasterMissing(true);
        try {
            CopyMasterXToMdb(session, true);
        } catch (const std::exception& error) {
            clsErrorHandler reporter(session);
            reporter.setModuleName(QStringLiteral("OpenMasterRecordset"));
            reporter.setCurrentError(error);
            reporter.ReportCodeError();
        }
        if (!QFileInfo::exists(session.masterPath())) {
            rs.close();
            return -1;
        }
    }
    try {
        return runOn(session.masterDb(), rs, sql, params, -1);
    } catch (const std::exception& error) {
        // The master file is kept: a bad statement says nothing about the file.
        clsErrorHandler reporter(session);
        reporter.setModuleName(QStringLiteral("OpenMasterRecordset"));
        reporter.setCurrentError(error);
        reporter.ReportCodeError();
        rs.close();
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
        if (QFileInfo(db.attachedPath(schema)).absoluteFilePath() != QFileInfo(common).absoluteFilePath())
            db.attach(common, schema);
        // Reading the catalogue proves the file is a database we can use.
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM common.sqlite_master"));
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

QDate toDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
    return d;
}

QTime toTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QTime(0, 0);
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    const QString text = value.toString().trimmed();
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm", "HHmm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return QTime(0, 0);
}

} // namespace

QString FormatDateTimeForSQL(const QVariant& date, const QVariant& time)
{
    if (!date.isValid() || date.isNull() || date.toString().isEmpty())
        return QStringLiteral("'");
    const QDate d = toDate(date);
    if (!d.isValid())
        return QStringLiteral("'");
    const QDateTime moment(d, toTime(time));
    return moment.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

QVariant GetFieldValue(const RecordSet& rs, const QString& field)
{
    return rs.value(field);
}
