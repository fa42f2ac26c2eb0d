// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools screen's book selection for a rebuild: the book list with each book's filter, the
// two QSO grids of a book's window, the selection buttons and the start of the rebuild.
#include "books/BookRebuild.h"
#include "books/screens/BookFilterCombos.h"
#include "books/screens/frmRecalculatedBooks.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "shell/BookRecalculationSelection.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmTools.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "widgets/clsTooltips.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace {

using Selection = BookRecalculationSelection;

// Column widths of the QSO grids, in twips as the screen was drawn, and their titles.
constexpr int GridColumnTwips[] = {800, 1000, 900, 600, 1800};
// Integer division turns the drawn widths into pixels: 800 twips become 53, 1000 become 66 and
// 1800 become 120. These are lower limits only, since wider titles and cell texts override them.
constexpr int TwipsPerPixel = 15;
// Backgrounds for the QSO ID cell in column 0: the marked colour shows which row is the chosen end
// of the book's window, and the other cells stay unmarked.
const QColor Marked(255, 0, 0);
const QColor Unmarked(255, 255, 255);

// The two grids stand side by side where the screen is wide enough, else one above the other.
class QsoGridsFrame : public QWidget
{
public:
    explicit QsoGridsFrame(QWidget* parent)
        : QWidget(parent)
        , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        // Without margins the column widths and the spacing add up to the whole frame width, which
        // is what resizeEvent compares against.
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The frame asks for no more than one grid's width: it stacks the grids when narrower.
        m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
    // Hides QWidget::layout(), which would return a plain QLayout. Callers need the QBoxLayout for
    // addLayout, so they must hold the frame as a QsoGridsFrame and not as a QWidget.
    QBoxLayout* layout() const { return m_layout; }

    // Reports the size of the stacked arrangement whichever direction is in force: the widest
    // column and the sum of the heights. Two columns of 300 by 120 with a spacing of 6 give 300 by
    // 246. Reporting the side by side width instead would keep the frame from ever getting narrow
    // enough to stack.
    QSize minimumSizeHint() const override
    {
        QSize least(0, 0);
        for (int i = 0; i < m_layout->count(); ++i) {
            if (QLayout* column = m_layout->itemAt(i)->layout()) {
                least.setWidth(qMax(least.width(), column->minimumSize().width()));
                // The spacing counts from the second column on, as it lies only between columns.
                least.rheight() += column->minimumSize().height() + (i > 0 ? m_layout->spacing() : 0);
            }
        }
        return least;
    }

protected:
    // Picks the direction from the new width. With two columns of 300 and a spacing of 6 the limit
    // is 606: at 606 the grids stand side by side, at 605 they are stacked. A hidden grid adds no
    // width, because Qt layouts skip hidden widgets.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        int sideBySide = m_layout->spacing();
        for (int i = 0; i < m_layout->count(); ++i)
            if (QLayout* column = m_layout->itemAt(i)->layout())
                sideBySide += column->minimumSize().width();
        const auto direction = event->size().width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The direction is set only when it differs, so that an ordinary resize does not
        // invalidate the layout again.
        if (m_layout->direction() != direction)
            m_layout->setDirection(direction);
    }

private:
    QBoxLayout* m_layout;
};

// Builds an empty, read-only grid with its titles. It starts hidden; showQsoGrid fills it and
// brings it up. Cell selection is off because the choice is shown by the background of the first
// cell instead.
QTableWidget* qsoGrid(QWidget* parent, const QString& name, const QString& dateTitle)
{
    auto* grid = new QTableWidget(0, 5, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("QSO ID"), QStringLiteral("Call"), dateTitle, QStringLiteral("Time"), QStringLiteral("His County")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always present, so its width can be part of the fixed width from the
    // start and the columns are never covered when the rows overflow.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 5; ++c) {
        // The 16 pixels are room around the title text, so that a title wider than the drawn
        // column is not cut off.
        const int header = grid->horizontalHeader()->fontMetrics().horizontalAdvance(grid->horizontalHeaderItem(c)->text()) + 16;
        const int column = qMax(GridColumnTwips[c] / TwipsPerPixel, header);
        grid->setColumnWidth(c, column);
        width += column;
    }
    // The width must cover frame, scroll bar and all five columns exactly, because the horizontal
    // scroll bar is off and a column beyond the edge could not be reached.
    grid->setFixedWidth(width);
    grid->setMinimumHeight(80);
    grid->hide();
    return grid;
}

