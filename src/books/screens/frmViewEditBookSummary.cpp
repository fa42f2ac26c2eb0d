// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/frmViewEditBookSummary.h"
#include "widgets/ScreenHeader.h"
#include "books/BookSummary.h"
#include "books/colBooks.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "platform/Prompt.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenSwitching.h"
#include "platform/screens/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Shows three read-only grids: the worked and needed counts per book, the County Challenge top
// list and the award list. The constructor builds the widgets once; each Form_Activate then hides
// them, empties the grids through SetupBookSummaryGrids and lets FillBookSummary count and add the
// rows. The top list of the last fill stays in m_topList for ExportTopList, and a failed fill
// empties it. Leaving by a Go To button or by closing goes through the showScreen service, which
// may be unset.
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
const QString MainMenu = QStringLiteral("frmMainMenu");

// Column titles and their widths in twips (15 to the pixel).
struct Column
{
    const char* title;
    int twips;
};

// Makes a grid for display only: its cells cannot be edited, selected or focused, so the keyboard
// stays with the buttons. Columns come later from setUpGrid and rows from addRow.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QString& tip)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setToolTip(tip);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->hide();
    // One line of text plus 6 pixels; fitGridHeight takes its minimum height from this same size.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    // The last column takes the room kept for a scroll bar while none is needed.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return grid;
}

void setUpGrid(QTableWidget* grid, const QList<Column>& columns)
{
    // clear() drops the items and titles but keeps the number of rows, so the rows are removed
    // separately; otherwise addRow would append below blank ones.
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(columns.size()));
    // Starts with the frame on both sides and room for a vertical scroll bar, then grows by each
    // column. The horizontal bar is switched off, so a grid any narrower could hide part of a
    // column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columns.size(); ++c) {
        const QString title = QLatin1String(columns[c].title);
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
        // Never narrower than the title.
        const int w = std::max(columns[c].twips / 15, grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
        // 3000 twips give 200 pixels, and 820 give 54 by whole-number division. A title whose text
        // takes 50 pixels would raise that 54 to 66.
        grid->setColumnWidth(c, w);
        width += w;
    }
    grid->setFixedWidth(width);
}

// One row of texts, every cell centred.
void addRow(QTableWidget* grid, const QStringList& cells)
{
    // Taken before insertRow, when the count is still the index of the row about to be added at
    // the end.
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        // The grid takes ownership of the item and deletes it when it is cleared.
        grid->setItem(row, c, item);
    }
}

QString number(int n)
{
    return QString::number(n);
}

} // namespace

// The session is kept by reference and must outlive the screen. Nothing is counted here; the rows
// come with the first Form_Activate.
frmViewEditBookSummary::frmViewEditBookSummary(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View Book Worked Summary"));
    buildScreen();
}

frmViewEditBookSummary::~frmViewEditBookSummary() = default;

