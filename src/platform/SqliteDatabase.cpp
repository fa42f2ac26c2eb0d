// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/StatementPool.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace {

// Every connection's set of files gets a number no other set had in this process: a file
// attached again starts its data version afresh, so versions alone could repeat.
std::atomic<quint64> filesMade{0};

// Creates an empty file with owner-only permissions so SQLite never makes a world-readable one.
void createPrivateFile(const QString& path)
{
    QFile file(path);
    if (file.exists())
        return;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("Cannot create '%1': %2").arg(path, file.errorString()));
    file.close();
}

QString uriFor(const QString& path, const char* mode)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=%1").arg(QLatin1String(mode)));
    return QString::fromUtf8(url.toEncoded());
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, Mode mode)
    : m_path(path)
    , m_files(++filesMade)
    , m_pool(std::make_shared<StatementPool>())
{
    if (mode == Mode::ReadWriteCreate)
        createPrivateFile(path);
    else if (!QFileInfo::exists(path))
        throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("The database '%1' was not found").arg(path));

    // A connection is only ever used by the thread that opened it, so SQLite's lock around every
    // call on it (taken and released for each column of each row read) is pure cost.
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    const QByteArray uri = uriFor(path, mode == Mode::ReadOnly ? "ro" : "rw").toUtf8();
    const int rc = sqlite3_open_v2(uri.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(rc, QStringLiteral("Cannot open '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // Statements read a stored time of day and a stored day as the program's C++ does, each by
    // one function.
    if (const int fn = TimeOfDayText::registerSqlFunction(m_db); fn != SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(fn, QStringLiteral("Cannot open '%1': the time-of-day function could not be made").arg(path));
    }
    if (const int fn = StoredDayText::registerSqlFunction(m_db); fn != SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(fn, QStringLiteral("Cannot open '%1': the day function could not be made").arg(path));
    }
    // A page cache of up to 32 MB holds most of a large log, so repeated queries over it are not
    // read back page by page from the file.
    try {
        execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;"));
        applyFileSettings(QStringLiteral("main"), mode != Mode::ReadOnly);
    } catch (...) {
        // A damaged file can fail these already; the destructor does not run, so close here.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    // Kept statements go before the connection, even while a scope that keeps them is still open
    // elsewhere; statements still held elsewhere end on their own.
    m_pool->shutDown();
    m_pool.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
}

SqliteDatabase::StatementReuse::StatementReuse(SqliteDatabase& db)
    : m_pool(db.m_pool)
{
    m_pool->open();
}

SqliteDatabase::StatementReuse::~StatementReuse()
{
    m_pool->close();
}

SqliteStatement SqliteDatabase::prepare(const QString& sql)
{
    return SqliteStatement(m_db, sql, m_pool);
}

int SqliteDatabase::exec(const QString& sql, const QVariantList& params)
{
    SqliteStatement stmt(m_db, sql, m_pool);
    stmt.bindAll(params);
    while (stmt.step()) {
    }
    return sqlite3_changes(m_db);
}

bool SqliteDatabase::anyWhere(const QString& table, const QString& condition, const QVariantList& params)
{
    return scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(quoteIdentifier(table), condition), params).toLongLong() != 0;
}

int SqliteDatabase::deleteWhere(const QString& table, const QString& condition, const QVariantList& params)
{
    if (!anyWhere(table, condition, params))
        return 0;
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(table), condition), params);
}

void SqliteDatabase::execScript(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw SqliteError(rc, message, sql);
    }
}

RecordSet SqliteDatabase::query(const QString& sql, const QVariantList& params)
{
    SqliteStatement stmt(m_db, sql, m_pool);
    stmt.bindAll(params);
    return RecordSet::fromStatement(stmt, this);
}

QVariant SqliteDatabase::scalar(const QString& sql, const QVariantList& params)
{
    SqliteStatement stmt(m_db, sql, m_pool);
    stmt.bindAll(params);
    if (stmt.step() && stmt.columnCount() > 0)
        return stmt.value(0);
    return {};
}

qint64 SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
int SqliteDatabase::changes() const { return sqlite3_changes(m_db); }
bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

void SqliteDatabase::attach(const QString& path, const QString& schema)
{
    if (!QFileInfo::exists(path))
        throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("The database '%1' was not found").arg(path));
    if (isAttached(schema))
        detach(schema);
    exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(schema)), {uriFor(path, "rw")});
    m_files = ++filesMade;
    try {
        applyFileSettings(schema, true);
    } catch (...) {
        detach(schema);
        throw;
    }
}