// Replaces the grid's rows and then fits its size to them. A negative content.marked means that no
// row is marked; otherwise it must be a valid row index, since the item is used without a further
// check.
void fillGrid(QTableWidget* grid, const Selection::QsoGrid& content)
{
    // Drops the old cells but keeps the header items, whose texts are measured further down.
    grid->clearContents();
    grid->setRowCount(int(content.rows.size()));
    for (int r = 0; r < content.rows.size(); ++r) {
        const Selection::QsoRow& row = content.rows[r];
        // The order of the cells must match the titles set in qsoGrid. The id has to stay in
        // column 0, as gridClicked reads it back from that cell's text.
        const QString cells[] = {QString::number(row.qsoId), row.call, row.date, row.time, row.county};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setBackground(Unmarked);
            grid->setItem(r, c, item);
        }
    }
    if (content.marked >= 0)
        grid->item(content.marked, 0)->setBackground(Marked);
    // Each column as wide as the screen drew it, or as its texts need.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 5; ++c) {
        int column = qMax(GridColumnTwips[c] / TwipsPerPixel,
                          grid->horizontalHeader()->fontMetrics().horizontalAdvance(grid->horizontalHeaderItem(c)->text()) + 16);
        // Every row is measured, so the longest text decides. In the call column a text of 70
        // pixels gives 82, which beats the drawn 66.
        for (int r = 0; r < grid->rowCount(); ++r)
            column = qMax(column, grid->fontMetrics().horizontalAdvance(grid->item(r, c)->text()) + 12);
        grid->setColumnWidth(c, column);
        width += column;
    }
    grid->setFixedWidth(width);
    // As tall as its rows, as far as the frame allows.
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->height();
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    // The lower limit of 80 from qsoGrid wins for short lists. With a frame of 1, a header of 24
    // and rows of 30, three rows allow 116 pixels, while a single row would give 56 and so gets
    // 80.
    grid->setMaximumHeight(qMax(height, grid->minimumHeight()));
}

} // namespace

