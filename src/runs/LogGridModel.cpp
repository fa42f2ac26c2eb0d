// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogGridModel.h"
#include "qso/colGridRows.h"

// Serves the QSO grid to a Qt view by mapping each model row to the grid row one higher, with the
// titles coming from headerData. A click on grid row 0 sorts the rows and drops the selection,
// while a click on a data row goes to m_selection, which holds the painter that turns a grid row
// back into a dataChanged signal. The selected rows sit in the caller's list, held by reference,
// so that list must outlive the model.
LogGridModel::LogGridModel(colGridRows& selection, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(selection)
    , m_painter(*this)
    , m_selection(selection, &m_painter)
{
}

void LogGridModel::Painter::paintRow(int row, bool)
{
    // With three QSOs rowCount() is 4, so grid rows 1 to 3 pass and become model rows 0 to 2.
    if (row < 1 || row >= m_model.m_rows.rowCount())
        return;
    emit m_model.dataChanged(m_model.index(row - 1, 0), m_model.index(row - 1, LogGridRows::ColumnCount - 1));
}

void LogGridModel::load(const colQSO& list, const QString& shortDateFormat)
{
    beginResetModel();
    m_list.Clear();
    m_selection.reset();
    m_rows.load(list, shortDateFormat);
    endResetModel();
}

void LogGridModel::clear()
{
    beginResetModel();
    m_list.Clear();
    m_selection.reset();
    m_rows.clear();
    endResetModel();
}

void LogGridModel::click(int gridRow, int column)
{
    if (gridRow == 0) {
        // Sorting renumbers the rows: the selection goes first.
        beginResetModel();
        m_list.Clear();
        // Column 0 sorts nothing, yet the selection is still cleared and signalled.
        m_rows.sortByHeader(column);
        endResetModel();
        emit selectionChanged();
        return;
    }
    // Header clicks are handled above, so sorting works even while rows can't be selected.
    if (!m_selectable || gridRow >= m_rows.rowCount())
        return;
    m_selection.click(gridRow);
    emit selectionChanged();
}

int LogGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.qsoCount();
}

int LogGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(LogGridRows::ColumnCount);
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_rows.text(index.row() + 1, index.column());
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case SelectedRole: return m_selection.isSelected(index.row() + 1);
    default: return {};
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return LogGridRows::title(section);
}
