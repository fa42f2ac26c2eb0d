// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/GridRowSelection.h"
#include "qso/clsGridRow.h"
#include "qso/colGridRows.h"

#include <algorithm>

// Turns key and click events into a selection kept in the caller's row list, passing the grid
// along with each change. The key events must come before the click they modify, since a click
// reads only the stored flags. Plain and Ctrl clicks move the anchor; a Shift range leaves it, so
// the next one starts from the same row.
GridRowSelection::GridRowSelection(colGridRows& selection, GridRowPainter* grid)
    : m_selection(selection)
    , m_grid(grid)
{
}

void GridRowSelection::keyDown(int keyCode)
{
    if (keyCode == CtrlKey)
        m_ctrl = true;
    else if (keyCode == ShiftKey)
        m_shift = true;
}

void GridRowSelection::keyUp(int keyCode)
{
    if (keyCode == CtrlKey)
        m_ctrl = false;
    else if (keyCode == ShiftKey)
        m_shift = false;
}

void GridRowSelection::click(int row)
{
    if (row <= 0)
        return;
    // Without an anchor a Shift-click has nothing to reach back to: it selects the row alone.
    const int from = anchor();
    // Ctrl wins when both keys are down. With the anchor at 7, a Shift-click on 4 selects rows 4
    // to 7.
    if (m_shift && !m_ctrl && from > 0) {
        clsGridRow::UnHighLightRows(m_grid, m_selection);
        const int first = std::min(from, row);
        const int last = std::max(from, row);
        for (int r = first; r <= last; ++r)
            clsGridRow::HighLightRows(m_grid, m_selection, r);
    } else if (m_ctrl) {
        if (isSelected(row))
            clsGridRow::UnHighLight(m_grid, m_selection, row);
        else
            clsGridRow::HighLightRows(m_grid, m_selection, row);
        m_anchor = row;
    } else {
        // A plain click on a selected row drops the whole selection, yet that row still becomes
        // the anchor.
        if (isSelected(row))
            clsGridRow::UnHighLightRows(m_grid, m_selection);
        else
            clsGridRow::HighLightRow(m_grid, m_selection, row);
        m_anchor = row;
    }
    // The clears of this click are its own, not a reload.
    m_anchorClears = m_selection.ClearCount();
    // Shift counts for one click; another range needs a new keyDown.
    m_shift = false;
}

int GridRowSelection::anchor() const
{
    if (m_anchor <= 0 || m_anchorClears != m_selection.ClearCount())
        return 0;
    // Without a grid the count is -1 and no upper bound applies; with 5 rows, an anchor at 5 gives
    // 0.
    const int rows = m_grid ? m_grid->rowCount() : -1;
    return rows >= 0 && m_anchor >= rows ? 0 : m_anchor;
}

void GridRowSelection::reset()
{
    m_anchor = 0;
    m_ctrl = false;
    m_shift = false;
}

bool GridRowSelection::isSelected(int row) const
{
    return m_selection.Contains(QString::number(row));
}

QList<int> GridRowSelection::selectedRows() const
{
    QList<int> rows;
    for (const clsGridRow& entry : m_selection)
        rows << entry.Row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString GridRowSelection::countText() const
{
    return QString::number(m_selection.Count()) + QStringLiteral("\nSelected Records");
}