// Builds the widgets of the selection once and wires their signals. m_fraRecalculateBook and
// m_colours must exist already, as they are used here without a check.
void frmTools::buildRecalculateFrame()
{
    m_selection = std::make_unique<BookRecalculationSelection>(session());

    m_fraSelectBook = new QGroupBox(QStringLiteral("Select Books"), m_fraRecalculateBook);
    m_fraSelectBook->setObjectName(QStringLiteral("fraSelectBook"));
    m_lstAward = new QListWidget(m_fraSelectBook);
    m_lstAward->setObjectName(QStringLiteral("lstAward"));
    // In a fixed pitch font all characters are equally wide, so the row width can be worked out
    // from the character counts of the name, band and mode columns.
    m_lstAward->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lstAward->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstAward->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for a whole row beside its check box.
    const int rowWidth = m_lstAward->fontMetrics().horizontalAdvance(QString(Selection::NameWidth + Selection::BandWidth + Selection::ModeWidth, QLatin1Char('W')));
    m_lstAward->setMinimumWidth(rowWidth + 60);
    m_lstAward->setMinimumHeight(160);

    m_fraRecalculateBookButtons = new QWidget(m_fraSelectBook);
    m_fraRecalculateBookButtons->setObjectName(QStringLiteral("fraRecalculateBookButtons"));
    auto* buttons = new QGridLayout(m_fraRecalculateBookButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Help"), QStringLiteral("Cancel"), QStringLiteral("Select Current"),
                                QStringLiteral("Select Tracked"), QStringLiteral("Select All"), QStringLiteral("Deselect All")};
    for (int i = 0; i < 7; ++i) {
        // The buttons get the indexes 30 to 36 in the order of the captions. Other methods rely on
        // these numbers: 30 is "OK" in CheckForSelectedBook, and 33 and 35 are told apart in
        // selectBooks. Reordering the captions would change what they act on.
        QPushButton* b = addButton(m_fraRecalculateBookButtons, 30 + i, captions[i]);
        // "OK" goes to column 0, "Help" to 2 and "Cancel" to 3, leaving column 1 of the upper row
        // empty. The four selection buttons fill columns 0 to 3 of the lower row.
        if (i < 3)
            buttons->addWidget(b, 0, i == 0 ? 0 : i + 1);
        else
            buttons->addWidget(b, 1, i - 3);
    }
    auto* select = new QVBoxLayout(m_fraSelectBook);
    select->addWidget(m_lstAward, 1);
    select->addWidget(m_fraRecalculateBookButtons, 0, Qt::AlignHCenter);

    m_fraFilter = new QGroupBox(m_fraRecalculateBook);
    m_fraFilter->setObjectName(QStringLiteral("fraFilter"));
    m_cmbFilterBand = new QComboBox(m_fraFilter);
    m_cmbFilterBand->setObjectName(QStringLiteral("cmbFilterBand"));
    m_cmbFilterMode = new QComboBox(m_fraFilter);
    m_cmbFilterMode->setObjectName(QStringLiteral("cmbFilterMode"));
    auto* filter = new QGridLayout(m_fraFilter);
    // Index 0 is the band and 1 the mode. The same index names the "All" button, selects its place
    // in m_cmdButtonsAll and is passed to cmdButtonsAll_Click.
    for (int i = 0; i < 2; ++i) {
        QComboBox* combo = i == 0 ? m_cmbFilterBand : m_cmbFilterMode;
        combo->setEditable(true);
        // The combos are editable for typing, but a typed text must not become a new entry of the
        // list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(14);
        auto* all = new QPushButton(QStringLiteral("All"), m_fraFilter);
        all->setObjectName(QStringLiteral("cmdButtonsAll_") + QString::number(i));
        connect(all, &QPushButton::clicked, this, [this, i] { cmdButtonsAll_Click(i); });
        m_cmdButtonsAll << all;
        filter->addWidget(new QLabel(i == 0 ? QStringLiteral("Band") : QStringLiteral("Mode"), m_fraFilter), i, 0);
        filter->addWidget(combo, i, 1);
        filter->addWidget(all, i, 2);
    }
    auto* typeAhead = new ComboAutoComplete(session(), this);
    typeAhead->attach(m_cmbFilterBand);
    typeAhead->attach(m_cmbFilterMode);
    // This signal comes for picked, typed and program-made changes alike. Code that fills a combo
    // must therefore set m_filterEvents first, or the filling would be stored as the user's
    // filter.
    connect(m_cmbFilterBand, &QComboBox::currentTextChanged, this, &frmTools::cmbFilterBand_Change);
    connect(m_cmbFilterMode, &QComboBox::currentTextChanged, this, &frmTools::cmbFilterMode_Change);

    // The typed pointer is kept beside m_fraQSOs because the columns are added through
    // QsoGridsFrame::layout().
    auto* grids = new QsoGridsFrame(m_fraRecalculateBook);
    m_fraQSOs = grids;
    m_fraQSOs->setObjectName(QStringLiteral("fraQSOs"));
    m_MSHFlexGridFirstQSO = qsoGrid(m_fraQSOs, QStringLiteral("MSHFlexGridFirstQSO"), QStringLiteral("QSO Date"));
    m_MSHFlexGridEndQSO = qsoGrid(m_fraQSOs, QStringLiteral("MSHFlexGridEndQSO"), QStringLiteral("Date"));
    m_lblFirstQSOGrid = new QLabel(QStringLiteral("First QSO"), m_fraQSOs);
    m_lblFirstQSOGrid->setObjectName(QStringLiteral("lblFirstQSOGrid"));
    m_lblLastQSOGrid = new QLabel(QStringLiteral("Last QSO"), m_fraQSOs);
    m_lblLastQSOGrid->setObjectName(QStringLiteral("lblLastQSOGrid"));
    for (auto [heading, grid] : {std::pair(m_lblFirstQSOGrid, m_MSHFlexGridFirstQSO), std::pair(m_lblLastQSOGrid, m_MSHFlexGridEndQSO)}) {
        heading->hide();
        auto* column = new QVBoxLayout;
        column->addWidget(heading);
        column->addWidget(grid, 0, Qt::AlignTop);
        // The stretch takes up spare height, which keeps heading and grid together at the top.
        column->addStretch(1);
        grids->layout()->addLayout(column);
    }
    // The column is ignored: a click on any cell of a row chooses that row's QSO.
    connect(m_MSHFlexGridFirstQSO, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGridFirstQSO_Click(row); });
    connect(m_MSHFlexGridEndQSO, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGridEndQSO_Click(row); });

    auto* right = new QVBoxLayout;
    right->addWidget(m_fraFilter, 0, Qt::AlignLeft);
    right->addWidget(m_fraQSOs, 1);
    auto* frame = new QHBoxLayout(m_fraRecalculateBook);
    frame->addWidget(m_fraSelectBook);
    frame->addLayout(right, 1);

    // A click on a row's text ticks or unticks it, as a click on its box does (which has
    // changed the box by the time the click is reported).
    connect(m_lstAward, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) { m_checkAtPress = item->checkState(); });
    // If the box still has the state it had at the press, the click fell on the text and the box
    // is switched here. If the state differs, the click on the box has done so already, and
    // switching again would undo it.
    connect(m_lstAward, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_listLoading && m_checkAtPress == item->checkState())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        m_checkAtPress = -1;
    });
    // Qt reports every change of an item here, its text included. The user role holds the check
    // state last dealt with, so only a real change of the box counts as a click.
    connect(m_lstAward, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_listLoading || item->data(Qt::UserRole).toInt() == item->checkState())
            return;
        // Stored before the handler runs. Writing the role reports a change too, and that nested
        // call ends at once because the role then equals the box.
        item->setData(Qt::UserRole, int(item->checkState()));
        lstAward_Click(m_lstAward->row(item));
    });

    m_tipFirstQSO = std::make_unique<clsTooltips>();
    m_tipLastQSO = std::make_unique<clsTooltips>();
    m_tipAward = std::make_unique<clsTooltips>();
    m_tipFirstQSO->CreateBalloon(m_MSHFlexGridFirstQSO, QStringLiteral("Click on the first QSO for: \nIf not in the grid, Vurida will use xxx"),
                                 QStringLiteral("QSOs on  Date"), clsTooltips::InformationIcon);
    m_tipLastQSO->CreateBalloon(m_MSHFlexGridEndQSO, QStringLiteral("Click on the Last QSO for: \nIf not in the grid, Vurida will use xxx"),
                                QStringLiteral("QSOs on  Date"), clsTooltips::InformationIcon);
    m_tipAward->CreateBalloon(m_lstAward, QStringLiteral("Check all Books to Recalculate"), QStringLiteral("List of Books"),
                              clsTooltips::InformationIcon);

    m_colours->WireFocusColors(m_fraFilter);
    // The same window is handed to BookRebuild as its log in recalculateBooks.
    m_recalculatedBooks = new frmRecalculatedBooks(&session().userSettings(), this);
    m_fraFilter->hide();
    m_fraQSOs->hide();
}

