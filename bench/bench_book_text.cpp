// SPDX-License-Identifier: GPL-3.0-or-later
// Write To File of a complete band book on a busy user's log: the " 20 Meters" book holding
// every county, filled into [Temp - Log] and written as the text file; and the writing alone.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/ReportPresenter.h"
#include "support/BandBookInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString Book = BandBookInstallation::Book;

using Installation = BandBookInstallation;

Installation& installation()
{
    static Installation inst{QStringLiteral("book-text")};
    return inst;
}

QString textFile(const Installation& inst) { return QDir(inst.folder).filePath(inst.options.userCall + QStringLiteral(" - 20 Meters.txt")); }

// Write To File shows nothing.
class NoPresenter : public ReportPresenter
{
public:
    void present(const Report::Design&, const Report::Data&, const Report::Layout::Context&) override {}
};

void BM_BandBookWriteToFile(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    DurableWorkFloor::timeWriteToFile(state, inst.session().logDb(), textFile(inst), [&] {
        clsReport report(inst.session(), none);
        report.PrintBook(context, Book, QStringLiteral("Export"));
    });
    state.counters["counties"] = double(inst.counties);
}
BENCHMARK(BM_BandBookWriteToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The frame over a filled [Temp - Log]: rows, state breaks, totals, applicant block and save.
void BM_BandBookTextOnly(benchmark::State& state)
{
    Installation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    clsReport filled(inst.session(), none);
    filled.PrintBook(context, Book, QStringLiteral("Print"));
    int lines = 0;
    for (auto _ : state) {
        clsReport report(inst.session(), none);
        report.OpenBookTextFile();
        report.WriteBookHeading();
        report.WriteBookRows();
        lines = report.textFile().file.lineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_BandBookTextOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
