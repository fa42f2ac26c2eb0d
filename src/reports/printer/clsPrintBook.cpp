// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine of the printer-drawn reports and the book prints.
#include "reports/printer/clsPrintBook.h"
#include "books/BookCatalogue.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "qso/clsQSO.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "reports/books/BookReportKinds.h"

#include <algorithm>
#include <vector>

namespace {

// Prints a book as paged tables grouped by state. Book and View map a name to a kind; printBook
// then runs that kind's query, takes its layout and walks the rows once, which needs them sorted
// by state. The methods share the open recordset, the last state printed and the counters that the
// row loop and printRow raise and the summaries print. A page ends by drawing its footer and
// parking the position below the sheet, so that the next item drawn opens a new page.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Heading
{
    QString text;
    double x;
};
using HeadingLine = std::vector<Heading>;

// One slot's columns on a row line: its mode (5 Mode only, else negative), call and date.
struct Slot
{
    int number; // from 1
    double modeX;
    double callX;
    double dateX;
};

} // namespace


// What a book layout prints: its column headings between two rules, its row lines, the rule
// under a row, the page-break threshold and the slot counts of its state summary by line.
struct clsPrintBook::Layout
{
    BookKind kind;
    int rowLimit;
    int slotCount; // 0 for the books of one line per county
    int ruleAbove;
    int ruleBelow;
    std::vector<HeadingLine> headings;
    // One entry for each printed line of a county's row; empty for the books of one line per
    // county, whose columns printRow sets itself.
    std::vector<std::vector<Slot>> rowLines;
    // The pen width; 0 draws no rule.
    int ruleUnderRow;
    // The lowest y at which a row may still start.
    double breakAt;
    // Empty for Plain, YLOM and StarXX, whose summaries have methods of their own.
    std::vector<std::vector<std::pair<int, double>>> summary; // slot number, x
};

clsPrintBook::BookKind clsPrintBook::BookKindOf(const QString& bookName)
{
    const QString name = bookName.trimmed();
    // Tested before the catalogue, so this name gets the not-available answer whatever the
    // catalogue holds for it.
    if (sameText(name, QStringLiteral("Xmitted Counties - RAS")))
        return BookKind::NotAvailable;
    const BookCatalogue::Book* book = BookCatalogue::find(name);
    // A name the catalogue does not find gives None, on which Book returns without a message.
    return book ? book->traits().printed : BookKind::None;
}

namespace {

// Builds one row line from groups of slot number, mode x, call x and date x. The number travels as
// a double and is cut back to an int; a mode x of -1 makes printRow leave the mode out.
std::vector<Slot> slotsOn(std::initializer_list<std::array<double, 4>> items)
{
    std::vector<Slot> line;
    for (const auto& s : items)
        line.push_back({int(s[0]), s[1], s[2], s[3]});
    return line;
}

} // namespace

