// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/clsViewEditBook.h"

#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "core/CommonLookups.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "needs/BookGridCells.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

using namespace BookGridCells;

namespace {

// Fills the View/Edit Book grid with one book's entries for a state or for all states. ViewBook()
// stores the choice, clears the counters and hands the book to the method for its catalogue
// layout. That method starts with CreateBookGridHeader(), which empties the grid, then adds and
// colours rows while the shared counters grow, and ends with the caption and labels.
// ViewStandardBook() shows the full path, with one query that covers both worked and needed
// counties.
const QString Blanks10 = QString(10, QLatin1Char(' '));

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace {

// The most distinct values a kept reader holds before it starts afresh.
constexpr qsizetype MaxReaderValues = 100000;

} // namespace

clsViewEditBook::clsViewEditBook(Session& session)
    : m_session(session)
{
}

// Defaulted here, where QsoReader is a complete type, as destroying m_reader requires.
clsViewEditBook::~clsViewEditBook() = default;

// The reader is kept from one view to the next so that its values can be reused. It is replaced
// when the short date format changes, since it was built for the old one, or when it holds more
// than 100000 values. A reference from an earlier call must not be used after a call that replaces
// it.
QsoReader& clsViewEditBook::qsoReader()
{
    const QString format = shortDateFormat();
    if (!m_reader || m_reader->shortDateFormat() != format || m_reader->keptValues() > MaxReaderValues)
        m_reader = std::make_unique<QsoReader>(format);
    return *m_reader;
}

bool clsViewEditBook::isAll() const
{
    return sameText(m_stateId, QStringLiteral("All"));
}

QString clsViewEditBook::shortDateFormat() const
{
    return m_session.commonValues().shortDateFormat;
}

QString clsViewEditBook::filtersTitle() const
{
    QString name = m_bookName.trimmed();
    return GetBookTitle(name, AwardBookState::of(m_session).filters());
}

int clsViewEditBook::stateCountyCount()
{
    // "All" is not looked up in [States]; its total is fixed here.
    if (isAll())
        return 3077;
    return m_session.logDb().scalar(QStringLiteral("SELECT [County Count] FROM [States] WHERE [State ID] = ? COLLATE NOCASE"), {m_stateId}).toInt();
}

void clsViewEditBook::tell(const QString& text)
{
    m_session.prompt().tell(m_session.appTitle(), text);
}

void clsViewEditBook::ViewBook(const QString& bookName, const QString& stateId, int xmittedCountiesOption)
{
    m_bookName = bookName;
    m_stateId = stateId;
    m_xmittedCountiesOption = xmittedCountiesOption;
    // The layouts add to these counters, so they must start from zero at each view.
    // m_completedCount is not among them: CreateBookGridHeader() resets that one.
    m_worked.fill(0);
    m_need.fill(0);
    m_recordCount = 0;
    m_told = false;
    m_labels.openMRCVisible = false;
    m_labels.needsMRCVisible = false;
    m_statements.keepFor(m_session.logDb());

    // The ran-all-state view reads the Xmitted Counties book; it is no book of its own.
    if (sameText(bookName.trimmed(), QStringLiteral("Xmitted Counties - RAS"))) {
        ViewXmittedCountiesRASBook();
    } else if (const BookCatalogue::Book* book = BookCatalogue::find(bookName)) {
        using BookCatalogue::BookLayout;
        switch (book->traits().view.layout) {
        case BookLayout::None:
            break;
        case BookLayout::Standard:
            ViewStandardBook(*book);
            break;
        case BookLayout::FiveSlot:
            ViewFiveSlotBook(*book);
            break;
        case BookLayout::FiveMode:
            View5ModeBook(*book);
            break;
        case BookLayout::StarXX:
            ViewStarXXBook(*book);
            break;
        case BookLayout::UsaPa:
            ViewUSAPABook(*book);
            break;
        case BookLayout::YLOM:
            ViewYLOMBook(*book);
            break;
        case BookLayout::CountyList:
            ViewCountyListBook(*book);
            break;
        case BookLayout::Xmitted:
            ViewXmittedCountiesBook(*book);
            break;
        case BookLayout::XmittedMG:
            ViewXmittedCountiesMGBook(*book);
            break;
        case BookLayout::XmittedMP:
            ViewXmittedCountiesMPBook(*book);
            break;
        case BookLayout::XmittedMD:
            ViewXmittedCountiesMDBook(*book);
            break;
        case BookLayout::XmittedDD:
            ViewXmittedCountiesDDBook(*book);
            break;
        case BookLayout::UsaCa:
            // Books of this layout share one case, and only the one with this name has a view of
            // its own; the others are drawn as standard books.
            if (sameText(book->name, QStringLiteral("USA - CA")))
                ViewUSACABook(*book);
            else
                ViewStandardBook(*book);
            break;
        }
    }

    // One row is the header alone. The standard layout also adds a row for each needed county, so
    // there the message appears only when the state matches no county at all. m_told holds it back
    // when the user has already been told something.
    if (m_grid.rowCount() == 1 && !m_told)
        tell(QStringLiteral("No ") + m_bookName + QStringLiteral(" contacts in : ") + m_stateId + QLatin1Char('\n')
             + QStringLiteral("Select another state or book"));
}

// Must run before any row is added, because it clears the grid. A book that the catalogue does not
// know gets an empty credit column of width 0 and the plain "Call" heading.
void clsViewEditBook::CreateBookGridHeader(const QString& bookName)
{
    m_completedCount = 0;
    m_grid.clear();
    m_grid.setHeader(BookGrid::ColQsoId, QStringLiteral("QSO ID"), 0);
    m_grid.setHeader(BookGrid::ColCountyId, QStringLiteral("County ID"), 0);
    m_grid.setHeader(BookGrid::ColCounty, QStringLiteral("County"), 1600);

    QString creditHeader;
    int creditWidth = 0;
    QString callHeader = QStringLiteral("Call");
    if (const BookCatalogue::Book* book = BookCatalogue::find(bookName)) {
        const BookCatalogue::ViewTraits& view = book->traits().view;
        // The transmitted counties show their count column only when the screen counts them.
        const bool counted = view.layout != BookCatalogue::BookLayout::Xmitted
                             || (m_xmittedCountiesOption == 1 && !sameText(bookName.trimmed(), QStringLiteral("Xmitted Counties - RAS")));
        if (counted) {
            creditHeader = QLatin1String(view.creditHeader);
            creditWidth = view.creditWidth;
        }
        callHeader = QLatin1String(view.callHeader);
    }
    m_grid.setHeader(BookGrid::ColCredit, creditHeader, creditWidth);
    m_grid.setHeader(BookGrid::ColCall, callHeader, 1000);

    // The later county column is sized from the first: 1600 gives 2250 for "His County" and 2300
    // for "My County".
    const int countyWidth = m_grid.width(BookGrid::ColCounty);
    if (bookName.contains(QLatin1String("Xmitted Counties"), Qt::CaseInsensitive))
        m_grid.setHeader(BookGrid::ColMyCounty, QStringLiteral("His County"), countyWidth + 650);
    else if (bookName.contains(QLatin1String("Star XX"), Qt::CaseInsensitive))
        m_grid.setHeader(BookGrid::ColMyCounty, QString(), 0);
    else
        m_grid.setHeader(BookGrid::ColMyCounty, QStringLiteral("My County"), countyWidth + 700);

    const QList<QPair<const char*, int>> rest = {{"Date", 700},   {"Time", 600},    {"Frequency", 1100}, {"Band", 550},
                                                 {"Mode", 650},   {"Sub Mode", 650}, {"My RST", 500},    {"His RST", 500},
                                                 {"My Oper", 500}, {"His Oper", 500}, {"Date - Sorted", 0}};
    // The headings go into consecutive columns from ColDate on, so the list must keep the grid's
    // column order.
    int column = BookGrid::ColDate;
    for (const auto& [text, width] : rest)
        m_grid.setHeader(column++, QLatin1String(text), width);
}

// --- Colouring ---

void clsViewEditBook::ColorCompletedRows(int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        m_grid.setLook(row, BookCellLook::Completed);
        m_labels.completedColoured = true;
    }
}

