// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariant>

class colQSO;

// The log screen's QSO grid as the exporters read it: row 0 is the header, rows 1 to
// rowCount() - 1 hold one QSO each in the order shown. The log screen implements it over its
// grid; the exports never see a widget.
class QsoGridSource
{
public:
    // Columns by index, as the grid lays them out.
    enum Column {
        Dummy = 0,
        Date = 1,        // the QSO date as a QDate, not its display text
        Time = 2,        // "HH:MM"
        Call = 3,
        HisState = 4,
        HisCounty = 5,   // without the "*" the grid shows before a renamed county
        MyState = 6,
        MyCounty = 7,
        HisRST = 8,
        MyRST = 9,
        Band = 10,
        Freq = 11,       // four decimals
        Mode = 12,
        SubMode = 13,
        OprHis = 14,
        OprMine = 15,
        QRP = 16,        // "Yes" / "No"
        YL = 17,
        BigRig = 18,     // "Yes", "No" or "N/A"
        QSOID = 19,      // six digits with zeros in front
        HisCountyID = 20,
        MyCountyID = 21,
        CallID = 22,
        DateForSorting = 23,
        FirstName = 24,  // null when the station has none
        ColumnCount = 25
    };

    virtual ~QsoGridSource() = default;

    // Rows including the header row.
    virtual int rowCount() const = 0;
    virtual QVariant cell(int row, int column) const = 0;

    // The QSO list a grid shows, for a reader of every row that takes the list's own rows
    // rather than a cell at a time; null when the grid is not over a list.
    virtual const colQSO* shownList() const { return nullptr; }
    // The position in shownList() of the QSO a data row shows.
    virtual int shownPosition(int row) const { return row - 1; }

    // The cells a grid over a QSO list makes of the stored texts: the frequency with four
    // decimals (a text that is no number trimmed), a band holding "70" as "70 CM", the mode
    // trimmed.
    static QString frequencyCell(const QString& stored);
    static QString bandCell(const QString& stored);
    static QString modeCell(const QString& stored) { return stored.trimmed(); }
};
