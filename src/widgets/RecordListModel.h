// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

// The records of a screen's list grid as a table model over rows kept once: a cell's text is
// made when the view asks for it, so only the rows on show are ever turned into text. Rows may
// be reordered, removed, have a cell's text replaced and be painted in colours of their own;
// the colours and replaced texts go with their row when it moves. Model row r is the grid row
// r + 1 the user counts (grid row 0 is the title row).
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The text of a column of a kept record (its index as given to setRecords).
    using CellText = std::function<QString(int record, int column)>;

    explicit RecordListModel(QObject* parent = nullptr);

    // The columns by their titles; forgets the records. A view keeps the widths and hidden
    // columns it was given while the number of columns stays.
    void setTitles(const QStringList& titles);
    QString title(int column) const { return m_titles.value(column); }

    // Takes count records whose cells text makes, in their own order.
    void setRecords(int count, CellText text);
    // Takes records that are text already.
    void setRows(QList<QStringList> rows);
    // No records.
    void clearRecords();

    // A cell's text by model row, as shown.
    QString text(int row, int column) const;
    // Replaces the shown text of a cell.
    void setText(int row, int column, const QString& text);
    void removeRecordRow(int row);
    // Puts the rows in a new order: order[r] is the row now shown at r.
    void reorder(const QList<int>& order);

    // Every cell's alignment; none (the default) leaves it to the view.
    void setAlignment(Qt::Alignment alignment) { m_alignment = int(alignment); }
    // A row in colours of its own, or back to the view's.
    void setRowColours(int row, const QColor& text, const QColor& back);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static qint64 cellKey(int record, int column) { return (qint64(record) << 16) | qint64(column); }
    QString recordText(int record, int column) const;
    void replace(int count, CellText text, QList<QStringList> rows);

    QStringList m_titles;
    CellText m_text;
    QList<QStringList> m_rows;      // records kept as text (setRows)
    std::vector<int> m_order;       // the record shown at each row
    QHash<qint64, QString> m_edited; // replaced texts by record and column
    QHash<int, std::pair<QColor, QColor>> m_colours; // by record
    int m_alignment = 0;
};
