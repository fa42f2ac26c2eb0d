// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// How the county cell of a book-grid row is painted; the screen turns these into colours.
enum class BookCellLook {
    Plain,     // the grid's own colours
    Completed, // the settings' locked back colour and input text colour
    OpenCard,  // green: the card went out and has not come back
    NeedsCard, // red: no card has gone out yet
};

// The contents of the View/Edit Book grid without a widget: a header row of 17 columns (with
// their widths in twips) and the data rows, each of 17 cells, with the look of its county cell.
// Rows are numbered as the grid shows them: row 0 is the header, data rows start at 1.
class BookGrid
{
public:
    enum Column {
        ColQsoId = 0,  // hidden: the entry's QSO ID, empty for a needed county
        ColCountyId,   // hidden
        ColCounty,     // state ID, a blank and the county; left-aligned
        ColCredit,     // slot, band, prefix or mark of the layout
        ColCall,
        ColMyCounty,   // "My County" or, in the transmitted-county books, "His County"
        ColDate,
        ColTime,
        ColFrequency,
        ColBand,
        ColMode,
        ColSubMode,
        ColMyRst,
        ColHisRst,
        ColMyOper,
        ColHisOper,
        ColSortKey,    // hidden: "YYYY/MM/DD HH:MM"
        ColumnCount
    };

    BookGrid();

    // Empties the grid and its header (headers blank, widths 0, no merged columns).
    void clear();

    QString header(int column) const { return m_headers.value(column); }
    int width(int column) const { return m_widths.value(column); }
    void setHeader(int column, const QString& text, int widthTwips);
    QStringList headers() const { return m_headers; }

    // Rows including the header row, as the grid counts them.
    int rowCount() const { return int(m_rows.size()) + 1; }
    int dataRowCount() const { return int(m_rows.size()); }
    // Appends a row (short rows are filled with empty cells) and returns its row number.
    int addRow(QStringList cells);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList rowCells(int row) const;
    // The look of a row's county cell.
    BookCellLook look(int row) const;
    void setLook(int row, BookCellLook look);

    // Columns whose equal neighbouring cells the screen merges.
    void setMergeCol(int column) { m_merged.insert(column); }
    bool mergeCol(int column) const { return m_merged.contains(column); }

private:
    struct Row
    {
        QStringList cells;
        BookCellLook look = BookCellLook::Plain;
    };
    bool isDataRow(int row) const { return row >= 1 && row <= int(m_rows.size()); }

    QStringList m_headers;
    QList<int> m_widths;
    QList<Row> m_rows;
    QSet<int> m_merged;
};