// The layouts are constant static locals, built once, so the reference returned stays valid
// through a whole print. A kind without a case of its own gets the plain layout.
const clsPrintBook::Layout& clsPrintBook::layoutOf(BookKind kind)
{
    const auto h = [](const char* text, double x) { return Heading{QLatin1String(text), x}; };
    static const Layout plain{BookKind::Plain, BookRowLimit, 0, 10, 10,
                              {{h("Operation", 5000)},
                               {h("County", 0), h("Calls", 3000), h("Mine", 5000), h("His", 5500), h("Date", 6000), h("Band", 7000),
                                h("Mode", 8000), h("Sub Mode", 9000)}},
                              {}, 0, RowBreakY, {}};
    static const HeadingLine fiveStarSecond{h("County", 0),     h("Call 1", 1500), h("Date 1", 2400), h("Call 2", 3500),
                                            h("Date 2", 4400),  h("Call 3", 5500), h("Date 3", 6400), h("Call 4", 7500),
                                            h("Date 4", 8400),  h("Call 5", 9500), h("Date 5;", 10400)};
    static const std::vector<Slot> fiveStarRow =
        slotsOn({{1, -1, 1500, 2400}, {2, -1, 3500, 4400}, {3, -1, 5500, 6400}, {4, -1, 7500, 8400}, {5, -1, 9500, 10400}});
    static const std::vector<std::pair<int, double>> fiveStarSummary{{1, 2000}, {2, 4000}, {3, 6000}, {4, 8000}, {5, 10000}};
    static const Layout fiveStar{BookKind::FiveStar, BookRowLimit, 5, 10, 10,
                                 {{h("Star 1", 2000), h("Star 2", 4000), h("Star 3", 6000), h("Star 4", 8000), h("Star 5", 10000)},
                                  fiveStarSecond},
                                 {fiveStarRow}, 0, RowBreakY, {fiveStarSummary}};
    // The first heading line names the user's five bands; it is made when the headings print.
    static const Layout fiveBand{BookKind::FiveBand, BookRowLimit, 5, 10, 10, {{}, fiveStarSecond}, {fiveStarRow}, 0, RowBreakY,
                                 {fiveStarSummary}};
    // A county takes two lines here, slots 1 to 3 and then 4 and 5 under the first two. The
    // summary is split the same way, so its counts stand in the columns of their slots.
    static const Layout fiveMode{
        BookKind::FiveMode, BookRowLimit, 5, 10, 5,
        {{h("Mode 1 and 4", 2000), h("Mode 2 and 5", 5700), h("Mode 3", 9500)},
         {h("County", 0), h("Mode", 1200), h("Call", 2750), h("Date", 3500), h("Mode", 4900), h("Call", 6450), h("Date", 7200),
          h("Mode", 8700), h("Call", 10250), h("Date", 11000)}},
        {slotsOn({{1, 1200, 2750, 3500}, {2, 4900, 6450, 7200}, {3, 8700, 10250, 11000}}),
         slotsOn({{4, 1200, 2750, 3500}, {5, 4900, 6450, 7200}})},
        5, RowBreakY, {{{1, 2000}, {2, 5700}, {3, 9500}}, {{4, 2000}, {5, 5700}}}};
    static const Layout usaPa{
        BookKind::UsaPa, BookRowLimit, 4, 10, 5,
        {{h("Prefix A", 2000), h("Prefix K", 4500), h("Prefix N", 6000), h("Prefix W", 9000)},
         {h("County", 0), h("Call", 1500), h("Date", 2400), h("Call", 4000), h("Date", 4900), h("Call", 5500), h("Date", 6400),
          h("Call", 8500), h("Date", 9400)}},
        {slotsOn({{1, -1, 1500, 2400}, {2, -1, 4000, 4900}, {3, -1, 5500, 6400}, {4, -1, 8500, 9400}})},
        0, RowBreakY, {{{1, 2000}, {2, 4000}, {3, 6000}, {4, 8000}}}};
    static const Layout starXX = [&] {
        Layout l{BookKind::StarXX, StarXXRowLimit, 20, 5, 5,
                 {{h("Star 1,6,11,16", 1500), h("Star 2,7,12,17", 3500), h("Star 3,8,13,18", 5500), h("Star 4,9,14,19", 7500),
                   h("Star 5,10,15,20", 9500)},
                  {h("County", 0), h("Call", 1500), h("Date", 2400), h("Call", 3500), h("Date", 4400), h("Call", 5500), h("Date", 6400),
                   h("Call", 7500), h("Date", 8400), h("Call", 9500), h("Date", 10400)}},
                 {}, 5, BlockBreakY, {}};
        for (int line = 0; line < 4; ++line) {
            std::vector<Slot> columns;
            for (int i = 0; i < 5; ++i)
                columns.push_back({line * 5 + i + 1, -1, 1500.0 + 2000 * i, 2400.0 + 2000 * i});
            l.rowLines.push_back(columns);
        }
        return l;
    }();
    switch (kind) {
    case BookKind::FiveStar: return fiveStar;
    case BookKind::FiveBand: return fiveBand;
    case BookKind::FiveMode: return fiveMode;
    case BookKind::UsaPa: return usaPa;
    case BookKind::StarXX: return starXX;
    case BookKind::YLOM: {
        static const Layout ylom = [] {
            // The columns are those of the plain layout; the kind alone differs, and by it
            // printRow joins Call 1 and Call 2 in the call column.
            Layout l = plain;
            l.kind = BookKind::YLOM;
            return l;
        }();
        return ylom;
    }
    default: return plain;
    }
}

clsPrintBook::clsPrintBook(Session& session, PrinterDevice& printer)
    : m_session(session)
    , m_canvas(printer)
{
}

// Ten digits are split three, three and four: 1234567890 becomes 123-456-7890. Anything else, such
// as a number already punctuated, comes back as it was given.
QString clsPrintBook::PhoneText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 10 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return text;
    return t.left(3) + QLatin1Char('-') + t.mid(3, 3) + QLatin1Char('-') + t.mid(6);
}

