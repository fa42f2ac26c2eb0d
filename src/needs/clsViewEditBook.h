// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/BookGrid.h"
#include "platform/KeptStatementReuse.h"

#include <QString>
#include <array>
#include <memory>

class Session;
class SqliteStatement;
namespace BookCatalogue {
struct Book;
}
namespace BookGridCells {
class QsoReader;
}

// The screen's labels as a showing leaves them.
struct BookGridLabels
{
    QString completed;               // lblCompleted
    bool completedColoured = false;  // lblCompleted is the legend of coloured rows
    QString openMRC;                 // lblOpenMRC (USA - CA only)
    bool openMRCVisible = false;
    QString needsMRC;                // lblNeedsMRC (USA - CA only)
    bool needsMRCVisible = false;
    bool renameVisible = false;      // lbxRename: a shown county has changed its name
};

// Fills the View/Edit Book grid for one book and one state ("All" or a state ID): picks the
// layout of the book's kind, writes the 17-column header, reads the book from the current log
// and adds one row per county (or per credit slot, card or run), colours the complete counties
// and composes the frame caption and the labels. Nothing yields while a grid fills; database
// errors reach the caller. Notices (an empty grid and the like) go through the session's prompt.
class clsViewEditBook
{
public:
    explicit clsViewEditBook(Session& session);
    ~clsViewEditBook();

    // Shows the book in the state. A name the catalogue does not know, and the two call books,
    // leave the grid as it was.
    void ViewBook(const QString& bookName, const QString& stateId, int xmittedCountiesOption = 0);
    // Clears the grid and writes the header row for the book.
    void CreateBookGridHeader(const QString& bookName);

    BookGrid& Grid() { return m_grid; }
    const BookGrid& Grid() const { return m_grid; }
    QString FrameCaption() const { return m_frameCaption; }
    void setFrameCaption(const QString& caption) { m_frameCaption = caption; }
    const BookGridLabels& Labels() const { return m_labels; }

    // The counters of the last showing (slots 1 to 5).
    int WorkedCount(int slot) const { return m_worked.at(slot - 1); }
    int NeedCount(int slot) const { return m_need.at(slot - 1); }
    int CompletedCount() const { return m_completedCount; }
    int RecordCount() const { return m_recordCount; }
    int RowIndex() const { return m_rowIndex; }
    // The book name as the layout left it ("1.25 Meters" reads "125 Meters").
    QString BookName() const { return m_bookName; }
    QString StateID() const { return m_stateId; }

    // Helpers no layout calls. AddStatusRow: a status row ("^ Not Complete" for kind 1,
    // "^ County Complete" for 2) and a thin separator after row; row moves past what is added.
    void AddStatusRow(int& row, int kind);
    // Whether more than 2 rows of the range hold a column-3 text other than text.
    bool CountDifferentCredits(int firstRow, int lastRow, const QString& text) const;

private:
    bool isAll() const;
    QString filtersTitle() const;
    QString shortDateFormat() const;
    // The reader of the layouts' QSO columns, kept from one showing to the next while the date
    // format stays, so the days and texts the log holds are worked out once.
    BookGridCells::QsoReader& qsoReader();
    int stateCountyCount();
    void tell(const QString& text);
    void inc(std::array<int, 5>& counts, int slot) { ++counts[slot - 1]; }

    // Colouring of completed rows (county cell, with lblCompleted as the legend).
    void ColorCompletedRows(int firstRow, int lastRow);
    void ColorCompletedRowsFromCell(int firstRow, int lastRow) { ColorCompletedRows(firstRow, lastRow); }
    void ColorCompletedCounty(int firstRow, int lastRow);
    void ColorMDCompletedCounty(int firstRow, int lastRow);
    void ColorOpenMRCRow(int row);
    void ColorNeedsMRCRow(int row);

    // The layouts.
    void ViewStandardBook(const BookCatalogue::Book& book);
    void ViewFiveSlotBook(const BookCatalogue::Book& book);
    void View5ModeBook(const BookCatalogue::Book& book);
    void ViewStarXXBook(const BookCatalogue::Book& book);
    void ViewUSAPABook(const BookCatalogue::Book& book);
    void ViewYLOMBook(const BookCatalogue::Book& book);
    void ViewUSACABook(const BookCatalogue::Book& book);
    void ViewCountyListBook(const BookCatalogue::Book& book);
    void ViewXmittedCountiesBook(const BookCatalogue::Book& book);
    void ViewXmittedCountiesMGBook(const BookCatalogue::Book& book);
    void ViewXmittedCountiesMPBook(const BookCatalogue::Book& book);
    void ViewXmittedCountiesRASBook();
    void ViewXmittedCountiesMDBook(const BookCatalogue::Book& book);
    void ViewXmittedCountiesDDBook(const BookCatalogue::Book& book);

    Session& m_session;
    // The book queries stay prepared from one showing to the next on the log they read.
    KeptStatementReuse m_statements;
    std::unique_ptr<BookGridCells::QsoReader> m_reader;
    BookGrid m_grid;
    QString m_frameCaption;
    BookGridLabels m_labels;
    QString m_bookName;
    QString m_stateId;
    int m_xmittedCountiesOption = 0;
    int m_rowIndex = 0;
    int m_completedCount = 0;
    int m_openMRCCount = 0;
    int m_needsMRCCount = 0;
    std::array<int, 5> m_worked{};
    std::array<int, 5> m_need{};
    int m_recordCount = 0;
    bool m_told = false; // a layout has said why it shows nothing
};