// The list is filled first, which leaves all boxes clear, so CheckForSelectedBook then hides "OK".
// The selection frame is shown explicitly because an earlier rebuild hid it.
void frmTools::openRecalculation()
{
    WaitCursor wait;
    ShowFrames(false, false);
    PopulateAwardsListBox();
    ShowToolFrames(false, true, false, false);
    CheckForSelectedBook();
    m_fraSelectBook->show();
}

void frmTools::PopulateAwardsListBox()
{
    // Fetched before the loading flag goes up, so an error here leaves the displayed list and the
    // flag as they were.
    const QList<Selection::Row> rows = m_selection->PopulateAwardsListBox();
    m_listLoading = true;
    m_lstAward->clear();
    for (const Selection::Row& row : rows) {
        auto* item = new QListWidgetItem(row.text, m_lstAward);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        // The role must start equal to the box, or the first change of the item would be taken for
        // a click.
        item->setData(Qt::UserRole, int(Qt::Unchecked));
    }
    // With no current row, storeRowFilter does nothing until a book is clicked.
    m_lstAward->setCurrentRow(-1);
    m_fraFilter->hide();
    m_fraQSOs->hide();
    m_listLoading = false;
}

void frmTools::CheckForSelectedBook()
{
    bool any = false;
    for (int i = 0; i < m_lstAward->count() && !any; ++i)
        any = m_lstAward->item(i)->checkState() == Qt::Checked;
    button(30)->setVisible(any);
}

