// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmViewLastNumbers.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsAward.h"
#include "directory/colAwards.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/GridHelpers.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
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

// These names go to the showScreen service through m_returnTo, so they must match the form names
// it knows the menus by.
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
const QString MainMenu = QStringLiteral("frmMainMenu");

// The order is shared by Columns and by the cells list in Form_Load, so a new column has to be
// added at the same place in all three.
enum Column { Award, Number, Call, Date, SortedDate, ColumnCount };

// Titles and widths in twips (15 to the pixel); the sortable date is hidden.
struct ColumnSpec
{
    const char* title;
    int twips;
};
// 2000 twips come to 133 pixels and 1500 to 100. A width of 0 is the mark by which Form_Load hides
// a column.
const ColumnSpec Columns[ColumnCount] = {{"Award", 2000}, {"Number", 1000}, {"Call", 1500}, {"Date", 1500}, {"Sorted Date", 0}};

} // namespace

// Builds the controls only; the grid has no columns or rows until Form_Load runs.
frmViewLastNumbers::frmViewLastNumbers(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit Latest Numbers"));
    buildScreen();
}

frmViewLastNumbers::~frmViewLastNumbers() = default;

void frmViewLastNumbers::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View Latest Numbers"), m_session.currentCall()).frame;

    auto* fraDisplay = new QFrame(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    m_lblSort = new QLabel(QStringLiteral("Click Column Header to Sort Alternately - Decending/Ascending "), fraDisplay);
    m_lblSort->setObjectName(QStringLiteral("lblSort"));

    m_grid = new QTableWidget(fraDisplay);
    m_grid->setObjectName(QStringLiteral("msgLastNumbers"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    // There is no sideways scrolling, so Form_Load has to make the grid wide enough for its
    // visible columns.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmViewLastNumbers::msgLastNumbers_HeaderClick);
    // NoUpdate moves the current cell to the one clicked without touching the selection, which
    // this grid does not use.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        m_grid->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
    });

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    // The numbers are the indexes cmdButtons_Click tells the buttons apart by, and they also end
    // the object names, as in cmdButtons_1.
    for (const auto& [index, caption] : {std::pair{1, "View/Edit Menu"}, std::pair{0, "Main Menu"}}) {
        auto* b = new QPushButton(QLatin1String(caption), m_fraReturn);
        b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
        b->installEventFilter(this);
        // The init-capture copies the index, because a structured binding cannot be captured by
        // name before C++20.
        connect(b, &QPushButton::clicked, this, [this, index = index] { cmdButtons_Click(index); });
        ret->addWidget(b);
    }

    // The sort hint centred above the grid, the grid centred in the room above "Go To", which
    // sits at the bottom right.
    auto* display = new QVBoxLayout(fraDisplay);
    display->addStretch(1);
    display->addWidget(m_lblSort, 0, Qt::AlignHCenter);
    display->addWidget(m_grid, 100, Qt::AlignHCenter);
    display->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);
}

// Looks the action up by name in the top-level window and does nothing where there is none.
void frmViewLastNumbers::setHelpCaption()
{
    if (auto* help = window()->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        help->setText(QStringLiteral("This Screen - Latest Numbers"));
}

// Can be run again: it empties the grid, rebuilds the columns, has the latest numbers read and
// then adds a row for each award in the directory. The grid and the "Go To" box stay hidden until
// the sizes are settled.
void frmViewLastNumbers::Form_Load()
{
    WaitCursor hourglass;
    m_grid->hide();
    m_fraReturn->hide();
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(ColumnCount);
    // Room for the scroll bar is counted from the start, so that the last column is not covered
    // when the bar appears.
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c) {
        const QString title = QLatin1String(Columns[c].title);
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
        // The title sets the lower limit: "Number" gets 1000 / 15 = 66 pixels, or its text width
        // plus 16 if that is more.
        const int w = std::max(Columns[c].twips / 15, m_grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
        m_grid->setColumnWidth(c, w);
        if (Columns[c].twips == 0)
            m_grid->setColumnHidden(c, true);
        else
            width += w;
    }
    m_grid->setFixedWidth(width);
    m_sortState = 0;

    // A failure is reported and loading goes on, so the screen still opens with whatever awards
    // the directory holds.
    try {
        clsAward::GetLatestNumbers(m_session);
    } catch (const std::exception& error) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The latest numbers could not be read:\n") + QString::fromUtf8(error.what()),
                                Prompt::Icon::Critical);
    }
    const QString& shortDate = m_session.commonValues().shortDateFormat;
    for (const auto& award : CountyHunterDirectory::of(m_session).awards()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // One text per column, in the order of the Column enum. Padding the number to seven places
        // makes text order agree with number order: unpadded, "100" would come before "99". The
        // last cell writes the date year first for the same reason. An invalid date leaves both
        // date cells empty.
        const QStringList cells = {award->AwardName(),
                                   QString::number(double(award->CertificateNumber()), 'g', 9).rightJustified(7),
                                   award->LogCall().trimmed(),
                                   award->AwardDate().isValid() ? ShortDateText(award->AwardDate(), shortDate) : QString(),
                                   award->AwardDate().toString(QStringLiteral("yyyy/MM/dd"))};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(row, c, item);
        }
    }
    // The grid takes what its rows need and scrolls when the screen is shorter.
    int height = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height() + 2;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        height += m_grid->rowHeight(r);
    // The maximum is the height of all rows, so no blank space follows the last one. The minimum
    // is six default rows, or the full height if that is less: with 20-pixel rows the grid can
    // shrink to 120 pixels and then scrolls.
    m_grid->setMaximumHeight(height);
    m_grid->setMinimumHeight(std::min(height, 6 * m_grid->verticalHeader()->defaultSectionSize()));
    LoadToolTips(this, shortDate);
    m_grid->show();
    m_fraReturn->show();
    setHelpCaption();
}

void frmViewLastNumbers::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    setHelpCaption();
}

void frmViewLastNumbers::msgLastNumbers_HeaderClick(int column)
{
    // The displayed date follows the user's format, whose text order need not be date order, so a
    // click on "Date" sorts by the hidden year-first column.
    SortGridByColumn(m_grid, m_sortState, column == Date ? SortedDate : column);
}

void frmViewLastNumbers::cmdButtons_Click(int index)
{
    // Must be set before the screen is unloaded, because closeEvent reads it to choose the next
    // screen. Any index but 1 leads to the main menu.
    m_returnTo = index == 1 ? ViewEditMenu : MainMenu;
    UnloadScreen(this);
}

bool frmViewLastNumbers::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->parentWidget() == m_fraReturn)
            MarkDefaultButton(this, b->text(), m_session.userSettings());
    }
    // The focus event is passed on, not consumed, so the button still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void frmViewLastNumbers::closeEvent(QCloseEvent* event)
{
    // Set before showScreen runs, so that code called from there already finds this screen marked
    // as unloaded.
    setProperty("Unloaded", true);
    // Calling an empty std::function would throw, hence the test. When the window is closed
    // without a button, m_returnTo still has its initial value, the View/Edit menu.
    if (m_services.showScreen)
        m_services.showScreen(m_returnTo);
    event->accept();
}
