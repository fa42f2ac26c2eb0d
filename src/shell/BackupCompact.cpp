// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BackupCompact.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/InstallationBuilder.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/DurableFile.h"
#include "platform/SqliteDatabase.h"
#include "shell/DatabaseHealth.h"
#include "platform/SqliteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Backs up the shared database and one or two logs under a common serial number, then compacts
// them. The run goes through the files in separate passes: check all, copy all, then empty the
// work tables and VACUUM, so compaction starts only when every backup exists. Each pass sets a
// checkpoint text, and a failure anywhere is thrown, caught in run and reported with the last
// checkpoint. The serial comes from the file names already in the data folder, which also feed the
// lists and counts shown to the user. This text is both written into new names and searched for
// when a serial is read back, so changing it would orphan the existing backups.
const QString BackupInfix = QStringLiteral(" - Backup - ");

QString commonBase() { return QStringLiteral("County Hunters - Common"); }
QString logBase(const QString& call) { return QStringLiteral("County Hunter - ") + call; }

QStringList listed(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

[[noreturn]] void fail(int code, const QString& message)
{
    throw SqliteError(code, message);
}

// The serial of a backup's file name: the whole number between " - Backup - " and the next ".".
int serialOf(const QString& fileName)
{
    // The last occurrence counts, so a call or folder text that resembles the infix earlier in the
    // name does no harm. "County Hunter - X - Backup - 0012.mdb" leaves "0012", read as 12; a name
    // without the infix leaves an empty string, which fails the conversion below.
    const int at = fileName.lastIndexOf(BackupInfix, -1, Qt::CaseInsensitive);
    const QString rest = at < 0 ? QString() : fileName.mid(at + BackupInfix.size()).section(QLatin1Char('.'), 0, 0);
    bool ok = false;
    const int serial = rest.toInt(&ok);
    // An unreadable number throws instead of being skipped, because nextSerial could not tell
    // whether it was the highest.
    if (!ok || serial < 0)
        throw std::runtime_error(QStringLiteral("The backup number of '%1' cannot be read").arg(fileName).toStdString());
    return serial;
}

// Serials are compared as numbers, so 10000 ranks above 9999. Backups 3 and 12 give 13, gaps are
// not filled, and an empty list gives 1.
int nextSerial(const QStringList& backups)
{
    int highest = 0;
    for (const QString& name : backups)
        highest = qMax(highest, serialOf(name));
    return highest + 1;
}

// SQLite keeps its journal, write-ahead log and shared memory beside the database under these
// suffixes. They must go with it, or a leftover journal could be applied to a new file of the same
// name. A file that is not there is simply passed over.
void removeFileSet(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The work file a backup is written in before it takes its name.
QString workFileOf(const QString& target)
{
    const QFileInfo info(target);
    return InstallationBuilder::partialPathOf(info.absolutePath(), info.fileName());
}

// Copies the open database page by page into a work file and checks the copy; only then does it
// take the backup's name, on the disk before the run goes on. A crash or a power cut leaves the
// backup whole or not there, never an empty or half-written file under a backup's name.
void backUp(SqliteDatabase& source, const QString& target)
{
    // An existing backup is refused before any work is done, so it is never overwritten.
    if (QFileInfo::exists(target))
        fail(SQLITE_CANTOPEN, QStringLiteral("The backup '%1' exists already").arg(QDir::toNativeSeparators(target)));
    const QString work = workFileOf(target);
    // A run cut short leaves its work file: it is ours, and no backup.
    removeFileSet(work);
    try {
        {
            // The inner block closes this connection before the file is synced and renamed below.
            SqliteDatabase copy(work, SqliteDatabase::Mode::ReadWriteCreate);
            // The destination comes first and the source second. SQLite records a failure to start
            // on the destination connection, so the error is read from the copy.
            sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
            if (!backup)
                fail(sqlite3_extended_errcode(copy.handle()), QString::fromUtf8(sqlite3_errmsg(copy.handle())));
            // A page count of -1 copies everything in one step. There is no retry, so a busy or
            // locked database ends the backup with that code.
            const int stepped = sqlite3_backup_step(backup, -1);
            // Finishing releases the backup object and must happen whatever the step returned, so
            // both results are tested only afterwards.
            const int finished = sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE)
                fail(stepped, QString::fromUtf8(sqlite3_errstr(stepped)));
            if (finished != SQLITE_OK)
                fail(finished, QString::fromUtf8(sqlite3_errstr(finished)));
            // The check reads the copy, not the source. SQLite answers the single word "ok" for a
            // sound file and a description of the damage otherwise.
            const QString verdict = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (verdict != QLatin1String("ok"))
                fail(SQLITE_CORRUPT, QStringLiteral("The backup '%1' failed its check: %2").arg(QDir::toNativeSeparators(target), verdict));
        }
        // The order matters: the contents must be on the disk before the name is given, and a
        // failed sync skips the move altogether.
        if (!DurableFile::syncFile(work) || !DurableFile::moveInto(work, target, false))
            fail(SQLITE_CANTOPEN, QStringLiteral("The backup could not be given its name '%1'").arg(QDir::toNativeSeparators(target)));
    } catch (...) {
        // By now the copy has been closed by the unwinding of its block, so its files can be
        // deleted. The error goes on to run, which reports it.
        removeFileSet(work);
        throw;
    }
}

} // namespace

