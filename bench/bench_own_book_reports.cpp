// SPDX-License-Identifier: GPL-3.0-or-later
// The book reports computed from a report of their own on a busy user's log: the County
// Challenge of the whole 200,000-QSO log to a PDF and to its text file, and an Xmitted Counties -
// MD book of 50,000 QSOs (the user mobile in the counties he worked) to a PDF: the whole path of
// View and of Write To File.
#include "BenchSupport.h"
#include "core/BookTables.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

constexpr int MdRows = 50000;

struct OwnReportsInstallation : GeneratedInstallation
{
    OwnReportsInstallation()
        : GeneratedInstallation(QStringLiteral("own-book-reports"))
    {
        signIn();
        addEveryBook();
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        if (!log.tableExists(QStringLiteral("Temp - Mobile Diamond")))
            Schema::createTable(log, *Schema::findLogTable(QStringLiteral("Temp - Mobile Diamond")));
        // 50,000 QSOs made while mobile in the county of the station worked, one in seven with a
        // Master Platinum holder.
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID - Mine] = [County ID] WHERE [QSO ID] IN ("
                                "SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] > 0 AND [County ID] < 4000 ORDER BY [QSO ID] LIMIT ?)"),
                 {MdRows});
        log.exec(QStringLiteral("DELETE FROM [Book - Xmitted Counties - MD]"));
        log.exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MD] ([County ID], [QSO ID], [Master Platinum Holder]) "
                                "SELECT [County ID - Mine], [QSO ID], ([QSO ID] % 7 = 0) FROM [QSO - Master] "
                                "WHERE [County ID - Mine] = [County ID] AND [County ID] > 0 AND [County ID] < 4000 ORDER BY [QSO ID] LIMIT ?"),
                 {MdRows});
        tx.commit();
        mdRows = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Xmitted Counties - MD]")).toLongLong();
    }

    qint64 mdRows = 0;
};

OwnReportsInstallation& installation()
{
    static OwnReportsInstallation inst;
    return inst;
}

class NoPresenter : public ReportPresenter
{
public:
    void present(const Report::Design&, const Report::Data&, const Report::Layout::Context&) override {}
};

void toPdf(benchmark::State& state, const QString& book)
{
    OwnReportsInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("own-book.pdf")));
    DurableWorkFloor::timeReportToPdf(state, inst.session().logDb(), pdf, [&] {
        clsReport report(inst.session(), pdf);
        report.PrintBook(context, book, QStringLiteral("Print"));
    });
    state.counters["bookRows"] = double(inst.mdRows);
}

void BM_CountyChallengeToPdf(benchmark::State& state) { toPdf(state, QStringLiteral("County Challenge")); }
void BM_XmittedCountiesMDToPdf(benchmark::State& state) { toPdf(state, QStringLiteral("Xmitted Counties - MD")); }

void BM_CountyChallengeWriteToFile(benchmark::State& state)
{
    OwnReportsInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    const QString file = QDir(inst.folder).filePath(clsReport::BookTextFileName(inst.options.userCall, QStringLiteral("County Challenge")));
    DurableWorkFloor::timeWriteToFile(state, inst.session().logDb(), file, [&] {
        clsReport report(inst.session(), none);
        report.PrintBook(context, QStringLiteral("County Challenge"), QStringLiteral("Export"));
    });
}

// The fill alone, without the PDF.
void BM_XmittedCountiesMDFillOnly(benchmark::State& state)
{
    OwnReportsInstallation& inst = installation();
    NullProgressReporter progress;
    FixedReportContext context(progress);
    NoPresenter none;
    for (auto _ : state)
        clsReport(inst.session(), none).PrintBook(context, QStringLiteral("Xmitted Counties - MD"), QStringLiteral("Print"));
}

BENCHMARK(BM_XmittedCountiesMDFillOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CountyChallengeToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CountyChallengeWriteToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_XmittedCountiesMDToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
