// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

class colGridRows;

// What a QSO grid on a screen does for the row operations: draw a row selected (the system
// highlight colours) or not (the input colours of the settings), and make a row its current
// one. The screen also keeps its own row-change handling out while it recolours.
class GridRowPainter
{
public:
    virtual ~GridRowPainter() = default;
    virtual void paintRow(int row, bool selected) = 0;
    virtual void makeCurrentRow(int row) = 0;
    // The grid's rows, the header row included; -1 when the grid cannot tell.
    virtual int rowCount() const { return -1; }
};

// One entry of a grid row list (its grid row; 0 is the header row), and the operations that
// keep a selection or a tracking list together with the grid's colours. Whether a row is
// selected is read from the list, never from the grid. The grid may be null (no screen).
class clsGridRow
{
public:
    clsGridRow() = default;
    explicit clsGridRow(int row)
        : m_row(row)
    {
    }

    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }

    // Files the row under the QSO ID it shows (a QSO ID listed already throws).
    static void TrackRows(GridRowPainter* grid, colGridRows& list, int row, qint64 qsoId);
    // Selects this row alone.
    static void HighLightRow(GridRowPainter* grid, colGridRows& list, int row);
    // Adds the row to the selection (a row that is listed already stays listed once).
    static void HighLightRows(GridRowPainter* grid, colGridRows& list, int row);
    // Takes the row out of the selection; a row that is not listed is only recoloured.
    static void UnHighLight(GridRowPainter* grid, colGridRows& list, int row);
    // Clears the whole selection.
    static void UnHighLightRows(GridRowPainter* grid, colGridRows& list);
    // Clears the selection and makes the row the grid's current row, listing nothing.
    static void HighLight(GridRowPainter* grid, colGridRows& list, int row);

private:
    int m_row = 0;
};
