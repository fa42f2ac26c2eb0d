// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace BenchSupport {

// The name ends in a random UUID of 32 hex digits, so two runs with the same name get folders of
// their own. The folder is left in place: removing it is up to the caller.
QString scratchFolder(const QString& name)
{
    const QString path = QDir::temp().filePath(QStringLiteral("vurida-bench-%1-%2").arg(name, QUuid::createUuid().toString(QUuid::Id128)));
    QDir().mkpath(path);
    return path;
}

// The session is built from the three members before it. They are declared ahead of it in the
// struct, so they exist when its constructor runs and outlive it when the struct is destroyed;
// keep that order.
QuietSession::QuietSession(const QString& folder)
    : settings(QDir(folder).filePath(QStringLiteral("settings.ini")))
    , session(settings, prompt, clock)
{
    session.setDataFolder(folder);
    // As sign-in does: every change of the log goes through the session's books.
    clsBook::Open(session);
}

int runWithApplication(int argc, char** argv)
{
    // The platform plugin is chosen while the application object is constructed, so the variable
    // has to be set before that. A platform already named in the environment is kept.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    // Both the application and the benchmark library take the arguments they know out of argc and
    // argv, so the library sees what Qt has left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Sorts the caller's vector in place. The median is the element at half the size, with no
// averaging: 3, 9, 1, 4, 2 sorts to 1, 2, 3, 4, 9 and gives 3, while 1, 2, 8, 9 gives 8. With no
// times, no counter is set.
void reportMedianAndWorst(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

namespace {

// Finds the line of the process status that starts with key, colon included, and turns its
// kilobytes into megabytes: "VmRSS:   20480 kB" leaves "20480 kB" after the key is cut and the
// rest trimmed, whose first word over 1024 is 20. Returns -1 when the file cannot be opened or has
// no such line.
double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // The write is buffered and reaches the kernel when the QFile is destroyed at the end of this
    // function. Where the file cannot be opened, the peak simply goes on from where it was.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Gives -1 where the figure cannot be had, so a caller that keeps a maximum starting from 0 is
// left with 0.
double peakMemoryMB() { return statusMB("VmHWM:"); }

double residentMemoryMB() { return statusMB("VmRSS:"); }

const QStringList& directoryFloorQueries()
{
    // Built on the first call and kept, so the reference returned stays valid for the life of the
    // program. The CASE in the long query joins a prefix and a number into one text: AB and 12
    // give AB-12, a null prefix gives -12, and a null number gives an empty text.
    static const QStringList queries{
        QStringLiteral("SELECT [Call ID], [Starting Date] FROM [Calls - Reassigned]"),
        QStringLiteral("SELECT [Call ID], [Inactive] FROM [Big Rigs]"),
        QStringLiteral("SELECT [Call ID] FROM [YLs]"),
        QStringLiteral("SELECT [Call ID], [Award ID] FROM [Worked all Counties]"),
        QStringLiteral("SELECT [Call ID], [Silent Key Date] FROM [Silent Keys]"),
        QStringLiteral("SELECT [State ID], [District ID] FROM [District Directors - States]"),
        QStringLiteral("SELECT [Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID] FROM [Teams]"),
        QStringLiteral("SELECT [Call ID], [Current Call], [First Name], [Middle Initial], [Last Name], [Address], [City], [State], [Zip], "
                       "[Home County], CASE WHEN [ZELOR Number] IS NULL THEN '' ELSE COALESCE([ZELOR Prefix], '') || '-' || [ZELOR Number] END, "
                       "[ZELOR Expiration Date], [E Mail Address], [Private Email], [Phone Number], [Address DX], [Date Of Last Update], "
                       "[Sounds Like Alias] FROM [County Hunters]"),
        QStringLiteral("SELECT [Call ID], [Old Call] FROM [Calls - Previous]")};
    return queries;
}

// Takes both vectors by value, so sorting them leaves the caller's in the order of the runs. If
// either is empty no counter is set, which also keeps the division below from reading an element
// that is not there.
void reportBesideFloor(benchmark::State& state, std::vector<double> runs, std::vector<double> floors)
{
    if (runs.empty() || floors.empty())
        return;
    std::sort(runs.begin(), runs.end());
    std::sort(floors.begin(), floors.end());
    state.counters["min_ms"] = runs.front();
    state.counters["median_ms"] = runs[runs.size() / 2];
    state.counters["max_ms"] = runs.back();
    state.counters["floor_min_ms"] = floors.front();
    state.counters["floor_ms"] = floors[floors.size() / 2];
    state.counters["floor_max_ms"] = floors.back();
    // The medians are compared, not the means, so one slow run moves the ratio little: medians of
    // 12 ms for the path and 4 ms for the floor give 3.
    state.counters["x_floor"] = runs[runs.size() / 2] / floors[floors.size() / 2];
}

namespace {

// Values read with the C API, kept until the floor has written them.
struct Rows
{
    std::vector<std::vector<sqlite3_value*>> rows;
    Rows() = default;
    // Each pointer is owned here and freed once by the destructor, so a copy would free it twice.
    // Moving is allowed because the vector moved from is left empty; that is what lets a vector of
    // tables grow.
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows(Rows&&) = default;
    ~Rows()
    {
        for (auto& row : rows)
            for (sqlite3_value* v : row)
                sqlite3_value_free(v);
    }
    // Call it while the statement stands on a row. The values a statement hands out last until its
    // next step or reset, so each is duplicated, and the duplicates are freed by the destructor.
    void take(sqlite3_stmt* read)
    {
        std::vector<sqlite3_value*> row;
        for (int c = 0, n = sqlite3_column_count(read); c < n; ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(read, c)));
        rows.push_back(std::move(row));
    }
};

// Runs one or more statements separated by semicolons and discards any rows they return.
void execOrThrow(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied into the message before SQLite's own buffer is freed on the next
        // line.
        const std::string message = std::string(sql) + ": " + (error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The caller owns the statement returned and must finalize it. Only the first statement in sql is
// compiled.
sqlite3_stmt* prepareOrThrow(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql.toStdString() + ": " + sqlite3_errmsg(db));
    return st;
}

// Writes each row with the statement, binding its values as read.
void writeRows(sqlite3* db, sqlite3_stmt* write, const Rows& rows)
{
    for (const auto& row : rows.rows) {
        // Parameters are numbered from 1 and columns from 0, hence the shift by one. The statement
        // must have as many marks as a row has values, in the same order.
        for (size_t c = 0; c < row.size(); ++c)
            sqlite3_bind_value(write, int(c) + 1, row[c]);
        if (sqlite3_step(write) != SQLITE_DONE)
            throw std::runtime_error(std::string("the floor could not write a row: ") + sqlite3_errmsg(db));
        // A statement that has been stepped must be reset before new values can be bound. The old
        // bindings survive the reset, but the next row overwrites each of them.
        sqlite3_reset(write);
    }
}

} // namespace

WrittenRows::WrittenRows(SqliteDatabase& db)
    : m_db(db)
{
    // SQLite keeps this pointer and one hook per connection, so the object must stay at its
    // address until the hook is taken off, and a second watch on the connection would replace this
    // one.
    sqlite3_update_hook(m_db.handle(), &WrittenRows::onRow, this);
}

// Takes the hook off so that a later write on the connection cannot call into a destroyed object.
WrittenRows::~WrittenRows() { stop(); }

void WrittenRows::stop()
{
    // The hook is cleared once. Without the flag, destroying a watch stopped earlier would also
    // take off the hook of a newer watch on the same connection.
    if (m_watching)
        sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
    m_watching = false;
}

// Called by SQLite during each row's change, so it just records and does not touch the connection.
// A rowid is moved between the two sets, so it is in one of them at most, by its last change.
// Deleting row 7 and inserting it again leaves 7 among the written rows, with the count of deletes
// still raised to 1.
void WrittenRows::onRow(void* self, int operation, const char* schema, const char* table, long long rowid)
{
    auto* watch = static_cast<WrittenRows*>(self);
    const std::pair<QByteArray, QByteArray> key{QByteArray(schema), QByteArray(table)};
    if (operation == SQLITE_DELETE) {
        ++watch->m_deleted;
        watch->m_rows[key].erase(rowid);
        watch->m_deletedRows[key].insert(rowid);
    } else {
        watch->m_deletedRows[key].erase(rowid);
        watch->m_rows[key].insert(rowid);
    }
}

// Counts distinct rowids, not writes: a row inserted and then updated twice counts once, and one
// deleted at the end does not count.
qint64 WrittenRows::rowCount() const
{
    qint64 n = 0;
    for (const auto& [table, rowids] : m_rows)
        n += qint64(rowids.size());
    return n;
}

namespace {

// Whether the file open under schema on db holds the table.
bool hasTable(sqlite3* db, const QString& schema, const QByteArray& table)
{
    // A schema name cannot be bound as a parameter, so it is quoted into the text, while the
    // table's name is bound.
    sqlite3_stmt* exists = prepareOrThrow(
        db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(SchemaNames::QuoteSchemaName(schema)).toUtf8());
    sqlite3_bind_text(exists, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    const bool there = sqlite3_step(exists) == SQLITE_ROW;
    sqlite3_finalize(exists);
    return there;
}

} // namespace

// One table's share of the floor. The insert text is set with the first row found and the delete
// text along with the rowids gone, so either text is empty exactly when its list is.
struct WrittenRows::Table
{
    QByteArray insert;
    Rows rows;
    QByteArray remove;
    std::vector<qint64> gone;
};

// Reads from the schema the writes were seen under and builds statements aimed at the schema it
// maps to. With main mapped to floor_2, rows are read from main and the insert and delete name
// floor_2. The rows are copied into memory here, so that writing them later involves no reading
// from the source.
std::vector<WrittenRows::Table> WrittenRows::floorTables(const std::map<QByteArray, QString>& as) const
{
    sqlite3* db = m_db.handle();
    std::vector<Table> tables;
    // The union of both maps, so a table that was only deleted from is still visited, and one
    // found in both is visited once.
    std::set<std::pair<QByteArray, QByteArray>> keys;
    for (const auto& [key, rowids] : m_rows)
        keys.insert(key);
    for (const auto& [key, rowids] : m_deletedRows)
        keys.insert(key);
    for (const auto& key : keys) {
        const auto written = m_rows.find(key);
        // Stands in for the missing entry when a table had deletes alone; it has to live as long
        // as the reference below.
        const std::set<qint64> none;
        const std::set<qint64>& rowids = written == m_rows.end() ? none : written->second;
        const QString schema = QString::fromUtf8(key.first);
        // A temporary table is no durable work.
        if (schema == QLatin1String("temp"))
            continue;
        // A table the path made and dropped again left nothing to write.
        if (!hasTable(db, schema, key.second))
            continue;
        const QString table = SchemaNames::QuoteTableName(QString::fromUtf8(key.second));
        const QString name = SchemaNames::QuoteSchemaName(schema) + QLatin1Char('.') + table;
        const auto mapped = as.find(key.first);
        const QString target = (mapped == as.end() ? SchemaNames::QuoteSchemaName(schema) : SchemaNames::QuoteSchemaName(mapped->second)) + QLatin1Char('.') + table;
        sqlite3_stmt* read = prepareOrThrow(db, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(name).toUtf8());
        Table t;
        // A set runs in ascending order, so the rows are collected, and later written, by rising
        // rowid. A rowid that is no longer there, as after a rollback, gives no row and is passed
        // over.
        for (qint64 rowid : rowids) {
            sqlite3_bind_int64(read, 1, rowid);
            if (sqlite3_step(read) == SQLITE_ROW) {
                if (t.insert.isEmpty()) {
                    QStringList names{QStringLiteral("rowid")};
                    QStringList marks{QStringLiteral("?")};
                    // Column 0 is the rowid selected in front of the star and is already in the
                    // list, so the names start at 1. Columns A and B make three names and three
                    // marks. Keeping the rowid makes the insert replace the same row instead of
                    // adding another.
                    for (int c = 1, n = sqlite3_column_count(read); c < n; ++c) {
                        names << SchemaNames::QuoteColumnName(QString::fromUtf8(sqlite3_column_name(read, c)));
                        marks << QStringLiteral("?");
                    }
                    t.insert = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                   .arg(target, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
                }
                t.rows.take(read);
            }
            sqlite3_reset(read);
        }
        sqlite3_finalize(read);
        if (const auto deleted = m_deletedRows.find(key); deleted != m_deletedRows.end() && !deleted->second.empty()) {
            t.gone.assign(deleted->second.begin(), deleted->second.end());
            t.remove = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(target).toUtf8();
        }
        if (!t.rows.rows.empty() || !t.gone.empty())
            tables.push_back(std::move(t));
    }
    return tables;
}

// Times everything from BEGIN to the end of COMMIT, preparing the statements included; the values
// are in memory already. The result is in milliseconds: 2,500,000 ns give 2.5.
double WrittenRows::writeFloorTables(sqlite3* db, const std::vector<Table>& tables)
{
    QElapsedTimer timer;
    timer.start();
    execOrThrow(db, "BEGIN");
    try {
        for (const Table& t : tables) {
            // A rowid is never both here and among the same table's rows, because the watch keeps
            // its two sets apart, so the deletes cannot undo an insert.
            if (!t.gone.empty()) {
                sqlite3_stmt* remove = prepareOrThrow(db, t.remove);
                for (qint64 rowid : t.gone) {
                    sqlite3_bind_int64(remove, 1, rowid);
                    if (sqlite3_step(remove) != SQLITE_DONE)
                        throw std::runtime_error(std::string("the floor could not delete a row: ") + sqlite3_errmsg(db));
                    sqlite3_reset(remove);
                }
                sqlite3_finalize(remove);
            }
            if (t.rows.rows.empty())
                continue;
            sqlite3_stmt* write = prepareOrThrow(db, t.insert);
            writeRows(db, write, t.rows);
            sqlite3_finalize(write);
        }
        execOrThrow(db, "COMMIT");
    } catch (const std::exception&) {
        // The result of the rollback is ignored so that the first error is the one reported. It
        // leaves the connection outside a transaction, ready for further use.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Writes through the watched connection itself, with no schema mapped. Stop the watch and read its
// counts first, or the hook would record the floor's own writes as the path's.
double WrittenRows::floorMs() const
{
    return writeFloorTables(m_db.handle(), floorTables({}));
}

class WrittenRows::FloorFiles
{
public:
    // The body runs before the members are destroyed, so the connection is closed before the
    // temporary folder and the copies in it are removed.
    ~FloorFiles()
    {
        if (m_db)
            sqlite3_close(m_db);
    }

    sqlite3* db() const { return m_db; }

    // The schema on the floor's connection that holds the copy of the file source holds as
    // sourceSchema, at path; copied now where it is not yet, or again when fresh (a table the
    // copy lacks). Not timed.
    QString schemaFor(SqliteDatabase& source, const QString& sourceSchema, const QString& path, bool fresh = false)
    {
        const auto known = m_schemas.find(path);
        if (known != m_schemas.end() && !fresh)
            return known->second;
        // A path known already keeps its schema name and its file; asking for a fresh copy repeats
        // just the backup further down.
        QString schema = known != m_schemas.end() ? known->second : QString();
        if (schema.isEmpty()) {
            if (!m_dir.isValid())
                throw std::runtime_error("the floor could not make a folder for its copies");
            // Numbered by the copies registered so far: the first is floor-1.db, opened as main,
            // and the second floor-2.db, attached as floor_2. All hang on one connection, which is
            // what lets one transaction span them.
            const QByteArray file = m_dir.filePath(QStringLiteral("floor-%1.db").arg(m_schemas.size() + 1)).toUtf8();
            if (!m_db) {
                // A failed open still leaves a handle behind, which supplies the message here and
                // is closed by the destructor.
                if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                    throw std::runtime_error(std::string("the floor could not open its copy: ") + sqlite3_errmsg(m_db));
                // The cache and keys the program's connections have.
                execOrThrow(m_db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;");
                schema = QStringLiteral("main");
            } else {
                schema = QStringLiteral("floor_%1").arg(m_schemas.size() + 1);
                // The file's path is bound, so quote marks in it need no escaping; the schema name
                // is made up here and needs no quoting.
                sqlite3_stmt* attach = prepareOrThrow(m_db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema).toUtf8());
                sqlite3_bind_text(attach, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(attach);
                sqlite3_finalize(attach);
                if (rc != SQLITE_DONE)
                    throw std::runtime_error(std::string("the floor could not attach its copy: ") + sqlite3_errmsg(m_db));
            }
            // Registered after the open or attach has succeeded, so a name in the map stands for a
            // schema the connection has.
            m_schemas[path] = schema;
        }
        const QByteArray to = schema.toUtf8();
        const QByteArray from = sourceSchema.toUtf8();
        // The backup replaces the whole of the destination, header page included, so the journal
        // mode has to be set after it, and again after each fresh copy.
        sqlite3_backup* backup = sqlite3_backup_init(m_db, to.constData(), source.handle(), from.constData());
        if (!backup)
            throw std::runtime_error(std::string("the floor could not copy a file: ") + sqlite3_errmsg(m_db));
        // With -1 the remaining pages are copied in one call. The backup is finished before the
        // result is looked at, so it is released on failure too.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("the floor could not copy a file: ") + sqlite3_errstr(rc));
        // The copy passed through the cache whole: that memory goes back, so the path's peak is
        // its own, and what the floor reads comes back as it writes.
        sqlite3_db_release_memory(m_db);
        malloc_trim(0);
        // The journal and sync level the program gives every file it writes.
        execOrThrow(m_db, QStringLiteral("PRAGMA %1.journal_mode = %2; PRAGMA %1.synchronous = %3")
                              .arg(schema, QLatin1String(SqliteDatabase::JournalMode), QLatin1String(SqliteDatabase::SynchronousLevel))
                              .toUtf8()
                              .constData());
        return schema;
    }

private:
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
    std::map<QString, QString> m_schemas; // by the path of the file copied
};

// Handles the watches in turn: maps their schemas to copies, renews the copies if a table is
// lacking, and reads the rows. The timed write follows once for all of them. Rows come from the
// path's own files, not from the copies, so a renewed copy loses nothing collected before. With no
// watches the floor is 0.
double WrittenRows::floorMsInOneTransaction(const std::vector<const WrittenRows*>& watches, FloorFiles& files)
{
    if (watches.empty())
        return 0;
    // Each watch's schemas mapped to the copies of their files, made or refreshed first.
    const auto mapping = [&](const WrittenRows& watch, bool fresh) {
        std::map<QByteArray, QString> as;
        for (const auto* written : {&watch.m_rows, &watch.m_deletedRows}) {
            for (const auto& [key, rowids] : *written) {
                // The second test has each schema handled once per call, however many tables were
                // written in it; with fresh set, every further table would otherwise copy the file
                // again. Temporary tables have no copy, and floorTables leaves them out as well.
                if (key.first == "temp" || as.count(key.first))
                    continue;
                const QString schema = QString::fromUtf8(key.first);
                const QString path = watch.m_db.attachedPath(schema);
                if (path.isEmpty())
                    throw std::runtime_error("the floor cannot copy a file held in memory");
                as[key.first] = files.schemaFor(watch.m_db, schema, path, fresh);
            }
        }
        return as;
    };
    std::vector<Table> tables;
    for (const WrittenRows* watch : watches) {
        std::map<QByteArray, QString> as = mapping(*watch, false);
        // A table the path made since its file was copied: the copy is made again.
        bool missing = false;
        for (const auto* written : {&watch->m_rows, &watch->m_deletedRows}) {
            for (const auto& [key, rowids] : *written) {
                const auto copy = as.find(key.first);
                // A table counts as lacking when the path's file has it and the copy does not. One
                // the path has dropped again is in neither place to be written, so it does not
                // force a new copy.
                if (!missing && copy != as.end() && hasTable(watch->m_db.handle(), QString::fromUtf8(key.first), key.second))
                    missing = !hasTable(files.db(), copy->second, key.second);
            }
        }
        // Renews the copies of all files this watch wrote, not just the one that lacked the table.
        if (missing)
            as = mapping(*watch, true);
        std::vector<Table> more = watch->floorTables(as);
        for (Table& t : more)
            tables.push_back(std::move(t));
    }
    return writeFloorTables(files.db(), tables);
}

// The order matters: the hooks are set, the peak is reset, the path is timed alone, the peak is
// read before the floor can raise it, and the watches are stopped before the floor writes.
bool BesideWrittenRows::run(const std::vector<SqliteDatabase*>& connections, const std::function<bool()>& path,
                            const std::function<double()>& alsoFloor)
{
    std::vector<std::unique_ptr<WrittenRows>> watches;
    for (SqliteDatabase* db : connections)
        watches.push_back(std::make_unique<WrittenRows>(*db));
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const bool done = path();
    const double ms = timer.nsecsElapsed() / 1e6;
    // The highest peak over the runs. Where the peak cannot be read it comes back as -1, and the
    // value stays at 0.
    peakMB = std::max(peakMB, peakMemoryMB());
    for (auto& watch : watches)
        watch->stop();
    if (!done)
        return false;
    double floor = alsoFloor ? alsoFloor() : 0;
    std::vector<const WrittenRows*> seen;
    for (auto& watch : watches) {
        seen.push_back(watch.get());
        // Added up over all runs and connections; the report divides by the number of runs.
        rows += watch->rowCount();
        deleted += watch->deletedCount();
    }
    // A single connection is measured on itself, several on copies of their files. With none, the
    // second branch adds 0 and the floor is what alsoFloor gave.
    if (seen.size() == 1) {
        floor += seen.front()->floorMs();
    } else {
        // Made on first need and kept from run to run, so a file is normally copied once. The
        // header only declares the type, which a shared pointer allows because it takes its
        // deleter here, where the type is complete.
        if (!floorFiles)
            floorFiles = std::make_shared<WrittenRows::FloorFiles>();
        floor += WrittenRows::floorMsInOneTransaction(seen, *floorFiles);
    }
    // Both are added at the very end, after everything that can throw, so the two vectors keep the
    // same length.
    runs.push_back(ms);
    floors.push_back(floor);
    return true;
}

void BesideWrittenRows::report(benchmark::State& state) const
{
    reportBesideFloor(state, runs, floors);
    if (runs.empty())
        return;
    // Averages per run, divided as doubles: 30 rows over 4 runs give 7.5.
    state.counters["rows_written"] = double(rows) / double(runs.size());
    state.counters["rows_deleted"] = double(deleted) / double(runs.size());
    state.counters["MB_peak"] = peakMB;
}

namespace {

// Steps through every row of a statement, each column read as stored.
void readEveryRow(sqlite3_stmt* st, qint64& read, qint64& bytes)
{
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // The sum is no size in bytes; it gives every value read a use. An integer 7 adds 7,
            // the text abc adds 3 for its length and 1 for its pointer, and a null adds nothing.
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                bytes += sqlite3_column_int64(st, c);
            else
                bytes += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr);
        }
        ++read;
    }
}

} // namespace

// Compiling each query and finalizing it count towards the time, as well as stepping through the
// rows.
double readRowsFloorMs(SqliteDatabase& db, const QStringList& queries, qint64* rows)
{
    sqlite3* h = db.handle();
    qint64 read = 0;
    qint64 bytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& sql : queries) {
        sqlite3_stmt* st = prepareOrThrow(h, sql.toUtf8());
        readEveryRow(st, read, bytes);
        sqlite3_finalize(st);
    }
    // Tells the compiler the sum is used, so the reads that feed it cannot be dropped.
    benchmark::DoNotOptimize(bytes);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows)
        *rows = read;
    return ms;
}

double readRowsFloorMs(SqliteDatabase& db, const QString& query, const QVariantList& values, qint64* rows)
{
    qint64 read = 0;
    qint64 bytes = 0;
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block destroys the statement before the clock is read, so its clean-up is
        // timed along with preparing and binding.
        SqliteStatement st = db.prepare(query);
        st.bindAll(values);
        readEveryRow(st.handle(), read, bytes);
    }
    benchmark::DoNotOptimize(bytes);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows)
        *rows = read;
    return ms;
}

double refillTableFloorMs(SqliteDatabase& db, const QString& table, qint64* rows)
{
    sqlite3* h = db.handle();
    const QString quoted = SchemaNames::QuoteTableName(table);
    Rows values;
    sqlite3_stmt* read = prepareOrThrow(h, QStringLiteral("SELECT * FROM %1").arg(quoted).toUtf8());
    // Taken from the statement and not from a row, so an empty table still gets a valid insert
    // with one mark per column.
    const int columns = sqlite3_column_count(read);
    while (sqlite3_step(read) == SQLITE_ROW)
        values.take(read);
    sqlite3_finalize(read);
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks << QStringLiteral("?");
    const QByteArray clear = QStringLiteral("DELETE FROM %1").arg(quoted).toUtf8();
    // Names no columns, so the values go in by position, in the order the star returned them.
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(QLatin1Char(','))).toUtf8();
    QElapsedTimer timer;
    timer.start();
    execOrThrow(h, "BEGIN");
    try {
        // Deleting inside the transaction means a failure on a later insert rolls back to the
        // table's old rows.
        execOrThrow(h, clear.constData());
        sqlite3_stmt* write = prepareOrThrow(h, insert);
        writeRows(h, write, values);
        sqlite3_finalize(write);
        execOrThrow(h, "COMMIT");
    } catch (const std::exception&) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows)
        *rows = qint64(values.rows.size());
    return ms;
}

