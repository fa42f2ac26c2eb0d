// SPDX-License-Identifier: GPL-3.0-or-later
// The whole 200,000-QSO log printed from the log screen as the user waits on it: Print pressed
// ([Temp - Log] refilled from the shown list, the logged-data report read), the preview on the
// screen with its first page painted, then Save PDF until the file is written. Each phase's time
// and the peak memory of the path are reported. For comparison in the same run: the same path
// through Qt's own print preview, which records every page before it shows one.
#include "BenchSupport.h"
#include "platform/SilentPrompt.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "reports/layouts/LoggedDataView.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "reports/screens/ReportPreview.h"
#include "reports/screens/ReportPreviewDialog.h"
#include "runs/TempLogTable.h"
#include "support/GeneratedInstallation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <benchmark/benchmark.h>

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

void BM_WholeLogPreviewToPdf(benchmark::State& state)
{
    Installation& inst = installation();
    SavePrompt prompt(inst.pdf());
    Phases phases;
    int pages = 0;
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
        phases.peak += BenchSupport::peakMemoryMB();
        if (QFileInfo(inst.pdf()).size() == 0)
            state.SkipWithError("the PDF was not written");
    }
    QtTextMeasurer measurer;
    const LoggedDataView view = LoggedDataView::prepare(inst.session());
    pages = Report::Layout(view.design, view.data, measurer, view.context).pageCount();
    report(state, phases, pages);
}
BENCHMARK(BM_WholeLogPreviewToPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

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