// Counts one county however many rows it spans. The count rises even for an empty range, where no
// row is coloured.
void clsViewEditBook::ColorCompletedCounty(int firstRow, int lastRow)
{
    ColorCompletedRows(firstRow, lastRow);
    ++m_completedCount;
}

// Unlike ColorCompletedCounty(), an empty range is not counted: rows 5 to 4 leave both the colours
// and the completed count as they were.
void clsViewEditBook::ColorMDCompletedCounty(int firstRow, int lastRow)
{
    if (lastRow < firstRow)
        return;
    ColorCompletedRows(firstRow, lastRow);
    ++m_completedCount;
}

void clsViewEditBook::ColorOpenMRCRow(int row)
{
    m_grid.setLook(row, BookCellLook::OpenCard);
}

void clsViewEditBook::ColorNeedsMRCRow(int row)
{
    m_grid.setLook(row, BookCellLook::NeedsCard);
}

// --- Helpers no layout calls ---

void clsViewEditBook::AddStatusRow(int& row, int kind)
{
    // The caller's index moves on by one for any kind and by one more for kinds 1 and 2, which add
    // a text row and a blank one. From 7, kind 1 gives 9 and kind 0, a blank row only, gives 8.
    ++row;
    if (kind == 1 || kind == 2) {
        // Rows go at the end of the model; the index keeps counting as the grid would.
        m_grid.addRow({QString(), QString(), kind == 1 ? QStringLiteral("^ Not Complete") : QStringLiteral("^ County Complete")});
        ++row;
    }
    if (kind >= 0 && kind <= 2)
        m_grid.addRow({});
}

