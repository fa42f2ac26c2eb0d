// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QStringList>
#include <functional>

class QString;
class QTableView;
class QTableWidget;
class QWidget;
class RecordListModel;
class clsSettings;

// The shared behaviour of the screens' record grids: a QTableWidget, or a QTableView over a
// RecordListModel for lists that run to thousands of records. The title row is the grid's
// horizontal header; rows are numbered as the user sees them: row 0 is the title row, row 1
// the first record (table row 0).

// Sets up a log screen's QSO grid msgQSOGrid: 25 titled columns (hidden ones at width 0, "Date
// For Sorting" shown in Test Mode), a 500-twip title row whose titles wrap, no records, sized to
// end above the screen's fraReturn. The grid is left hidden; the screen fills and shows it.
void SetUpQSOGrid(QWidget* screen, bool testMode);

// Sizes grid to its columns and rows, its bottom edge no lower than lowestBottom (pixels, in the
// coordinates of the grid's parent); rows that do not fit scroll. Every column takes the
// alignment code (msgBook keeps column 2 left-aligned). The grid is left hidden.
void SizeGrid(QTableView* grid, int lowestBottom, int alignment);

// Sorts the grid's records by column (a negative column: the column under the mouse), as text
// without regard to case, in the opposite direction of sortState, which takes the new state and
// is returned. "State" and "County" columns sort by their hidden key columns to their right.
int SortGridByColumn(QTableView* grid, int& sortState, int column);

// Shows row in the system highlight colours and gives previousRow back the input colours.
// Row 0 (the title row) highlights nothing; a previous row outside the records is ignored. A
// view over a model of its own takes the colours as each cell's foreground and background data.
void HighlightGridRow(QTableView* grid, int row, int previousRow, const clsSettings& settings);
void ResetGridRowColours(QTableView* grid, int row, const clsSettings& settings);

// Grids that sit in a screen's layouts rather than at fixed places.

// A record grid: whole rows selected one at a time, no editing, no row numbers, fixed column
// widths, titles centred and wrapping.
QTableWidget* MakeRecordGrid(const QString& name, QWidget* parent);
// The same over a RecordListModel of its own, for a long list.
QTableView* MakeRecordView(const QString& name, QWidget* parent);
// The record model of a view MakeRecordView made (nullptr for another grid).
RecordListModel* RecordModelOf(const QTableView* grid);

// A column's width in twips on the grid's font (the widths were made for a smaller one), at
// least as wide as its title.
int GridColumnPixels(const QTableView* grid, const QString& title, int twips);

// Widens the shown columns to their longest text (found by length, measured once), at most
// twice their width, so a call or a date is not cut short.
void WidenGridColumns(QTableWidget* grid, const QList<QStringList>& rows);
// The same over count rows whose cells text gives.
void WidenGridColumns(QTableView* grid, int count, const std::function<QString(int row, int column)>& text);
// The same with the length of a cell's text told apart from the text, which is made only for the
// longest cell of a column.
void WidenGridColumns(QTableView* grid, int count, const std::function<qsizetype(int row, int column)>& size,
                      const std::function<QString(int row, int column)>& text);
// Widens one column, as those do, for the text of its longest cell.
void WidenGridColumn(QTableView* grid, int column, const QString& longest);

// SizeGrid for a grid in a layout: the columns' alignment from SizeGrid, the width of the shown
// columns with room for the scroll bar, and the height the layout leaves, at most what the rows
// need and at least leastRows of them. The grid is left hidden.
void SizeGridInLayout(QTableView* grid, int leastRows);
// The same, the grid left shown or hidden as it was: a grid on show is not hidden and shown
// again, so it is painted once with its new rows.
void FitGridInLayout(QTableView* grid, int leastRows);

// A place for a grid in a layout that shows it at whole rows: the grid takes the place's width
// and the height of its title row and as many whole rows as fit, so its last row is never cut
// in half. The place asks for the grid's own sizes; the grid is its child.
QWidget* HoldAtWholeRows(QTableView* grid);