void clsPrintBook::printAt(double x, const QString& text, bool endLine)
{
    m_canvas.setCurrentX(x);
    m_canvas.print(text, endLine);
}

// Prints cells from left to right on one line, setting a text that is too wide for its column in a
// smaller size. The cells must come in ascending x, as each one's room is measured up to the next;
// the last one ends the line.
void clsPrintBook::printLine(const std::vector<std::pair<double, QString>>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& [x, text] = cells[i];
        const bool last = i + 1 == cells.size();
        // A county at 0 before a call at 3000 has 3000 less ColumnGap; the last cell has what is
        // left up to the page's width, less the same gap.
        const double room = (last ? m_canvas.pageWidth() : cells[i + 1].first) - x - ColumnGap;
        const double size = m_canvas.fontSize();
        // Goes down half a point at a time and stops at the smallest size even if the text is
        // still too wide, so a long text may run into the next column.
        while (m_canvas.fontSize() > SmallestFontSize && m_canvas.textWidth(text) > room)
            m_canvas.setFontSize(m_canvas.fontSize() - 0.5);
        printAt(x, text, last);
        // Each cell starts again from the row's own size, so one long text does not shrink its
        // neighbours.
        m_canvas.setFontSize(size);
    }
}

// The same strict comparison the canvas makes before drawing: when true, the next item opens a new
// page, and a caller that printed another footer first would add a page holding nothing else.
bool clsPrintBook::belowPage() const { return m_canvas.currentY() > m_canvas.pageHeight(); }

void clsPrintBook::PrintRule(int penWidth) { m_canvas.rule(penWidth); }

void clsPrintBook::PrintReportHeader(const QString& kind)
{
    m_canvas.setFontSize(14);
    m_canvas.print(kind + QStringLiteral(": ") + m_bookName + QStringLiteral(" for ") + m_session.currentCall(), true);
    m_canvas.print(QStringLiteral("Date: ") + ShortDateText(m_session.clock().todayLocal(), m_session.commonValues().shortDateFormat), true);
}

void clsPrintBook::PrintPageFooter()
{
    m_canvas.setCurrentX(0);
    m_canvas.setFontSize(14);
    ++m_pageCount;
    // Lets the canvas turn the page first if the position is already below the sheet; setting the
    // footer's y straight away would put this footer on the page before.
    m_canvas.newLine();
    m_canvas.setCurrentY(FooterY);
    const QString text = QStringLiteral("Page: ") + QString::number(m_pageCount);
    printAt(m_canvas.pageWidth() / 2 - m_canvas.textWidth(text) / 2, text, true);
    // Parks the position past the sheet, so the next item starts a new page, but no page is added
    // if the document ends here.
    m_canvas.setCurrentY(m_canvas.pageHeight() + 500);
}

// Prints the applicant's block, centred, and the last page footer. The block is kept whole: if
// ApplicantRoom is not left on the page, the page is closed first.
void clsPrintBook::PrintReportFooter()
{
    // A position a footer left below the page is the top of the next one already.
    if (!belowPage() && m_canvas.currentY() + ApplicantRoom > m_canvas.pageHeight())
        PrintPageFooter();
    const double centre = qRound(m_canvas.pageWidth() / 2);
    const PrintApplicant& a = m_applicant;
    const std::pair<double, QString> lines[] = {
        {16, QStringLiteral("Information for Awards Manager")},
        {14, QStringLiteral("Call: ") + a.call},
        {10, QStringLiteral("Name: ") + a.firstName + QLatin1Char(' ') + a.middleInitial + QLatin1Char(' ') + a.lastName},
        {10, QStringLiteral("Address: ") + a.address},
        {10, QStringLiteral("City: ") + a.city + QStringLiteral(", ") + a.state},
        {10, QStringLiteral("Zip Code: ") + a.zipCode},
        {10, QStringLiteral("Phone: ") + PhoneText(a.phoneNumber)},
        {10, QStringLiteral("Plaque: ") + a.plaqueWanted},
        {10, QStringLiteral("Email Address: ") + a.emailAddress},
        {10, QStringLiteral("Award: ") + a.award},
        {10, QStringLiteral("Band/Mode Endorsement: ") + a.endorsement1},
        {10, QStringLiteral("Other Endorsement: ") + a.endorsement2},
        {10, QStringLiteral("Band: ") + a.band},
        {10, QStringLiteral("Mode: ") + a.mode},
    };
    for (const auto& [size, text] : lines) {
        m_canvas.setFontSize(size);
        // The width is measured after the line's size is set, since the sizes differ from line to
        // line.
        printAt(centre - m_canvas.textWidth(text) / 2, text, true);
    }
    PrintPageFooter();
    // No row is read after this; runBookQuery opens the recordset again for the next book.
    m_rs.close();
}

