// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/layouts/ReportPresenter.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqliteDatabase;

// Floors for the benches: the durable work a path leaves behind (rows written and committed,
// rows read, a file on the disk), done as plainly as the C API and Qt allow, so a bench can show
// how far the path is from the least it could take.
namespace DurableWorkFloor {

// The rows a connection writes, by table and rowid, while the watch lives.
class RowWatch
{
public:
    explicit RowWatch(SqliteDatabase& db);
    ~RowWatch();
    RowWatch(const RowWatch&) = delete;
    RowWatch& operator=(const RowWatch&) = delete;

    QHash<QByteArray, QSet<qint64>> written; // inserted or updated
    QHash<QByteArray, QSet<qint64>> deleted; // deleted and not written again

private:
    static void onRow(void* self, int operation, const char*, const char* table, long long rowid);
    SqliteDatabase& m_db;
};

// The rows as they stand now, to be written again by rewriteMs().
struct RowCopy
{
    struct Table
    {
        QString insert;
        QString remove;
        QString select; // the whole table, as it is read back
        std::vector<std::vector<QVariant>> rows;
        std::vector<qint64> gone;
    };
    std::vector<Table> tables;
    qint64 rowCount() const;
};
RowCopy copyRows(SqliteDatabase& db, const RowWatch& watch);

// The watched rows written again where they stand and the deleted ones deleted, in one committed
// transaction. Milliseconds.
double rewriteMs(SqliteDatabase& db, const RowCopy& copy);

// A query and its values.
struct Read
{
    QString select;
    QVariantList values;
};

// Every row of a query stepped through, each column read as the stored value. Milliseconds.
double readMs(SqliteDatabase& db, const Read& read);

// The items of every page of a laid-out report.
std::vector<QList<Report::Item>> pageItems(const Report::Layout& layout);

// The pages drawn by Qt's plain PDF writer (each page's texts at their places in the report's
// fonts, and its rules), the file put in place as the program puts its own: written beside it,
// synced, renamed. Milliseconds.
double pdfMs(const Report::Design& design, const std::vector<QList<Report::Item>>& pages, const QString& path);

// The same bytes written to a file and put in place as the program puts its files. Milliseconds.
double fileMs(const QByteArray& bytes, const QString& path);

// A presenter that writes the report's PDF as the program does and keeps the report it was given,
// so its floor can draw the same pages.
class KeepingPdfWriter : public ReportPresenter
{
public:
    explicit KeepingPdfWriter(QString path);
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override;

    bool written() const { return m_written; }
    int pageCount() const { return m_pageCount; }
    QString path() const { return m_path; }
    // The last report given.
    const Report::Design& design() const { return *m_design; }
    // The last report's pages, laid out again.
    std::vector<QList<Report::Item>> pages() const;

private:
    QString m_path;
    std::optional<Report::Design> m_design;
    Report::Data m_data;
    Report::Layout::Context m_context;
    int m_pageCount = 0;
    bool m_written = false;
};

// Times a report's whole path (the click to its PDF on the disk) beside its floor: the rows of
// source read (the query the report is filled from, when it has one: the path may set it as it
// runs), the rows the path wrote written again and committed, the report's rows read, and its
// pages drawn by Qt's plain PDF writer to a file of the same kind. path runs once per iteration
// and must present through pdf. Reports the median, the floor's median and the ratio ("x floor").
void timeReportToPdf(benchmark::State& state, SqliteDatabase& db, KeepingPdfWriter& pdf, const std::function<void()>& path, const Read& source = {});

// Times a path that writes a text file (and the rows it fills) beside its floor: the rows of
// source read (as above), the rows written again and committed and read back, the same bytes
// written to a file put in place as the program's. file is the path's file, read after each run.
void timeWriteToFile(benchmark::State& state, SqliteDatabase& db, const QString& file, const std::function<void()>& path, const Read& source = {});

// What a path reads and writes on a connection, caught while the capture lives: each query it
// runs (as run, its values in the text) and the rows it writes. One capture at a time.
class PathCapture
{
public:
    explicit PathCapture(SqliteDatabase& db);
    ~PathCapture();
    PathCapture(const PathCapture&) = delete;
    PathCapture& operator=(const PathCapture&) = delete;

    // Ends the capture and takes a copy of the rows written, as they stand.
    void stop();

    QStringList reads;
    RowCopy rows;

private:
    static int onStatement(unsigned kind, void* self, void* statement, void* text);
    SqliteDatabase& m_db;
    std::optional<RowWatch> m_watch;
};

// The floor of a captured path: each of its queries run again on the connection (every row
// stepped, every column read), and the rows it wrote written again and committed. Milliseconds.
double replayMs(SqliteDatabase& db, const PathCapture& capture);

// Times a path iteration by iteration beside the replay of what it read and wrote on the
// connections given (replayMs), and reports both medians and their ratio when it goes. Each
// iteration's time is the benchmark's (its registration uses manual time).
class BesideFloor
{
public:
    BesideFloor(benchmark::State& state, std::vector<SqliteDatabase*> connections);
    ~BesideFloor();
    BesideFloor(const BesideFloor&) = delete;
    BesideFloor& operator=(const BesideFloor&) = delete;

    // Runs the path, timed from its start to its end.
    void run(const std::function<void()>& path);
    // Runs a path that times itself (milliseconds), e.g. up to the first paint after it.
    void runTimed(const std::function<double()>& path);

private:
    benchmark::State& m_state;
    std::vector<SqliteDatabase*> m_connections;
    std::vector<double> m_ms;
    std::vector<double> m_floors;
};

// Adds the medians of the path and its floor and their ratio as the run's counters.
void reportBesideFloor(benchmark::State& state, std::vector<double> ms, std::vector<double> floors);

} // namespace DurableWorkFloor
