// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/BookGrid.h"

// Holds the book grid's contents as a header plus data rows, addressed by displayed row number, so
// data row n sits at m_rows[n - 1]. Reads outside the grid give empty or Plain results, and writes
// there are ignored.
BookGrid::BookGrid()
{
    clear();
}

void BookGrid::clear()
{
    // Both lists keep ColumnCount entries, so setHeader can assign by index.
    m_headers = QStringList(ColumnCount, QString());
    m_widths = QList<int>(ColumnCount, 0);
    m_rows.clear();
    m_merged.clear();
}

void BookGrid::setHeader(int column, const QString& text, int widthTwips)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_headers[column] = text;
    m_widths[column] = widthTwips;
}

int BookGrid::addRow(QStringList cells)
{
    // Longer rows are cut too, so setText can index every valid column.
    cells.resize(ColumnCount);
    m_rows.push_back(Row{std::move(cells), BookCellLook::Plain});
    // The first row added returns 1, since 0 is the header.
    return int(m_rows.size());
}

QString BookGrid::text(int row, int column) const
{
    if (row == 0)
        return header(column);
    return isDataRow(row) ? m_rows[row - 1].cells.value(column) : QString();
}

void BookGrid::setText(int row, int column, const QString& text)
{
    // Row 0 is not a data row, so header text is left unchanged here.
    if (isDataRow(row) && column >= 0 && column < ColumnCount)
        m_rows[row - 1].cells[column] = text;
}

QStringList BookGrid::rowCells(int row) const
{
    if (row == 0)
        return m_headers;
    return isDataRow(row) ? m_rows[row - 1].cells : QStringList();
}

BookCellLook BookGrid::look(int row) const
{
    return isDataRow(row) ? m_rows[row - 1].look : BookCellLook::Plain;
}

void BookGrid::setLook(int row, BookCellLook look)
{
    if (isDataRow(row))
        m_rows[row - 1].look = look;
}
