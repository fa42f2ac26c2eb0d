// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/RecordSet.h"
#include "platform/SqliteStatement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class StatementPool;
struct sqlite3;

// One open SQLite file. New files are created readable by their owner only; foreign keys are
// enforced; other files can be attached under a schema name. Every file of the connection, the
// attached ones too, gets the journal mode and sync level below; the connection waits up to the
// busy time-out for a lock another connection holds. Every connection has the SQL function of
// TimeOfDayText.
class SqliteDatabase
{
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    static constexpr const char* JournalMode = "delete";
    static constexpr const char* SynchronousLevel = "EXTRA";
    static constexpr int BusyTimeoutMs = 5000;

    explicit SqliteDatabase(const QString& path, Mode mode = Mode::ReadWrite);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // While one is open, the statements of this connection that end (those of exec, query,
    // scalar and prepare alike) are kept and used again for the same text, so a loop that runs
    // the same statements parses each once. Leaving the last one finalises what is kept.
    class StatementReuse
    {
    public:
        explicit StatementReuse(SqliteDatabase& db);
        ~StatementReuse();
        StatementReuse(const StatementReuse&) = delete;
        StatementReuse& operator=(const StatementReuse&) = delete;

    private:
        std::shared_ptr<StatementPool> m_pool;
    };

    // While one lives, a commit of the connection's main file syncs the journal and the file but
    // not the folder once the journal is deleted (FULL instead of the house level): one sync less.
    // A power failure may then bring the journal back, and the next open undoes that commit, so
    // it is only for a change whose undoing does no harm, or that a later commit syncing the same
    // folder makes lasting. Inside a transaction it changes nothing: the outer commit counts.
    class FolderSyncLeftOut
    {
    public:
        explicit FolderSyncLeftOut(SqliteDatabase& db);
        ~FolderSyncLeftOut();
        FolderSyncLeftOut(const FolderSyncLeftOut&) = delete;
        FolderSyncLeftOut& operator=(const FolderSyncLeftOut&) = delete;

    private:
        // The connection whose level goes back to the house level; none when nothing changed.
        SqliteDatabase* m_db = nullptr;
    };

    SqliteStatement prepare(const QString& sql);
    // Runs one statement with bound parameters; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs several statements of fixed text (schema scripts); no parameters.
    void execScript(const QString& sql);
    RecordSet query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null variant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Whether the table holds a row that meets the condition (a WHERE text; values bound).
    bool anyWhere(const QString& table, const QString& condition, const QVariantList& params = {});
    // Deletes the table's rows that meet the condition, and only when there are any: a DELETE
    // that finds nothing still locks its file for writing, and a transaction that locked the log
    // and an attached file ends with a commit and its syncs across both. Returns the rows deleted.
    int deleteWhere(const QString& table, const QString& condition, const QVariantList& params = {});

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    // Attaches an existing file (never creates one) under the schema name.
    void attach(const QString& path, const QString& schema);
    void detach(const QString& schema);
    bool isAttached(const QString& schema) const;
    QString attachedPath(const QString& schema) const;

    // A text that changes whenever the rows of these tables, as a statement that names them
    // without a schema finds them, may have changed since a call that gave the same text: by a
    // commit to the file that holds one (of this connection or any other), by a table of the name
    // made or dropped in a file searched before it, by a file attached or detached. Empty when it
    // cannot tell (a name that finds a view): the caller reads the rows. Far cheaper than reading
    // them.
    QByteArray versionOfTables(const QStringList& tables);
    bool tableExists(const QString& table, const QString& schema = QStringLiteral("main")) const;
    QStringList tableNames(const QString& schema = QStringLiteral("main")) const;
    QStringList columnNames(const QString& table, const QString& schema = QStringLiteral("main")) const;

    // Lives as long as this connection; record sets hold a weak copy to know it is gone.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

    // The bare quoting primitive. Names built from data go through the checked quoting of
    // core (SchemaNames), which refuses names that are not ours to use before they get here.
    static QString quoteIdentifier(const QString& name);

private:
    void applyFileSettings(const QString& schema, bool writable);
    void applySyncLevel(const QString& schema, const char* level);

    sqlite3* m_db = nullptr;
    QString m_path;
    quint64 m_files = 0; // numbers this connection's set of files: made again by every attach and detach
    std::shared_ptr<void> m_lifetime = std::make_shared<char>(0);
    std::shared_ptr<StatementPool> m_pool;
};