BackupCompact::BackupCompact(Session& session)
    : m_session(session)
{
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    if (own.TeamMateID() > 0)
        setTeamMate(own.TeamMateCall().trimmed(), own.TeamMateID());
}

void BackupCompact::setTeamMate(const QString& call, qint64 callId)
{
    m_teamMateCall = call.trimmed();
    m_teamMateId = callId;
}

// With no user call set, the session's current call stands in, so names, lists and headings all
// refer to the same log.
QString BackupCompact::userCall() const
{
    return m_session.userCall().isEmpty() ? m_session.currentCall() : m_session.userCall();
}

QStringList BackupCompact::commonBackups() const
{
    return listed(m_session.dataFolder(), commonBase() + BackupInfix + QStringLiteral("*.mdb"));
}

// Unlike the common list, this pattern accepts any extension. A log backup with another ending is
// therefore listed and counted, and its number raises the next serial.
QStringList BackupCompact::userBackups() const
{
    return listed(m_session.dataFolder(), logBase(userCall()) + BackupInfix + QLatin1Char('*'));
}

QStringList BackupCompact::teamMateBackups() const
{
    if (!hasTeamMate())
        return {};
    return listed(m_session.dataFolder(), logBase(m_teamMateCall) + BackupInfix + QLatin1Char('*'));
}

QString BackupCompact::userHeading() const { return logBase(userCall()) + QStringLiteral(" - Backups"); }
QString BackupCompact::teamMateHeading() const { return hasTeamMate() ? logBase(m_teamMateCall) + QStringLiteral(" - Backups") : QString(); }
QString BackupCompact::commonNote() const { return QStringLiteral("Number Of Common Backups: %1").arg(commonBackups().size()); }
QString BackupCompact::userNote() const { return QStringLiteral("Number Of %1 Backups: %2").arg(userCall()).arg(userBackups().size()); }
QString BackupCompact::teamMateNote() const
{
    return hasTeamMate() ? QStringLiteral("Number Of %1 Backups: %2").arg(m_teamMateCall).arg(teamMateBackups().size()) : QString();
}

QString BackupCompact::lockFilePath() const
{
    return QDir(m_session.dataFolder()).filePath(logBase(userCall()) + QStringLiteral(".ldb"));
}

QString BackupCompact::lockFileNotice() const
{
    const QString lock = lockFilePath();
    if (!QFileInfo::exists(lock))
        return {};
    return QStringLiteral("File: \r\n") + QDir::toNativeSeparators(lock) + QStringLiteral("\r\n still exists.\r\n\r\nStop 'Vurida', restart \r\n")
           + QStringLiteral("before you do any reports or recalculate any books");
}

// One serial serves all files of a run, so it must be above the highest in each list: with the
// user at 7, the team mate at 12 and the common database at 3, the result is 13 and the names end
// in "0013.mdb".
BackupCompact::Names BackupCompact::GetNextBackupNames() const
{
    int serial = nextSerial(userBackups());
    if (hasTeamMate())
        serial = qMax(serial, nextSerial(teamMateBackups()));
    serial = qMax(serial, nextSerial(commonBackups()));

    const QDir folder(m_session.dataFolder());
    // Four is the least width, not a limit: 13 becomes "0013", while 10000 keeps its five digits.
    const QString number = QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    Names names;
    names.serial = serial;
    names.common = folder.filePath(commonBase() + BackupInfix + number + QStringLiteral(".mdb"));
    names.user = folder.filePath(logBase(userCall()) + BackupInfix + number + QStringLiteral(".mdb"));
    if (hasTeamMate())
        names.teamMate = folder.filePath(logBase(m_teamMateCall) + BackupInfix + number + QStringLiteral(".mdb"));
    return names;
}

// Tables a log does not have are skipped. The "main." prefix keeps the deletion in the log itself,
// even when an attached database has a table of the same name.
void BackupCompact::EmptyTempTables(SqliteDatabase& log)
{
    for (const char* table : {"Temp - QSOs", "Temp - Log", "Temp - 5 Star", "Temp - MRC", "Temp - Needs", "Temp - Needs - Cross Reference"}) {
        if (log.tableExists(QLatin1String(table)))
            log.exec(QStringLiteral("DELETE FROM main.[%1]").arg(QLatin1String(table)));
    }
}

