// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/clsReport.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/BookReportKinds.h"
#include "reports/books/ReportContext.h"
#include "reports/printer/clsPrintBook.h"

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Only references are kept, so the session and the presenter must outlive this object.
clsReport::clsReport(Session& session, ReportPresenter& presenter)
    : m_session(session)
    , m_presenter(presenter)
{
}

// Only the run's own book name is trimmed; name must come without outer blanks. Case does not
// matter.
bool clsReport::isBook(const QString& name) const { return sameText(m_bookName.trimmed(), name); }

// Stores the run's choices in members first, because the build, fill, show and export steps take
// no arguments and read them from there.
void clsReport::PrintBook(ReportContext& context, const QString& bookName, const QString& outputMode, const QString& netControlDate)
{
    // Only the pointer is kept, so the context must stay alive for as long as the report's methods
    // are used.
    m_context = &context;
    // Keeps the caller's spelling, since m_bookName may be replaced below.
    m_bookAsGiven = bookName;
    m_bookName = bookName;
    m_stateChoice = context.statesText();
    m_outputMode = outputMode;
    m_netControlDate = netControlDate;
    // The 1.25 m book is listed as "1.25 Meters" and kept as [Book - 125 Meters].
    if (m_bookName.contains(QStringLiteral("1.25")))
        m_bookName = QStringLiteral("125 Meters");
    // This path returns before RunBookReport, so no report table is filled, the output mode is not
    // consulted and the progress panel is not told that the run finished.
    if (m_session.testMode()) {
        // Test Mode draws the book straight on the printer, whether it was to be viewed or written.
        PrintOnPrinter();
        return;
    }
    RunBookReport();
}

void clsReport::PrintOnPrinter()
{
    // A missing context counts as a missing printer. Past the check below, m_context is therefore
    // known to be set, which the field lookups rely on.
    PrinterDevice* printer = m_context ? m_context->printer() : nullptr;
    if (!printer) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("No printer is available for the book."));
        return;
    }
    const auto field = [this](const char* name) { return m_context->applicantText(QLatin1String(name)); };
    PrintApplicant applicant;
    applicant.call = field("txtCall");
    applicant.firstName = field("txtFirstName");
    applicant.middleInitial = field("txtMiddleInitial");
    applicant.lastName = field("txtLastName");
    applicant.address = field("txtAddress");
    applicant.city = field("txtCity");
    applicant.state = field("txtState");
    applicant.zipCode = field("txtZipCode");
    applicant.phoneNumber = field("txtPhoneNumber");
    applicant.plaqueWanted = field("txtPlaqueWanted");
    applicant.emailAddress = field("txtEmailAddress");
    applicant.award = field("txtAward");
    applicant.endorsement1 = field("txtEndorsement1");
    applicant.endorsement2 = field("txtEndorsement2");
    applicant.band = field("txtBand");
    applicant.mode = field("txtMode");
    clsPrintBook print(m_session, *printer);
    print.setApplicant(applicant);
    print.Book(m_bookName);
}

// Without a context there is no screen choice, so the condition is empty and filters nothing.
SqlCondition clsReport::SQLBandModeFilter() const
{
    if (!m_context)
        return {};
    return SQLBandModeFilter(m_context->filterBand(), m_context->filterMode());
}

// Builds the condition from left to right with one bound value per placeholder. Band "20 Meters"
// with mode "CW" gives two parts and two values; band "All" with "Phone (All)" gives one part and
// no values. Since each part ends in AND, the caller must always put a further condition after it,
// even a plain "1 = 1".
SqlCondition clsReport::SQLBandModeFilter(const QString& band, const QString& mode)
{
    SqlCondition condition;
    if (!band.contains(QStringLiteral("All"), Qt::CaseInsensitive)) {
        condition.sql += QStringLiteral("(Trim([Band]) = ? COLLATE NOCASE) AND ");
        condition.values << band;
    }
    // The group names contain "All" themselves, so they must be tested before the general check
    // for "All" further down, which would otherwise drop the mode filter for them.
    if (sameText(mode, QStringLiteral("Digital (All)")) || sameText(mode, QStringLiteral("Data (All)"))) {
        condition.sql += QStringLiteral("([Mode] <> 'AM') AND ([Mode] <> 'FM') AND ([Mode] <> 'SSB') AND ([Mode] <> 'CW') AND ");
    } else if (sameText(mode, QStringLiteral("Phone (All)"))) {
        condition.sql += QStringLiteral("(([Mode] = 'AM') OR ([Mode] = 'FM') OR ([Mode] = 'SSB')) AND ");
    } else if (!mode.contains(QStringLiteral("All"), Qt::CaseInsensitive)) {
        condition.sql += QStringLiteral("([Mode] = ?) AND ");
        condition.values << mode;
    }
    return condition;
}

