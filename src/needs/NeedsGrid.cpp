// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGrid.h"

#include <stdexcept>

// Keeps the text and look of a needs grid in lists whose data rows are stored from index 0 but
// addressed from 1, so row access subtracts one. reset starts the grid over for a call, and addRow
// then appends rows and returns the number under which a caller can note them. Reading outside the
// grid gives an empty text or a plain look and writing there does nothing, but removing a row that
// does not exist throws.
NeedsGrid::NeedsGrid(const QString& name)
    : m_name(name)
{
}

void NeedsGrid::reset(const QString& call, const QString& state)
{
    m_call = call;
    m_rows.clear();
    m_records = std::make_unique<colGridNeeds>();
    m_headers = QStringList{QStringLiteral("County"),
                            QStringLiteral("Book\n") + call,
                            state + QStringLiteral("\nNeeds"),
                            QStringLiteral("USA\nNeeds"),
                            QStringLiteral("County ID"),
                            QStringLiteral("State Need Count")};
}

// Makes the records on first use, which also turns hasRecords true on a grid that has had no
// header; test hasRecords first where that matters.
colGridNeeds& NeedsGrid::records()
{
    if (!m_records)
        m_records = std::make_unique<colGridNeeds>();
    return *m_records;
}

int NeedsGrid::columnWidth(int column)
{
    // 2000, 2200, 700 and 700 twips at 15 twips a pixel.
    static const int widths[ColumnCount] = {133, 147, 47, 47, 0, 0};
    return column >= 0 && column < ColumnCount ? widths[column] : 0;
}

int NeedsGrid::addRow(const QStringList& cells)
{
    Row row;
    row.cells = cells;
    // Short rows are padded and long ones cut, so that text and look can index any valid column of
    // any row.
    while (row.cells.size() < ColumnCount)
        row.cells << QString();
    row.cells = row.cells.mid(0, ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        row.looks << NeedsCellLook::Plain;
    m_rows.append(row);
    return int(m_rows.size());
}

void NeedsGrid::removeRow(int row)
{
    if (!isDataRow(row))
        throw std::out_of_range("The needs grid has no row " + std::to_string(row));
    // The rows below move up by one, but the numbers held in the row records are not corrected
    // here.
    m_rows.removeAt(row - 1);
}

QString NeedsGrid::text(int row, int column) const
{
    if (column < 0 || column >= ColumnCount)
        return {};
    if (row == 0)
        return m_headers.value(column);
    return isDataRow(row) ? m_rows.at(row - 1).cells.at(column) : QString();
}

void NeedsGrid::setText(int row, int column, const QString& text)
{
    if (isDataRow(row) && column >= 0 && column < ColumnCount)
        m_rows[row - 1].cells[column] = text;
}

NeedsCellLook NeedsGrid::look(int row, int column) const
{
    if (!isDataRow(row) || column < 0 || column >= ColumnCount)
        return NeedsCellLook::Plain;
    return m_rows.at(row - 1).looks.at(column);
}

void NeedsGrid::setLook(int row, int column, NeedsCellLook look)
{
    if (isDataRow(row) && column >= 0 && column < ColumnCount)
        m_rows[row - 1].looks[column] = look;
}
