// SPDX-License-Identifier: GPL-3.0-or-later
// Needs of an empty " 20 Meters" book on the generated log (every county needed) to PDF and to
// the needs text file; and the whole generated log printed through DRLoggedData.
#include "BenchSupport.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/LoggedDataView.h"
#include "reports/screens/ReportPdfWriter.h"
#include "support/BandBookInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString Book = BandBookInstallation::Book;

BandBookInstallation& installation()
{
    static BandBookInstallation inst{QStringLiteral("needs-report")};
    static const bool emptied = [] {
        inst.session().logDb().exec(QStringLiteral("DELETE FROM [Book -  20 Meters]"));
        return true;
    }();
    (void)emptied;
    return inst;
}

void BM_NeedsToPdf(benchmark::State& state)
{
    BandBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("needs.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        clsReport report(inst.session(), pdf);
        report.PrintNeeds(context, Book, QStringLiteral("Print"));
    });
    state.counters["needs"] = double(inst.session().logDb().scalar(QStringLiteral("SELECT sum([Count]) FROM [Temp - Needs]")).toLongLong());
}
BENCHMARK(BM_NeedsToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_NeedsToFile(benchmark::State& state)
{
    BandBookInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    ReportPdfWriter none(QDir(inst.folder).filePath(QStringLiteral("unused.pdf")));
    const QString file = QDir(inst.folder).filePath(clsReport::NeedsTextFileName(inst.options.userCall, Book, {}));
    DurableWorkFloor::timeWriteToFile(state, inst.session().logDb(), file, [&] {
        clsReport report(inst.session(), none);
        report.PrintNeeds(context, Book, QStringLiteral("Write To File"));
    });
}
BENCHMARK(BM_NeedsToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The Xmitted Counties needs to PDF with the book holding a row for every QSO sent from one of
// the counties of the first 40 states (about 100,000 rows), so that about a fifth of the counties
// are needed. Argument 1 runs it as the log has it; 0 drops the book's [County ID] index first,
// as logs were before it was added, to show what the index is worth.
void BM_XmittedNeedsToPdf(benchmark::State& state)
{
    BandBookInstallation& inst = installation();
    SqliteDatabase& db = inst.session().logDb();
    static const bool filled = [&db] {
        db.exec(QStringLiteral("DELETE FROM [Book - Xmitted Counties]"));
        db.exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties] ([County ID], [QSO ID]) SELECT q.[County ID - Mine], q.[QSO ID] "
                               "FROM [QSO - Master] AS q WHERE q.[County ID - Mine] IN (SELECT [County ID] FROM [List of Counties] "
                               "WHERE [State ID] IN (SELECT [State ID] FROM [States] ORDER BY [State ID] LIMIT 40))"));
        return true;
    }();
    (void)filled;
    const QString index = QStringLiteral("main.[Book - Xmitted Counties.County ID]");
    if (state.range(0) == 0)
        db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + index);
    else
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index + QStringLiteral(" ON [Book - Xmitted Counties] ([County ID])"));
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("xmitted-needs.pdf")));
    DurableWorkFloor::timeReportToPdf(state, db, pdf, [&] {
        clsReport report(inst.session(), pdf);
        report.PrintNeeds(context, QStringLiteral("Xmitted Counties"), QStringLiteral("Print"));
    });
    state.counters["book rows"] = double(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Xmitted Counties]")).toLongLong());
    state.counters["needs"] = double(db.scalar(QStringLiteral("SELECT sum([Count]) FROM [Temp - Needs]")).toLongLong());
}
BENCHMARK(BM_XmittedNeedsToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The log view over every QSO of the generated log, by date.
void BM_WholeLogThroughLoggedData(benchmark::State& state)
{
    BandBookInstallation& inst = installation();
    SqliteDatabase& db = inst.session().logDb();
    db.exec(QStringLiteral("DELETE FROM [Temp - Log]"));
    db.exec(QStringLiteral("INSERT INTO [Temp - Log] ([Call], [County], [My County], [Date], [Time], [Band], [Frequency], [Mode], [My RST], "
                           "[His RST]) SELECT q.[Call], lc.[County], lc1.[County], q.[Date], q.[Time], q.[Band], q.[Frequency], q.[Mode], "
                           "q.[RST - Mine], q.[RST - His] FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS lc ON lc.[County ID] = "
                           "q.[County ID] LEFT JOIN [List of Counties] AS lc1 ON lc1.[County ID] = q.[County ID - Mine]"));
    LoggingState& logging = LoggingState::of(inst.session());
    logging.reportSwitch = true;
    logging.logTypeText = QStringLiteral("Complete Log");
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("log.pdf")));
    DurableWorkFloor::timeReportToPdf(state, db, pdf, [&] {
        const LoggedDataView view = LoggedDataView::prepare(inst.session());
        pdf.present(view.design, view.data, view.context);
        state.counters["qsos"] = view.data.rowCount();
    });
}
BENCHMARK(BM_WholeLogThroughLoggedData)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