void clsReport::RunBookReport()
{
    // Cleared before dispatching, because some kinds set their own title parts and those must not
    // carry over from an earlier run.
    m_titleSuffix.clear();
    m_extraTitle.clear();
    // Net control hours are printed only; say so rather than write nothing.
    if (isBook(QStringLiteral("Net Control Time")) && sameText(m_outputMode, QStringLiteral("Export"))) {
        m_session.prompt().tell(m_session.appTitle(), NoTextFileMessage(m_bookName.trimmed()));
    } else {
        dispatchKind();
    }
    if (m_context) {
        // Reached whether the kind completed, failed, was cancelled or was refused, so the screen
        // hears the end of the run in each case.
        m_context->progress().yieldIfDue();
        m_context->progress().reportFinished();
    }
}

QString clsReport::NoTextFileMessage(const QString& bookName)
{
    return QStringLiteral("The book '") + bookName + QStringLiteral("' has no text file. Use 'View' to print it.");
}

// Turns the book's name into its kind and runs that kind's method. It uses m_bookName after the
// 1.25 renaming, so the catalogue must know the book by that name.
void clsReport::dispatchKind()
{
    using BookCatalogue::ReportKind;
    switch (BookReportKindOf(m_bookName)) {
    case ReportKind::Plain:
        RunPlainBookReport();
        break;
    case ReportKind::NamedCounties:
        RunNamedCountiesBookReport();
        break;
    case ReportKind::YLOM:
        RunYLOMBookReport();
        break;
    case ReportKind::FiveStar:
        Run5StarBookReport();
        break;
    case ReportKind::BingoCinco:
        RunBingoCincoBookReport();
        break;
    case ReportKind::FiveBand:
        Run5BandBookReport();
        break;
    case ReportKind::FiveMode:
        Run5ModeBookReport();
        break;
    case ReportKind::StarXX:
        RunStarXXBookReport();
        break;
    case ReportKind::UsaPa:
        RunUSAPABookReport();
        break;
    case ReportKind::CountyChallenge:
        RunCountyChallengeBookReport();
        break;
    case ReportKind::XmittedMG:
        RunXmittedCountiesMGBookReport();
        break;
    case ReportKind::XmittedRAS:
        RunXmittedCountiesRASBookReport();
        break;
    case ReportKind::XmittedMD:
        RunXmittedCountiesMDBookReport();
        break;
    case ReportKind::XmittedDD:
        RunXmittedCountiesDDBookReport();
        break;
    case ReportKind::PolarisGemini:
        RunPolarisGeminiBookReport();
        break;
    case ReportKind::NetControlTime:
        RunNetControlTimeBookReport();
        break;
    case ReportKind::NotBuilt:
    case ReportKind::None:
        // Ran All USA I and II have no report; a name no kind serves says so too, rather than
        // do nothing at all.
        tellNotAvailable();
        break;
    }
}

// Runs the steps in order and stops at the first that returns false, so a fill never runs on a
// statement that was not built. Print and Export are matched without regard to case; with any
// other mode the table is filled but nothing is shown or written. A null write means the kind has
// no text file, and Export then ends after the fill.
void clsReport::runOwnKind(bool (clsReport::*build)(), bool (clsReport::*fill)(), void (clsReport::*show)(), bool (clsReport::*write)())
{
    if (!(this->*build)() || !(this->*fill)())
        return;
    if (sameText(m_outputMode, QStringLiteral("Print")))
        (this->*show)();
    else if (write && sameText(m_outputMode, QStringLiteral("Export")))
        (this->*write)();
}

void clsReport::RunPlainBookReport() { runKind(PlainVariant::Plain); }
void clsReport::RunNamedCountiesBookReport() { runKind(PlainVariant::NamedCounties); }
void clsReport::RunYLOMBookReport() { runKind(PlainVariant::YLOM); }

// The three plain variants differ only in their statement. They share one fill, one design and one
// text file, so each statement must supply the columns that CreateBookTempTable reads.
void clsReport::runKind(PlainVariant variant)
{
    bool built = false;
    switch (variant) {
    case PlainVariant::Plain:
        built = BuildPlainBookSQL();
        break;
    case PlainVariant::NamedCounties:
        built = BuildNamedCountiesBookSQL();
        break;
    case PlainVariant::YLOM:
        built = BuildYLOMBookSQL();
        break;
    }
    if (!built || !CreateBookTempTable())
        return;
    if (sameText(m_outputMode, QStringLiteral("Print")))
        ShowBookReport();
    else if (sameText(m_outputMode, QStringLiteral("Export")))
        ExportBook();
}

QString clsReport::checkedBookTable() { return checkedBookTable(m_bookName); }

// An empty result means the user has already been told, so callers just return false without a
// message of their own. The message names the run's book even when a different bookName was
// checked, as the RAS report does.
QString clsReport::checkedBookTable(const QString& bookName)
{
    const QString table = CheckedBookTable(m_session.logDb(), bookName);
    if (table.isEmpty())
        tellBookError();
    return table;
}

void clsReport::tellBookError() { m_session.prompt().tell(m_session.appTitle(), BookErrorMessage(m_bookName)); }

void clsReport::tellNotAvailable()
{
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("This feature is not available yet!\n"));
}
