// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "BenchSupport.h"
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/layouts/ReportPresenter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <vector>

class QTableView;
class QTableWidget;
class SqliteDatabase;

// Floors for the benches of reports and screens, on the shared ones of BenchSupport: the queries
// a path runs run again, the rows it writes written again, its PDF drawn by Qt's plain writer.
namespace DurableWorkFloor {

// The queries a connection runs while the trace lives, each as run (its values in the text).
// A connection has one trace at a time.
class QueryTrace
{
public:
    explicit QueryTrace(SqliteDatabase& db);
    ~QueryTrace();
    QueryTrace(const QueryTrace&) = delete;
    QueryTrace& operator=(const QueryTrace&) = delete;

    void stop();
    // The queries run again on the connection, every row stepped, every column read.
    // Milliseconds.
    double replayMs() const;

    QStringList queries;

private:
    static int onStatement(unsigned kind, void* self, void* statement, void* text);
    SqliteDatabase& m_db;
    bool m_tracing = true;
};

// The items of every page of a laid-out report.
std::vector<QList<Report::Item>> pageItems(const Report::Layout& layout);

// The pages drawn by Qt's plain PDF writer (each page's texts at their places in the report's
// fonts, and its rules), the file put in place as the program puts its own: written beside it,
// synced, renamed. Milliseconds.
double pdfMs(const Report::Design& design, const std::vector<QList<Report::Item>>& pages, const QString& path);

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

// The texts a filled grid shows put into another grid of the same size in Qt's plainest way:
// its rows emptied, then one item holding the text of each cell that shows one. floor is a
// grid that is not shown, kept from one run to the next as the screen keeps its own.
// Milliseconds.
double tableFillMs(const QTableWidget& shown, QTableWidget& floor);

// The texts a shown grid shows, put on the screen in Qt's plainest way: a table of texts handed
// to a plain view of the grid's size and column widths, and painted once. The texts and widths
// are read before the timing (the floor starts from what the screen shows); floor is a view kept
// from one run to the next, shown by the first call. For a screen whose path ends with its grid
// painted. Milliseconds.
double shownGridMs(const QTableView& shown, QTableView& floor);

// Times a path iteration by iteration beside the floor of what it did on the connections given:
// its queries run again, the rows it wrote written again (BenchSupport::BesideWrittenRows) and,
// where given, what else it must do (alsoFloor, milliseconds); reports both when it goes. The
// registration uses manual time.
class BesideFloor
{
public:
    BesideFloor(benchmark::State& state, std::vector<SqliteDatabase*> connections);
    ~BesideFloor();
    BesideFloor(const BesideFloor&) = delete;
    BesideFloor& operator=(const BesideFloor&) = delete;

    // False when path returns false (nothing kept).
    bool runChecked(const std::function<bool()>& path, const std::function<double()>& alsoFloor = {});
    void run(const std::function<void()>& path);
    // A path that ends with grid painted: its floor also paints grid's texts in plain
    // (shownGridMs).
    void runShown(const std::function<void()>& path, const QTableView& grid, QTableView& plain);

private:
    benchmark::State& m_state;
    std::vector<SqliteDatabase*> m_connections;
    BenchSupport::BesideWrittenRows m_measured;
    qint64 m_queries = 0;
};

// Times a report's whole path (the click to its PDF on the disk) beside its floor: its queries
// and rows as BesideFloor, and its pages drawn by Qt's plain PDF writer to a file of the same
// kind. path must present through pdf.
void timeReportToPdf(benchmark::State& state, SqliteDatabase& db, KeepingPdfWriter& pdf, const std::function<void()>& path);

// Times a path that writes a text file beside its floor: its queries and rows as BesideFloor,
// and the same bytes written to a file put in place as the program's.
void timeWriteToFile(benchmark::State& state, SqliteDatabase& db, const QString& file, const std::function<void()>& path);

} // namespace DurableWorkFloor
