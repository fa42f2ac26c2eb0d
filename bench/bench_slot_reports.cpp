// SPDX-License-Identifier: GPL-3.0-or-later
// The slot book reports of a busy user who has completed every county in 5 Star and in Star XX:
// each book filled into its report table and written to a PDF, and filled and written as its
// text file (the whole path of View and of Write To File).
#include "BenchSupport.h"
#include "core/BookTables.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/ReportData.h"
#include "reports/screens/ReportPdfWriter.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// The generated installation with 5 Star and Star XX complete in every county the log has
// worked: slot n holds the county's n-th QSO (its QSOs again from the first when it has fewer).
struct SlotBookInstallation : GeneratedInstallation
{
    SlotBookInstallation()
        : GeneratedInstallation(QStringLiteral("slot-reports"))
    {
        signIn();
        addEveryBook();
        SqliteDatabase& log = session().logDb();
        // One transaction spans the table creation and both fills, so the log gets them together
        // at the commit.
        Transaction tx(log);
        // The query gives no row, and so a null scalar, when the log lacks the table; only then is
        // it created.
        if (log.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Temp - Star XX'")).isNull())
            log.exec(Schema::findLogTable(QStringLiteral("Temp - Star XX"))->createTableSql());
        // The two books name their slot columns differently: slot 1 is "QSO ID - 1" here and "QSO
        // ID - Star 1" in Star XX, so the pattern is passed along with the slot count.
        fill(log, QStringLiteral("[Book - 5 Star]"), QStringLiteral("QSO ID - %1"), 5);
        fill(log, QStringLiteral("[Book - Star XX]"), QStringLiteral("QSO ID - Star %1"), 20);
        tx.commit();
        // The fill groups by county, so a book has one row per county and the row count is the
        // number of counties.
        counties = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Star XX]")).toLongLong();
    }

    // Builds the column list and the value list in step, one entry per slot, and fills the whole
    // book with a single INSERT from a SELECT. The table name goes into the SQL as it stands, so
    // the caller must pass it already bracketed.
    static void fill(SqliteDatabase& log, const QString& table, const QString& slot, int slotCount)
    {
        QString columns;
        QString values;
        for (int n = 1; n <= slotCount; ++n) {
            columns += QStringLiteral(", [%1]").arg(slot.arg(n));
            // k numbers a county's QSOs from 1 to cnt, and the modulo wraps the slots round. With
            // 3 QSOs and 5 slots, n - 1 runs 0 to 4 and picks k = 1, 2, 3, 1, 2. One row per
            // county matches each k, so MAX merely lifts that id out of the nulls.
            values += QStringLiteral(", MAX(CASE WHEN k = (%1 % cnt) + 1 THEN id END)").arg(n - 1);
        }
        // Rows already in the book would otherwise stay beside the new ones.
        log.exec(QStringLiteral("DELETE FROM ") + table);
        // The inner query numbers each county's QSOs in order of QSO ID and counts them; the outer
        // one folds them into one row. Only County IDs 1 to 5999 take part, which also drops QSOs
        // whose county is null.
        log.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ([County ID]") + columns +
                 QStringLiteral(") SELECT c") + values +
                 QStringLiteral(" FROM (SELECT [QSO ID] AS id, [County ID] AS c, "
                                "row_number() OVER (PARTITION BY [County ID] ORDER BY [QSO ID]) AS k, "
                                "count(*) OVER (PARTITION BY [County ID]) AS cnt "
                                "FROM [QSO - Master] WHERE [County ID] > 0 AND [County ID] < 6000) GROUP BY c"));
    }

    qint64 counties = 0;
};

SlotBookInstallation& installation()
{
    // Built on the first call, so the costly setup runs once, before any timed loop, and every
    // benchmark here shares the same log and folder.
    static SlotBookInstallation inst;
    return inst;
}

// Write To File and the fill alone show nothing.
class NoPresenter : public ReportPresenter
{
public:
    void present(const Report::Design&, const Report::Data&, const Report::Layout::Context&) override {}
};

void filledAndWrittenToPdf(benchmark::State& state, const QString& book)
{
    SlotBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("slot-book.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        // A new report for each run, so no run starts with an object used by the one before.
        clsReport report(inst.session(), pdf);
        report.PrintBook(context, book, QStringLiteral("Print"));
    });
    state.counters["counties"] = double(inst.counties);
}

void filledAndWrittenToFile(benchmark::State& state, const QString& book)
{
    SlotBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    // The name comes from clsReport itself, built from the same call and book as the run, instead
    // of being spelled out a second time here.
    const QString file = QDir(inst.folder).filePath(clsReport::BookTextFileName(inst.options.userCall, book));
    DurableWorkFloor::timeWriteToFile(state, inst.session().logDb(), file, [&] {
        clsReport report(inst.session(), none);
        report.PrintBook(context, book, QStringLiteral("Export"));
    });
    state.counters["counties"] = double(inst.counties);
}

// The halves of View on their own: the fill, and the PDF of the filled table.
void BM_StarXXFillOnly(benchmark::State& state)
{
    SlotBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    for (auto _ : state) {
        clsReport report(inst.session(), none);
        report.PrintBook(context, QStringLiteral("Star XX"), QStringLiteral("Print"));
    }
}

void BM_StarXXPdfOnly(benchmark::State& state)
{
    SlotBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    // The fill must come before the load below, which reads the report's data through the design's
    // command. Both happen once, outside the loop, so the loop times the PDF alone.
    clsReport(inst.session(), none).PrintBook(context, QStringLiteral("Star XX"), QStringLiteral("Print"));
    const Report::Design design = BookLayouts::DRLogStarXX();
    const Report::Data data = Report::Data::load(inst.session().logDb(), design.command);
    ReportPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("star-xx-only.pdf")));
    for (auto _ : state)
        pdf.present(design, data, Report::Layout::Context{QDate::currentDate(), QStringLiteral("MM/DD/YY")});
    state.counters["pages"] = pdf.pageCount();
}

void BM_FiveStarFilledAndWrittenToPdf(benchmark::State& state) { filledAndWrittenToPdf(state, QStringLiteral("5 Star")); }
void BM_StarXXFilledAndWrittenToPdf(benchmark::State& state) { filledAndWrittenToPdf(state, QStringLiteral("Star XX")); }
void BM_FiveStarWriteToFile(benchmark::State& state) { filledAndWrittenToFile(state, QStringLiteral("5 Star")); }
void BM_StarXXWriteToFile(benchmark::State& state) { filledAndWrittenToFile(state, QStringLiteral("Star XX")); }

// This benchmark and the next loop over the state themselves and are timed by the library's own
// clock.
BENCHMARK(BM_StarXXFillOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StarXXPdfOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
// With manual time the library takes the durations it is given per iteration instead of its own
// clock.
BENCHMARK(BM_FiveStarFilledAndWrittenToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StarXXFilledAndWrittenToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FiveStarWriteToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StarXXWriteToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The benchmarks above were registered during static initialisation, but the installation is
    // not built until one of them runs.
    return BenchSupport::runWithApplication(argc, argv);
}
