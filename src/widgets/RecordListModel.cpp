// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RecordListModel.h"

#include <QBrush>
#include <numeric>

// Serves a table in which m_order maps each shown row to a record index, while texts, replaced
// texts and colours are all kept by record. Reordering or removing rows therefore touches m_order
// alone, and the rest follows the record. The loading and clearing methods go through replace,
// which leaves either a CellText function or a list of text rows as the source. data and text turn
// a row into a record first, then ask recordText.
RecordListModel::RecordListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RecordListModel::setTitles(const QStringList& titles)
{
    clearRecords();
    if (titles.size() != m_titles.size()) {
        beginResetModel();
        m_titles = titles;
        endResetModel();
        return;
    }
    // The same columns keep their widths and whether they are hidden.
    m_titles = titles;
    if (!m_titles.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_titles.size()) - 1);
}

void RecordListModel::setRecords(int count, CellText text)
{
    replace(std::max(0, count), std::move(text), {});
}

void RecordListModel::setRows(QList<QStringList> rows)
{
    const int count = int(rows.size());
    replace(count, nullptr, std::move(rows));
}

void RecordListModel::clearRecords()
{
    replace(0, nullptr, {});
}

void RecordListModel::replace(int count, CellText text, QList<QStringList> rows)
{
    // Rows out and rows in, not a reset: the view keeps its columns as they were set.
    if (!m_order.empty()) {
        // The last row given is inclusive, so three rows are announced as 0 to 2; an empty table
        // has no such range, hence the test.
        beginRemoveRows(QModelIndex(), 0, int(m_order.size()) - 1);
        m_order.clear();
        endRemoveRows();
    }
    m_text = std::move(text);
    m_rows = std::move(rows);
    // New records are numbered from 0 again, so replaced texts and colours left behind would turn
    // up on unrelated records.
    m_edited.clear();
    m_colours.clear();
    if (count == 0)
        return;
    beginInsertRows(QModelIndex(), 0, count - 1);
    m_order.resize(size_t(count));
    std::iota(m_order.begin(), m_order.end(), 0);
    endInsertRows();
}

QString RecordListModel::recordText(int record, int column) const
{
    // A replaced text wins over the source, whichever kind that is.
    if (!m_edited.isEmpty()) {
        const auto it = m_edited.constFind(cellKey(record, column));
        if (it != m_edited.constEnd())
            return *it;
    }
    if (m_text)
        return m_text(record, column);
    // value() gives an empty string where a row has fewer texts than there are columns.
    return m_rows.at(record).value(column);
}

QString RecordListModel::text(int row, int column) const
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= m_titles.size())
        return {};
    return recordText(m_order[size_t(row)], column);
}

void RecordListModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= m_titles.size())
        return;
    // The key holds the record above the low 16 bits and the column in them: record 3, column 2
    // gives 3 * 65536 + 2 = 196610.
    m_edited.insert(cellKey(m_order[size_t(row)], column), text);
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void RecordListModel::removeRecordRow(int row)
{
    if (row < 0 || row >= int(m_order.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_order.erase(m_order.begin() + row);
    endRemoveRows();
}

void RecordListModel::reorder(const QList<int>& order)
{
    if (order.size() != qsizetype(m_order.size()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> records(m_order.size());
    // Entries are old row numbers and must lie within the table. With records 5, 7, 9 shown and
    // order 2, 0, 1, the rows become 9, 5, 7.
    for (size_t r = 0; r < records.size(); ++r)
        records[r] = m_order[size_t(order[qsizetype(r)])];
    m_order = std::move(records);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RecordListModel::setRowColours(int row, const QColor& text, const QColor& back)
{
    if (row < 0 || row >= int(m_order.size()))
        return;
    m_colours.insert(m_order[size_t(row)], {text, back});
    // Without columns there is no cell for the signal to name; the colours are stored all the
    // same.
    if (!m_titles.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_titles.size()) - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_order.size()))
        return {};
    const int record = m_order[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = recordText(record, index.column());
        // An empty cell holds nothing, as one never filled.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        return m_alignment != 0 ? QVariant(m_alignment) : QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const auto it = m_colours.constFind(record);
        if (it == m_colours.constEnd())
            return {};
        return QBrush(role == Qt::ForegroundRole ? it->first : it->second);
    }
    default: return {};
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
