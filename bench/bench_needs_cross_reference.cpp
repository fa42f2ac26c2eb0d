// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-book needs cross-reference of ten books over every state of the generated log, filled
// and written to a PDF (the whole path of View with ten books picked); and the slot and star
// needs of one book the same way.
#include "BenchSupport.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"
#include "support/TrackedBooks.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

const QStringList TenBooks{QStringLiteral("5 Band"),  QStringLiteral("BINGO - Cinco"), QStringLiteral("USA-PA"),   QStringLiteral("YL/OM"),
                           QStringLiteral(" 20 Meters"), QStringLiteral(" 40 Meters"), QStringLiteral("Big Rig"),  QStringLiteral("YL"),
                           QStringLiteral("Mobile To Mobile"), QStringLiteral("USA - QRP")};

// Every book of the catalogue; the ten books and the star books part filled: a slot book holds
// the first and last QSO of every county in its first two slots, a one-entry book the
// even-numbered counties.
struct CrossReferenceInstallation : GeneratedInstallation
{
    CrossReferenceInstallation()
        : GeneratedInstallation(QStringLiteral("needs-cross-reference"))
    {
        signIn();
        addEveryBook();
        SqliteDatabase& log = session().logDb();
        if (log.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Temp - Star XX'")).isNull())
            log.exec(Schema::findLogTable(QStringLiteral("Temp - Star XX"))->createTableSql());
        TrackedBooks::fill(log, TenBooks + QStringList{QStringLiteral("5 Star"), QStringLiteral("Star XX")});
    }
};

CrossReferenceInstallation& installation()
{
    static CrossReferenceInstallation inst;
    return inst;
}

void BM_CrossReferenceOfTenBooksToPdf(benchmark::State& state)
{
    CrossReferenceInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("cross-reference.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        clsReport report(inst.session(), pdf);
        if (!report.CreateNeedsCrossReferenceTempTable(context, QStringLiteral("All"), TenBooks))
            state.SkipWithError("the cross-reference was not filled");
        report.ShowNeedsMultiBookReport(QStringLiteral("Show"), TenBooks);
    });
    state.counters["counties"] =
        double(inst.session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Temp - Needs - Cross Reference]")).toLongLong());
}
BENCHMARK(BM_CrossReferenceOfTenBooksToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void needsToPdf(benchmark::State& state, const QString& book)
{
    CrossReferenceInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("slot-needs.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        clsReport report(inst.session(), pdf);
        report.PrintNeeds(context, book, QStringLiteral("Print"));
    });
}
void BM_FiveBandNeedsToPdf(benchmark::State& state) { needsToPdf(state, QStringLiteral("5 Band")); }
void BM_StarXXNeedsToPdf(benchmark::State& state) { needsToPdf(state, QStringLiteral("Star XX")); }
BENCHMARK(BM_FiveBandNeedsToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StarXXNeedsToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
