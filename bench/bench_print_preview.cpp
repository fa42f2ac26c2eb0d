// SPDX-License-Identifier: GPL-3.0-or-later
// The whole 200,000-QSO log printed from the log screen as the user waits on it: Print pressed
// ([Temp - Log] refilled from the shown list, the logged-data report read), the preview on the
// screen with its first page painted, then Save PDF until the file is written. Each phase's time
// and the peak memory of the path are reported, beside a floor of the same durable work: the
// same rows written to [Temp - Log] and committed, read back, and the same pages written by Qt's
// plain PDF writer. Save PDF alone is timed beside that writer too. For comparison in the same
// run: the same path through Qt's own print preview, which records every page before it shows one.
#include "BenchSupport.h"
#include "platform/SilentPrompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "reports/layouts/LoggedDataView.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "reports/screens/ReportPreview.h"
#include "reports/screens/ReportPreviewDialog.h"
#include "runs/TempLogTable.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("print-preview"))
    {
        signIn();
        // The log screen shows the whole log: its list is what Print writes out.
        clsQSO().GetFullLog(session());
        LoggingState& logging = LoggingState::of(session());
        logging.reportSwitch = true;
        logging.logTypeText = QStringLiteral("Complete Log");
    }
    const colQSO& shownList() { return LoggingState::of(session()).qsoList(); }
    QString pdf() const { return QDir(folder).filePath(QStringLiteral("whole-log.pdf")); }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// Names the file when the preview asks where to save.
class SavePrompt : public SilentPrompt
{
public:
    explicit SavePrompt(QString path)
        : m_path(std::move(path))
    {
    }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return m_path; }

private:
    QString m_path;
};

struct Phases
{
    double fill = 0, prepare = 0, shown = 0, saved = 0, peak = 0, before = 0;
    double peakFill = 0, peakRead = 0, peakShown = 0;
};

void report(benchmark::State& state, const Phases& sum, int pages)
{
    const double runs = double(state.iterations());
    state.counters["1 fill ms"] = sum.fill / runs;
    state.counters["2 read ms"] = sum.prepare / runs;
    state.counters["3 preview shown ms"] = sum.shown / runs;
    state.counters["4 PDF written ms"] = sum.saved / runs;
    state.counters["peak MB"] = sum.peak / runs;
    state.counters["before MB"] = sum.before / runs;
    state.counters["peak fill MB"] = sum.peakFill / runs;
    state.counters["peak read MB"] = sum.peakRead / runs;
    state.counters["peak shown MB"] = sum.peakShown / runs;
    state.counters["pages"] = pages;
}

// Print pressed: [Temp - Log] from the list and the report's rows read.
LoggedDataView pressPrint(Installation& inst, QElapsedTimer& timer, Phases& phases)
{
    TempLogTable(inst.session()).Fill(inst.shownList());
    phases.fill += timer.nsecsElapsed() / 1e6;
    phases.peakFill += BenchSupport::peakMemoryMB();
    LoggedDataView view = LoggedDataView::prepare(inst.session());
    phases.prepare += timer.nsecsElapsed() / 1e6;
    phases.peakRead += BenchSupport::peakMemoryMB();
    return view;
}

