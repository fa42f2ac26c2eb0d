// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/clsGridRow.h"
#include "qso/colGridRows.h"

namespace {

// Row 7 is filed under "7". TrackRows files under the QSO ID instead, so UnHighLight, which looks
// for this key, does not find a tracked row by its number.
QString rowKey(int row)
{
    return QString::number(row);
}

void paint(GridRowPainter* grid, int row, bool selected)
{
    if (grid)
        grid->paintRow(row, selected);
}

} // namespace

void clsGridRow::TrackRows(GridRowPainter*, colGridRows& list, int row, qint64 qsoId)
{
    list.Add(row, QString::number(qsoId));
}

void clsGridRow::HighLightRow(GridRowPainter* grid, colGridRows& list, int row)
{
    UnHighLightRows(grid, list);
    HighLightRows(grid, list, row);
}

void clsGridRow::HighLightRows(GridRowPainter* grid, colGridRows& list, int row)
{
    if (grid)
        grid->makeCurrentRow(row);
    paint(grid, row, true);
    // Checked first because adding a key that is listed already throws.
    if (!list.Contains(rowKey(row)))
        list.Add(row, rowKey(row));
}

void clsGridRow::UnHighLight(GridRowPainter* grid, colGridRows& list, int row)
{
    paint(grid, row, false);
    list.Remove(rowKey(row));
}

void clsGridRow::UnHighLightRows(GridRowPainter* grid, colGridRows& list)
{
    // The list is the record of which rows are coloured, so it is emptied only after each of them
    // has been repainted.
    for (const clsGridRow& entry : list)
        paint(grid, entry.Row(), false);
    list.Clear();
}

void clsGridRow::HighLight(GridRowPainter* grid, colGridRows& list, int row)
{
    UnHighLightRows(grid, list);
    if (grid)
        grid->makeCurrentRow(row);
}