// Ties one index to both the object name and the click handler. m_fraReturn must exist before the
// call, as it becomes the button's parent, and eventFilter recognises a Go To button by that
// parent.
QPushButton* frmViewEditBookSummary::goToButton(int index, const QString& caption)
{
    auto* b = new QPushButton(caption, m_fraReturn);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

void frmViewEditBookSummary::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View Book Summary"), m_session.currentCall()).frame;

    auto* fraDisplay = new QFrame(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    m_lblBookSummary = new QLabel(QStringLiteral("Book Summary"), fraDisplay);
    m_lblBookSummary->setObjectName(QStringLiteral("lblBookSummary"));
    m_msgWorked = makeGrid(fraDisplay, "msgWorked", QStringLiteral("Status of Tracked Books"));

    m_lblTopList = new QLabel(QStringLiteral("County Challenge Top List (See Help File - Awards for details)"), fraDisplay);
    m_lblTopList->setObjectName(QStringLiteral("lblCountyChallengeTopList"));
    m_cmdExport = new QPushButton(QStringLiteral("Export for Top List"), fraDisplay);
    m_cmdExport->setObjectName(QStringLiteral("cmdExport"));
    // Shown only at the end of a successful FillBookSummary, so the button appears only when there
    // is a list to export.
    m_cmdExport->hide();
    connect(m_cmdExport, &QPushButton::clicked, this, &frmViewEditBookSummary::ExportTopList);
    m_msgTopList = makeGrid(fraDisplay, "msgCountyChallengeTopList", QStringLiteral("ORSEMAY County Challenge Top Award List"));

    m_lblAward = new QLabel(QStringLiteral("County Challenge Award List"), fraDisplay);
    m_lblAward->setObjectName(QStringLiteral("lblCountyChallengeAward"));
    m_msgAward = makeGrid(fraDisplay, "msgCountyChallengeAward", QStringLiteral("ZELOR County Challenge Award"));

    m_lblNote = new QLabel(QStringLiteral("* If the above band totals do not match the totals of the respective band book on the left grid, "
                                          "recalculate that book"),
                           fraDisplay);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setWordWrap(true);
    m_lblNote->setAlignment(Qt::AlignCenter);
    m_lblNote->hide();

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    ret->addWidget(goToButton(1, QStringLiteral("View/Edit Menu")));
    ret->addWidget(goToButton(0, QStringLiteral("Main Menu")));

    // The book summary on the left; the top list, with its export button beside its title, and
    // the award list centred under it on the right; Go To at the bottom right.
    auto* topTitle = new QHBoxLayout;
    topTitle->addWidget(m_lblTopList);
    topTitle->addWidget(m_cmdExport);
    topTitle->addStretch(1);
    auto* challenge = new QVBoxLayout;
    challenge->addLayout(topTitle);
    challenge->addWidget(m_msgTopList, 0, Qt::AlignLeft);
    challenge->addSpacing(8);
    challenge->addWidget(m_lblAward, 0, Qt::AlignHCenter);
    challenge->addWidget(m_msgAward, 1, Qt::AlignHCenter);
    challenge->addWidget(m_lblNote);
    challenge->addStretch(0);

    auto* grid = new QGridLayout(fraDisplay);
    grid->addWidget(m_lblBookSummary, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    // The summary grows down to the bottom with many books and stays at the top with few.
    auto* summaryColumn = new QVBoxLayout;
    summaryColumn->addWidget(m_msgWorked, 1, Qt::AlignHCenter);
    summaryColumn->addStretch(0);
    grid->addLayout(summaryColumn, 1, 0, 2, 1);
    grid->addLayout(challenge, 0, 1, 3, 1);
    // The third column has no stretch, so the box gets just the width it needs while the summary
    // and the challenge columns share the spare room.
    grid->addWidget(m_fraReturn, 2, 2, Qt::AlignBottom | Qt::AlignRight);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);
}

void frmViewEditBookSummary::setHelpCaption()
{
    // The action is sought in the top-level window, since it lies outside this screen; a window
    // without it is left alone.
    if (auto* help = window()->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        help->setText(QStringLiteral("This Screen - Book Summary"));
}

void frmViewEditBookSummary::Form_Load()
{
    WaitCursor hourglass;
    setHelpCaption();
}

void frmViewEditBookSummary::Form_Activate()
{
    // The yields below must not start a second count while one runs.
    if (IsActivationSuppressed(this) || m_refreshing)
        return;
    m_refreshing = true;
    // Raised before the fill, so a refill whose count fails is included.
    ++m_refreshes;
    {
        // Lives only to the end of this inner block, so it is gone before the last yield.
        WaitCursor hourglass;
        // Lets paints and timers run, while clicks and keys stay queued, so the user cannot act on
        // a half-filled screen.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_fraReturn->hide();
        m_colours->ApplyColor(this);
        setHelpCaption();
        if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
            call->setText(m_session.currentCall());
        // FillBookSummary shows these again when it succeeds, the note only if a band book is
        // listed.
        for (QWidget* w : std::initializer_list<QWidget*>{m_msgWorked, m_msgTopList, m_msgAward, m_lblBookSummary, m_lblTopList, m_lblAward,
                                                           m_lblNote, m_cmdExport})
            w->hide();
        // Must come before the fill, which only appends rows; without it each activation would add
        // the rows once more.
        SetupBookSummaryGrids();
        try {
            FillBookSummary();
        } catch (const std::exception& error) {
            // The grids keep their titles only; the next activation tries again.
            m_topList = {};
            m_session.prompt().tell(m_session.appTitle(),
                                    QStringLiteral("The book summary could not be counted:\n") + QString::fromUtf8(error.what()),
                                    Prompt::Icon::Critical);
            // The export button stays hidden here because m_topList has just been emptied.
            for (QWidget* w : std::initializer_list<QWidget*>{m_msgWorked, m_msgTopList, m_msgAward, m_lblBookSummary, m_lblTopList, m_lblAward})
                w->show();
        }
        m_fraReturn->show();
        // The colours are read afresh above: the default button takes the current one.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->parentWidget() == m_fraReturn)
            MarkDefaultButton(this, focused->text(), m_session.userSettings());
    }
    // m_refreshing is still set during this yield, so an activation delivered by it is dropped
    // too.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_refreshing = false;
}

void frmViewEditBookSummary::SetupBookSummaryGrids()
{
    // addRow places its texts by position, so the order of the columns here must match the order
    // of the texts in FillBookSummary.
    setUpGrid(m_msgWorked, {{"Award", 3000}, {"Worked", 1000}, {"Needed", 1000}});
    setUpGrid(m_msgTopList, {{"Band", 820}, {"CW", 820}, {"Phone", 820}, {"Digital", 820}, {"Mixed", 1000}, {"Combo", 1000}});
    setUpGrid(m_msgAward, {{"Band", 820}, {"Total", 1000}});
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
}

// Call this after the rows are added, because it sums their actual heights.
void frmViewEditBookSummary::fitGridHeight(QTableWidget* grid)
{
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() + 2;
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    // The grid takes what its rows need and scrolls when the screen is shorter.
    grid->setMaximumHeight(height);
    // The minimum is six default rows, or the full height if that is less. With rows of 22 pixels,
    // a long grid can shrink to 132 pixels, while one that needs only 100 stays at 100.
    grid->setMinimumHeight(std::min(height, 6 * grid->verticalHeader()->defaultSectionSize()));
}

// Appends the rows to all three grids, which must be empty at the start. The widgets are shown
// only at the end, so if an exception cuts this short, the catch block in Form_Activate has to
// show them.
void frmViewEditBookSummary::FillBookSummary()
{
    BookSummary summary(m_session);
    const std::shared_ptr<colBooks> books = summary.ShowBookSummaryAll();
    bool bandBook = false;
    for (const auto& entry : *books) {
        const BookItem& book = entry.item;
        addRow(m_msgWorked, {book.BookName, number(book.WorkedCount), number(book.NeededCount)});
        // A single book with "meter" in its name, in any letter case, is enough to show the note
        // on band totals.
        bandBook = bandBook || book.BookName.contains(QLatin1String("Meter"), Qt::CaseInsensitive);
    }
    fitGridHeight(m_msgWorked);

    const CountyChallenge::Lists lists = CountyChallenge::Load(m_session);
    // Kept in the member so that the export is handed the very list the grid shows, with no second
    // count.
    m_topList = lists.topList;
    // A blank phone cell means that the count is not shown for that row, which differs from a
    // count of 0. The totals have the same row type and pass through the same code.
    auto addTopRow = [this](const CountyChallenge::TopRow& row) {
        addRow(m_msgTopList, {row.band, number(row.cw), row.phoneShown ? number(row.phone) : QString(), number(row.digital), number(row.mixed),
                              number(row.combo)});
    };
    for (const CountyChallenge::TopRow& row : m_topList.rows)
        addTopRow(row);
    addTopRow(m_topList.totals);
    fitGridHeight(m_msgTopList);
    // Raises the minimum to the full height, so this grid keeps all its rows in view; on a short
    // screen the other two shrink and scroll.
    m_msgTopList->setMinimumHeight(m_msgTopList->maximumHeight());

    for (const CountyChallenge::AwardRow& row : lists.awardList.rows)
        addRow(m_msgAward, {row.band, number(row.count)});
    // The award list holds its total as a bare number, so the last row gets its caption here.
    addRow(m_msgAward, {QStringLiteral("Totals"), number(lists.awardList.total)});
    fitGridHeight(m_msgAward);

    // setUpGrid gave the top list a fixed width, and the note wraps within that same width.
    m_lblNote->setFixedWidth(m_msgTopList->width());
    for (QWidget* w : std::initializer_list<QWidget*>{m_msgWorked, m_msgTopList, m_msgAward, m_cmdExport, m_lblBookSummary, m_lblTopList, m_lblAward})
        w->show();
    m_lblNote->setVisible(bandBook);
}

void frmViewEditBookSummary::ExportTopList()
{
    CountyChallenge::ExportTopList(m_session, m_topList);
}

// The indexes are those buildScreen passes to goToButton: 1 for the View/Edit Menu and 0 for the
// Main Menu. Any other index does nothing, nor does a click when no service is set.
void frmViewEditBookSummary::cmdButtons_Click(int index)
{
    if (!m_services.showScreen)
        return;
    if (index == 1)
        m_services.showScreen(ViewEditMenu);
    else if (index == 0)
        m_services.showScreen(MainMenu);
}

bool frmViewEditBookSummary::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->parentWidget() == m_fraReturn)
            MarkDefaultButton(this, b->text(), m_session.userSettings());
    }
    // Passed on to the base class, so the button still handles its own focus event.
    return QWidget::eventFilter(watched, event);
}

void frmViewEditBookSummary::closeEvent(QCloseEvent* event)
{
    // Set before showScreen is called, so code that runs from there can already read it.
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(ViewEditMenu);
    event->accept();
}
