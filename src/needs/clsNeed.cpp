// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/clsNeed.h"

#include "needs/NeedsGrid.h"
#include "needs/colNeeds.h"

// Highlights and restores the book column of needs-grid rows as a call's prefix, band or mode
// singles out books. The static operations take a grid and a collection, look up a book's record
// there and act on the rows it holds, mostly through paintBook(). The collection owned by a record
// is separate from that: it is made on first reading and shared through its pointer.
colNeeds& clsNeed::Needs()
{
    if (!m_needs)
        m_needs = std::make_shared<colNeeds>();
    return *m_needs;
}

void clsNeed::HighLightRow(NeedsGrid& grid, int row)
{
    grid.setLook(row, NeedsGrid::ColBook, NeedsCellLook::Highlighted);
}

void clsNeed::UnhighLightRow(NeedsGrid& grid, int row)
{
    grid.setLook(row, NeedsGrid::ColBook, NeedsCellLook::Restored);
}

// A book without a record is passed over, so callers may name books that are not in the
// collection. A row of 0 means no such need, so one call touches none, one or two rows.
void clsNeed::paintBook(NeedsGrid& grid, colNeeds& needs, const QString& book, bool on)
{
    clsNeed* need = needs.Item(book);
    if (!need)
        return;
    for (int row : {int(need->CountyRow), int(need->CountyLineRow)}) {
        if (row > 0)
            on ? HighLightRow(grid, row) : UnhighLightRow(grid, row);
    }
}

void clsNeed::UnHighLightBook(NeedsGrid& grid, colNeeds& needs, const QString& book)
{
    paintBook(grid, needs, book, false);
}

void clsNeed::ClearPrefixNeedsGrid(NeedsGrid& grid, colNeeds& needs)
{
    for (const char* book : {"USA-PA - A", "USA-PA - K", "USA-PA - N", "USA-PA - W"})
        UnHighLightBook(grid, needs, QLatin1String(book));
}

void clsNeed::ClearCallNeedsGrid(NeedsGrid& grid, colNeeds& needs, const QString& currentBingoBook)
{
    for (const QString& book : {QStringLiteral("Big Rig"), QStringLiteral("YL"), QStringLiteral("YL/OM"), currentBingoBook, QStringLiteral("5 Star"),
                                QStringLiteral("Master Gold"), QStringLiteral("Master Platinum")})
        UnHighLightBook(grid, needs, book);
}

void clsNeed::HighlightMode(NeedsGrid& grid, colNeeds& needs, const QString& mode, const QString& currentCwBook, const QString& currentSsbBook)
{
    // Every mode book is restored before one is painted, so a change from CW to SSB leaves no CW
    // row lit. FM and AM return after this step and leave all of them restored.
    for (const auto& entry : needs) {
        const QString& book = entry.need->BookName;
        if (book.contains(QLatin1String("Digital"), Qt::CaseInsensitive) || book.contains(QLatin1String("SSB"), Qt::CaseInsensitive)
            || book.contains(QLatin1String("CW"), Qt::CaseInsensitive))
            UnHighLightBook(grid, needs, book);
    }
    const QString m = mode.trimmed();
    if (m.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0 || m.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
        return;
    if (m.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
        paintBook(grid, needs, currentCwBook, true);
    else if (m.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0)
        paintBook(grid, needs, currentSsbBook, true);
    else
        paintBook(grid, needs, QStringLiteral("USA - Digital"), true);
}

void clsNeed::xHighlightBand(NeedsGrid& grid, colNeeds& needs, const QString& band)
{
    const QString b = band.trimmed();
    if (b.isEmpty())
        return;
    // The band is padded on the left to three characters to match the book names: "40" gives " 40
    // Meters" and "160" gives "160 Meters".
    paintBook(grid, needs, QStringLiteral("%1 Meters").arg(b, 3), true);
    // The rows are used only when the record returned bears the name "5 Band" itself.
    if (clsNeed* fiveBand = needs.Item(QStringLiteral("5 Band")); fiveBand && fiveBand->BookName == QLatin1String("5 Band")) {
        if (fiveBand->CountyRow > 0 && fiveBand->CountyText.contains(b))
            HighLightRow(grid, fiveBand->CountyRow);
        if (fiveBand->CountyLineRow > 0 && fiveBand->CountyLineText.contains(b))
            HighLightRow(grid, fiveBand->CountyLineRow);
    }
}
