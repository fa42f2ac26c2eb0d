// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class NeedsGrid;
class colNeeds;

// One book of the older need model: the book, its tracking flag, a count handed in when the record
// is made, and the needs-grid rows (0 when none) and texts of its county and county-line need.
// Its operations paint or restore the book column of needs-grid rows. Nothing in use makes one.
class clsNeed
{
public:
    QString BookName;
    qint16 Tracked = 0;
    qint16 BookCount = 0;
    qint16 CountyRow = 0;
    qint16 CountyLineRow = 0;
    QString CountyText;
    QString CountyLineText;

    // The collection that holds the record; an empty one is made when it is read unset.
    colNeeds& Needs();
    void setNeeds(const std::shared_ptr<colNeeds>& needs) { m_needs = needs; }
    // Always none.
    NeedsGrid* NeedGrid() const { return nullptr; }

    // The book column of a row in the system highlight colours, or back in the input colours.
    static void HighLightRow(NeedsGrid& grid, int row);
    static void UnhighLightRow(NeedsGrid& grid, int row);
    // Restores the county and county-line rows of the book's record.
    static void UnHighLightBook(NeedsGrid& grid, colNeeds& needs, const QString& book);
    // Restores the rows of the four single-prefix USA-PA books.
    static void ClearPrefixNeedsGrid(NeedsGrid& grid, colNeeds& needs);
    // Restores the rows of the books that a call decides (the current BINGO book among them).
    static void ClearCallNeedsGrid(NeedsGrid& grid, colNeeds& needs, const QString& currentBingoBook);
    // Restores the mode books, then (except for FM and AM) paints the mode's book: the current CW
    // or SSB book, or "USA - Digital" for any other mode.
    static void HighlightMode(NeedsGrid& grid, colNeeds& needs, const QString& mode, const QString& currentCwBook,
                              const QString& currentSsbBook);
    // Paints the band book of the band and the 5 Band rows whose text holds the band.
    static void xHighlightBand(NeedsGrid& grid, colNeeds& needs, const QString& band);
    static void Increment() {}
    static void Decrement() {}

private:
    static void paintBook(NeedsGrid& grid, colNeeds& needs, const QString& book, bool on);

    std::shared_ptr<colNeeds> m_needs;
};
