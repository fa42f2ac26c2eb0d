// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Session;
class SqliteDatabase;

// Backup and compaction of the shared database, the user's log and the team mate's log: each
// file is copied under a numbered backup name with one serial for all (SQLite's online backup)
// and the copy is checked; only when every copy is good are the working files compacted in
// place (their work tables emptied first). The working files are never renamed away, so a
// failure leaves them as they were and removes the copies of the failed run.
class BackupCompact
{
public:
    struct Names
    {
        int serial = 1;
        QString common;   // full paths
        QString user;
        QString teamMate; // empty without a team mate
    };

    explicit BackupCompact(Session& session);

    // The team mate whose log is backed up too; taken from the user's own record at
    // construction (a team mate exists when his Call ID is above 0).
    void setTeamMate(const QString& call, qint64 callId);
    bool hasTeamMate() const { return m_teamMateId > 0 && !m_teamMateCall.isEmpty(); }
    QString teamMateCall() const { return m_teamMateCall; }

    // The backups in the data folder, sorted by name, file names only.
    QStringList commonBackups() const;
    QStringList userBackups() const;
    QStringList teamMateBackups() const;
    // Headings and count notes of the three lists.
    QString userHeading() const;     // "County Hunter - " + call + " - Backups"
    QString teamMateHeading() const;
    QString commonNote() const;      // "Number Of Common Backups: " + count
    QString userNote() const;
    QString teamMateNote() const;

    // The log's lock file ("County Hunter - " + call + ".ldb") and, when it exists, the notice
    // shown on opening the frame (empty otherwise).
    QString lockFilePath() const;
    QString lockFileNotice() const;

    // The next serial (the highest serial of the three lists, read as a number, plus one; at
    // least four digits) and the three names. Throws when a backup's serial cannot be read.
    Names GetNextBackupNames() const;

    // Empties the work tables of the current call's log (or of the log given).
    void EmptyTempTables();
    static void EmptyTempTables(SqliteDatabase& log);

    // The backup (the frame's OK). True on success; on failure the message (checkpoint, error)
    // goes through the error reporter, the flag is cleared and the working files are unchanged.
    bool run();
    // What the user is told after a backup that succeeded: that it is done and where each
    // backup was written.
    QString confirmation() const;

    // The Tools screen's backup flag: set by a backup, by Hide and by Cancel; cleared by a failure.
    bool backupFlag() const { return m_backupFlag; }
    void setBackupFlag(bool on) { m_backupFlag = on; }
    QString checkpoint() const { return m_checkpoint; }

    // Tests stop the run after a named checkpoint by throwing from this hook.
    void setCheckpointHook(std::function<void(const QString&)> hook) { m_hook = std::move(hook); }

private:
    void setCheckpoint(const QString& text);
    QString userCall() const;

    Session& m_session;
    QString m_teamMateCall;
    qint64 m_teamMateId = 0;
    bool m_backupFlag = false;
    QString m_checkpoint;
    QStringList m_madeBackups; // the backups of the last run that succeeded
    std::function<void(const QString&)> m_hook;
};