// The former value of the flag is put back rather than false, so that a call made while the list
// is loading does not end that state early.
void frmTools::setRowText(int row, const QString& text)
{
    const bool loading = m_listLoading;
    m_listLoading = true;
    m_lstAward->item(row)->setText(text);
    m_listLoading = loading;
}

void frmTools::lstAward_Click(int row)
{
    // The grids belong to the previously clicked book, so they go before anything else is decided.
    m_MSHFlexGridFirstQSO->hide();
    m_MSHFlexGridEndQSO->hide();
    if (m_listLoading || row < 0 || row >= m_lstAward->count())
        return;
    m_fraQSOs->hide();
    m_lstAward->setCurrentRow(row);
    QListWidgetItem* item = m_lstAward->item(row);
    m_selectedRow = item->text();
    // The combo handlers and the grids work on this book until another row is clicked.
    m_selectedBook = Selection::NameOf(m_selectedRow);
    CheckForSelectedBook();
    guarded(QStringLiteral("lstAward_Click"), [this, row, item] {
        if (item->checkState() != Qt::Checked) {
            setRowText(row, m_selection->RowOnClick(m_selectedBook, false));
            m_fraFilter->hide();
            return;
        }
        // Filling the combos below changes their texts. While this flag is set, the change
        // handlers return at once and no filter is stored.
        m_filterEvents = true;
        setRowText(row, m_selection->RowOnClick(m_selectedBook, true));
        m_fraFilter->hide();
        // All four controls are hidden first and only those the book uses come back, so nothing
        // remains from a book with other filters.
        for (QWidget* w : {static_cast<QWidget*>(m_cmbFilterBand), static_cast<QWidget*>(m_cmbFilterMode),
                           static_cast<QWidget*>(m_cmdButtonsAll[0]), static_cast<QWidget*>(m_cmdButtonsAll[1])})
            w->hide();
        m_fraFilter->setTitle(QStringLiteral("Filter ") + m_selectedBook + QStringLiteral(" By"));
        const Selection::Controls controls = Selection::ControlsFor(m_selectedBook);
        if (controls.band) {
            PopualateBandCombo(session(), *m_cmbFilterBand, m_selectedBook);
            m_fraFilter->show();
            m_cmbFilterBand->show();
            m_cmdButtonsAll[0]->show();
        }
        if (controls.mode) {
            PopulateModeCombo(session(), *m_cmbFilterMode, m_selectedBook);
            m_fraFilter->show();
            m_cmbFilterMode->show();
            m_cmdButtonsAll[1]->show();
        }
        if (controls.firstGrid)
            showQsoGrid(true);
        if (controls.lastGrid)
            showQsoGrid(false);
        m_filterEvents = false;
        m_blnFilterSelected = true;
    });
    // Cleared once more for the case that the handler ended through an error before its own reset;
    // otherwise the combos would stay without effect.
    m_filterEvents = false;
}

// Stores both combo texts for the current row's book and writes the returned text into the row.
// The name is taken from the row before the text is replaced.
void frmTools::storeRowFilter()
{
    const int row = m_lstAward->currentRow();
    if (row < 0)
        return;
    const QString name = Selection::NameOf(m_lstAward->item(row)->text());
    setRowText(row, m_selection->StoreRowFilter(name, m_cmbFilterBand->currentText(), m_cmbFilterMode->currentText()));
}