double fileBytesFloorMs(const QString& madePath, const QString& floorPath)
{
    QFile made(madePath);
    if (!made.open(QIODevice::ReadOnly))
        throw std::runtime_error("the floor could not read " + madePath.toStdString());
    const QByteArray bytes = made.readAll();
    made.close();
    const QByteArray target = QFile::encodeName(floorPath);
    // The work file sits in the target's own folder because a rename replaces its target in one
    // step only within one file system.
    const QByteArray work = target + ".floor-work";
    const QByteArray folder = QFile::encodeName(QFileInfo(floorPath).absolutePath());
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("the floor could not write " + floorPath.toStdString());
    qint64 done = 0;
    // A single write may take fewer bytes than asked, so the rest is offered again: of 10 bytes
    // with 4 taken, the next call starts at offset 4 with 6 left. An empty file skips the loop and
    // is still created.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("the floor could not write " + floorPath.toStdString());
        }
        done += n;
    }
    // The contents are synced before the rename; otherwise a crash could leave the final name on a
    // file whose data never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(work.constData(), target.constData()) != 0)
        throw std::runtime_error("the floor could not write " + floorPath.toStdString());
    // The rename changes an entry in the folder, and syncing the file does not cover that, so the
    // folder is opened and synced as well.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        throw std::runtime_error("the floor could not write " + floorPath.toStdString());
    const bool folderSynced = ::fsync(dir) == 0;
    ::close(dir);
    if (!folderSynced)
        throw std::runtime_error("the floor could not write " + floorPath.toStdString());
    return timer.nsecsElapsed() / 1e6;
}

