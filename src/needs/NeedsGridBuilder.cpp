// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGridBuilder.h"
#include "needs/NeedBank.h"
#include "needs/NeedCollections.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsGrid.h"

#include <algorithm>

// Turns the needs in a call's bank into grid rows and ties each row to its book through the grid's
// records. PopulateGrid goes through the needed books in list order and AddNeedGridRow adds a row
// for each that needs the county, noting its number in the book's record. RemoveCountyLineRows
// finds its rows through the same records. The county has to be populated before the county line,
// because a removal does not renumber the county rows that would lie below.
NeedsGridBuilder::NeedsGridBuilder(Session& session, NeedsEngine& engine)
    : m_session(session), m_engine(engine)
{
}

void NeedsGridBuilder::CreateGridHeaders(NeedsGrid& grid, const QString& state, const QString& call)
{
    grid.reset(call, state);
}

void NeedsGridBuilder::PopulateGrid(NeedsGrid& grid, const QString& countyIdText, const QString& call, bool countyLine)
{
    bool isNumber = false;
    const qint64 countyId = countyIdText.trimmed().toLongLong(&isNumber);
    if (!isNumber || countyId == 0)
        return;
    const colNeededBooks& books = m_engine.bankOf(call).neededBooks();
    for (const clsNeededBook& listed : books) {
        // The name that comes back labels the row and keys its record, not the listed name, and
        // the needs may be null.
        const NeedCollections::Shown shown = NeedCollections::ofBook(m_session, m_engine, listed.BookName, call);
        if (shown.needs && shown.needs->Count() > 0)
            AddNeedGridRow(grid, *shown.needs, countyId, shown.bookName, countyLine);
    }
}

void NeedsGridBuilder::AddNeedGridRow(NeedsGrid& grid, const colBookNeeds& needs, qint64 countyId, const QString& bookName,
                                      bool countyLine)
{
    // A county the book does not need comes back with an ID of 0 or less.
    const clsBookNeed need = needs.Item(countyId);
    if (need.CountyID <= 0)
        return;
    colGridNeeds& records = grid.records();
    clsGridNeed& shownAlready = records.Item(bookName);
    // A book shows one county row and one county-line row at most (two members of a series
    // listed for one current book would otherwise show it twice).
    if (!shownAlready.isHeader() && (countyLine ? shownAlready.CountyLineRow > 0 : shownAlready.CountyRow > 0))
        return;

    const int inState = needs.countOfState(need.State);
    // The state count includes this county and the USA count leaves it out: with 12 counties
    // needed, 3 of them in the state, the row shows 3 and 11.
    const int row = grid.addRow({need.State + QLatin1Char(' ') + need.County, bookName + need.MiscText,
                                 QString::number(inState), QString::number(needs.Count() - 1),
                                 QString::number(need.CountyID), QString::number(inState)});
    // A book already recorded only gets its second row number; a new record holds 0 for the row it
    // lacks.
    if (!shownAlready.isHeader()) {
        (countyLine ? shownAlready.CountyLineRow : shownAlready.CountyRow) = row;
    } else {
        records.Add(countyLine ? 0 : row, countyLine ? row : 0, need.NeedType, bookName, need.MiscText, bookName);
    }
    if (inState == 1)
        grid.setLook(row, NeedsGrid::ColStateNeeds, NeedsCellLook::LastOfState);
}

void NeedsGridBuilder::RemoveCountyLineRows(NeedsGrid& grid)
{
    if (!grid.hasRecords())
        return;
    colGridNeeds& records = grid.records();
    // From the bottom up, so the rows still to be removed keep their numbers; every county-line
    // row goes, the first data row too.
    for (int row = grid.rowCount() - 1; row >= 1; --row) {
        bool lineRow = false;
        for (const auto& record : records) {
            if (record->CountyLineRow == row) {
                // Without this 0, AddNeedGridRow would take the book as already shown and add no
                // row for the next county line.
                record->CountyLineRow = 0;
                lineRow = true;
            }
        }
        if (lineRow)
            grid.removeRow(row);
    }
}