void frmTools::cmbFilterBand_Change()
{
    if (m_filterEvents)
        return;
    // Refilling the mode combo below changes its text, which would otherwise run
    // cmbFilterMode_Change in the middle of this handler.
    m_filterEvents = true;
    guarded(QStringLiteral("cmbFilterBand_Change"), [this] {
        // Stored before the refill, so the mode that goes with the new band is the one the user
        // still sees.
        storeRowFilter();
        if (m_cmbFilterMode->isVisible())
            PopulateModeCombo(session(), *m_cmbFilterMode, m_selectedBook);
    });
    m_filterEvents = false;
}

void frmTools::cmbFilterMode_Change()
{
    if (m_filterEvents)
        return;
    m_filterEvents = true;
    guarded(QStringLiteral("cmbFilterMode_Change"), [this] { storeRowFilter(); });
    m_filterEvents = false;
}

void frmTools::cmdButtonsAll_Click(int index)
{
    QComboBox* combo = index == 0 ? m_cmbFilterBand : m_cmbFilterMode;
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // Stored as a choice in the combo is, also when the first entry was shown already.
    if (index == 0)
        cmbFilterBand_Change();
    else
        cmbFilterMode_Change();
}

void frmTools::showQsoGrid(bool first)
{
    QTableWidget* grid = first ? m_MSHFlexGridFirstQSO : m_MSHFlexGridEndQSO;
    QLabel* heading = first ? m_lblFirstQSOGrid : m_lblLastQSOGrid;
    const Selection::QsoGrid content = first ? m_selection->FirstQsoGrid(m_selectedBook) : m_selection->LastQsoGrid(m_selectedBook);
    // The tip of the last grid depends on the book, so it is renewed on every call, also when the
    // grid itself stays hidden.
    if (!first)
        m_tipLastQSO->CreateBalloon(grid, content.tipText, content.tipTitle, clsTooltips::InformationIcon);
    if (!content.shown) {
        heading->hide();
        return;
    }
    fillGrid(grid, content);
    (first ? m_markedFirst : m_markedLast) = content.marked;
    // The frame was hidden by lstAward_Click and comes back only when at least one grid has
    // something to show.
    m_fraQSOs->show();
    heading->show();
    grid->show();
}

// Moves the mark and stores the chosen QSO as one end of the book's window. With row 2 marked, a
// click on row 5 colours 5, clears 2 and remembers 5.
void frmTools::gridClicked(bool first, int row)
{
    QTableWidget* grid = first ? m_MSHFlexGridFirstQSO : m_MSHFlexGridEndQSO;
    if (row < 0 || row >= grid->rowCount())
        return;
    // A reference, so the assignment at the end updates the field of the grid that was clicked.
    int& marked = first ? m_markedFirst : m_markedLast;
    grid->setCurrentCell(row, 0);
    const qint64 qsoId = grid->item(row, 0)->text().toLongLong();
    grid->item(row, 0)->setBackground(Marked);
    guarded(QStringLiteral("MSHFlexGrid_Click"), [&] {
        m_selection->ChooseQso(m_selectedBook, first ? clsSettings::WindowEnd::First : clsSettings::WindowEnd::Last, qsoId);
    });
    // A second click on the marked row must not clear the colour just set, and a value of -1 means
    // there is no earlier mark to clear.
    if (marked >= 0 && marked != row && marked < grid->rowCount())
        grid->item(marked, 0)->setBackground(Unmarked);
    marked = row;
}

void frmTools::MSHFlexGridFirstQSO_Click(int row)
{
    gridClicked(true, row);
}

void frmTools::MSHFlexGridEndQSO_Click(int row)
{
    gridClicked(false, row);
}