// The journal and sync level belong to each file of the connection, so every attached file
// gets them too. A rollback journal, because only with one is a commit that spans attached
// files (a log and the shared database, a log and the team mate's) atomic across them; EXTRA so
// that a commit is on the disk before the program goes on: FULL syncs the journal and the file
// but not the folder after the journal is deleted, and a power failure then can bring the
// journal back, which the next start plays back over the committed work.
void SqliteDatabase::applyFileSettings(const QString& schema, bool writable)
{
    const QString quoted = quoteIdentifier(schema);
    applySyncLevel(schema, SynchronousLevel);
    // A file opened to be read only keeps the journal it has: changing it would be a write, and
    // the file check opens damaged files this way without touching them.
    if (!writable)
        return;
    const QString journal = scalar(QStringLiteral("PRAGMA %1.journal_mode = %2").arg(quoted, QLatin1String(JournalMode))).toString();
    if (journal.compare(QLatin1String(JournalMode), Qt::CaseInsensitive) != 0)
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The database '%1' keeps the journal mode '%2' and cannot be switched to '%3'")
                                            .arg(attachedPath(schema), journal, QLatin1String(JournalMode)));
}

void SqliteDatabase::applySyncLevel(const QString& schema, const char* level)
{
    execScript(QStringLiteral("PRAGMA %1.synchronous = %2;").arg(quoteIdentifier(schema), QLatin1String(level)));
}

SqliteDatabase::FolderSyncLeftOut::FolderSyncLeftOut(SqliteDatabase& db)
{
    // SQLite refuses another sync level inside a transaction; there the outer commit decides.
    if (db.inTransaction())
        return;
    db.applySyncLevel(QStringLiteral("main"), "FULL");
    m_db = &db;
}

SqliteDatabase::FolderSyncLeftOut::~FolderSyncLeftOut()
{
    if (!m_db)
        return;
    try {
        m_db->applySyncLevel(QStringLiteral("main"), SynchronousLevel);
    } catch (const std::exception&) {
        // Outside a transaction the level is always taken; nothing else can be done here.
    }
}

void SqliteDatabase::detach(const QString& schema)
{
    exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(schema)));
    m_files = ++filesMade;
}

QByteArray SqliteDatabase::versionOfTables(const QStringList& tables)
{
    QByteArray version = QByteArray::number(m_files);
    for (const QString& table : tables) {
        version += '|';
        // A name without a schema is looked for in temp, then main, then the attached files in
        // the order they were attached.
        for (int i = 0;; ++i) {
            const char* schema = sqlite3_db_name(m_db, i < 2 ? i ^ 1 : i);
            if (!schema) {
                version += '-';
                break;
            }
            // Reading the file's catalogue takes its read lock, which brings in the commits of
            // other connections since this one last read the file.
            const QVariant type = scalar(QStringLiteral("SELECT type FROM %1.sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE")
                                             .arg(quoteIdentifier(QString::fromUtf8(schema))),
                                         {table});
            if (type.isNull())
                continue;
            // A view's rows are those of other tables; rows this connection wrote and has not
            // committed yet move no version.
            if (type.toString() != QLatin1String("table") || sqlite3_txn_state(m_db, schema) == SQLITE_TXN_WRITE)
                return {};
            // The pager's data version moves with every commit to the file, this connection's
            // own included.
            unsigned int data = 0;
            if (sqlite3_file_control(m_db, schema, SQLITE_FCNTL_DATA_VERSION, &data) != SQLITE_OK)
                return {};
            const char* file = sqlite3_db_filename(m_db, schema);
            version += QByteArray(schema) + ':' + QByteArray(file ? file : "") + ':' + QByteArray::number(data);
            break;
        }
    }
    return version;
}

bool SqliteDatabase::isAttached(const QString& schema) const
{
    return sqlite3_db_filename(m_db, schema.toUtf8().constData()) != nullptr;
}

QString SqliteDatabase::attachedPath(const QString& schema) const
{
    const char* name = sqlite3_db_filename(m_db, schema.toUtf8().constData());
    return name ? QString::fromUtf8(name) : QString();
}

bool SqliteDatabase::tableExists(const QString& table, const QString& schema) const
{
    auto* self = const_cast<SqliteDatabase*>(this);
    return self->scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE")
                            .arg(quoteIdentifier(schema)),
                        {table})
               .toLongLong()
        > 0;
}

QStringList SqliteDatabase::tableNames(const QString& schema) const
{
    auto* self = const_cast<SqliteDatabase*>(this);
    RecordSet rs = self->query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                                   .arg(quoteIdentifier(schema)));
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    return names;
}

QStringList SqliteDatabase::columnNames(const QString& table, const QString& schema) const
{
    auto* self = const_cast<SqliteDatabase*>(this);
    RecordSet rs = self->query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {table, schema});
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    return names;
}

QString SqliteDatabase::quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
