// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/NeedsGridView.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "needs/NeedsGrid.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace NeedsGridView {

// Turns a NeedsGrid into the contents of a QTableWidget. prepare sets what stays the same for the
// life of the table, while show clears and refills it each time, translating each cell's look into
// colours. The stretched book column is set in show, since a section must exist before its resize
// mode can be given.
void prepare(QTableWidget& table)
{
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setFocusPolicy(Qt::NoFocus);
    table.verticalHeader()->hide();
    table.setWordWrap(false);
    QFont bold = table.font();
    bold.setPointSize(8);
    bold.setBold(true);
    table.setFont(bold);
    table.horizontalHeader()->setFont(bold);
    table.horizontalHeader()->setMinimumHeight(34);
    table.verticalHeader()->setDefaultSectionSize(18);
    // The book column takes the room the grid has; the counts keep their narrow columns.
    table.horizontalHeader()->setStretchLastSection(false);
}

void show(QTableWidget& table, const NeedsGrid& grid, const clsSettings& settings)
{
    const QPalette palette = table.palette();
    // clear() drops the header items along with the cells, so the titles are set again below.
    table.clear();
    table.setColumnCount(NeedsGrid::ColumnCount);
    table.setRowCount(grid.dataRowCount());
    table.setHorizontalHeaderLabels(grid.headers());
    for (int c = 0; c < NeedsGrid::ColumnCount; ++c) {
        const int width = NeedsGrid::columnWidth(c);
        // A width of 0 marks a hidden column. The call is made for shown columns too, so one
        // hidden earlier comes back when its width is above 0.
        table.setColumnHidden(c, width == 0);
        if (width > 0)
            table.setColumnWidth(c, width);
    }
    table.horizontalHeader()->setSectionResizeMode(NeedsGrid::ColBook, QHeaderView::Stretch);
    // Row 0 of the needs grid is its header, so grid row 1 goes to table row 0, grid row 2 to
    // table row 1, and so on.
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int c = 0; c < NeedsGrid::ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(grid.text(row, c));
            if (c == NeedsGrid::ColStateNeeds || c == NeedsGrid::ColUsaNeeds)
                item->setTextAlignment(Qt::AlignCenter);
            switch (grid.look(row, c)) {
            case NeedsCellLook::Plain:
                break;
            case NeedsCellLook::LastOfState:
                item->setBackground(Qt::yellow);
                break;
            case NeedsCellLook::Highlighted:
                item->setBackground(palette.color(QPalette::Active, QPalette::Highlight));
                item->setForeground(palette.color(QPalette::Active, QPalette::HighlightedText));
                break;
            case NeedsCellLook::LastCounty:
                item->setBackground(Qt::red);
                item->setForeground(Qt::yellow);
                break;
            case NeedsCellLook::Restored:
            case NeedsCellLook::RestoredLastOfState:
                item->setForeground(ColorApplier::ToQColor(settings.InputBoxTextColor()));
                // Both restored looks share the input text colour; they differ in the background
                // alone, where yellow still marks the last need of the state.
                item->setBackground(grid.look(row, c) == NeedsCellLook::Restored ? ColorApplier::ToQColor(settings.InputBoxLockedBackColor())
                                                                                 : QColor(Qt::yellow));
                break;
            }
            // The table takes ownership of the item and deletes it at the next clear().
            table.setItem(row - 1, c, item);
        }
    }
}

} // namespace NeedsGridView