// The least the fill and the read take: the same rows written to [Temp - Log] in one committed
// transaction from values already in hand, then read back in the report's order. Milliseconds.
double fillAndReadFloorMs(SqliteDatabase& db, const std::vector<std::vector<QVariant>>& rows)
{
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM [Temp - Log]"));
        SqliteStatement insert = db.prepare(QStringLiteral(
            "INSERT INTO [Temp - Log] ([Call], [County], [My County], [Operation - His], [Operation - Mine], [Mode], [Sub Mode], "
            "[Date], [Time], [Band], [My RST], [His RST], [Frequency], [Big Rig]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const std::vector<QVariant>& row : rows)
            insert.execute(QVariantList(row.cbegin(), row.cend()));
        tx.commit();
    }
    qint64 bytes = 0;
    SqliteStatement read = db.prepare(QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY [Date], [Time]"));
    sqlite3_stmt* h = read.handle();
    while (read.step()) {
        for (int c = 0, n = sqlite3_column_count(h); c < n; ++c) {
            sqlite3_column_text(h, c);
            bytes += sqlite3_column_bytes(h, c);
        }
    }
    benchmark::DoNotOptimize(bytes);
    return timer.nsecsElapsed() / 1e6;
}

// The rows [Temp - Log] holds after a fill, as values to write again.
std::vector<std::vector<QVariant>> tempLogRows(SqliteDatabase& db)
{
    std::vector<std::vector<QVariant>> rows;
    SqliteStatement read = db.prepare(QStringLiteral(
        "SELECT [Call], [County], [My County], [Operation - His], [Operation - Mine], [Mode], [Sub Mode], [Date], [Time], [Band], "
        "[My RST], [His RST], [Frequency], [Big Rig] FROM [Temp - Log] ORDER BY rowid"));
    while (read.step()) {
        std::vector<QVariant> row;
        for (int c = 0; c < 14; ++c)
            row.push_back(read.value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

void minMedianMax(benchmark::State& state, const std::string& name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters[name + " min ms"] = ms.front();
    state.counters[name + " median ms"] = ms[ms.size() / 2];
    state.counters[name + " max ms"] = ms.back();
}

void BM_WholeLogPreviewToPdf(benchmark::State& state)
{
    Installation& inst = installation();
    SavePrompt prompt(inst.pdf());
    Phases phases;
    int pages = 0;
    std::vector<double> totals;
    std::vector<double> floors;
    for (auto _ : state) {
        QFile::remove(inst.pdf());
        BenchSupport::resetPeakMemory();
        phases.before += BenchSupport::residentMemoryMB();
        QElapsedTimer timer;
        timer.start();
        const LoggedDataView view = pressPrint(inst, timer, phases);
        ReportPreview preview(prompt);
        preview.setInspector([&](QWidget& shown) {
            auto& dialog = static_cast<ReportPreviewDialog&>(shown);
            dialog.show();
            while (dialog.pagesPainted() == 0)
                QApplication::processEvents();
            phases.shown += timer.nsecsElapsed() / 1e6;
            phases.peakShown += BenchSupport::peakMemoryMB();
            dialog.findChild<QAction*>(QStringLiteral("actSavePdf"))->trigger();
            phases.saved += timer.nsecsElapsed() / 1e6;
        });
        preview.present(view.design, view.data, view.context);
        totals.push_back(timer.nsecsElapsed() / 1e6);
        phases.peak += BenchSupport::peakMemoryMB();
        if (QFileInfo(inst.pdf()).size() == 0)
            state.SkipWithError("the PDF was not written");
        // The floor of the same run (not timed above): the rows written and read again, and the
        // same pages written by the plain PDF writer.
        state.PauseTiming();
        const std::vector<std::vector<QVariant>> rows = tempLogRows(inst.session().logDb());
        QtTextMeasurer measurer;
        const Report::Layout layout(view.design, view.data, measurer, view.context);
        const std::vector<QList<Report::Item>> items = DurableWorkFloor::pageItems(layout);
        const QString floorPdf = QDir(inst.folder).filePath(QStringLiteral("floor.pdf"));
        floors.push_back(fillAndReadFloorMs(inst.session().logDb(), rows) + DurableWorkFloor::pdfMs(layout.design(), items, floorPdf));
        QFile::remove(floorPdf);
        state.ResumeTiming();
    }
    QtTextMeasurer measurer;
    const LoggedDataView view = LoggedDataView::prepare(inst.session());
    pages = Report::Layout(view.design, view.data, measurer, view.context).pageCount();
    report(state, phases, pages);
    minMedianMax(state, "total", totals);
    minMedianMax(state, "floor", floors);
    std::sort(totals.begin(), totals.end());
    std::sort(floors.begin(), floors.end());
    state.counters["x floor"] = totals[totals.size() / 2] / floors[floors.size() / 2];
}
BENCHMARK(BM_WholeLogPreviewToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Save PDF alone on the whole log's pages, laid out once before: the report's painter writing
// the file, beside Qt's plain PDF writer drawing the same lines page by page. Three of each,
// in turns; the peak memory of each writing and the files' sizes.
void BM_WholeLogPdfBesideItsFloor(benchmark::State& state)
{
    Installation& inst = installation();
    TempLogTable(inst.session()).Fill(inst.shownList());
    const LoggedDataView view = LoggedDataView::prepare(inst.session());
    QtTextMeasurer measurer;
    const Report::Layout layout(view.design, view.data, measurer, view.context);
    const std::vector<QList<Report::Item>> items = DurableWorkFloor::pageItems(layout);
    const QString floorPdf = QDir(inst.folder).filePath(QStringLiteral("floor.pdf"));
    std::vector<double> runs, floors, peaks, floorPeaks;
    // What the log screen's list, the report's rows and the laid-out pages hold already.
    const double before = BenchSupport::residentMemoryMB();
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            QFile::remove(inst.pdf());
            BenchSupport::resetPeakMemory();
            QElapsedTimer timer;
            timer.start();
            if (!ReportPainter(layout).writePdf(inst.pdf()))
                state.SkipWithError("the PDF was not written");
            runs.push_back(timer.nsecsElapsed() / 1e6);
            peaks.push_back(BenchSupport::peakMemoryMB());
            QFile::remove(floorPdf);
            BenchSupport::resetPeakMemory();
            floors.push_back(DurableWorkFloor::pdfMs(layout.design(), items, floorPdf));
            floorPeaks.push_back(BenchSupport::peakMemoryMB());
        }
    }
    minMedianMax(state, "pdf", runs);
    minMedianMax(state, "floor", floors);
    std::sort(runs.begin(), runs.end());
    std::sort(floors.begin(), floors.end());
    state.counters["x floor"] = runs[1] / floors[1];
    state.counters["peak MB"] = *std::max_element(peaks.begin(), peaks.end());
    state.counters["floor peak MB"] = *std::max_element(floorPeaks.begin(), floorPeaks.end());
    state.counters["before MB"] = before;
    state.counters["pdf MB"] = QFileInfo(inst.pdf()).size() / 1e6;
    state.counters["floor pdf MB"] = QFileInfo(floorPdf).size() / 1e6;
    state.counters["pages"] = layout.pageCount();
    QFile::remove(floorPdf);
}
BENCHMARK(BM_WholeLogPdfBesideItsFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same through Qt's print preview, as the preview was made before: every page recorded when
// it opens, then Save PDF painting every page again.
void BM_WholeLogQtPrintPreviewToPdf(benchmark::State& state)
{
    Installation& inst = installation();
    Phases phases;
    int pages = 0;
    for (auto _ : state) {
        QFile::remove(inst.pdf());
        BenchSupport::resetPeakMemory();
        phases.before += BenchSupport::residentMemoryMB();
        QElapsedTimer timer;
        timer.start();
        const LoggedDataView view = pressPrint(inst, timer, phases);
        {
            QtTextMeasurer measurer;
            const Report::Layout layout(view.design, view.data, measurer, view.context);
            pages = layout.pageCount();
            const ReportPainter painter(layout);
            QPrinter printer(QPrinter::HighResolution);
            ReportPainter::preparePrinter(printer);
            QPrintPreviewDialog dialog(&printer);
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&painter](QPrinter* target) { painter.print(*target); });
            dialog.resize(900, 700);
            dialog.show();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            phases.shown += timer.nsecsElapsed() / 1e6;
            phases.peakShown += BenchSupport::peakMemoryMB();
            painter.writePdf(inst.pdf());
            phases.saved += timer.nsecsElapsed() / 1e6;
        }
        phases.peak += BenchSupport::peakMemoryMB();
    }
    report(state, phases, pages);
}
BENCHMARK(BM_WholeLogQtPrintPreviewToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
