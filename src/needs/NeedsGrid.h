// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/colGridNeeds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// How a needs-grid cell is painted; the screen turns these into colours.
enum class NeedsCellLook {
    Plain,               // the colours of a new row
    LastOfState,         // the state count of 1: yellow behind the count
    Highlighted,         // the entry would fill the need: the system highlight colours
    LastCounty,          // "LC": the entry would fill the book's last need in the state (yellow on red)
    Restored,            // the highlight taken off: the settings' input text and locked back colours
    RestoredLastOfState, // ... with yellow behind a state count of 1
};

// The contents of one needs grid without a widget: a header row and one row of six cells per
// needed book and county, with the look of each cell and the row records that tie the rows to
// their books. Rows are numbered as the grid shows them: row 0 is the header, data rows start
// at 1. The grid named "msgMyNeedsGrid" is the user's; any other is the team mate's.
class NeedsGrid
{
public:
    static constexpr const char* UsersGridName = "msgMyNeedsGrid";
    static constexpr const char* TeamMatesGridName = "msgTeamMateNeedsGrid";
    enum Column { ColCounty = 0, ColBook, ColStateNeeds, ColUsaNeeds, ColCountyId, ColStateNeedCount, ColumnCount };

    explicit NeedsGrid(const QString& name = QLatin1String(UsersGridName));

    QString name() const { return m_name; }
    bool isUsers() const { return m_name == QLatin1String(UsersGridName); }
    // The call whose needs the grid shows (set with its header).
    QString call() const { return m_call; }

    // Empties the grid, writes the header for the call and the state, and gives it new row records.
    void reset(const QString& call, const QString& state);
    // Whether the grid has had a header (the highlighting waits for it).
    bool hasRecords() const { return m_records != nullptr; }
    colGridNeeds& records();

    QStringList headers() const { return m_headers; }
    // Width of a column in pixels; the two hidden columns are 0 wide.
    static int columnWidth(int column);

    // Rows including the header row, as the grid counts them.
    int rowCount() const { return int(m_rows.size()) + 1; }
    int dataRowCount() const { return int(m_rows.size()); }
    // Appends a data row of six cells and returns its row number.
    int addRow(const QStringList& cells);
    void removeRow(int row);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    NeedsCellLook look(int row, int column) const;
    void setLook(int row, int column, NeedsCellLook look);

private:
    struct Row
    {
        QStringList cells;
        QList<NeedsCellLook> looks;
    };
    bool isDataRow(int row) const { return row >= 1 && row <= int(m_rows.size()); }

    QString m_name;
    QString m_call;
    QStringList m_headers;
    QList<Row> m_rows;
    std::unique_ptr<colGridNeeds> m_records;
};
