// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGridHighlight.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookFilterRules.h"
#include "books/colFilters.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "needs/NeedCollections.h"
#include "needs/NeedRules.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsGrid.h"
#include "needs/colBookNeeds.h"
#include "platform/RecordSet.h"

namespace {

using BookCatalogue::Rule;

// Trimmed and case-blind, so two blank texts also count as the same.
bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool holds(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

using NeedRules::bandFits;
using NeedRules::bookNameOf;

} // namespace

NeedsGridHighlight::NeedsGridHighlight(Session& session, NeedsEngine& engine)
    : m_session(session), m_engine(engine)
{
}

// The user's filters always exist, but the team mate's come as a pointer, so callers test the
// result for null before a look-up.
const colFilters* NeedsGridHighlight::filtersOf(const NeedsGrid& grid)
{
    AwardBookState& books = AwardBookState::of(m_session);
    return grid.isUsers() ? &books.filters() : books.teamMateFilters();
}

// A null band or mode means the caller does not judge by it: "All" then stands in for that side of
// the filter. HighlightBand passes a null mode and HighlightMode a null band, so each asks about
// its own field alone.
bool NeedsGridHighlight::filterAccepts(const NeedsGrid& grid, const QString& book, const QString& band, const QString& mode)
{
    const colFilters* filters = filtersOf(grid);
    const clsFilter* filter = filters ? filters->find(bookNameOf(book)) : nullptr;
    // A book without a filter takes nothing, as in the posting.
    if (!filter)
        return false;
    return BookFilterRules::Accepts(band.isNull() ? QStringLiteral("All") : filter->Band(),
                                    mode.isNull() ? QStringLiteral("All") : filter->Mode(), band, mode);
}

bool NeedsGridHighlight::NthTimeFilterAccepts(const clsFilter& filter, const QString& band, const QString& mode)
{
    // An Nth-time book's filter: any band when its mode is "All"; its own mode when its band is
    // "All"; or its own band, whatever the mode.
    if (same(filter.Mode(), QStringLiteral("All")))
        return true;
    // For example, a filter of band "All" and mode "CW" takes CW on 40 here. With the filter's
    // band set to 20, the same entry falls through to the band test below and is refused.
    if (same(filter.Mode(), mode) && same(filter.Band(), QStringLiteral("All")))
        return true;
    // The blank test comes first so that an entry without a band cannot match a filter whose band
    // is blank too.
    return !band.trimmed().isEmpty() && NeedRules::bandKey(filter.Band().trimmed()) == NeedRules::bandKey(band.trimmed());
}

// --- Painting ---

void NeedsGridHighlight::HighlightNeedRows(NeedsGrid& grid, int countyRow, int countyLineRow)
{
    // A row number of 0 or less means there is no such row. Callers rely on this and pass 0 to
    // paint just one of the two.
    for (int row : {countyRow, countyLineRow}) {
        if (row <= 0)
            continue;
        grid.setLook(row, NeedsGrid::ColBook, NeedsCellLook::Highlighted);
        MarkLastCountyCell(grid, row);
    }
}

// Turns a state count of "1" into "LC". A cell that already reads "LC" fails the first test, so
// painting a row twice does no harm, and RestoreRow puts the number back.
void NeedsGridHighlight::MarkLastCountyCell(NeedsGrid& grid, int row)
{
    const QString text = grid.text(row, NeedsGrid::ColBook);
    if (grid.text(row, NeedsGrid::ColStateNeeds) != QLatin1String("1"))
        return;
    const int star = int(text.lastIndexOf(QLatin1String("Star"), -1, Qt::CaseInsensitive));
    const BookCatalogue::Book* book = BookCatalogue::find(bookNameOf(text));
    const BookCatalogue::SeriesTraits* series = book ? book->traits().series : nullptr;
    // Such a series book asks for stations without a star, so the word in its text must not make
    // the mark wait for stars.
    const bool noStarBook = series && series->station == BookCatalogue::SeriesStation::WithoutStar;
    if (star > 0 && !noStarBook) {
        // A star book's last county counts only when the stations can add the stars it lacks.
        const int open = int(text.indexOf(QLatin1Char('(')));
        // The number between the bracket and the last "Star" is what the row lacks. "X Star (2
        // Stars)" has the bracket at 7 and the last "Star" at 10, so the two characters "2 " give
        // 2: with one star available the cell stays "1", with two it becomes "LC". Without a
        // bracket or a number the result is 0.
        const int missing = open >= 0 && open < star ? text.mid(open + 1, star - open - 1).trimmed().toInt() : 0;
        if (m_availableStars < missing)
            return;
    }
    grid.setText(row, NeedsGrid::ColStateNeeds, QStringLiteral("LC"));
    grid.setLook(row, NeedsGrid::ColStateNeeds, NeedsCellLook::LastCounty);
}

void NeedsGridHighlight::RestoreRow(NeedsGrid& grid, int row)
{
    grid.setLook(row, NeedsGrid::ColBook, NeedsCellLook::Restored);
    // The count column is never written in this class, so it still holds the number that "LC"
    // replaced in the state column.
    const QString count = grid.text(row, NeedsGrid::ColStateNeedCount);
    grid.setText(row, NeedsGrid::ColStateNeeds, count);
    grid.setLook(row, NeedsGrid::ColStateNeeds,
                 count == QLatin1String("1") ? NeedsCellLook::RestoredLastOfState : NeedsCellLook::Restored);
}

void NeedsGridHighlight::UnHighLightRows(NeedsGrid& grid, const QString& needType)
{
    if (!grid.hasRecords() || grid.rowCount() <= 1)
        return;
    for (const auto& record : grid.records()) {
        if (!same(record->NeedType, needType))
            continue;
        // The county row is restored only while its book cell still shows the record's book, so a
        // row now showing another book keeps its look. The county-line row is restored on its row
        // number alone.
        if (record->CountyRow > 0 && same(grid.text(record->CountyRow, NeedsGrid::ColBook), record->Book))
            RestoreRow(grid, record->CountyRow);
        if (record->CountyLineRow > 0)
            RestoreRow(grid, record->CountyLineRow);
    }
}

// --- Band, mode, operation, QRP, date ---

void NeedsGridHighlight::HighlightBand(NeedsGrid& grid, const QString& enteredBand)
{
    UnHighLightRows(grid, QStringLiteral("Band"));
    QString band = enteredBand.trimmed();
    if (band.isEmpty() || !grid.hasRecords())
        return;
    // Done before the filter and band tests, so an entry on 75 lights the same rows as one on 80.
    if (band == QLatin1String("75"))
        band = QStringLiteral("80");
    for (const auto& record : grid.records()) {
        if (!same(record->NeedType, QStringLiteral("Band")) || !filterAccepts(grid, record->Book, band, QString()))
            continue;
        // The county row is judged by the record's book name, while the county-line row below is
        // judged by the text of its own cell.
        if (record->CountyRow > 0 && bandFits(record->Book, band))
            HighlightNeedRows(grid, record->CountyRow, 0);
        // On the team mate's grid only a 5 Band need lights its county-line row by band.
        if (record->CountyLineRow > 0 && (grid.isUsers() || holds(record->Book, "5 Band"))
            && bandFits(grid.text(record->CountyLineRow, NeedsGrid::ColBook), band))
            HighlightNeedRows(grid, 0, record->CountyLineRow);
    }
}

// Reads the log database on each call, so HighlightMode keeps the answer for the length of its
// pass.
bool NeedsGridHighlight::fiveModeTracked()
{
    RecordSet rs;
    return OpenLogRecordset(m_session, rs,
                            QStringLiteral("SELECT [Tracking] FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE AND [Tracking] <> 0"),
                            {QStringLiteral("5 Mode")})
           > 0;
}

void NeedsGridHighlight::HighlightMode(NeedsGrid& grid, const QString& enteredMode, const std::optional<QDate>& logDate)
{
    UnHighLightRows(grid, QStringLiteral("Mode"));
    if (!grid.hasRecords())
        return;
    const QString mode = enteredMode.trimmed();
    const colBookNeeds* fiveMode = NeedCollections::ofRule(m_engine, Rule::FiveMode, grid.call());
    // Stays empty until a 5 Mode row needs it, so the Book List is read at most once in a pass and
    // often not at all.
    std::optional<bool> tracked;
    const QDate cwStart = AwardBookState::of(m_session).currentSeriesBooks().usaCw.lastAwardDate;

    for (const auto& record : grid.records()) {
        if (!same(record->NeedType, QStringLiteral("Mode")) || !filterAccepts(grid, record->Book, QString(), mode))
            continue;
        // The two rows are tested and painted one by one because the 5 Mode answer depends on the
        // county ID of the row itself.
        for (int row : {record->CountyRow, record->CountyLineRow}) {
            if (row <= 0)
                continue;
            bool paint = false;
            const BookCatalogue::Book* book = BookCatalogue::find(record->Book);
            // The catalogue's mode type goes before the name tests: a book that has one never
            // reaches the "CW" and "5 Mode" branches.
            if (const char* type = book ? book->traits().modeType : nullptr) {
                // A book of a mode type: the entered mode is of it, as posting will ask.
                paint = !mode.isEmpty() && BookFilterRules::ModeHasType(m_session.logDb(), mode, type);
            } else if (holds(record->Book, "CW") && same(mode, QStringLiteral("CW"))) {
                // Without a log date nothing is painted. The start day itself counts, and an
                // invalid start date sets no lower limit.
                paint = logDate && (!cwStart.isValid() || *logDate >= cwStart);
            } else if (holds(record->Book, "5 Mode") && fiveMode && !mode.isEmpty()) {
                if (!tracked)
                    tracked = fiveModeTracked();
                const QString worked = fiveMode->Item(grid.text(row, NeedsGrid::ColCountyId)).Modes5Mode;
                // The county's list holds the modes already worked for 5 Mode, so the row lights
                // only when the entered mode is not among them.
                paint = *tracked && !NeedRules::listHolds(worked, mode);
            }
            if (paint)
                HighlightNeedRows(grid, row, 0);
        }
    }
}

void NeedsGridHighlight::HighlightByOperation(NeedsGrid& grid, const QString& hisOperation, const std::optional<QString>& myOperation)
{
    UnHighLightRows(grid, QStringLiteral("Operation"));
    // An operation of mine that is not given is not tested, but one that is given has to be "M" as
    // well. The old highlight is already off by this point, so a changed entry leaves no stale
    // rows.
    if (!grid.hasRecords() || !same(hisOperation, QStringLiteral("M")) || (myOperation && !same(*myOperation, QStringLiteral("M"))))
        return;
    for (const auto& record : grid.records()) {
        if (same(record->NeedType, QStringLiteral("Operation")))
            HighlightNeedRows(grid, record->CountyRow, record->CountyLineRow);
    }
}

void NeedsGridHighlight::HighlightQRP(NeedsGrid& grid, const QString& qrpStatus)
{
    UnHighLightRows(grid, QStringLiteral("QRP"));
    // As with the operation, any status other than "Yes" leaves the rows restored and unpainted.
    if (!grid.hasRecords() || !same(qrpStatus, QStringLiteral("Yes")))
        return;
    for (const auto& record : grid.records()) {
        if (same(record->NeedType, QStringLiteral("QRP")))
            HighlightNeedRows(grid, record->CountyRow, record->CountyLineRow);
    }
}

void NeedsGridHighlight::HighLightNthTime(NeedsGrid& grid, const QString& band, const QString& mode, const std::optional<QDate>& logDate)
{
    const bool users = grid.isUsers();
    // The team mate's date rows follow team logging alone: without it they are left as they are.
    if (!users && !same(m_session.userSettings().OptionsTeamLogging(), QStringLiteral("Yes")))
        return;
    UnHighLightRows(grid, QStringLiteral("Date"));
    if (!logDate || !grid.hasRecords())
        return;
    AwardBookState& books = AwardBookState::of(m_session);
    // Each grid is measured by the series of its own call. An invalid start sets no lower limit,
    // and a log date equal to the start passes.
    const QDate start = (users ? books.currentSeriesBooks() : books.teamMateSeriesBooks()).usaCa.lastAwardDate;
    if (start.isValid() && start > *logDate)
        return;
    const colFilters* filters = filtersOf(grid);
    for (const auto& record : grid.records()) {
        if (!same(record->NeedType, QStringLiteral("Date")))
            continue;
        // The filter is looked up for each record by its book name; a record whose book has none
        // stays unpainted.
        const clsFilter* filter = filters ? filters->find(bookNameOf(record->Book)) : nullptr;
        if (filter && NthTimeFilterAccepts(*filter, band, mode))
            HighlightNeedRows(grid, record->CountyRow, record->CountyLineRow);
    }
}
