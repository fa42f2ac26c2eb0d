// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/ContestGridModel.h"

// Answers a table view from a private copy of the contact grid, with an overlay of painted colours
// kept apart from that copy. show replaces the copy and empties the overlay inside one model
// reset. setData adds to the overlay, and data looks there first before it falls back to the
// cell's own colour class. Overlay entries are keyed by row and column, so they have meaning only
// for the copy they were painted on.
const QColor ContestGridModel::EntryGreen(0x00, 0xFF, 0x00);
const QColor ContestGridModel::UnknownYellow(0xFF, 0xFF, 0x00);

ContestGridModel::ContestGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ContestGridModel::show(const clsLogGrid& grid)
{
    beginResetModel();
    // A copy shares the grid's rows until the grid changes next.
    m_shown = grid;
    m_painted.clear();
    endResetModel();
}

// Plain cells are skipped, so paint on them stays. One signal covers the whole row, sent only when
// some paint was taken off.
void ContestGridModel::restoreOwnColours(int row)
{
    if (row < 0 || row >= m_shown.rowCount())
        return;
    bool restored = false;
    for (int c = 0; c < clsLogGrid::ColumnCount; ++c) {
        // remove stands left of the || so that it still runs for a cell when restored is already
        // true.
        if (m_shown.colour(row, c) != clsLogGrid::CellColour::Plain)
            restored = m_painted.remove(cellKey(row, c)) || restored;
    }
    if (restored)
        emit dataChanged(index(row, 0), index(row, clsLogGrid::ColumnCount - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
}

int ContestGridModel::rowCount(const QModelIndex& parent) const
{
    // The cells of a table have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_shown.rowCount();
}

int ContestGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.columns().size());
}

QVariant ContestGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.rowCount() || index.column() >= clsLogGrid::ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_shown.text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        static const QVariant centred = QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return centred;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m_painted.isEmpty()) {
            const auto it = m_painted.constFind(cellKey(index.row(), index.column()));
            if (it != m_painted.constEnd()) {
                const QVariant& painted = role == Qt::ForegroundRole ? it->text : it->back;
                // Text and back are stored apart: a cell painted only in the back still gets its
                // text colour from the switch below.
                if (painted.isValid())
                    return painted;
            }
        }
        switch (m_shown.colour(index.row(), index.column())) {
        case clsLogGrid::CellColour::Entry:
            return QBrush(role == Qt::ForegroundRole ? QColor(Qt::black) : EntryGreen);
        case clsLogGrid::CellColour::UnknownCall:
            return QBrush(role == Qt::ForegroundRole ? QColor(Qt::black) : UnknownYellow);
        case clsLogGrid::CellColour::Plain:
            return {};
        }
        return {};
    }
    default:
        return {};
    }
}

bool ContestGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_shown.rowCount() || index.column() >= clsLogGrid::ColumnCount
        || (role != Qt::ForegroundRole && role != Qt::BackgroundRole))
        return false;
    // The first paint of a cell makes an entry whose other colour stays invalid. The key for row
    // 2, column 3 is 2 * 65536 + 3 = 131075.
    Painted& painted = m_painted[cellKey(index.row(), index.column())];
    (role == Qt::ForegroundRole ? painted.text : painted.back) = value;
    emit dataChanged(index, index, {role});
    return true;
}

QVariant ContestGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_shown.columns().size())
        return m_shown.columns().at(section).header;
    return QAbstractTableModel::headerData(section, orientation, role);
}