// Past the last row, for a column the query does not have, or for a null, the text is empty. So
// the printing code needs no checks of its own for counties without a contact.
QString clsPrintBook::rowText(const QString& column) const
{
    if (m_rs.eof() || !m_rs.hasField(column))
        return {};
    const QVariant v = m_rs.value(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A stored text that gives no valid day prints as blank, and printRow then takes that slot as not
// completed.
QString clsPrintBook::rowDate(const QString& column) const
{
    const QString stored = rowText(column);
    const QDate date = clsQSO::StoredDay(stored);
    return date.isValid() ? ShortDateText(date, m_session.commonValues().shortDateFormat) : QString();
}

// Reads the current row, so the recordset must stand on the state's first row. It also records the
// state in m_lastState, by which printBook notices the next change.
void clsPrintBook::PrintStateHeading()
{
    m_canvas.setFontSize(14);
    printAt(3000, QStringLiteral("State: ") + rowText(QStringLiteral("State")), true);
    printAt(3000, QStringLiteral("County Count: ") + rowText(QStringLiteral("County Count")), true);
    m_lastState = rowText(QStringLiteral("State"));
}

// Must run before printBook clears the state's counter for the next state.
void clsPrintBook::PrintStateCompleted()
{
    m_canvas.setFontSize(8);
    PrintRule(10);
    printAt(0, QStringLiteral("Completed: ") + QString::number(m_stateCompleted), true);
    PrintRule(10);
}

void clsPrintBook::PrintTotalCompleted()
{
    m_canvas.setFontSize(14);
    printAt(10, QStringLiteral("Total Completed: ") + QString::number(m_totalCompleted), true);
}

void clsPrintBook::printHeadings(const Layout& layout)
{
    PrintRule(layout.ruleAbove);
    m_canvas.setFontSize(10);
    for (size_t line = 0; line < layout.headings.size(); ++line) {
        HeadingLine items = layout.headings[line];
        // The layout holds this line empty; the bands are added to the copy, at 2000, 4000 and so
        // on to 10000, leaving the shared layout untouched.
        if (layout.kind == BookKind::FiveBand && line == 0) {
            const clsSettings& settings = m_session.userSettings();
            for (int n = 1; n <= 5; ++n)
                items.push_back({settings.PreferenceBandN(n) + QStringLiteral(" M "), 2000.0 * n});
        }
        for (size_t i = 0; i < items.size(); ++i)
            printAt(items[i].x, items[i].text, i + 1 == items.size());
    }
    PrintRule(layout.ruleBelow);
}

// The height of the two state lines at size 14 and the column headings at size 10. Rules add
// nothing, as drawing one leaves the position where it is. The sizes must match those
// PrintStateHeading and printHeadings set.
double clsPrintBook::stateOpeningHeight(const Layout& layout)
{
    const double size = m_canvas.fontSize();
    m_canvas.setFontSize(14);
    double height = 2 * m_canvas.lineHeight();
    m_canvas.setFontSize(10);
    height += double(layout.headings.size()) * m_canvas.lineHeight();
    m_canvas.setFontSize(size);
    return height;
}

// Closes the page when the next block would start below the threshold or end below the footer's y,
// then repeats the column headings on the new page. The state heading is not repeated. Callers set
// their font size afterwards, because the footer and headings change it.
void clsPrintBook::checkPageBreak(const Layout& layout, double threshold, double height)
{
    if (m_canvas.currentY() <= threshold && m_canvas.currentY() + height <= FooterY)
        return;
    PrintPageFooter();
    printHeadings(layout);
}

// Measures at the given size and puts the old one back, so it can be called in the middle of
// printing.
double clsPrintBook::linesHeight(double size, size_t lines)
{
    const double previous = m_canvas.fontSize();
    m_canvas.setFontSize(size);
    const double height = double(lines) * m_canvas.lineHeight();
    m_canvas.setFontSize(previous);
    return height;
}

void clsPrintBook::printRow(const Layout& layout)
{
    // A row of several lines must end above the page footer, not only start above the threshold.
    checkPageBreak(layout, layout.breakAt, linesHeight(RowFontSize, qMax<size_t>(1, layout.rowLines.size())));
    m_canvas.setFontSize(RowFontSize);
    // The books of one line per county: each row counts as completed, for its state and for the
    // whole book.
    if (layout.slotCount == 0) {
        ++m_stateCompleted;
        ++m_totalCompleted;
        QString call = rowText(QStringLiteral("Call"));
        if (layout.kind == BookKind::YLOM)
            call = (rowText(QStringLiteral("Call 1")) + QStringLiteral("  ") + rowText(QStringLiteral("Call 2"))).trimmed();
        QString subMode = rowText(QStringLiteral("Sub Mode"));
        // The stored word Null stands for no sub mode and is left blank.
        if (sameText(subMode, QStringLiteral("Null")))
            subMode.clear();
        printLine({{0, rowText(QStringLiteral("County"))},
                   {3000, call},
                   {5000, rowText(QStringLiteral("Operation - Mine"))},
                   {5500, rowText(QStringLiteral("Operation - His"))},
                   {6000, rowDate(QStringLiteral("Date"))},
                   {7000, rowText(QStringLiteral("Band"))},
                   {8000, rowText(QStringLiteral("Mode"))},
                   {9000, subMode}});
        return;
    }
    bool complete = true;
    for (size_t line = 0; line < layout.rowLines.size(); ++line) {
        std::vector<std::pair<double, QString>> cells;
        if (line == 0)
            cells.emplace_back(0, rowText(QStringLiteral("County")));
        for (const Slot& s : layout.rowLines[line]) {
            const QString n = QString::number(s.number);
            if (s.modeX >= 0)
                cells.emplace_back(s.modeX, rowText(QStringLiteral("Mode ") + n));
            cells.emplace_back(s.callX, rowText(QStringLiteral("Call ") + n));
            const QString date = rowDate(QStringLiteral("Date ") + n);
            // One blank date on any line makes the whole county incomplete, even where the call is
            // filled in.
            complete = complete && !date.isEmpty();
            cells.emplace_back(s.dateX, date);
        }
        printLine(cells);
    }
    if (layout.ruleUnderRow > 0)
        PrintRule(layout.ruleUnderRow);
    // Counts the county only when all its slots have a date. The state summaries go by calls
    // instead, counted in printBook, so the two figures can differ.
    if (complete)
        ++m_totalCompleted;
}

void clsPrintBook::printSlotSummary(const Layout& layout)
{
    m_canvas.setFontSize(8);
    PrintRule(10);
    // Does not end the line, so the first line of counts stands beside the label.
    printAt(0, QStringLiteral("Completed: "));
    for (const auto& line : layout.summary) {
        for (size_t i = 0; i < line.size(); ++i) {
            const auto& [slot, x] = line[i];
            // Slots are numbered from 1 and the counts from 0; the last count of each line moves
            // the position down.
            printAt(x, PrinterCanvas::numberText(m_slotCounts[size_t(slot - 1)]), i + 1 == line.size());
        }
    }
    PrintRule(10);
}

void clsPrintBook::printStarXXSummary()
{
    PrintRule(10);
    m_canvas.setFontSize(8);
    printAt(0, QStringLiteral("Completed: "));
    for (int n = 1; n <= 20; ++n) {
        const QString label = n == 1 ? QStringLiteral(" 1 Star : ") : QStringLiteral("%1 Stars: ").arg(n, 2);
        // Five counts to a line: n 7 goes to 1500 + 2000 * (6 % 5) = 3500 on the second line, and
        // n 5, 10, 15 and 20 end theirs.
        printAt(1500.0 + 2000 * ((n - 1) % 5), label + QString::number(m_starCounts[size_t(n - 1)]), n % 5 == 0);
    }
    PrintRule(10);
}

void clsPrintBook::printStateSummary(const Layout& layout)
{
    size_t lines = 1;
    // Matches the four lines of printStarXXSummary, whose layout has no summary columns to count.
    if (layout.kind == BookKind::StarXX)
        lines = 4;
    else if (!layout.summary.empty())
        lines = layout.summary.size();
    // With the footer's y as threshold, only the summary's height decides: it may start lower than
    // a row could, as long as it ends above the footer.
    checkPageBreak(layout, FooterY, linesHeight(8, lines));
    switch (layout.kind) {
    case BookKind::Plain:
    case BookKind::YLOM: PrintStateCompleted(); break;
    case BookKind::StarXX: printStarXXSummary(); break;
    default: printSlotSummary(layout); break;
    }
}

// Builds the query for the kind and opens it in m_rs, where it stays open until PrintReportFooter
// closes it. On false the user has been told and nothing is opened, so the caller must not print.
bool clsPrintBook::runBookQuery(BookKind kind)
{
    SqliteDatabase& db = m_session.logDb();
    const QString table = CheckedBookTable(db, m_bookName);
    // The name is joined into the SQL text below, so without a table the print stops here.
    if (table.isEmpty()) {
        tellBookError(m_bookName);
        return false;
    }
    // Shared by all three queries. Sorting by state first keeps each state's rows together;
    // printBook starts a new heading at every change of state and would repeat states otherwise.
    const QString usCounties = QStringLiteral(" WHERE c.[County ID] > 0 AND c.[County ID] < 4000 ORDER BY c.[State ID], c.[County] LIMIT ");
    QString sql;
    if (kind == BookKind::Plain) {
        // Joined on the QSO alone, so a book keyed by call prints its QSOs' counties too.
        sql = QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Date], q.[Operation - Mine], q.[Operation - His], q.[Mode], q.[Sub Mode], "
                             "q.[Band], c.[County], s.[County Count], s.[State] FROM [QSO - Master] AS q "
                             "INNER JOIN [List of Counties] AS c ON q.[County ID] = c.[County ID] "
                             "INNER JOIN [States] AS s ON c.[State ID] = s.[State ID] INNER JOIN ") +
              table + QStringLiteral(" AS b ON q.[QSO ID] = b.[QSO ID]");
    } else if (kind == BookKind::YLOM) {
        // One row for each pair of QSOs: both calls are printed, while operation, date, band and
        // mode come from the second.
        sql = QStringLiteral("SELECT q1.[Call] AS [Call 1], q2.[Call] AS [Call 2], s.[State], c.[County], q2.[Operation - Mine], "
                             "q2.[Operation - His], q2.[Date], q2.[Band], q2.[Mode], q2.[Sub Mode], q1.[RST - His] AS [RST 1], "
                             "q2.[RST - His] AS [RST 2], s.[County Count] FROM ") +
              table +
              QStringLiteral(" AS b INNER JOIN [QSO - Master] AS q1 ON b.[QSO ID - 1] = q1.[QSO ID] "
                             "INNER JOIN [QSO - Master] AS q2 ON b.[QSO ID - 2] = q2.[QSO ID] "
                             "INNER JOIN [List of Counties] AS c ON b.[County ID] = c.[County ID] "
                             "INNER JOIN [States] AS s ON c.[State ID] = s.[State ID]");
    } else {
        const BookCatalogue::Book* book = BookCatalogue::find(m_bookName.trimmed());
        const Layout& layout = layoutOf(kind);
        // The joins below name one book column for each slot of the layout; a book with fewer
        // slots would lack some of them.
        if (!book || book->slotCount < layout.slotCount) {
            tellBookError(m_bookName);
            return false;
        }
        QString columns = QStringLiteral("SELECT c.[State ID], s.[State], s.[County Count], c.[County], c.[County ID]");
        // Left joins keep the counties without an entry in the book: they come as rows with null
        // calls and dates and print as blank columns.
        QString joins = QStringLiteral(" FROM [List of Counties] AS c LEFT JOIN [States] AS s ON c.[State ID] = s.[State ID] LEFT JOIN ") +
                        table + QStringLiteral(" AS b ON b.[County ID] = c.[County ID]");
        for (int n = 1; n <= layout.slotCount; ++n) {
            const QString q = QStringLiteral("q%1").arg(n);
            // For slot 3 this gives q3.[Call] AS [Call 3] and q3.[Date] AS [Date 3], the names
            // printRow and printBook build again to read them.
            columns += QStringLiteral(", %1.[Call] AS [Call %2], %1.[Date] AS [Date %2]").arg(q).arg(n);
            // In SQLite, joining a null with || makes the whole text null, so each part is
            // replaced by an empty one first; Trim drops the blank left when either is missing.
            if (kind == BookKind::FiveMode)
                columns += QStringLiteral(", Trim(IFNULL(%1.[Mode], '') || ' ' || IFNULL(%1.[Sub Mode], '')) AS [Mode %2]").arg(q).arg(n);
            joins += QStringLiteral(" LEFT JOIN [QSO - Master] AS %1 ON %1.[QSO ID] = b.[%2]").arg(q, book->slotPrefix + QString::number(n));
        }
        sql = columns + joins;
    }
    OpenLogRecordset(m_session, m_rs, sql + usCounties + QString::number(layoutOf(kind).rowLimit));
    m_recordCount = m_rs.recordCount();
    return true;
}

