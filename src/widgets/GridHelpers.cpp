// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GridHelpers.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/GridRules.h"
#include "widgets/RecordListModel.h"
#include "widgets/ScreenSwitching.h"

#include <QBrush>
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

    // A later call for the same column replaces its alignment, so a grid can be fitted again and
    // again with one delegate.
    void setAlignment(int column, Qt::Alignment alignment) { m_alignments.insert(column, alignment); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in the alignment first, so the column's value has to be set after
        // it.
        QStyledItemDelegate::initStyleOption(option, index);
        const auto it = m_alignments.constFind(index.column());
        if (it != m_alignments.constEnd() && !index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = *it;
    }

private:
    QHash<int, Qt::Alignment> m_alignments;
};

ColumnAlignmentDelegate* alignmentDelegate(QTableView* grid)
{
    // A grid keeps one delegate through repeated fittings. A delegate of another type is replaced
    // by this one.
    if (auto* existing = dynamic_cast<ColumnAlignmentDelegate*>(grid->itemDelegate()))
        return existing;
    // The view does not take ownership of a delegate set on it, so the grid is made its parent to
    // have it deleted with the grid.
    auto* delegate = new ColumnAlignmentDelegate(grid);
    grid->setItemDelegate(delegate);
    return delegate;
}

// The height the view gives its title row (the header's own bounds included).
int titleRowHeight(const QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    if (header->isHidden())
        return 0;
    const int wanted = std::max(header->minimumHeight(), header->sizeHint().height());
    // The maximum is applied last and so wins. A header of fixed height has equal limits, and its
    // size hint then has no say.
    return std::min(wanted, header->maximumHeight());
}

int rowHeaderWidth(const QTableView* grid)
{
    const QHeaderView* header = grid->verticalHeader();
    if (header->isHidden())
        return 0;
    const int wanted = std::max(header->minimumWidth(), header->sizeHint().width());
    return std::min(wanted, header->maximumWidth());
}

bool isFlat(const QTableView* grid)
{
    // An Appearance property set on the grid decides, with 0 for flat; only without one does the
    // frame shape count.
    const QVariant appearance = grid->property("Appearance");
    if (appearance.isValid())
        return appearance.toInt() == 0;
    return grid->frameShape() == QFrame::NoFrame;
}

int rowsOf(const QTableView* grid)
{
    return grid->model() ? grid->model()->rowCount() : 0;
}

int columnsOf(const QTableView* grid)
{
    return grid->model() ? grid->model()->columnCount() : 0;
}

QString columnTitle(const QTableView* grid, int column)
{
    // A QTableWidget's title item is asked first. A column without one falls through to the
    // model's header data, so the grid must have a model by then.
    if (const auto* widget = qobject_cast<const QTableWidget*>(grid))
        if (const QTableWidgetItem* item = widget->horizontalHeaderItem(column))
            return item->text();
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// Grid rows as the user counts them (0 the title row) to table rows.
bool isRecordRow(const QTableView* grid, int row)
{
    // With three records, rows 1 to 3 pass; 0, 4 and negative numbers do not.
    return row > 0 && row <= rowsOf(grid);
}

void paintRow(QTableView* view, int row, const QColor& text, const QColor& back)
{
    // Callers check the row with isRecordRow first, so this is a valid table row: the user's row 1
    // is table row 0.
    const int tableRow = row - 1;
    if (RecordListModel* model = RecordModelOf(view)) {
        model->setRowColours(tableRow, text, back);
        return;
    }
    // Any other grid takes the colours cell by cell (a QTableWidget makes the items it lacks).
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QModelIndex cell = model->index(tableRow, c);
        model->setData(cell, QBrush(text), Qt::ForegroundRole);
        model->setData(cell, QBrush(back), Qt::BackgroundRole);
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
    // clear takes the title items away with the cells but keeps the row count, so the rows are
    // removed separately.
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
        // Hidden columns stay in the grid, so column numbers are the same in either mode; a width
        // of 0 in the rules is what hides one.
        grid->setColumnHidden(c, columns[c].widthTwips == 0);
        if (columns[c].widthTwips > 0)
            grid->setColumnWidth(c, GridRules::ToPixels(columns[c].widthTwips));
    }

    // Without a fraReturn the grid may reach down to its parent's bottom edge, or keep its own
    // bottom when it has no parent.
    int lowestBottom = grid->parentWidget() ? grid->parentWidget()->height() : grid->y() + grid->height();
    // fraReturn may have another parent than the grid, so its top edge goes through global
    // coordinates into those of the grid's parent, the ones grid->y() is in.
    if (QWidget* fraReturn = FindControl(screen, QStringLiteral("fraReturn")); fraReturn && grid->parentWidget())
        lowestBottom = grid->parentWidget()->mapFromGlobal(fraReturn->mapToGlobal(QPoint(0, 0))).y();
    // This comes last because the size is worked out from the column widths and title height set
    // above.
    SizeGrid(grid, lowestBottom, GridRules::AlignCenterCenter);
}

