// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"
#include "platform/RecordSet.h"
#include "reports/printer/PrinterCanvas.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

class Session;

// The applicant's values as the Print Book screen holds them, for the block the awards manager
// reads at the end of a printed book.
struct PrintApplicant
{
    QString call, firstName, middleInitial, lastName, address, city, state, zipCode, phoneNumber, plaqueWanted, emailAddress,
        award, endorsement1, endorsement2, band, mode;
};

// The books and log views of Test Mode drawn straight onto the printer, line by line: a header,
// the rows state by state with their headings and summaries, page footers and page breaks, and
// the applicant block. A new object serves one print.
class clsPrintBook
{
public:
    // The printer-drawn book layouts, by the book's name.
    using BookKind = BookCatalogue::PrintKind;
    static BookKind BookKindOf(const QString& bookName);

    // The rows a print reads at most.
    static constexpr int BookRowLimit = 40;
    static constexpr int StarXXRowLimit = 20;
    static constexpr int LogRowLimit = 40;
    // Where the page footer prints and where a row starts a new page.
    static constexpr double FooterY = 14000;
    static constexpr double RowBreakY = 13700;
    static constexpr double BlockBreakY = 13600;
    // The room the applicant block needs on its page.
    static constexpr double ApplicantRoom = 5000;
    // The size of the rows of books and logs: the smallest that reads easily on paper. A text
    // too wide for its column is set smaller, down to the smallest size still legible.
    static constexpr double RowFontSize = 8;
    static constexpr double SmallestFontSize = 6;

    clsPrintBook(Session& session, PrinterDevice& printer);

    void setApplicant(const PrintApplicant& applicant) { m_applicant = applicant; }

    // The views' filters, as typed on the log screen.
    void setLogFromDate(const QString& text) { m_logFromDate = text; }
    void setLogToDate(const QString& text) { m_logToDate = text; }
    void setLogByCountyID(const QString& text) { m_logByCountyId = text; }
    void setLogByState(const QString& text) { m_logByState = text; }
    void setLogByDate(const QString& text) { m_logByDate = text; }
    void setLogByCall(const QString& text) { m_logByCall = text; }

    // Ends the page in hand: "Page: n" centred at y 14000; the next line starts a new page.
    void PrintPageFooter();
    // "<kind>: <book> for <call>" and today's date, in 14 point.
    void PrintReportHeader(const QString& kind);
    // The applicant block (on a new page when less than 5000 twips are left) and the last
    // page footer.
    void PrintReportFooter();
    // Prints one log view ("Today QSOs", "Date", "State", "Call", "County", "Last 90 Days",
    // "From To Date" or "Year To Date", without regard to case) on a landscape page; any other
    // kind does nothing.
    void Log(const QString& kind);
    // As Book for the books with slots; the others have nothing printed.
    void View(const QString& bookName);
    // Prints the book in its layout; the books without one here say so, others do nothing.
    void Book(const QString& bookName);

    // A rule across the page; the print position does not move.
    void PrintRule(int penWidth);
    // "State: " and "County Count: " of the current row.
    void PrintStateHeading();
    // "Completed: " and the state's count between rules.
    void PrintStateCompleted();
    void PrintTotalCompleted();

    PrinterCanvas& canvas() { return m_canvas; }
    int pageCount() const { return m_pageCount; }
    int totalCompleted() const { return m_totalCompleted; }
    // The title of the last log print.
    QString logReportTitle() const { return m_logReportTitle; }
    qint64 totalRecords() const { return m_totalRecords; }
    // A phone number of ten digits as "000-000-0000"; other text as it is.
    static QString PhoneText(const QString& text);

private:
    struct Layout;
    static const Layout& layoutOf(BookKind kind);
    void printBook(BookKind kind);
    bool runBookQuery(BookKind kind);
    QString rowText(const QString& column) const;
    // A date of the row in the short date form the screens show; empty for none.
    QString rowDate(const QString& column) const;
    void printAt(double x, const QString& text, bool endLine = false);
    // The texts of one line at their x, the line ending after the last: each set smaller when
    // it would run into the next one (the last, past the report's width).
    void printLine(const std::vector<std::pair<double, QString>>& cells);
    static constexpr double ColumnGap = 60;
    void printHeadings(const Layout& layout);
    void printRow(const Layout& layout);
    void printSlotSummary(const Layout& layout);
    void printStarXXSummary();
    void printStateSummary(const Layout& layout);
    // The height of a state heading with the layout's column headings.
    double stateOpeningHeight(const Layout& layout);
    // Before a row or summary of the height: past the threshold, or where it would reach the
    // page footer, the page is closed and the headings come again.
    void checkPageBreak(const Layout& layout, double threshold, double height);
    // The height of lines of the size.
    double linesHeight(double size, size_t lines);
    // Whether y lies below the sheet, where a page footer left it.
    bool belowPage() const;
    void tellBookError(const QString& bookName);

    // The log print's statement condition and title for the kind; false for no kind.
    bool logCondition(const QString& kind, QString& condition, QVariantList& values, QString& title);

    Session& m_session;
    PrinterCanvas m_canvas;
    PrintApplicant m_applicant;
    QString m_bookName;
    RecordSet m_rs;
    int m_recordCount = 0;
    std::array<int, 5> m_slotCounts{};
    std::array<int, 20> m_starCounts{};
    int m_pageCount = 0;
    int m_stateCompleted = 0;
    int m_totalCompleted = 0;
    QString m_lastState;
    QString m_logFromDate, m_logToDate, m_logByCountyId, m_logByState, m_logByDate, m_logByCall;
    QString m_logReportTitle;
    qint64 m_totalRecords = 0;
};
