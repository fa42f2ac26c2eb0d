// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/colQSO.h"
#include "transfer/QsoGridSource.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class clsQSO;

// The rows of the log screen's QSO grid over a view's QSO list, without any widget. Cells are
// made when asked for, from the list's slim rows (shared with the list until either changes), so
// a view of the whole log is ready as soon as the list is and holds no record per QSO; a header
// click reorders the rows by the grid's sort keys (the "Date" header by "Date For Sorting", so
// that dates sort by date and time). Row numbers are the grid's: row 0 is the header row, rows
// 1 to rowCount() - 1 hold the QSOs in the order shown. The exporters read it as their
// QsoGridSource: there the date is a date and a renamed county carries no "*".
class LogGridRows : public QsoGridSource
{
public:
    // The county whose QSOs show "*" before its name and the renaming note.
    static constexpr qint64 RenamedCountyId = 2390;
    static QString renameNote();

    // Takes the QSOs of the list in its order (newest first); dates shown in the short date
    // format ("MM/DD/YY" or "DD/MM/YY").
    void load(const colQSO& list, const QString& shortDateFormat);
    void clear();

    int rowCount() const override { return qsoCount() + 1; }
    int qsoCount() const { return m_list.Count(); }
    QVariant cell(int row, int column) const override;
    const colQSO* shownList() const override { return &m_list; }
    int shownPosition(int row) const override { return listPosition(row - 1); }

    // The grid's text of a cell (row 0: the column titles).
    QString text(int row, int column) const;
    static QString title(int column);
    // The QSO shown in a data row; null for the header or a row beyond the grid.
    std::shared_ptr<clsQSO> qso(int row) const;
    // The QSO ID shown in a data row; 0 for the header or a row beyond the grid.
    qint64 qsoId(int row) const;
    // A QSO of County ID 2390 is listed: the note is shown.
    bool showsRenameNote() const { return m_renamed; }
    // "Number of Records: " and the count.
    QString recordCountText() const;

    // A click on the header of column: sorts by its keys, ascending after anything but an
    // ascending sort, descending after one (one order shared by all columns).
    void sortByHeader(int column);
    // GridRules::SortAscending or SortDescending; 0 before the first sort.
    int sortState() const { return m_sortState; }
    int sortedColumn() const { return m_sortedColumn; }

private:
    void sortByDateAndTime();
    const colQSO::Row* listed(int row) const;
    // The list's position of the i-th QSO shown (from 0).
    int listPosition(int i) const { return m_order.empty() ? i : m_order[size_t(i)]; }

    colQSO m_list;
    // Grid row r shows m_list's row m_order[r - 1]; empty until a sort: the list's own order.
    std::vector<int> m_order;
    QString m_shortDateFormat;
    bool m_renamed = false;
    int m_sortState = 0;
    int m_sortedColumn = 0;
};