void BackupCompact::EmptyTempTables()
{
    EmptyTempTables(m_session.logDb());
}

// The text is stored before the hook runs, so an exception thrown by the hook is reported under
// this checkpoint and not the one before.
void BackupCompact::setCheckpoint(const QString& text)
{
    m_checkpoint = text;
    if (m_hook)
        m_hook(text);
}

bool BackupCompact::run()
{
    m_checkpoint.clear();
    m_madeBackups.clear();
    // Two lists are kept because they end differently: this one names the files to delete on
    // failure and is emptied once all backups exist, while the other survives to become the list
    // in the confirmation.
    QStringList written;
    QStringList made;
    try {
        setCheckpoint(QStringLiteral("Getting Next Common Backup Name"));
        const Names names = GetNextBackupNames();

        struct File
        {
            SqliteDatabase* db;
            QString backup;
            QString what;
            bool log;
        };
        // The database pointers are borrowed from the session, and nothing here closes them. The
        // log flag marks the files that have work tables to empty.
        QList<File> files{{&m_session.commonDb(), names.common, QStringLiteral("Common"), false},
                          {&m_session.logDb(userCall()), names.user, QStringLiteral("User"), true}};
        if (hasTeamMate()) {
            const QString mateLog = m_session.logPath(m_teamMateCall);
            // A missing team mate's log ends the run here, before any file has been checked or
            // copied.
            if (!QFileInfo::exists(mateLog))
                fail(SQLITE_CANTOPEN, QStringLiteral("The team mate's log '%1' was not found").arg(QDir::toNativeSeparators(mateLog)));
            files.append({&m_session.database(mateLog), names.teamMate, QStringLiteral("Teammate"), true});
        }

        // The full check of each working file first: indexes that lost rows are rebuilt (one
        // notice), so the backup and the compacted file hold them whole; other damage stops the run.
        for (const File& file : files) {
            setCheckpoint(QStringLiteral("Checking %1 Database").arg(file.what));
            QString problem;
            if (DatabaseHealth::checkFully(m_session, *file.db, file.db->path(), &problem) == DatabaseHealth::Health::Damaged)
                fail(SQLITE_CORRUPT, QStringLiteral("'%1' %2").arg(QDir::toNativeSeparators(file.db->path()), problem));
            DatabaseHealth::recordFullCheck(m_session, file.db->path());
        }
        // Every backup is made and checked before any working file is touched.
        for (const File& file : files) {
            setCheckpoint(QStringLiteral("Backing Up %1 Database: ").arg(file.what) + QDir::toNativeSeparators(file.backup));
            backUp(*file.db, file.backup);
            // The path is noted only after backUp has returned. If backUp refused because the name
            // was taken, the older file is not in the list and the clean-up below cannot delete
            // it.
            written << file.backup;
            made << file.backup;
            setCheckpoint(QStringLiteral("Backed Up %1 Database").arg(file.what));
        }
        // From here each working file changes only through its own atomic VACUUM.
        written.clear();
        // With the written list now empty, an error during compaction leaves the finished backups
        // in the folder. The work tables are emptied before VACUUM so that the space of their rows
        // is given back in the same pass.
        for (const File& file : files) {
            if (file.log)
                EmptyTempTables(*file.db);
            setCheckpoint(file.log ? QStringLiteral("Compacting User Database") : QStringLiteral("Compacting Common Database"));
            // SQLite refuses VACUUM inside an open transaction, so none may be pending on this
            // connection when the loop gets here.
            file.db->execScript(QStringLiteral("VACUUM main;"));
        }
        setCheckpoint(QStringLiteral("Display User Database Backups"));
    } catch (const std::exception& error) {
        // Removes the backups completed earlier in this run; the one that failed has already
        // removed its own work file.
        for (const QString& path : written)
            removeFileSet(path);
        clsErrorHandler& reporter = m_session.errorHandler();
        // A SqliteError brings its own code and message. Other exceptions are reported under the
        // generic number with their what() text.
        const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
        const int number = sqlite ? sqlite->code() : clsErrorHandler::GenericErrorNumber;
        const QString description = sqlite ? sqlite->message() : QString::fromUtf8(error.what());
        reporter.setModuleName(QStringLiteral("Compact Database"));
        reporter.setCurrentError(number, description);
        reporter.setMessageUserError(m_checkpoint + QStringLiteral("\r\nError: %1\r\n").arg(number) + description);
        reporter.ReportUserError();
        m_backupFlag = false;
        return false;
    }
    m_backupFlag = true;
    // Set only on success. Since the list is cleared at the start of a run, it is empty after a
    // failure and the confirmation would then name no file.
    m_madeBackups = made;
    return true;
}

QString BackupCompact::confirmation() const
{
    QString text = QStringLiteral("The databases were backed up and compacted.\r\n\r\nBackups:");
    for (const QString& path : m_madeBackups)
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
    return text;
}
