// SPDX-License-Identifier: GPL-3.0-or-later
// New MRC cards for a station worked in 500 counties, none of them carded yet, on a busy user's
// log (200,000 QSOs): the QSOs chosen and laid out as card lines on 4x6 cards (15 to a card, 34
// cards) and the cards written to a PDF, as the user waits for the preview.
#include "BenchSupport.h"
#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/cards/CardsState.h"
#include "reports/layouts/ReportData.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// Adds one station's QSOs to a generated log, then times the path from choosing them to a finished
// PDF. PrintMRC works on the card held by CardsState, the report design's command is loaded from
// the log, and the PDF writer presents the result. Setup and timed code share the book and station
// constants, so the QSOs inserted are those of the station asked for.
const QString Book = QStringLiteral("USA - CA");
const QString Station = QStringLiteral("W9CRD");

GeneratedInstallation& installation()
{
    static GeneratedInstallation inst{QStringLiteral("card-printing")};
    // A static initialised by calling the lambda, so the preparation runs once however often
    // installation() is called; a second pass would insert the QSOs again.
    static const bool prepared = [] {
        Session& s = inst.session();
        s.setUserCall(inst.options.userCall);
        s.setCurrentCall(inst.options.userCall);
        s.setCurrentCallId(1);
        CountyHunterDirectory::of(s).own().setCallID(1);
        SqliteDatabase& log = s.logDb();
        const BookCatalogue::Book* book = BookCatalogue::find(Book);
        CreateBookTableOfShape(log, book->table, book->shape);
        // One day after the book's award window opens, so the new QSOs fall past its start.
        const QString day = GetAwardSeriesWindow(s, Book).startDate.addDays(1).toString(Qt::ISODate);
        Transaction tx(log);
        // Each new ID is the highest existing one plus the county's ID: with 200000 as the
        // highest, county 7 becomes 200007. Distinct county IDs thus give distinct QSO IDs above
        // the old ones.
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                "SELECT (SELECT max([QSO ID]) FROM [QSO - Master]) + [County ID], ?1, 1, [County ID], 1, ?2, '12:00:00', "
                                "14.336, 'SSB', '20', 59, 59, 'M', 'F' FROM [List of Counties] "
                                "WHERE [County ID] BETWEEN 1 AND 3999 ORDER BY [County ID] LIMIT 500"),
                 {Station, day});
        tx.commit();
        clsSettings& prefs = s.userSettings();
        // Size and margins are set explicitly so the layout does not depend on stored preferences;
        // the size must agree with the 4x6 design used in the timed part.
        prefs.setPreferenceMRCSize(QStringLiteral("MRC4x6"));
        prefs.setPreferenceMRCTopMargin4x6(clsSettings::DefaultMRCTopMargin4x6);
        prefs.setPreferenceMRCLeftMargin4x6(clsSettings::DefaultMRCLeftMargin4x6);
        prefs.setPreferenceMRCBottomMargin4x6(clsSettings::DefaultMRCBottomMargin4x6);
        return true;
    }();
    (void)prepared;
    return inst;
}

void BM_NewCardsLaidOutAndWrittenToPdf(benchmark::State& state)
{
    GeneratedInstallation& inst = installation();
    Session& s = inst.session();
    CardsState& cards = CardsState::of(s);
    // A reference to the shared current card, so the book set here holds for every run.
    clsMRC& card = cards.currentCard();
    card.setBook(Book);
    DurableWorkFloor::KeepingPdfWriter pdf(QDir(inst.folder).filePath(QStringLiteral("cards.pdf")));
    int lines = 0;
    DurableWorkFloor::timeReportToPdf(state, s.logDb(), pdf, [&] {
        // At 15 lines a card, 500 QSOs fill 33 cards with 495 lines and leave 5 for the 34th.
        cards.setCardLinesPerCard(15);
        // Starts at 1 again in each run, so no run continues from the number of the one before.
        qint64 number = 1;
        lines = card.PrintMRC(number, Station);
        const Report::Design& design = cards.reports().design(QStringLiteral("DRMrc4x6"));
        // Loaded after PrintMRC and anew in every run, so the query counts as part of the work.
        pdf.present(design, Report::Data::load(s.logDb(), design.command), {});
    });
    state.counters["lines"] = lines;
}
BENCHMARK(BM_NewCardsLaidOutAndWrittenToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

// The installation is built inside this call, when the benchmark first asks for it, and not before
// main starts.
int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