// Sets every box anew for one of three buttons: 35 ticks all books, 33 those that are current, and
// the remaining case those that are tracked. Boxes ticked before are cleared when their book does
// not qualify.
void frmTools::selectBooks(int index)
{
    WaitCursor wait;
    m_fraSelectBook->hide();
    m_fraFilter->hide();
    m_lstAward->hide();
    // Without the flag each changed box would run lstAward_Click, which fills combos and grids for
    // that book.
    m_listLoading = true;
    guarded(QStringLiteral("Select Books"), [this, index] {
        for (int i = 0; i < m_lstAward->count(); ++i) {
            QListWidgetItem* item = m_lstAward->item(i);
            const QString name = Selection::NameOf(item->text());
            const bool tick = index == 35 || (index == 33 ? m_selection->IsBookCurrent(name) : m_selection->IsBookTracked(name));
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
            // The change handler is silent during loading, so the role is updated by hand. Were it
            // left at 0 for a box now ticked, the user's later untick would also give 0 and be
            // ignored.
            item->setData(Qt::UserRole, int(item->checkState()));
        }
    });
    CheckForSelectedBook();
    m_lstAward->setCurrentRow(-1);
    m_lstAward->show();
    m_listLoading = false;
    m_fraSelectBook->show();
}

// Clears the boxes without running the click handler for each row; the row texts stay as they are.
void frmTools::deselectAllBooks()
{
    m_listLoading = true;
    m_fraFilter->hide();
    for (int i = 0; i < m_lstAward->count(); ++i) {
        m_lstAward->item(i)->setCheckState(Qt::Unchecked);
        m_lstAward->item(i)->setData(Qt::UserRole, int(Qt::Unchecked));
    }
    CheckForSelectedBook();
    m_lstAward->setCurrentRow(-1);
    m_listLoading = false;
}

// Hands the list to BookRebuild, shows its progress on the shared panel and then passes on to the
// common finished handling. The main menus are off while the rebuild runs.
void frmTools::recalculateBooks()
{
    m_checkpoint = QStringLiteral("Recalculate Book(s) ");
    QList<BookRebuild::RecalculationRow> rows;
    // All rows are passed, each with its tick, and the row text is handed over whole, with the
    // filter it shows.
    for (int i = 0; i < m_lstAward->count(); ++i)
        rows.append({m_lstAward->item(i)->text(), m_lstAward->item(i)->checkState() == Qt::Checked});

    NeedsState& needs = NeedsState::of(session());
    BookRebuild::Outcome outcome = BookRebuild::Outcome::Rebuilt;
    QString rebuilt;
    {
        // The inner block ends the wait cursor before the closing message appears. The list of
        // rebuilt books is copied out because the rebuild object ends with the block as well.
        WaitCursor wait;
        ShowMainMenus(m_main.menuBar(), false);
        needs.setReloadNeeds(true);
        m_fraSelectBook->hide();
        m_fraFilter->hide();
        m_fraQSOs->hide();
        m_reloadNeeds = true;

        BookRebuild rebuild(session());
        // Panel, log and needs engine have to be attached before RecreateBookAll starts.
        rebuild.setUserControl(m_ucRecalculateBooks);
        rebuild.setLog(m_recalculatedBooks);
        rebuild.setNeeds(&needs.engine());
        m_ucRecalculateBooks->setTaskCaption(QStringLiteral("Processing Record:"));
        m_ucRecalculateBooks->setProgressMin(0);
        m_ucRecalculateBooks->setProgressValue(0);
        PositionUserControl();
        m_ucRecalculateBooks->StartTimer();
        // Keeps changes in the book list from being handled as clicks while the rebuild runs.
        m_listLoading = true;
        m_running = true;
        m_rebuilding = true;
        try {
            outcome = rebuild.RecreateBookAll(rows);
        } catch (...) {
            m_rebuilding = false;
            m_listLoading = false;
            ShowMainMenus(m_main.menuBar(), true);
            throw;
        }
        m_rebuilding = false;
        m_running = false;
        m_ucRecalculateBooks->StopTimer();
        m_listLoading = false;
        m_blnFilterSelected = false;
        rebuilt = rebuild.RecalculatedBooks();
    }
    // An empty log and a Cancel have been told by the rebuild.
    if (outcome == BookRebuild::Outcome::Rebuilt)
        session().prompt().tell(session().appTitle(), QStringLiteral("Recalculated the following Books:") + rebuilt);
    ShowMainMenus(m_main.menuBar(), true);
    // Set before the call below, since the finished handling uses the process to tell what has
    // ended. That call is made for every outcome, a cancelled rebuild included.
    m_intProcess = ProcessRebuild;
    needs.setReloadNeeds(true);
    ucRecalculateBooks_Finished();
}
