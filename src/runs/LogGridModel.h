// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/GridRowSelection.h"
#include "qso/clsGridRow.h"
#include "runs/LogGridRows.h"

#include <QAbstractTableModel>

class colGridRows;
class colQSO;

// The log screen's QSO grid as a table model: the 25 columns of LogGridRows made on demand,
// header clicks that sort the rows, and the mouse selection kept in the screen's row list.
// Model row r is grid row r + 1 (grid row 0 is the header). No widget: a screen shows it in a
// table view and hands clicks and keys on.
class LogGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // True for the rows of the selection (the screen draws them in the highlight colours).
    static constexpr int SelectedRole = Qt::UserRole + 1;

    explicit LogGridModel(colGridRows& selection, QObject* parent = nullptr);

    // Shows the list (clears the selection and forgets the anchor).
    void load(const colQSO& list, const QString& shortDateFormat);
    void clear();

    const LogGridRows& rows() const { return m_rows; }
    int qsoCount() const { return m_rows.qsoCount(); }

    // The export roles: a click selects nothing.
    void setRowsSelectable(bool on) { m_selectable = on; }
    bool rowsSelectable() const { return m_selectable; }

    // A click on a grid row (1 for the first QSO) or, for 0, on the header of column.
    void click(int gridRow, int column = 0);
    void keyDown(int keyCode) { m_selection.keyDown(keyCode); }
    void keyUp(int keyCode) { m_selection.keyUp(keyCode); }
    const GridRowSelection& selection() const { return m_selection; }
    QString selectionCountText() const { return m_selection.countText(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // After a click changed the selection.
    void selectionChanged();

private:
    class Painter : public GridRowPainter
    {
    public:
        explicit Painter(LogGridModel& model)
            : m_model(model)
        {
        }
        void paintRow(int row, bool selected) override;
        void makeCurrentRow(int) override {}
        int rowCount() const override { return m_model.m_rows.rowCount(); }

    private:
        LogGridModel& m_model;
    };

    LogGridRows m_rows;
    colGridRows& m_list;
    Painter m_painter;
    GridRowSelection m_selection;
    bool m_selectable = true;
};
