// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

class colGridRows;
class GridRowPainter;

// How a QSO grid selects rows with the mouse: a plain click selects one row (or clears a
// selection it hits), Ctrl-click toggles a row, Shift-click selects from the anchor row to the
// clicked row. The selection lives in the row list, so the screen never reads it back from
// cell colours. The anchor lapses when the list is cleared (a grid reload) and is ignored
// when it lies beyond the grid's rows.
class GridRowSelection
{
public:
    static constexpr int CtrlKey = 17;
    static constexpr int ShiftKey = 16;

    explicit GridRowSelection(colGridRows& selection, GridRowPainter* grid = nullptr);

    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // A click on a data row (row 0, the header, sorts instead and is ignored here).
    void click(int row);
    // Forgets the anchor (a new grid load).
    void reset();


    bool isSelected(int row) const;
    // Ascending.
    QList<int> selectedRows() const;
    // The anchor row, or 0 when there is none to reach back to.
    int anchor() const;
    // The count label: the number of listed rows, a line break and "Selected Records".
    QString countText() const;

private:
    colGridRows& m_selection;
    GridRowPainter* m_grid;
    int m_anchor = 0;
    quint64 m_anchorClears = 0; // the list's clear count when the anchor was set
    bool m_ctrl = false;
    bool m_shift = false;
};
