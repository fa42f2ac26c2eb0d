// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SilentPrompt.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class SqliteDatabase;

struct sqlite3;

// Shared set-up of the benchmark programs: a scratch folder and a session on it that answers
// every question with its default, so nothing waits for a user while a benchmark runs.

namespace BenchSupport {

// Makes a fresh folder under the system's temporary folder and returns its path.
QString scratchFolder(const QString& name);

// Runs the benchmarks the command line names inside an application object, for those that
// draw (fonts and the PDF engine need one); no window is shown. The program's exit code.
int runWithApplication(int argc, char** argv);

// A session on folder (its data folder) with a settings file of its own there, the silent
// prompt and the system clock.
struct QuietSession
{
    explicit QuietSession(const QString& folder);

    SettingsStore settings;
    SilentPrompt prompt;
    SystemClock clock;
    Session session;
};

// Adds the median and the slowest of the times (milliseconds) as the run's counters.
void reportMedianAndWorst(benchmark::State& state, std::vector<double>& ms);

// The process's peak resident memory, in megabytes, since the last reset (or its start): what
// a path took at its worst. Resetting sets the peak back to what is resident now (Linux).
void resetPeakMemory();
double peakMemoryMB();
// What is resident now, in megabytes.
double residentMemoryMB();

// The nine queries the directory load runs, for the floors measured beside it.
const QStringList& directoryFloorQueries();

// Sets the counters of a path timed beside its floor (milliseconds, one of each a run, in
// any order): min_ms, median_ms, max_ms, floor_min_ms, floor_ms (the median), floor_max_ms,
// and x_floor, the path's median over the floor's.
void reportBesideFloor(benchmark::State& state, std::vector<double> runs, std::vector<double> floors);

// The rows one connection writes while it is watched: each row inserted or updated, by the
// schema name of its file, its table and rowid, and a count of the rows deleted. The watch
// holds the connection's update hook while it lives, so one connection has one watch at a time.
class WrittenRows
{
public:
    explicit WrittenRows(SqliteDatabase& db);
    ~WrittenRows();
    WrittenRows(const WrittenRows&) = delete;
    WrittenRows& operator=(const WrittenRows&) = delete;

    // Stops watching; what was seen stays.
    void stop();
    qint64 rowCount() const;
    qint64 deletedCount() const { return m_deleted; }

    // The floor of those writes: the rows seen, as they stand now, read (not timed), then
    // written again where they stand, and the rows deleted deleted again by their rowid, on the
    // same connection with the C API, in one transaction, committed. A delete finds no row by
    // then, so the floor falls short of a path that deletes rows by those rows' pages.
    // Milliseconds.
    double floorMs() const;
    // Copies of the files several connections write, open on a connection of the floor's own:
    // each file is copied the first time it is written (not timed), and the floor then writes
    // there what the path wrote in the files themselves. Writing the path's own files through
    // another connection would empty its connections' page caches and, with a file attached,
    // expire their prepared statements before every run, which the program never meets.
    class FloorFiles;
    // The same for the writes seen on several connections, as one transaction over all their
    // files' copies in files, so that its commit is atomic across them, as a path that writes
    // several logs all or nothing must be. Milliseconds.
    static double floorMsInOneTransaction(const std::vector<const WrittenRows*>& watches, FloorFiles& files);

private:
    struct Table;
    // The tables written, their rows read as they stand now on this connection; each named for
    // the writes under the schema its own schema maps to in as (itself where it does not).
    std::vector<Table> floorTables(const std::map<QByteArray, QString>& as) const;
    static double writeFloorTables(sqlite3* db, const std::vector<Table>& tables);
    static void onRow(void* self, int operation, const char* schema, const char* table, long long rowid);

    SqliteDatabase& m_db;
    bool m_watching = true;
    std::map<std::pair<QByteArray, QByteArray>, std::set<qint64>> m_rows;
    std::map<std::pair<QByteArray, QByteArray>, std::set<qint64>> m_deletedRows;
    qint64 m_deleted = 0;
};

// Paths that write rows, each run timed with its commits, beside the floor of the rows it
// wrote on each connection given; with the rows written and deleted a run, and the peak memory
// of the runs.
struct BesideWrittenRows
{
    std::vector<double> runs;
    std::vector<double> floors;
    qint64 rows = 0;
    qint64 deleted = 0;
    double peakMB = 0;
    // The copies the floor writes where the path writes several connections' files.
    std::shared_ptr<WrittenRows::FloorFiles> floorFiles;

    // Runs path once watching the connections (none twice), then measures the floor of what
    // they wrote, with alsoFloor's milliseconds added where given (for what else the path must
    // do: rows it reads, a file it writes). With several connections, the floor writes them all
    // in one transaction (the path's writes over several logs are all or nothing). False, with
    // nothing kept, when path returns false.
    bool run(const std::vector<SqliteDatabase*>& connections, const std::function<bool()>& path,
             const std::function<double()>& alsoFloor = {});
    // reportBesideFloor, with rows_written and rows_deleted a run and MB_peak.
    void report(benchmark::State& state) const;
};

// A copy of a connection's main file as it stands, written back into the open connection on
// demand, so that each run of a path that commits starts from the same rows. The copy is
// removed with the object.
class DatabaseCopy
{
public:
    DatabaseCopy(SqliteDatabase& db, const QString& path);
    ~DatabaseCopy();
    DatabaseCopy(const DatabaseCopy&) = delete;
    DatabaseCopy& operator=(const DatabaseCopy&) = delete;

    void putBack();

private:
    SqliteDatabase& m_db;
    QString m_path;
};

// The floor of rows a path reads: each query stepped through with the C API on db, every column
// of every row read, nothing kept. Milliseconds; rows, when given, gets the rows read.
double readRowsFloorMs(SqliteDatabase& db, const QStringList& queries, qint64* rows = nullptr);
// The same for one query with its values bound in order.
double readRowsFloorMs(SqliteDatabase& db, const QString& query, const QVariantList& values, qint64* rows = nullptr);

// The floor of a table a path fills again: its rows as they stand (read beforehand, not timed)
// deleted and written again on db with the C API, in one transaction, committed. Milliseconds;
// rows, when given, gets the rows written.
double refillTableFloorMs(SqliteDatabase& db, const QString& table, qint64* rows = nullptr);

// The floor of a file a path wrote in place of another: its bytes (read beforehand, not timed)
// written to a new file beside floorPath, made durable and renamed over floorPath, the folder
// made durable too, with the system calls alone. Milliseconds; throws when it cannot be done.
double fileBytesFloorMs(const QString& madePath, const QString& floorPath);

// The floor of a table a path wrote into a database file of its own: the table's rows in
// madePath (read beforehand, not timed) written into floorPath with the C API, in one
// transaction that drops the table there and makes it again as madePath declares it,
// committed. Milliseconds; throws when it cannot be done.
double tableFloorMs(const QString& madePath, const QString& table, const QString& floorPath);

} // namespace BenchSupport