// The source is read whole and closed in the inner block before the clock starts. The time then
// covers opening the floor's file, the transaction and closing the file.
double tableFloorMs(const QString& madePath, const QString& table, const QString& floorPath)
{
    const QString quoted = SchemaNames::QuoteTableName(table);
    QByteArray create;
    Rows rows;
    int columns = 0;
    {
        sqlite3* made = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(madePath).constData(), &made, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(made);
            throw std::runtime_error("the floor could not read " + madePath.toStdString());
        }
        sqlite3_stmt* st = prepareOrThrow(made, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // The text belongs to the statement and goes with it, so it is copied before the finalize.
        if (sqlite3_step(st) == SQLITE_ROW)
            create = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        st = prepareOrThrow(made, QStringLiteral("SELECT * FROM %1").arg(quoted).toUtf8());
        columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.take(st);
        sqlite3_finalize(st);
        sqlite3_close(made);
    }
    // Reached when the name can be selected from but is not listed as a table, as with a view. A
    // name that does not exist at all has already thrown while the SELECT was prepared.
    if (create.isEmpty())
        throw std::runtime_error("the floor found no table " + table.toStdString() + " in " + madePath.toStdString());
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks << QStringLiteral("?");
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(QLatin1Char(','))).toUtf8();
    const QByteArray drop = QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted).toUtf8();
    // The file as the program keeps its own: the same journal and sync level.
    const QByteArray settings = QStringLiteral("PRAGMA synchronous = %1; PRAGMA journal_mode = %2;")
                                    .arg(QLatin1String(SqliteDatabase::SynchronousLevel), QLatin1String(SqliteDatabase::JournalMode))
                                    .toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(floorPath).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("the floor could not write " + floorPath.toStdString());
    }
    try {
        // SQLite does not change the journal mode or the sync level inside a transaction, so both
        // are set ahead of BEGIN.
        execOrThrow(db, settings.constData());
        execOrThrow(db, "BEGIN");
        execOrThrow(db, drop.constData());
        // Runs the declaration stored in the source file, so columns and constraints match it.
        // Indexes declared by statements of their own are not made.
        execOrThrow(db, create.constData());
        sqlite3_stmt* write = prepareOrThrow(db, insert);
        writeRows(db, write, rows);
        sqlite3_finalize(write);
        execOrThrow(db, "COMMIT");
    } catch (const std::exception&) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e6;
}

DatabaseCopy::DatabaseCopy(SqliteDatabase& db, const QString& path)
    : m_db(db)
    , m_path(path)
{
    // VACUUM INTO refuses a target that already holds data, so a copy left over at this path has
    // to go first.
    QFile::remove(m_path);
    m_db.exec(QStringLiteral("VACUUM INTO ?"), {m_path});
}

DatabaseCopy::~DatabaseCopy() { QFile::remove(m_path); }

// Overwrites every page of the connection's main database with the copy's; files attached to the
// connection are left alone. The connection must have no transaction open when this is called.
void DatabaseCopy::putBack()
{
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(from);
        throw std::runtime_error("the copy of the database cannot be opened");
    }
    sqlite3_backup* backup = sqlite3_backup_init(m_db.handle(), "main", from, "main");
    // A backup that could not be started is null and is turned into an error code here; finishing
    // a null backup does nothing.
    const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    // Finished before the source is closed, because SQLite will not close a connection that a
    // backup still reads from.
    sqlite3_backup_finish(backup);
    sqlite3_close(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("the database cannot be put back from its copy");
}

} // namespace BenchSupport
