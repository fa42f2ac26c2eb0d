// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/clsLogGrid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHash>

// The contest screen's grid of contacts as a table model: the grid as it stood when last shown,
// its cells answered when the view asks for them, every one centred, entry rows in their own
// colours. A cell may be painted in colours of its own (a highlighted row) until the grid is
// shown again. Model row r is the grid row r + 1 the user counts (grid row 0 is the title row).
class ContestGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The designed colours of entry rows: green cells, the call yellow when the directory lacks it.
    static const QColor EntryGreen;
    static const QColor UnknownYellow;

    explicit ContestGridModel(QObject* parent = nullptr);

    // Shows the grid as it stands: its columns and rows, every cell in its own colours.
    void show(const clsLogGrid& grid);
    const clsLogGrid& shown() const { return m_shown; }
    // Gives the cells of a row that have colours of their own (an entry row's) those colours back.
    void restoreOwnColours(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Takes a cell's text and back colours (Qt::ForegroundRole, Qt::BackgroundRole).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Painted
    {
        QVariant text;
        QVariant back;
    };
    static qint64 cellKey(int row, int column) { return (qint64(row) << 16) | qint64(column); }

    clsLogGrid m_shown;
    QHash<qint64, Painted> m_painted;
};
