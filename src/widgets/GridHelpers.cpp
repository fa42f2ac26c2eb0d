// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GridHelpers.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/GridRules.h"
#include "widgets/ScreenSwitching.h"

#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <vector>

namespace {

// Gives every cell of a column the column's alignment unless the cell asks for its own.
class ColumnAlignmentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setAlignment(int column, Qt::Alignment alignment) { m_alignments.insert(column, alignment); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto it = m_alignments.constFind(index.column());
        if (it != m_alignments.constEnd() && !index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = *it;
    }

private:
    QHash<int, Qt::Alignment> m_alignments;
};

ColumnAlignmentDelegate* alignmentDelegate(QTableWidget* grid)
{
    if (auto* existing = dynamic_cast<ColumnAlignmentDelegate*>(grid->itemDelegate()))
        return existing;
    auto* delegate = new ColumnAlignmentDelegate(grid);
    grid->setItemDelegate(delegate);
    return delegate;
}

// The height the view gives its title row (the header's own bounds included).
int titleRowHeight(const QTableWidget* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    if (header->isHidden())
        return 0;
    const int wanted = std::max(header->minimumHeight(), header->sizeHint().height());
    return std::min(wanted, header->maximumHeight());
}

int rowHeaderWidth(const QTableWidget* grid)
{
    const QHeaderView* header = grid->verticalHeader();
    if (header->isHidden())
        return 0;
    const int wanted = std::max(header->minimumWidth(), header->sizeHint().width());
    return std::min(wanted, header->maximumWidth());
}

bool isFlat(const QTableWidget* grid)
{
    const QVariant appearance = grid->property("Appearance");
    if (appearance.isValid())
        return appearance.toInt() == 0;
    return grid->frameShape() == QFrame::NoFrame;
}

QString columnTitle(const QTableWidget* grid, int column)
{
    if (const QTableWidgetItem* item = grid->horizontalHeaderItem(column))
        return item->text();
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// Grid rows as the user counts them (0 the title row) to table rows.
bool isRecordRow(const QTableWidget* grid, int row)
{
    return row > 0 && row <= grid->rowCount();
}

void paintRow(QTableWidget* grid, int row, const QColor& text, const QColor& back)
{
    const int tableRow = row - 1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem* item = grid->item(tableRow, c);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(tableRow, c, item);
        }
        item->setForeground(text);
        item->setBackground(back);
    }
}

} // namespace

void SetUpQSOGrid(QWidget* screen, bool testMode)
{
    auto* grid = qobject_cast<QTableWidget*>(FindControl(screen, QStringLiteral("msgQSOGrid")));
    if (!grid)
        return;
    grid->move(0, grid->y());
    grid->hide();
    grid->clear();
    grid->setRowCount(0);

    const QList<GridRules::Column> columns = GridRules::QsoGridColumns(testMode);
    grid->setColumnCount(int(columns.size()));
    grid->verticalHeader()->hide();
    QHeaderView* header = grid->horizontalHeader();
    header->setFixedHeight(GridRules::ToPixels(GridRules::QsoTitleRowTwips));
    header->setTextElideMode(Qt::ElideNone);
    for (int c = 0; c < int(columns.size()); ++c) {
        auto* title = new QTableWidgetItem(columns[c].title);
        // Titles wrap their words within the tall title row.
        title->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter) | int(Qt::TextWordWrap));
        grid->setHorizontalHeaderItem(c, title);
        grid->setColumnHidden(c, columns[c].widthTwips == 0);
        if (columns[c].widthTwips > 0)
            grid->setColumnWidth(c, GridRules::ToPixels(columns[c].widthTwips));
    }

    int lowestBottom = grid->parentWidget() ? grid->parentWidget()->height() : grid->y() + grid->height();
    if (QWidget* fraReturn = FindControl(screen, QStringLiteral("fraReturn")); fraReturn && grid->parentWidget())
        lowestBottom = grid->parentWidget()->mapFromGlobal(fraReturn->mapToGlobal(QPoint(0, 0))).y();
    SizeGrid(grid, lowestBottom, GridRules::AlignCenterCenter);
}