namespace {

// SizeGrid but for hiding the grid. A grid in a layout (inLayout) is not given a fixed size: its
// layout sizes it, and a size set here for the moment would only have it laid out twice.
void fitGrid(QTableView* grid, int lowestBottom, int alignment, bool inLayout)
{
    ColumnAlignmentDelegate* delegate = alignmentDelegate(grid);
    int columnsWidth = rowHeaderWidth(grid);
    const int columns = columnsOf(grid);
    for (int c = 0; c < columns; ++c) {
        if (!grid->isColumnHidden(c))
            columnsWidth += grid->columnWidth(c);
        // Hidden columns get the alignment too, so one shown later is already right.
        delegate->setAlignment(c, GridRules::AlignmentOf(alignment));
    }
    // This has to follow the loop, which would otherwise overwrite column 2 with the common
    // alignment.
    if (grid->objectName().compare(QLatin1String("msgBook"), Qt::CaseInsensitive) == 0 && columns > 2)
        delegate->setAlignment(2, GridRules::AlignmentOf(GridRules::AlignLeftCenter));

    // The rows not hidden, as tall as they are: the length of the row header.
    const int rowsHeight = titleRowHeight(grid) + grid->verticalHeader()->length();

    using namespace GridRules;
    const bool flat = isFlat(grid);
    const Size size = SizeFor(ToTwips(columnsWidth), ToTwips(rowsHeight), ToTwips(grid->y()), ToTwips(lowestBottom), flat);
    // The height is held at 0 or more, since a widget cannot take a negative size.
    if (!inLayout)
        grid->setFixedSize(ToPixels(size.widthTwips), std::max(0, ToPixels(size.heightTwips)));
    if (flat)
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        grid->setVerticalScrollBarPolicy(size.overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

} // namespace

void SizeGrid(QTableView* grid, int lowestBottom, int alignment)
{
    if (!grid)
        return;
    grid->hide();
    fitGrid(grid, lowestBottom, alignment, false);
}

int SortGridByColumn(QTableView* view, int& sortState, int column)
{
    if (!view || !view->model())
        return sortState;
    if (column < 0) {
        // The mouse position counts only along x, so a click on the title row finds its column as
        // well. Where no column lies under the mouse, the current cell's column is taken; with no
        // current cell it stays negative and the call ends below with the state unchanged.
        column = view->columnAt(view->viewport()->mapFromGlobal(QCursor::pos()).x());
        if (column < 0)
            column = view->currentIndex().column();
    }
    const int rows = rowsOf(view);
    const int columns = columnsOf(view);
    if (column < 0 || column >= columns)
        return sortState;
    // Moves the current cell to the sorted column in the same row, or the first row when there was
    // none. NoUpdate leaves the selection as it was.
    if (rows > 0 && view->selectionModel())
        view->selectionModel()->setCurrentIndex(view->model()->index(std::max(view->currentIndex().row(), 0), column),
                                                QItemSelectionModel::NoUpdate);

    const QList<int> keyColumns = GridRules::SortKeyColumns(view->objectName(), columnTitle(view, column), column, columns);
    // The state moves on before the sort, so the order below already follows the new direction.
    sortState = GridRules::NextSortState(sortState);

    RecordListModel* model = RecordModelOf(view);
    auto* grid = qobject_cast<QTableWidget*>(view);
    if (!model && !grid)
        return sortState;
    QList<QStringList> keys;
    keys.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList key;
        // Each row's key holds one text for each key column, in their order. A cell without an
        // item counts as empty text, so each key has the same length.
        for (int c : keyColumns)
            key << (model ? model->text(r, c) : grid->item(r, c) ? grid->item(r, c)->text() : QString());
        keys << key;
    }
    // order[r] is the old row that goes to place r: with 2, 0, 1 the third record comes first and
    // the other two follow it.
    const QList<int> order = GridRules::SortedRowOrder(keys, sortState == GridRules::SortDescending);
    if (model) {
        // The rows are of one height; the model carries each row's colours with it.
        model->reorder(order);
        return sortState;
    }

    // Take every cell out and put the rows back in their new order. The view's own sorting
    // stays off: it would re-sort by its single indicator column and undo the key columns.
    grid->setSortingEnabled(false);
    // All the cells are taken out before one is put back, because setItem deletes an item it finds
    // in its place. Between takeItem and setItem the grid does not own the items.
    std::vector<std::vector<QTableWidgetItem*>> cells(rows, std::vector<QTableWidgetItem*>(columns, nullptr));
    std::vector<int> heights(rows);
    for (int r = 0; r < rows; ++r) {
        heights[r] = grid->rowHeight(r);
        for (int c = 0; c < columns; ++c)
            cells[r][c] = grid->takeItem(r, c);
    }
    for (int r = 0; r < rows; ++r) {
        const int from = order[r];
        // Heights belong to the row's place, not to its cells, so they are moved along with the
        // record.
        grid->setRowHeight(r, heights[from]);
        for (int c = 0; c < columns; ++c)
            if (cells[from][c])
                grid->setItem(r, c, cells[from][c]);
    }
    return sortState;
}

void ResetGridRowColours(QTableView* grid, int row, const clsSettings& settings)
{
    // A previous row can lie past the end once the grid holds fewer records, so rows out of range
    // are passed over quietly.
    if (!grid || !isRecordRow(grid, row))
        return;
    paintRow(grid, row, ColorApplier::ToQColor(settings.InputBoxTextColor()),
             ColorApplier::ToQColor(settings.InputBoxLockedBackColor()));
}

void HighlightGridRow(QTableView* grid, int row, int previousRow, const clsSettings& settings)
{
    if (!grid)
        return;
    // The old row is reset before the new one is painted, so when both are the same row it ends up
    // highlighted.
    ResetGridRowColours(grid, previousRow, settings);
    if (isRecordRow(grid, row)) {
        const QPalette& palette = grid->palette();
        paintRow(grid, row, palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    }
}

namespace {

void setUpRecordGrid(QTableView* grid, const QString& name)
{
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
    // Only a starting value: fitGrid chooses the vertical policy anew whenever the grid is fitted.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

} // namespace

QTableWidget* MakeRecordGrid(const QString& name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    setUpRecordGrid(grid, name);
    return grid;
}

QTableView* MakeRecordView(const QString& name, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    // A view does not own the model set on it, so the grid is made the model's parent and the two
    // go together.
    auto* model = new RecordListModel(grid);
    model->setObjectName(name + QStringLiteral("Rows"));
    grid->setModel(model);
    setUpRecordGrid(grid, name);
    return grid;
}

RecordListModel* RecordModelOf(const QTableView* grid)
{
    return grid ? qobject_cast<RecordListModel*>(grid->model()) : nullptr;
}

int GridColumnPixels(const QTableView* grid, const QString& title, int twips)
{
    // The scale never drops below 1, so a small font does not narrow the columns. An average
    // character width of 11 gives 2, and 1500 twips, 100 pixels at 15 twips each, become 200.
    const double scale = std::max(1.0, grid->fontMetrics().averageCharWidth() / 5.5);
    return std::max(int(twips / 15 * scale), grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
}

namespace {

void widenColumn(QTableView* grid, int column, const QString& longest)
{
    const int wanted = grid->fontMetrics().horizontalAdvance(longest) + 12;
    // The cap is reckoned from the width at the time of the call. At 60 pixels, a text wanting 150
    // gets 120, and one wanting 40 leaves the column at 60.
    grid->setColumnWidth(column, std::min(std::max(grid->columnWidth(column), wanted), 2 * grid->columnWidth(column)));
}

} // namespace

void WidenGridColumn(QTableView* grid, int column, const QString& longest)
{
    widenColumn(grid, column, longest);
}

void WidenGridColumns(QTableWidget* grid, const QList<QStringList>& rows)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        // Points into rows and copies no text. Only a longer text replaces it, so the first of
        // equals stays; rows too short for the column are passed over, and with no text found the
        // width is left alone.
        const QString* longest = nullptr;
        for (const QStringList& row : rows)
            if (c < row.size() && (!longest || row.at(c).size() > longest->size()))
                longest = &row.at(c);
        if (longest)
            widenColumn(grid, c, *longest);
    }
}

void WidenGridColumns(QTableView* grid, int count, const std::function<QString(int row, int column)>& text)
{
    // Here the text of each cell is made just to take its length. The overload with a size
    // function spares that where lengths are cheaper to get.
    WidenGridColumns(grid, count, [&text](int row, int column) { return text(row, column).size(); }, text);
}

void WidenGridColumns(QTableView* grid, int count, const std::function<qsizetype(int row, int column)>& size,
                      const std::function<QString(int row, int column)>& text)
{
    const int columns = columnsOf(grid);
    for (int c = 0; c < columns; ++c) {
        // Without records there is no row 0 to ask about below, so size and text are not called at
        // all.
        if (grid->isColumnHidden(c) || count <= 0)
            continue;
        // The first of the longest, as the rows come.
        int longest = 0;
        qsizetype longestSize = size(0, c);
        for (int r = 1; r < count; ++r) {
            const qsizetype cell = size(r, c);
            if (cell > longestSize) {
                longest = r;
                longestSize = cell;
            }
        }
        widenColumn(grid, c, text(longest, c));
    }
}

void SizeGridInLayout(QTableView* grid, int leastRows)
{
    grid->hide();
    FitGridInLayout(grid, leastRows);
}

void FitGridInLayout(QTableView* grid, int leastRows)
{
    // The layout settles the height, so the bottom given is far below a screen's: 16777215 / 32 is
    // 524287 pixels. With inLayout true this sets the alignments and the scroll bar policy but no
    // size.
    fitGrid(grid, QWIDGETSIZE_MAX / 32, GridRules::AlignCenterCenter, true);
    // Room for the vertical scroll bar is counted whether it shows or not, so the width does not
    // change with the number of records.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnsOf(grid); ++c)
        if (!grid->isColumnHidden(c))
            width += grid->columnWidth(c);
    // The title row as tall as the view makes it (a fixed height included), the rows as they are.
    const int title = std::max(titleRowHeight(grid), grid->horizontalHeader()->sizeHint().height());
    const int rows = rowsOf(grid);
    const int rowsHeight = grid->verticalHeader()->length();
    // The average height of the rows; an empty grid uses the default height, which also avoids
    // dividing by zero.
    const int rowHeight = rows > 0 ? rowsHeight / rows : grid->verticalHeader()->defaultSectionSize();
    const int needed = 2 * grid->frameWidth() + title + rowsHeight;
    // Fewer records than leastRows ask only for the rows there are, so a short list leaves no
    // empty space.
    const int least = 2 * grid->frameWidth() + title + std::min(rows, leastRows) * rowHeight;
    // The same width as minimum and maximum fixes it, while the height may vary. With a frame of
    // 1, a title of 30, ten rows of 20 and leastRows 4, needed is 232 and least 112, and the
    // layout may choose between them. The 40 matters only when least is smaller still.
    grid->setMinimumSize(width, std::max(least, std::min(needed, 40)));
    grid->setMaximumSize(width, std::max(needed, least));
}

namespace {

class WholeRowsPlace : public QWidget
{
public:
    explicit WholeRowsPlace(QTableView* grid)
        : m_grid(grid)
    {
        // The grid leaves its former parent and is placed by hand in place(), not by a layout. Its
        // size policy is copied, so the outer layout stretches this widget as it would the grid.
        grid->setParent(this);
        setSizePolicy(grid->sizePolicy());
        grid->installEventFilter(this);
    }
    QSize sizeHint() const override { return m_grid->sizeHint(); }
    // A layout reads this widget's hint and not the limits set on the grid inside, so the grid's
    // minimum size is worked in here.
    QSize minimumSizeHint() const override { return m_grid->minimumSizeHint().expandedTo(m_grid->minimumSize()); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The grid's own sizes (rows filled, limits set) change what the place asks for.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            updateGeometry();
        // The events are only watched; the grid still has to get them.
        return false;
    }

private:
    void place()
    {
        const int rowHeight = std::max(1, m_grid->verticalHeader()->defaultSectionSize());
        int chrome = 2 * m_grid->frameWidth() + titleRowHeight(m_grid);
        const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
        // Columns wider than the space beside the vertical scroll bar bring up a horizontal one,
        // which takes height from the rows and so counts with the frame and title.
        if (m_grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
            && m_grid->horizontalHeader()->length() > width() - 2 * m_grid->frameWidth() - scrollBar)
            chrome += scrollBar;
        // At a height of 205 with 32 for frame and title and rows of 20, eight rows fit and the
        // grid is 192 high, leaving 13 pixels empty below it. At least one row is counted, and the
        // min below keeps the grid inside when not even that fits.
        const int rows = std::max(1, (height() - chrome) / rowHeight);
        m_grid->setGeometry(0, 0, width(), std::min(height(), chrome + rows * rowHeight));
    }

    QTableView* m_grid;
};

} // namespace

QWidget* HoldAtWholeRows(QTableView* grid)
{
    // The place is made without a parent; the layout or widget it is put into takes it over, and
    // the grid with it.
    return new WholeRowsPlace(grid);
}