bool clsViewEditBook::CountDifferentCredits(int firstRow, int lastRow, const QString& text) const
{
    int different = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!sameText(m_grid.text(row, BookGrid::ColCredit), text))
            ++different;
    }
    // True from the third row whose credit differs from the text, ignoring case; two differing
    // rows still give false.
    return different > 2;
}

// --- The standard layout: one book row per county ---

void clsViewEditBook::ViewStandardBook(const BookCatalogue::Book& book)
{
    // The header is made first because it looks the book up in the catalogue by the name as given.
    // The periods are then removed from the member itself, so the caption and ViewBook()'s message
    // use the shortened name.
    CreateBookGridHeader(m_bookName);
    m_bookName.remove(QLatin1Char('.'));

    const bool all = isAll();
    // The query starts from the county list, so a county without an entry still comes back, with a
    // NULL QSO ID. Entries can be negative, hence abs() to find the QSO in the log. The five
    // columns before %1 are read by number below. County IDs 0 and 9999 are themselves outside the
    // range.
    const QString sql =
        QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County], r.[Date Changed], b.[QSO ID], %1 "
                       "FROM [List of Counties] AS c "
                       "LEFT JOIN %2 AS b ON b.[County ID] = c.[County ID] "
                       "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                       "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "LEFT JOIN [List of Counties - Renamed] AS r ON r.[County ID] = c.[County ID] "
                       "WHERE c.[County ID] > 0 AND c.[County ID] < 9999%3 "
                       "ORDER BY c.[State ID], c.[County] COLLATE NOCASE")
            .arg(qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), SchemaNames::QuoteTableName(book.table),
                 all ? QString() : QStringLiteral(" AND c.[State ID] = ? COLLATE NOCASE"));
    SqliteStatement st = m_session.logDb().prepare(sql);
    if (!all)
        st.bindAll({m_stateId});

    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    m_labels.renameVisible = false;
    while (st.step()) {
        ++m_recordCount;
        ++m_rowIndex;
        const qint64 countyId = st.value(1).toLongLong();
        QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // A county found in the renamed list gets an asterisk, and one such county is enough to
        // show the label that goes with it.
        if (!st.value(3).isNull()) {
            county += QLatin1Char('*');
            m_labels.renameVisible = true;
        }
        // No book entry means that the county is still needed. It gets a row and counts as needed,
        // but is neither coloured nor counted as completed.
        if (st.value(4).isNull()) {
            m_grid.addRow(neededRow(countyId, county));
            inc(m_need, 1);
            continue;
        }
        // The entry keeps its sign, unlike the join above, and goes on to the row and its call in
        // that form.
        const qint64 entry = st.value(4).toLongLong();
        // 5 is where the columns of qsoSelect() begin; a column added before them in the SELECT
        // must raise it.
        const Qso q = reader.read(st, 5);
        const int row = m_grid.addRow(workedRow(entry, countyId, county, QString(), entryCall(q, entry), q.county, q, foldMode(q.mode)));
        inc(m_worked, 1);
        ColorCompletedRows(row, row);
        // ColorCompletedRows() only colours, so the county is counted here.
        ++m_completedCount;
    }

    m_frameCaption = QStringLiteral("Book: ") + m_bookName + filtersTitle() + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10
                     + QStringLiteral("Worked: ") + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("Need: ")
                     + QString::number(m_need[0]);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}