void SizeGrid(QTableWidget* grid, int lowestBottom, int alignment)
{
    if (!grid)
        return;
    grid->hide();

    ColumnAlignmentDelegate* delegate = alignmentDelegate(grid);
    int columnsWidth = rowHeaderWidth(grid);
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            columnsWidth += grid->columnWidth(c);
        delegate->setAlignment(c, GridRules::AlignmentOf(alignment));
    }
    if (grid->objectName().compare(QLatin1String("msgBook"), Qt::CaseInsensitive) == 0 && grid->columnCount() > 2)
        delegate->setAlignment(2, GridRules::AlignmentOf(GridRules::AlignLeftCenter));

    int rowsHeight = titleRowHeight(grid);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r))
            rowsHeight += grid->rowHeight(r);

    using namespace GridRules;
    const bool flat = isFlat(grid);
    const Size size = SizeFor(ToTwips(columnsWidth), ToTwips(rowsHeight), ToTwips(grid->y()), ToTwips(lowestBottom), flat);
    grid->setFixedSize(ToPixels(size.widthTwips), std::max(0, ToPixels(size.heightTwips)));
    if (flat)
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        grid->setVerticalScrollBarPolicy(size.overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int SortGridByColumn(QTableWidget* grid, int& sortState, int column)
{
    if (!grid)
        return sortState;
    if (column < 0) {
        column = grid->columnAt(grid->viewport()->mapFromGlobal(QCursor::pos()).x());
        if (column < 0)
            column = grid->currentColumn();
    }
    if (column < 0 || column >= grid->columnCount())
        return sortState;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(std::max(grid->currentRow(), 0), column, QItemSelectionModel::NoUpdate);

    const QList<int> keyColumns =
        GridRules::SortKeyColumns(grid->objectName(), columnTitle(grid, column), column, grid->columnCount());
    sortState = GridRules::NextSortState(sortState);

    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    QList<QStringList> keys;
    keys.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList key;
        for (int c : keyColumns)
            key << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        keys << key;
    }
    const QList<int> order = GridRules::SortedRowOrder(keys, sortState == GridRules::SortDescending);

    // Take every cell out and put the rows back in their new order. The view's own sorting
    // stays off: it would re-sort by its single indicator column and undo the key columns.
    grid->setSortingEnabled(false);
    std::vector<std::vector<QTableWidgetItem*>> cells(rows, std::vector<QTableWidgetItem*>(columns, nullptr));
    std::vector<int> heights(rows);
    for (int r = 0; r < rows; ++r) {
        heights[r] = grid->rowHeight(r);
        for (int c = 0; c < columns; ++c)
            cells[r][c] = grid->takeItem(r, c);
    }
    for (int r = 0; r < rows; ++r) {
        const int from = order[r];
        grid->setRowHeight(r, heights[from]);
        for (int c = 0; c < columns; ++c)
            if (cells[from][c])
                grid->setItem(r, c, cells[from][c]);
    }
    return sortState;
}

void ResetGridRowColours(QTableWidget* grid, int row, const clsSettings& settings)
{
    if (!grid || !isRecordRow(grid, row))
        return;
    paintRow(grid, row, ColorApplier::ToQColor(settings.InputBoxTextColor()),
             ColorApplier::ToQColor(settings.InputBoxLockedBackColor()));
}

void HighlightGridRow(QTableWidget* grid, int row, int previousRow, const clsSettings& settings)
{
    if (!grid)
        return;
    ResetGridRowColours(grid, previousRow, settings);
    if (isRecordRow(grid, row)) {
        const QPalette& palette = grid->palette();
        paintRow(grid, row, palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    }
}

QTableWidget* MakeRecordGrid(const QString& name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return grid;
}

int GridColumnPixels(const QTableWidget* grid, const QString& title, int twips)
{
    const double scale = std::max(1.0, grid->fontMetrics().averageCharWidth() / 5.5);
    return std::max(int(twips / 15 * scale), grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
}

void WidenGridColumns(QTableWidget* grid, const QList<QStringList>& rows)
{
    const QFontMetrics metrics = grid->fontMetrics();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString* longest = nullptr;
        for (const QStringList& row : rows)
            if (c < row.size() && (!longest || row.at(c).size() > longest->size()))
                longest = &row.at(c);
        if (!longest)
            continue;
        const int wanted = metrics.horizontalAdvance(*longest) + 12;
        grid->setColumnWidth(c, std::min(std::max(grid->columnWidth(c), wanted), 2 * grid->columnWidth(c)));
    }
}

void SizeGridInLayout(QTableWidget* grid, int leastRows)
{
    SizeGrid(grid, QWIDGETSIZE_MAX / 32, GridRules::AlignCenterCenter);
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            width += grid->columnWidth(c);
    // The title row as tall as the view makes it (a fixed height included), the rows as they are.
    const int title = std::max(titleRowHeight(grid), grid->horizontalHeader()->sizeHint().height());
    const int rows = grid->rowCount();
    const int rowsHeight = grid->verticalHeader()->length();
    const int rowHeight = rows > 0 ? rowsHeight / rows : grid->verticalHeader()->defaultSectionSize();
    const int needed = 2 * grid->frameWidth() + title + rowsHeight;
    const int least = 2 * grid->frameWidth() + title + std::min(rows, leastRows) * rowHeight;
    grid->setMinimumSize(width, std::max(least, std::min(needed, 40)));
    grid->setMaximumSize(width, std::max(needed, least));
}

namespace {

class WholeRowsPlace : public QWidget
{
public:
    explicit WholeRowsPlace(QTableWidget* grid)
        : m_grid(grid)
    {
        grid->setParent(this);
        setSizePolicy(grid->sizePolicy());
        grid->installEventFilter(this);
    }
    QSize sizeHint() const override { return m_grid->sizeHint(); }
    QSize minimumSizeHint() const override { return m_grid->minimumSizeHint().expandedTo(m_grid->minimumSize()); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The grid's own sizes (rows filled, limits set) change what the place asks for.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            updateGeometry();
        return false;
    }

private:
    void place()
    {
        const int rowHeight = std::max(1, m_grid->verticalHeader()->defaultSectionSize());
        int chrome = 2 * m_grid->frameWidth() + titleRowHeight(m_grid);
        const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
        if (m_grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
            && m_grid->horizontalHeader()->length() > width() - 2 * m_grid->frameWidth() - scrollBar)
            chrome += scrollBar;
        const int rows = std::max(1, (height() - chrome) / rowHeight);
        m_grid->setGeometry(0, 0, width(), std::min(height(), chrome + rows * rowHeight));
    }

    QTableWidget* m_grid;
};

} // namespace

QWidget* HoldAtWholeRows(QTableWidget* grid)
{
    return new WholeRowsPlace(grid);
}
