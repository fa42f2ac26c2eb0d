// SPDX-License-Identifier: GPL-3.0-or-later
// The book report of a complete band book on a busy user's log: the " 20 Meters" book holding
// all counties, filled into [Temp - Log] and written to a PDF; and the two halves on their own.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/ReportData.h"
#include "reports/screens/ReportPdfWriter.h"
#include "support/BandBookInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString Book = BandBookInstallation::Book;

using Installation = BandBookInstallation;

Installation& installation()
{
    // Built on the first call and shared by all three benchmarks until the process ends. Each
    // benchmark calls this before its timing loop, so the cost of building never lands in a
    // measured iteration.
    static Installation inst{QStringLiteral("reports")};
    return inst;
}

// Keeps nothing: the fill alone.
class NoPresenter : public ReportPresenter
{
public:
    // Assigns rather than adds, so after several iterations rows holds the count of the last fill,
    // not a sum.
    void present(const Report::Design&, const Report::Data& data, const Report::Layout::Context&) override { rows = data.rowCount(); }
    int rows = 0;
};

void BM_BandBookFilledAndWrittenToPdf(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("band-book.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        clsReport report(inst.session(), pdf);
        report.PrintBook(context, Book, QStringLiteral("Print"));
    });
    state.counters["counties"] = double(inst.counties);
}
// With manual time the reported figure is what reaches state.SetIterationTime; the function above
// has no such call or loop of its own and hands state to timeReportToPdf for that.
BENCHMARK(BM_BandBookFilledAndWrittenToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_BandBookFillOnly(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    for (auto _ : state) {
        // A new report for each iteration, so its construction is part of the measured time along
        // with the fill.
        clsReport report(inst.session(), none);
        report.PrintBook(context, Book, QStringLiteral("Print"));
    }
    state.counters["rows"] = none.rows;
}
BENCHMARK(BM_BandBookFillOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BandBookPdfOnly(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    // One untimed fill before the data is loaded, so this benchmark does not depend on another
    // having run first, as when a filter selects it alone.
    clsReport(inst.session(), none).PrintBook(context, Book, QStringLiteral("Print"));
    const Report::Design design = BookLayouts::DRLog();
    // Read once, ahead of the loop: every iteration presents the same rows, and neither the query
    // nor the fill counts towards the PDF time.
    const Report::Data data = Report::Data::load(inst.session().logDb(), design.command);
    ReportPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("band-book-only.pdf")));
    for (auto _ : state)
        pdf.present(design, data, Report::Layout::Context{QDate::currentDate(), QStringLiteral("MM/DD/YY")});
    state.counters["pages"] = pdf.pageCount();
}
BENCHMARK(BM_BandBookPdfOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