void clsPrintBook::tellBookError(const QString& bookName)
{
    m_session.prompt().tell(m_session.appTitle(), BookErrorMessage(bookName));
}

void clsPrintBook::Book(const QString& bookName)
{
    // Set before anything else, as the query, the report header and the error message all read it.
    m_bookName = bookName;
    const BookKind kind = BookKindOf(bookName);
    if (kind == BookKind::NotAvailable) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("This feature is not available yet!\n"));
        return;
    }
    if (kind == BookKind::None)
        return;
    printBook(kind);
}

void clsPrintBook::View(const QString& bookName)
{
    // Plain books print nothing from here; the other kinds go the same way as from Book, messages
    // included.
    const BookKind kind = BookKindOf(bookName);
    if (kind == BookKind::Plain)
        return;
    Book(bookName);
}

void clsPrintBook::printBook(BookKind kind)
{
    if (!runBookQuery(kind))
        return;
    const Layout& layout = layoutOf(kind);
    // Book layouts are drawn for a portrait sheet, whatever a log print left set.
    m_canvas.device().setOrientation(PrinterDevice::Orientation::Portrait);
    m_rs.moveFirst();
    PrintReportHeader(QStringLiteral("Book"));
    m_lastState.clear();
    // StarXX leaves m_lastState empty, so the loop prints its first heading. The other kinds print
    // it here, which sets m_lastState and keeps the loop from printing it again for the first row.
    if (kind == BookKind::StarXX)
        PrintRule(10);
    else if (!m_rs.eof()) {
        PrintStateHeading();
        printHeadings(layout);
    }
    // Cleared for each print, since the object keeps its counters from one book to the next.
    m_totalCompleted = 0;
    m_pageCount = 0;
    m_slotCounts.fill(0);
    m_starCounts.fill(0);
    m_stateCompleted = 0;
    for (int row = 0; row < layout.rowLimit && !m_rs.eof(); ++row, m_rs.moveNext()) {
        const QString state = rowText(QStringLiteral("State"));
        if (m_lastState.isEmpty() || !sameText(state, m_lastState)) {
            // The old state's summary must come before the counters are cleared below; on the
            // first row there is no state to sum up yet.
            if (!m_lastState.isEmpty())
                printStateSummary(layout);
            // A state heading that would reach the page footer starts the next page instead,
            // so heading and footer never print over each other.
            if (!belowPage() && m_canvas.currentY() + stateOpeningHeight(layout) > layout.breakAt)
                PrintPageFooter();
            PrintStateHeading();
            printHeadings(layout);
            m_stateCompleted = 0;
            m_slotCounts.fill(0);
            m_starCounts.fill(0);
        }
        for (int n = 1; n <= layout.slotCount; ++n) {
            // A slot counts for the state as soon as it has a call. Books without slots skip this
            // loop and are counted in printRow.
            if (rowText(QStringLiteral("Call %1").arg(n)).isEmpty())
                continue;
            if (kind == BookKind::StarXX)
                ++m_starCounts[size_t(n - 1)];
            else
                ++m_slotCounts[size_t(n - 1)];
        }
        printRow(layout);
    }
    // The loop sums up a state only when the next one begins, so the last is done here. With no
    // rows m_lastState is empty, and just the total of 0 follows.
    if (!m_lastState.isEmpty())
        printStateSummary(layout);
    if (!belowPage() && m_canvas.currentY() + linesHeight(14, 1) > FooterY)
        PrintPageFooter();
    PrintTotalCompleted();
    // Closes the page after the total, so for plain books the applicant's block starts on a page
    // of its own.
    if (kind == BookKind::Plain)
        PrintPageFooter();
    PrintReportFooter();
    // The last footer left the position below the sheet; ending the document resets it before
    // anything is drawn, so no empty page follows.
    m_canvas.endDocument();
}
