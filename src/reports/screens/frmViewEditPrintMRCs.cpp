// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/frmViewEditPrintMRCs.h"
#include "books/AwardBookState.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "reports/cards/CardNumbers.h"
#include "reports/cards/CardReports.h"
#include "reports/cards/CardScreenRules.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/colMRCs.h"
#include "reports/layouts/ReportPresenter.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace CardScreenRules;

namespace {

// Lists the log's cards and the contacts on them, and creates, edits, deletes, reprints and posts
// those cards. A view button sets m_view; SetUpMRCGrid and PopulateMRCGrid, in that order, then
// fill the card grid, a click on a card fills the contact grid, and a click on a contact offers
// the actions. The actions read the clicked row through qsoCell and work on one card object shared
// through the session, then reload the grids they affect. Frames are hidden and grids disabled
// while a choice is open, so each way out has to bring them back. Errors from the card store are
// caught on the screen and told to the user.
const QString MainMenu = QStringLiteral("frmMainMenu");
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
const QString HelpCaption = QStringLiteral("This Screen - View/Edit MRC");

// Widths are in twips, 1440 to the inch. A width of 0 hides the column, but its cells are still
// filled and can be read.
struct ColumnSpec
{
    const char* title;
    int twips;
};
// The card grid's columns by view, and the QSO grid's shown ones; the QSO grid's last four are
// hidden keys.
const ColumnSpec BookColumns[] = {{"Call", 1000}, {"Count", 700}, {"Sent", 500}, {"Running Count", 800}};
const ColumnSpec NumberColumns[] = {{"MRC ID", 800}, {"Call", 1000}, {"Counties", 900}, {"Status", 900}};
// The hidden ID in column 3 is what PopulateMRCQSOGrid uses to fetch the contacts of a clicked
// county. Moving a column here means changing the cardCell numbers there.
const ColumnSpec StateColumns[] = {{"County", 1800}, {"MRC ID", 1100}, {"Status", 1200}, {"ID", 0}};
// The three contact layouts differ only in titles and widths. Their order must stay the same,
// because the Qso column numbers used with qsoCell are shared by all views.
const ColumnSpec BookQsoColumns[] = {{"Call", 950},  {"Date", 1000}, {"State", 600}, {"County", 1800}, {"MRC/QSL Number", 1040},
                                     {"MRC/QSL Date Sent", 1100}, {"MRC Date Returned", 1100}};
const ColumnSpec ListQsoColumns[] = {{"Call", 900},  {"Date", 1000}, {"State", 550}, {"County", 1700}, {"MRC Number", 750},
                                     {"MRC Date Sent", 1100}, {"MRC Date Returned", 1100}};
const ColumnSpec StateQsoColumns[] = {{"Call", 1000}, {"Date", 1000}, {"State", 550}, {"County", 1700}, {"MRC Number", 750},
                                      {"MRC Date Sent", 1000}, {"MRC Date Returned", 1000}};
// These follow the shown columns in this order. The three keys are sorted in place of the
// formatted dates, and the QSO ID tells the actions which contact is meant.
const char* const HiddenQsoColumns[] = {"Date Key", "Sent Key", "Returned Key", "QSO ID"};

// Empties the grid, headings included, and lays out new columns. Rows must be put in afterwards,
// and a row number remembered from before no longer means anything.
void setColumns(QTableWidget* grid, const ColumnSpec* specs, int count, int titleTwips)
{
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(count);
    for (int c = 0; c < count; ++c) {
        const QString title = QLatin1String(specs[c].title);
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
        grid->setColumnHidden(c, specs[c].twips == 0);
        // Only the first word of the title is passed for the width, since a long title may wrap:
        // for "MRC Date Returned" that is "MRC".
        if (specs[c].twips > 0)
            grid->setColumnWidth(c, GridColumnPixels(grid, title.split(QLatin1Char(' ')).constFirst(), specs[c].twips));
    }
    // With a font line of 16 pixels, a title row of 500 twips becomes 2 * 16 + 10 = 42 pixels
    // high, and one of 228 twips 16 + 8 = 24.
    const int line = grid->horizontalHeader()->fontMetrics().height();
    // A 500-twip title row holds two lines of wrapped title.
    grid->horizontalHeader()->setFixedHeight(titleTwips >= 500 ? 2 * line + 10 : line + 8);
}

// Tolerates rows that do not match the columns: surplus cells are dropped, and missing ones stay
// without an item, which cellOf reads as empty text. Painting is off meanwhile, so a long list
// does not redraw cell by cell.
void putRows(QTableWidget* grid, const QList<QStringList>& rows)
{
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(rows.size()));
    const int columns = grid->columnCount();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < columns && c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grid->setUpdatesEnabled(true);
}

// Row -1 means no row is chosen and gives empty text, as does a cell without an item. Callers that
// turn the result into a number then get 0.
QString cellOf(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void setItalic(QPushButton* button, bool italic)
{
    QFont f = button->font();
    f.setItalic(italic);
    button->setFont(f);
}

QString isoOf(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QFrame* whiteLine(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: white; background: white;"));
    line->setFixedSize(orientation == Qt::Vertical ? QSize(2, 24) : QSize(200, 2));
    return line;
}

} // namespace

frmViewEditPrintMRCs::frmViewEditPrintMRCs(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit MRC's and QSL Cards"));
    // Without a factory there is no presenter: cards are still prepared for printing, but no
    // preview is shown.
    if (m_services.makePresenter)
        m_presenter = m_services.makePresenter(this);
    buildScreen();
    m_colours->WireFocusColors(this);
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* combo : {m_cmbBooks, m_cmbStates, m_cmbMRCs})
        typeAhead->attach(combo);
    showStart();
}

frmViewEditPrintMRCs::~frmViewEditPrintMRCs() = default;

// Returns a reference to the session's card, not a copy. A book, number or date set by one method
// is still there for the next, so each caller sets the fields its own call depends on.
clsMRC& frmViewEditPrintMRCs::card()
{
    return CardsState::of(m_session).currentCard();
}

// Although const, this writes the default book back into the shared state, so whoever reads that
// state next finds the same book.
QString frmViewEditPrintMRCs::selectedCardBook() const
{
    // Before a book is chosen the card book is the first one, as for the book postings.
    AwardBookState& state = AwardBookState::of(m_session);
    if (state.selectedCardBook().trimmed().isEmpty())
        state.setSelectedCardBook(QStringLiteral("USA - CA"));
    return state.selectedCardBook();
}

// The book is held both in the shared state and on the card object, and both are set here to keep
// them equal.
void frmViewEditPrintMRCs::setSelectedCardBook(const QString& book)
{
    AwardBookState::of(m_session).setSelectedCardBook(book);
    card().setBook(book);
}

void frmViewEditPrintMRCs::tell(const QString& text, int icon)
{
    m_session.prompt().tell(m_session.appTitle(), text, Prompt::Icon(icon));
}

// The array name picks the table the button is stored in and the handler its click goes to; a name
// other than the first three means cmdButtonsEdit. The index is the key and also the number the
// handler switches on. Buttons must be made before they are looked up with [], which would insert
// a null pointer for a missing index.
QPushButton* frmViewEditPrintMRCs::makeButton(const QString& array, int index, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("%1_%2").arg(array).arg(index));
    // Leaves the choice of the default button to markDefault, instead of letting a button become
    // it by itself.
    b->setAutoDefault(false);
    b->installEventFilter(this);
    if (array == QLatin1String("cmdButtons")) {
        m_cmdButtons[index] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    } else if (array == QLatin1String("cmdMRCStatus")) {
        m_cmdMRCStatus[index] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdMRCStatus_Click(index); });
    } else if (array == QLatin1String("cmdConfirmationType")) {
        m_cmdConfirmationType[index] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdConfirmationType_Click(index); });
    } else {
        m_cmdButtonsEdit[index] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtonsEdit_Click(index); });
    }
    return b;
}

// Creates the widgets from the outer frame inwards. The edit frame is built after m_fraQSOInfo,
// its parent, and the selection combos are connected at the very end.
void frmViewEditPrintMRCs::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit/Print MRC"), m_session.currentCall()).frame;

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    // View by, with white lines between the views, the postings and the test print.
    m_fraFunction = new QGroupBox(QStringLiteral("View by"), m_fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* function = new QHBoxLayout(m_fraFunction);
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 10, QStringLiteral("Book"), m_fraFunction));
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 11, QStringLiteral("MRC"), m_fraFunction));
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 12, QStringLiteral("State"), m_fraFunction));
    function->addWidget(whiteLine(m_fraFunction, Qt::Vertical));
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 13, QStringLiteral("Post MRC"), m_fraFunction));
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 14, QStringLiteral("Post QSL"), m_fraFunction));
    function->addWidget(whiteLine(m_fraFunction, Qt::Vertical));
    function->addWidget(makeButton(QStringLiteral("cmdButtons"), 15, QStringLiteral("Test Print MRC"), m_fraFunction));

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), m_fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QHBoxLayout(m_fraReturn);
    ret->addWidget(makeButton(QStringLiteral("cmdButtons"), 1, QStringLiteral("View/Edit Menu"), m_fraReturn));
    ret->addWidget(makeButton(QStringLiteral("cmdButtons"), 0, QStringLiteral("Main Menu"), m_fraReturn));

    m_fraMiddle = new QGroupBox(QStringLiteral("MRC/QSL"), m_fraDisplay);
    m_fraMiddle->setObjectName(QStringLiteral("fraMiddle"));
    auto* middle = new QHBoxLayout(m_fraMiddle);
    const std::pair<int, const char*> actions[] = {{20, "Create New MRC/QSL"}, {23, "Edit"}, {22, "Delete"}, {21, "Reprint"}, {24, "Cancel"}};
    for (const auto& [index, caption] : actions)
        middle->addWidget(makeButton(QStringLiteral("cmdButtons"), index, QLatin1String(caption), m_fraMiddle));

    // The selection of a book and state, or of an open card.
    m_fraSelectBook = new QGroupBox(m_fraDisplay);
    m_fraSelectBook->setObjectName(QStringLiteral("fraSelectBook"));
    m_lblMisc = label(QString(), QStringLiteral("lblMisc"), m_fraSelectBook);
    m_cmbBooks = new QComboBox(m_fraSelectBook);
    m_cmbBooks->setObjectName(QStringLiteral("cmbBooks"));
    m_cmbBooks->setMinimumContentsLength(12);
    m_lblStates = label(QStringLiteral("States"), QStringLiteral("lblStates"), m_fraSelectBook);
    m_cmbStates = new QComboBox(m_fraSelectBook);
    m_cmbStates->setObjectName(QStringLiteral("cmbStates"));
    m_cmbStates->setMinimumContentsLength(5);
    auto* pick = new QGridLayout;
    pick->addWidget(m_lblMisc, 0, 0, Qt::AlignHCenter);
    pick->addWidget(m_cmbBooks, 1, 0);
    pick->addWidget(m_lblStates, 0, 1, Qt::AlignHCenter);
    pick->addWidget(m_cmbStates, 1, 1);
    pick->setHorizontalSpacing(30);
    auto* pickButtons = new QHBoxLayout;
    QPushButton* ok = makeButton(QStringLiteral("cmdButtons"), 30, QStringLiteral("OK"), m_fraSelectBook);
    QFont boldItalic = ok->font();
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    ok->setFont(boldItalic);
    // updateOkButton hides and shows this button while the user chooses. Keeping its room stops
    // Help and Cancel from moving.
    QSizePolicy keep = ok->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ok->setSizePolicy(keep);
    pickButtons->addWidget(ok);
    pickButtons->addWidget(makeButton(QStringLiteral("cmdButtons"), 31, QStringLiteral("Help"), m_fraSelectBook));
    pickButtons->addWidget(makeButton(QStringLiteral("cmdButtons"), 32, QStringLiteral("Cancel"), m_fraSelectBook));
    auto* select = new QVBoxLayout(m_fraSelectBook);
    select->addLayout(pick);
    select->addLayout(pickButtons);

    // The kind of a new card.
    m_fraConfirmation = new QGroupBox(m_fraDisplay);
    m_fraConfirmation->setObjectName(QStringLiteral("fraConfirmation"));
    auto* confirmation = new QVBoxLayout(m_fraConfirmation);
    confirmation->addWidget(label(QStringLiteral("Select Type of Desired Confirmation"), QStringLiteral("lblConfirmation"), m_fraConfirmation),
                            0, Qt::AlignHCenter);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(makeButton(QStringLiteral("cmdConfirmationType"), 60, QStringLiteral("MRC"), m_fraConfirmation));
    kinds->addWidget(makeButton(QStringLiteral("cmdConfirmationType"), 61, QStringLiteral("QSL"), m_fraConfirmation));
    kinds->addWidget(makeButton(QStringLiteral("cmdConfirmationType"), 62, QStringLiteral("Cancel"), m_fraConfirmation));
    confirmation->addLayout(kinds);

    // The test print's margins.
    m_fraTestPrintMRC = new QGroupBox(QStringLiteral("Test Print MRC"), m_fraDisplay);
    m_fraTestPrintMRC->setObjectName(QStringLiteral("fraTestPrintMRC"));
    auto* margins = new QGridLayout;
    const auto marginBox = [this](const char* name) {
        auto* box = new QLineEdit(m_fraTestPrintMRC);
        box->setObjectName(QLatin1String(name));
        // Wide enough for two digits, the point and three decimals, plus 16 pixels for the frame
        // of the box.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 16);
        box->setAlignment(Qt::AlignCenter);
        return box;
    };
    m_txtTopMargin = marginBox("txtTopMargin");
    m_txtLeftMargin = marginBox("txtLeftMargin");
    m_txtBottomMargin = marginBox("txtBottomMargin");
    const std::tuple<const char*, QLineEdit*, const char*> marginRows[] = {
        {"Top Margin:", m_txtTopMargin, "Adjust To Show Top Line"},
        {"Left Margin:", m_txtLeftMargin, "Adjust To Show Top - Left Line"},
        {"Bottom Margin:", m_txtBottomMargin, "Adjust To Show Both Bottom Lines"},
    };
    int row = 0;
    for (const auto& [caption, box, comment] : marginRows) {
        QLabel* l = label(QLatin1String(caption), {}, m_fraTestPrintMRC);
        l->setBuddy(box);
        margins->addWidget(l, row, 0, Qt::AlignRight);
        margins->addWidget(box, row, 1);
        margins->addWidget(label(QLatin1String(comment), {}, m_fraTestPrintMRC), row, 2);
        ++row;
    }
    m_lblPaperSizeComment = label(QString(), QStringLiteral("lblPaperSizeComment"), m_fraTestPrintMRC);
    m_lblPaperSizeComment->setAlignment(Qt::AlignCenter);
    auto* testButtons = new QHBoxLayout;
    // A single ampersand would mark a shortcut key, so it is doubled to appear as a character.
    testButtons->addWidget(makeButton(QStringLiteral("cmdButtons"), 42, QStringLiteral("  Print         &&     Save"), m_fraTestPrintMRC));
    testButtons->addWidget(makeButton(QStringLiteral("cmdButtons"), 41, QStringLiteral("Set Defaults"), m_fraTestPrintMRC));
    testButtons->addWidget(makeButton(QStringLiteral("cmdButtons"), 40, QStringLiteral("Cancel"), m_fraTestPrintMRC));
    auto* test = new QVBoxLayout(m_fraTestPrintMRC);
    test->addLayout(margins);
    test->addWidget(m_lblPaperSizeComment);
    test->addLayout(testButtons);

    // The QSO information: status counts, the card grid and the QSO grid, the card edit frame.
    m_fraQSOInfo = new QGroupBox(m_fraDisplay);
    m_fraQSOInfo->setObjectName(QStringLiteral("fraQSOInfo"));
    QFont infoFont = m_fraQSOInfo->font();
    infoFont.setPointSizeF(13.5);
    infoFont.setBold(true);
    m_fraQSOInfo->setFont(infoFont);
    m_fraMRCStatus = new QGroupBox(QStringLiteral("MRC Status"), m_fraQSOInfo);
    m_fraMRCStatus->setObjectName(QStringLiteral("fraMRCStatus"));
    // What the frame holds keeps the screen's font; only the frame's caption is large.
    QFont plain = font();
    // Weight and size are set again even though the values may not change. Setting them marks them
    // as the font's own, and without that the children would inherit the frame's 13.5 point bold.
    plain.setBold(false);
    plain.setPointSizeF(font().pointSizeF());
    m_fraMRCStatus->setFont(plain);
    auto* status = new QHBoxLayout(m_fraMRCStatus);
    status->addWidget(makeButton(QStringLiteral("cmdMRCStatus"), 0, QStringLiteral("Open"), m_fraMRCStatus));
    status->addWidget(makeButton(QStringLiteral("cmdMRCStatus"), 1, QStringLiteral("Returned"), m_fraMRCStatus));
    status->addWidget(makeButton(QStringLiteral("cmdMRCStatus"), 2, QStringLiteral("No MRC"), m_fraMRCStatus));
    m_lblCounties = label(QString(), QStringLiteral("lblCounties"), m_fraMRCStatus);
    // Reserves room for a five-digit count, so the status row does not shift when the text comes
    // and goes.
    m_lblCounties->setMinimumWidth(m_lblCounties->fontMetrics().horizontalAdvance(QStringLiteral("'Sent' Counties: 00000")));
    status->addWidget(m_lblCounties);

    const auto hint = [this, &plain](const QString& text, const char* name) {
        QLabel* l = label(text, QLatin1String(name), m_fraQSOInfo);
        l->setFont(plain);
        return l;
    };
    m_lblMRC = hint(QStringLiteral("Click any Cell in a Row to Show QSO Info"), "lblMRC");
    m_lblSort = hint(QStringLiteral("Click on Top Row to Sort Ascending/Descending"), "lblSort");
    m_lblQSOInfo = hint(QStringLiteral("Click any MRC/QSL # or blank to Edit that row"), "lblQSOInfo");
    m_lblQSOInfo2 = hint(QStringLiteral("Click any blank row to automatically create a new MRC"), "lblQSOInfo2");
    m_msgMSMRC = MakeRecordGrid(QStringLiteral("msgMSMRC"), m_fraQSOInfo);
    m_msgMSQSO = MakeRecordGrid(QStringLiteral("msgMSQSO"), m_fraQSOInfo);
    for (QTableWidget* grid : {m_msgMSMRC, m_msgMSQSO}) {
        grid->setFont(plain);
        grid->horizontalHeader()->setFont(plain);
        grid->setProperty("Tag", QStringLiteral("Locked"));
        grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    // The click handlers count the heading as row 0, while Qt numbers the data rows from 0. The
    // first data row thus arrives as 1, and the handlers take 1 off again before they read cells.
    connect(m_msgMSMRC->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgMSMRC_Click(0, c); });
    connect(m_msgMSMRC, &QTableWidget::cellClicked, this, [this](int r, int c) { msgMSMRC_Click(r + 1, c); });
    connect(m_msgMSQSO->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgMSQSO_Click(0, c); });
    connect(m_msgMSQSO, &QTableWidget::cellClicked, this, [this](int r, int c) { msgMSQSO_Click(r + 1, c); });

    m_fraMRCQSLStatus = buildEditFrame();

    auto* cardColumn = new QVBoxLayout;
    cardColumn->addWidget(m_lblMRC, 0, Qt::AlignHCenter);
    cardColumn->addWidget(m_lblSort, 0, Qt::AlignHCenter);
    // Against a stretch of 1 below it, 1000 gives the grid nearly all the spare height.
    cardColumn->addWidget(m_msgMSMRC, 1000, Qt::AlignHCenter);
    cardColumn->addStretch(1);
    auto* qsoColumn = new QVBoxLayout;
    qsoColumn->addWidget(m_lblQSOInfo, 0, Qt::AlignHCenter);
    qsoColumn->addWidget(m_lblQSOInfo2, 0, Qt::AlignHCenter);
    qsoColumn->addWidget(m_msgMSQSO, 1000, Qt::AlignHCenter);
    qsoColumn->addStretch(1);
    // The hint labels keep their room so the grids do not jump when they come and go.
    for (QLabel* l : {m_lblQSOInfo, m_lblQSOInfo2}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    auto* grids = new QHBoxLayout;
    grids->addStretch(1);
    grids->addLayout(cardColumn);
    grids->addSpacing(10);
    grids->addLayout(qsoColumn);
    grids->addStretch(1);
    auto* info = new QVBoxLayout(m_fraQSOInfo);
    info->setContentsMargins(4, 4, 4, 4);
    info->addWidget(m_fraMRCStatus, 0, Qt::AlignHCenter);
    info->addLayout(grids, 1000);
    info->addWidget(m_fraMRCQSLStatus, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* display = new QVBoxLayout(m_fraDisplay);
    display->setContentsMargins(4, 4, 4, 4);
    display->addStretch(1);
    display->addWidget(m_fraSelectBook, 0, Qt::AlignHCenter);
    display->addWidget(m_fraTestPrintMRC, 0, Qt::AlignHCenter);
    display->addWidget(m_fraQSOInfo, 1000);
    display->addWidget(m_fraConfirmation, 0, Qt::AlignHCenter);
    display->addStretch(1);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);

    // The buttons follow the fields as they change.
    connect(m_cmbBooks, &QComboBox::currentTextChanged, this, &frmViewEditPrintMRCs::updateOkButton);
    connect(m_cmbStates, &QComboBox::currentTextChanged, this, &frmViewEditPrintMRCs::updateOkButton);
}

// One frame with two halves: m_fraExistingMRC for a contact that has a card number, m_fraNewMRC
// for one that has none. EditMRCRow shows the half that fits, and until then the whole frame stays
// hidden.
QGroupBox* frmViewEditPrintMRCs::buildEditFrame()
{
    auto* frame = new QGroupBox(m_fraQSOInfo);
    frame->setObjectName(QStringLiteral("fraMRCQSLStatus"));
    QFont plain = font();
    plain.setBold(false);
    plain.setPointSizeF(font().pointSizeF());
    frame->setFont(plain);
    auto* lblMRCInfo = label(QStringLiteral(" MRC Numbers > 100000 Are QSL Cards "), QStringLiteral("lblMRCInfo"), frame);
    QFont bold = lblMRCInfo->font();
    bold.setBold(true);
    lblMRCInfo->setFont(bold);

    m_fraExistingMRC = new QGroupBox(QStringLiteral("Edit MRC/QSL"), frame);
    m_fraExistingMRC->setObjectName(QStringLiteral("fraExistingMRC"));
    const auto box = [this](const char* name, int chars) {
        auto* edit = new QLineEdit(m_fraExistingMRC);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
        return edit;
    };
    m_txtNumber = box("txtNumber", 7);
    // SaveMRCChanges and DeleteMRC read the card number back from this box, so the user must not
    // be able to change it.
    m_txtNumber->setEnabled(false);
    m_txtNumber->setProperty("Tag", QStringLiteral("Locked"));
    m_txtSentDate = box("txtSentDate", 9);
    m_txtReturnedDate = box("txtReturnedDate", 9);
    m_txtMRCSentBy = box("txtMRCSentBy", 5);
    m_txtMRCSentBy->setEnabled(false);
    m_txtMRCSentBy->setProperty("Tag", QStringLiteral("Locked"));
    m_lblMRCQSL = label(QStringLiteral("MRC:"), QStringLiteral("lblMRCQSL"), m_fraExistingMRC);
    m_lblMRCSentDate = label(QStringLiteral("MRC Sent Date:"), QStringLiteral("lblMRCSentDate"), m_fraExistingMRC);
    m_lblMRCReturnedDate = label(QStringLiteral("MRC Returned Date:"), QStringLiteral("lblMRCReturnedDate"), m_fraExistingMRC);
    m_lblMRCSentBy = label(QStringLiteral("MRC Sent By:"), QStringLiteral("lblMRCSentBy"), m_fraExistingMRC);
    m_lblNotice = label(QString(), QStringLiteral("lblNotice"), m_fraExistingMRC);
    m_lblNotice->setAlignment(Qt::AlignCenter);
    auto* existing = new QGridLayout(m_fraExistingMRC);
    const std::pair<QLabel*, QLineEdit*> fields[] = {
        {m_lblMRCQSL, m_txtNumber}, {m_lblMRCSentDate, m_txtSentDate}, {m_lblMRCReturnedDate, m_txtReturnedDate}, {m_lblMRCSentBy, m_txtMRCSentBy}};
    // Places four label and box pairs two to a row. For i = 3 that is row 1, with the label in
    // column 2 and the box in column 3.
    for (int i = 0; i < 4; ++i) {
        fields[i].first->setBuddy(fields[i].second);
        existing->addWidget(fields[i].first, i / 2, (i % 2) * 2, Qt::AlignRight);
        existing->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1, Qt::AlignLeft);
    }
    existing->addWidget(m_lblNotice, 2, 0, 1, 4);
    // The two date boxes are watched in two ways: the event filter checks the date when focus
    // comes or goes, and textChanged decides on each keystroke whether Change is offered.
    for (QLineEdit* date : {m_txtSentDate, m_txtReturnedDate}) {
        date->installEventFilter(this);
        connect(date, &QLineEdit::textChanged, this, &frmViewEditPrintMRCs::updateChangeButton);
    }

    m_fraNewMRC = new QGroupBox(frame);
    m_fraNewMRC->setObjectName(QStringLiteral("fraNewMRC"));
    m_cmbMRCs = new QComboBox(m_fraNewMRC);
    m_cmbMRCs->setObjectName(QStringLiteral("cmbMRCs"));
    m_cmbMRCs->setMinimumContentsLength(7);
    m_cmbUnusedMRCs = new QComboBox(m_fraNewMRC);
    m_cmbUnusedMRCs->setObjectName(QStringLiteral("cmbUnusedMRCs"));
    m_cmbUnusedMRCs->setEditable(true);
    m_cmbUnusedMRCs->setMinimumContentsLength(7);
    m_cmbUnusedMRCs->setInsertPolicy(QComboBox::NoInsert);
    auto* newCard = new QGridLayout(m_fraNewMRC);
    newCard->addWidget(label(QStringLiteral("Existing"), QStringLiteral("lblExisting"), m_fraNewMRC), 0, 0, Qt::AlignHCenter);
    newCard->addWidget(m_cmbMRCs, 1, 0);
    QSizePolicy keep;
    newCard->addWidget(makeButton(QStringLiteral("cmdButtonsEdit"), 55, QStringLiteral("Add To"), m_fraNewMRC), 1, 1);
    newCard->addWidget(whiteLine(m_fraNewMRC, Qt::Vertical), 0, 2, 2, 1, Qt::AlignHCenter);
    newCard->addWidget(label(QStringLiteral("Enter New MRC or Select From First 10 Available"), QStringLiteral("lblUnusedMRCs"), m_fraNewMRC), 0,
                       3, 1, 2, Qt::AlignHCenter);
    newCard->addWidget(m_cmbUnusedMRCs, 1, 3);
    newCard->addWidget(makeButton(QStringLiteral("cmdButtonsEdit"), 54, QStringLiteral("Add New"), m_fraNewMRC), 1, 4);
    // The two Add buttons appear and vanish with the text of their combos. They keep their room so
    // that the combos stay in place.
    for (QPushButton* b : {m_cmdButtonsEdit[54], m_cmdButtonsEdit[55]}) {
        keep = b->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
    }

    // The two combos exclude each other; the buttons follow them.
    connect(m_cmbMRCs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !m_cmbUnusedMRCs->currentText().isEmpty()) {
            m_cmbUnusedMRCs->setCurrentIndex(-1);
            m_cmbUnusedMRCs->setEditText(QString());
        }
        m_cmdButtonsEdit[55]->setVisible(!text.isEmpty());
        m_cmdButtonsEdit[54]->setVisible(!m_cmbUnusedMRCs->currentText().isEmpty());
    });
    // The mirror of the handler above: a new number typed or picked drops the existing card, and
    // button 54 takes the place of button 55.
    connect(m_cmbUnusedMRCs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !m_cmbMRCs->currentText().isEmpty())
            m_cmbMRCs->setCurrentIndex(-1);
        m_cmdButtonsEdit[54]->setVisible(!text.isEmpty());
        m_cmdButtonsEdit[55]->setVisible(!m_cmbMRCs->currentText().isEmpty());
    });

    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> edits[] = {{50, "Change"}, {51, "Delete"}, {52, "Help"}, {53, "Cancel"}};
    for (const auto& [index, caption] : edits)
        buttons->addWidget(makeButton(QStringLiteral("cmdButtonsEdit"), index, QLatin1String(caption), frame));
    // Change is shown only once a date differs, so it keeps its room as well.
    keep = m_cmdButtonsEdit[50]->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cmdButtonsEdit[50]->setSizePolicy(keep);

    auto* column = new QVBoxLayout(frame);
    column->addWidget(lblMRCInfo, 0, Qt::AlignHCenter);
    column->addWidget(m_fraExistingMRC);
    column->addWidget(m_fraNewMRC);
    column->addLayout(buttons);
    frame->hide();
    return frame;
}

// ---------------------------------------------------------------------------------------------
// Activation, focus and the frames

void frmViewEditPrintMRCs::Form_Activate()
{
    // Refreshes colours, help caption and call only. The grids are left as they are, so coming
    // back to the screen does not lose the view.
    m_colours->ApplyColor(this);
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(HelpCaption);
    if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
        call->setText(m_session.currentCall());
}

void frmViewEditPrintMRCs::showStart()
{
    m_fraSelectBook->hide();
    m_fraConfirmation->hide();
    m_fraTestPrintMRC->hide();
    m_fraQSOInfo->hide();
    m_fraMiddle->hide();
    m_fraFunction->show();
    m_fraReturn->show();
}

// Used to lock the grids while a question or the edit frame is open: the actions read m_qsoRow
// afterwards, and a click on another row would change which contact they act on. Whoever disables
// the grids must see that they are enabled again.
void frmViewEditPrintMRCs::enableGrids(bool enabled)
{
    m_msgMSMRC->setEnabled(enabled);
    m_msgMSQSO->setEnabled(enabled);
}

// Goes through all four button tables, so that one button of the screen is the default at most.
// Null clears the mark.
void frmViewEditPrintMRCs::markDefault(QPushButton* button)
{
    for (const QHash<int, QPushButton*>* array : {&m_cmdButtons, &m_cmdMRCStatus, &m_cmdConfirmationType, &m_cmdButtonsEdit})
        for (QPushButton* b : *array)
            b->setDefault(b == button);
    if (button)
        MarkDefaultButton(this, button->text(), m_session.userSettings());
}

// Does two jobs: the focused button becomes the default, and the date boxes are checked as focus
// enters or leaves them. The event itself is passed on.
bool frmViewEditPrintMRCs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched))
            markDefault(b);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaves out focus that returns from another window or a popup. The box was not entered by
        // the user then, so nothing is checked or selected.
        const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if ((watched == m_txtSentDate || watched == m_txtReturnedDate) && byUser && !m_checkingDate) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (box == m_txtReturnedDate) {
                // A copy, because ValidateDate may rewrite the text it is given and the box should
                // not change here.
                QString sent = m_txtSentDate->text();
                if (!ValidateDate(m_session, sent)) {
                    // The message and the setFocus call below cause focus events on these same
                    // boxes. The flag keeps them from starting another check, which would show a
                    // second message on top of the first.
                    m_checkingDate = true;
                    tell(QStringLiteral("You must enter a valid 'Sent' date first"), int(Prompt::Icon::Exclamation));
                    m_txtSentDate->setFocus(Qt::OtherFocusReason);
                    m_txtSentDate->selectAll();
                    m_checkingDate = false;
                    return false;
                }
            }
            // Put off to the next turn of the event loop, because the box handles the focus and
            // the mouse press after this filter and would undo a selection made now. With box as
            // context the call is dropped if the box is deleted first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    } else if (event->type() == QEvent::FocusOut && (watched == m_txtSentDate || watched == m_txtReturnedDate)) {
        // Opening a popup or switching to another window does not count as leaving the box, so a
        // half-typed date is not refused for that.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_checkingDate && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            dateBoxLeft(static_cast<QLineEdit*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void frmViewEditPrintMRCs::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(ViewEditMenu);
    event->accept();
}

// The numbers come in groups: 0 and 1 leave the screen, 10 to 15 start a view, a posting or the
// test print, 20 to 24 act on the contact grid, 30 to 32 belong to the selection frame and 40 to
// 42 to the test print.
void frmViewEditPrintMRCs::cmdButtons_Click(int index)
{
    m_rehighlight = false;
    // Dropped on each of these clicks and set again only by PopulateStateMRCGrid, so a state from
    // an earlier view does not narrow the counts and lists of the next one.
    m_chosenState.clear();
    switch (index) {
    case 0:
    case 1:
        if (m_services.showScreen)
            m_services.showScreen(index == 0 ? MainMenu : ViewEditMenu);
        break;
    case 10:
        m_fraQSOInfo->hide();
        // The view is set now, but the grid is filled only after OK, when okPressed has taken the
        // book.
        m_view = View::Book;
        ShowSelectFrame(10);
        break;
    case 11:
        // This view needs no book or state, so the grid is filled at once without the selection
        // frame.
        m_view = View::Number;
        SetUpMRCGrid();
        PopulateMRCGrid();
        break;
    case 12:
        m_fraQSOInfo->hide();
        m_view = View::State;
        ShowSelectFrame(12);
        break;
    case 13:
        SelectOpenCards(QStringLiteral("MRC"));
        break;
    case 14:
        SelectOpenCards(QStringLiteral("QSL"));
        break;
    case 15:
        showTestPrint();
        break;
    case 20:
        ShowConfirmationTypes();
        break;
    case 21:
        ReprintMRC();
        break;
    case 22:
        RemoveQSOFromMRC();
        break;
    case 23:
        EditMRCRow();
        break;
    case 24:
        // Cancel gives up the whole card display, not just the clicked contact; a view button is
        // needed to get it back.
        m_fraQSOInfo->hide();
        m_fraMiddle->hide();
        m_fraFunction->show();
        m_fraReturn->show();
        break;
    case 30:
        okPressed();
        break;
    case 31:
        if (m_services.showHelp)
            m_services.showHelp();
        break;
    case 32:
        m_fraSelectBook->hide();
        m_fraFunction->show();
        m_fraReturn->show();
        break;
    case 40:
        m_fraTestPrintMRC->hide();
        m_fraFunction->show();
        m_fraReturn->show();
        break;
    case 41: {
        // Fills the boxes only. The defaults are stored when the user goes on to Print & Save.
        const Margins m = DefaultMargins(m_session.userSettings().PreferenceMRCSize());
        m_txtTopMargin->setText(MarginText(m.top));
        m_txtLeftMargin->setText(MarginText(m.left));
        m_txtBottomMargin->setText(MarginText(m.bottom));
        break;
    }
    case 42:
        printAndSaveMargins();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The selection frame

void frmViewEditPrintMRCs::ShowSelectFrame(int selectingButton)
{
    // m_selecting remembers what the selection frame is for, and both updateOkButton and okPressed
    // depend on it. For 13 and 14 the method stops after hiding things, because SelectOpenCards
    // fills the combo with card numbers itself.
    m_selecting = selectingButton;
    m_lblMisc->clear();
    m_cmdButtons[30]->hide();
    m_cmbBooks->hide();
    m_lblStates->hide();
    m_cmbStates->hide();
    m_fraReturn->hide();
    m_fraFunction->hide();
    if (selectingButton != 10 && selectingButton != 12)
        return;

    m_cmbBooks->clear();
    m_cmbBooks->addItem(QStringLiteral("USA - CA"));
    m_cmbBooks->setCurrentIndex(0);
    m_cmbBooks->show();
    m_lblMisc->setText(QStringLiteral("Books"));
    m_lblMRC->setText(QStringLiteral("Click any Cell in a Row to Show QSL Info"));
    if (selectingButton == 12) {
        // Every state but "XX", DX included, none chosen.
        clsPopulateCombo(m_session).State(m_cmbStates, {}, true, false, false);
        // Leaves the state empty, so that OK stays hidden until the user has picked one.
        m_cmbStates->setCurrentIndex(-1);
        m_lblStates->show();
        m_cmbStates->show();
        m_fraSelectBook->setTitle(QStringLiteral("Select an Award And Then A State"));
    } else {
        m_fraSelectBook->setTitle(QStringLiteral("Select Book"));
    }
    m_fraSelectBook->show();
    if (selectingButton == 12)
        m_cmbStates->setFocus();
    // OK was hidden above, and refilling the combos may not change their text and so may send no
    // signal. This call settles the button by the fields as they now stand.
    updateOkButton();
}

// Shows OK once the fields needed for the current purpose are filled: one combo for a book or a
// card number, both for a state. It does nothing while an existing card is being edited.
// isVisibleTo(this) asks about the frames themselves, even if the screen is not showing.
void frmViewEditPrintMRCs::updateOkButton()
{
    if (m_fraExistingMRC->isVisibleTo(this) && m_fraMRCQSLStatus->isVisibleTo(this))
        return;
    bool shown = false;
    switch (m_selecting) {
    case 10:
    case 13:
    case 14:
        shown = !m_cmbBooks->currentText().isEmpty();
        break;
    case 12:
        shown = !m_cmbBooks->currentText().isEmpty() && !m_cmbStates->currentText().isEmpty();
        break;
    default:
        return;
    }
    QPushButton* ok = m_cmdButtons[30];
    const bool was = ok->isVisibleTo(this);
    ok->setVisible(shown);
    // Done only as OK appears. Repeating it on each change of text would take the default away
    // from the button that has it.
    if (shown && !was) {
        markDefault(ok);
        setItalic(ok, true);
    }
}

// For a view the book has to be stored before the two grid calls, since they read it back through
// selectedCardBook. For a posting the choice is left in the combo, where PostMRCReturnedDate reads
// it.
void frmViewEditPrintMRCs::okPressed()
{
    // The card book is taken here only: while a card is picked for its returned date the same
    // list holds card numbers.
    switch (m_selecting) {
    case 10:
    case 12:
        m_fraSelectBook->hide();
        setSelectedCardBook(m_cmbBooks->currentText());
        SetUpMRCGrid();
        PopulateMRCGrid();
        break;
    case 13:
        PostMRCReturnedDate(QStringLiteral("MRC"));
        break;
    case 14:
        PostMRCReturnedDate(QStringLiteral("QSL"));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The card grid

void frmViewEditPrintMRCs::SetUpMRCGrid()
{
    // First half of a reload: clears old state rows, hides the display and sets the columns for
    // the view. PopulateMRCGrid has to follow, because it is what shows the frames again. A failed
    // clean-up is told but does not stop the reload.
    try {
        DeleteOrphanMRCStatus(m_session);
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    m_lblCounties->clear();
    m_fraQSOInfo->hide();
    m_msgMSQSO->hide();
    m_lblQSOInfo->hide();
    m_lblQSOInfo2->hide();
    switch (m_view) {
    case View::Book:
        setColumns(m_msgMSMRC, BookColumns, 4, 500);
        break;
    case View::State:
        setColumns(m_msgMSMRC, StateColumns, 4, 228);
        break;
    default:
        setColumns(m_msgMSMRC, NumberColumns, 4, 228);
        break;
    }
    // The rows are gone, so the remembered highlight must not be used to restore the colours of a
    // new row with the same number.
    m_cardHighlight = -1;
    m_fraReturn->hide();
    m_fraFunction->hide();
}

// Second half of a reload: fills the grid for m_view and then shows the display and the buttons.
// The frames come back even after an error or an empty list, so the user is not left without a way
// on.
void frmViewEditPrintMRCs::PopulateMRCGrid()
{
    WaitCursor hourglass;
    m_msgMSMRC->setRowCount(0);
    try {
        switch (m_view) {
        case View::Book:
            PopulateBookMRCGrid();
            break;
        case View::State:
            PopulateStateMRCGrid();
            break;
        default:
            PopulateMRCNumberGrid();
            break;
        }
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    SizeGridInLayout(m_msgMSMRC, 5);
    m_fraMiddle->hide();
    // The state view is left out because PopulateStateMRCGrid asks for the counts itself, after it
    // has set the state and found counties to list.
    if (m_view != View::State) {
        try {
            ShowMRCStatusCounts();
        } catch (const std::exception& e) {
            tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        }
    }
    m_fraQSOInfo->show();
    m_fraFunction->show();
    m_fraReturn->show();
    enableGrids(true);
    m_msgMSMRC->show();
    highlightCardRowByKey();
}

void frmViewEditPrintMRCs::fillCardGrid(const QList<QStringList>& rows)
{
    putRows(m_msgMSMRC, rows);
    WidenGridColumns(m_msgMSMRC, rows);
}

// The book is set on the card first, because GetByBookRows takes no book as an argument. An empty
// result is told to the user and leaves the grid with headings only.
void frmViewEditPrintMRCs::PopulateBookMRCGrid()
{
    card().setBook(selectedCardBook());
    m_fraQSOInfo->setTitle(card().Book());
    const QList<CardListRow> qsos = card().GetByBookRows();
    if (qsos.isEmpty()) {
        tell(QStringLiteral("No QSO's Posted in: ") + card().Book());
        m_fraFunction->show();
        m_fraReturn->show();
        return;
    }
    fillCardGrid(BookRows(qsos));
}

void frmViewEditPrintMRCs::PopulateMRCNumberGrid()
{
    m_fraQSOInfo->setTitle(QStringLiteral("MRC Data"));
    const QList<CardListRow> qsos = card().GetByMRCNumbersRows();
    if (qsos.isEmpty()) {
        tell(QStringLiteral("No MRCs to List"));
        m_fraFunction->show();
        m_fraReturn->show();
        return;
    }
    fillCardGrid(CardNumberRows(qsos));
}

// Takes the state from the combo into m_chosenState. It stays there for the status counts and for
// the lists behind the status buttons, until the next click handled by cmdButtons_Click clears it.
void frmViewEditPrintMRCs::PopulateStateMRCGrid()
{
    card().setBook(selectedCardBook());
    m_chosenState = m_cmbStates->currentText();
    m_fraQSOInfo->setTitle(QStringLiteral("State: ") + m_chosenState);
    const QList<CardListRow> counties = card().GetByStateRows(m_chosenState);
    if (counties.isEmpty()) {
        tell(QStringLiteral("No QSO's Posted in: ") + card().Book());
        m_fraFunction->show();
        m_fraReturn->show();
        return;
    }
    fillCardGrid(StateRows(counties));
    ShowMRCStatusCounts();
}

// Finds the card clicked last by the text in its first column, since its row number may have
// changed in the reload. Setting m_cardRow as well is what lets SaveMRCChanges reload the contacts
// of the same card. If the text is no longer in the list, m_cardRow stays as it was.
void frmViewEditPrintMRCs::highlightCardRowByKey()
{
    if (!m_rehighlight || m_clickedCardKey.isEmpty())
        return;
    for (int r = 0; r < m_msgMSMRC->rowCount(); ++r) {
        if (cellOf(m_msgMSMRC, r, 0).trimmed() == m_clickedCardKey.trimmed()) {
            // The highlight counts the heading as row 0, so data row r is highlighted as r + 1.
            HighlightGridRow(m_msgMSMRC, r + 1, m_cardHighlight, m_session.userSettings());
            m_cardHighlight = r + 1;
            m_cardRow = r;
            m_msgMSMRC->scrollToItem(m_msgMSMRC->item(r, 0));
            return;
        }
    }
}

// The status buttons show their own counts as captions. The third is offered only in the book and
// state views.
void frmViewEditPrintMRCs::ShowMRCStatusCounts()
{
    card().setBook(selectedCardBook());
    m_cmdMRCStatus[0]->setText(QStringLiteral("MRCs Not Returned: %1").arg(card().Sent(m_chosenState).Count()));
    m_cmdMRCStatus[1]->setText(QStringLiteral("MRCs Returned: %1").arg(card().Returned(m_chosenState).Count()));
    m_cmdMRCStatus[2]->setText(QStringLiteral("Worked Counties With No MRC: %1").arg(card().NoMRC(m_chosenState).Count()));
    m_cmdMRCStatus[2]->setVisible(m_view == View::Book || m_view == View::State);
}

// A click on the heading sorts; a click on a row remembers it and loads its contacts. The third
// data row, for example, arrives as 3 and is stored as m_cardRow 2.
void frmViewEditPrintMRCs::msgMSMRC_Click(int row, int column)
{
    m_rehighlight = false;
    if (row == 0) {
        SortGridByColumn(m_msgMSMRC, m_cardSort, column);
        // Sorting moves the rows, so the old highlight number no longer belongs to the card that
        // was clicked.
        m_cardHighlight = -1;
        return;
    }
    HighlightGridRow(m_msgMSMRC, row, m_cardHighlight, m_session.userSettings());
    m_cardHighlight = row;
    m_cardRow = row - 1;
    // Two copies with different lives: m_clickedCardKey is kept for finding the row again after a
    // reload, while m_selectedKey is overwritten by the number view and by a click on a contact.
    m_clickedCardKey = cellOf(m_msgMSMRC, m_cardRow, 0);
    m_selectedKey = m_clickedCardKey;
    // Column 1 holds the count, the call or the card number, depending on the view. If it is blank
    // there is nothing to list, and the contacts of the card clicked before are put away.
    if (cellOf(m_msgMSMRC, m_cardRow, 1).trimmed().isEmpty()) {
        tell(QStringLiteral("No Contacts to Be Displayed"), int(Prompt::Icon::Exclamation));
        m_msgMSQSO->hide();
        m_lblQSOInfo->hide();
        m_lblQSOInfo2->hide();
        return;
    }
    SetUpMRCQSOGrid();
    PopulateMRCQSOGrid();
}

// ---------------------------------------------------------------------------------------------
// The QSO grid

QString frmViewEditPrintMRCs::qsoCell(int column) const
{
    // Empty while no contact is chosen, because SetUpMRCQSOGrid sets m_qsoRow to -1. Actions
    // therefore have to read their cells before they reload this grid.
    return cellOf(m_msgMSQSO, m_qsoRow, column);
}

QString frmViewEditPrintMRCs::cardCell(int column) const
{
    return cellOf(m_msgMSMRC, m_cardRow, column);
}

// Joins the columns of the view with the hidden keys. Up to QsoDateKey the entry comes from the
// view's own table; from there on it comes from HiddenQsoColumns, so c equal to QsoDateKey takes
// entry 0, "Date Key".
void frmViewEditPrintMRCs::SetUpMRCQSOGrid()
{
    m_lblCounties->clear();
    const ColumnSpec* shown = m_view == View::Book ? BookQsoColumns : m_view == View::State ? StateQsoColumns : ListQsoColumns;
    ColumnSpec all[QsoColumnCount];
    for (int c = 0; c < QsoColumnCount; ++c)
        all[c] = c < QsoDateKey ? shown[c] : ColumnSpec{HiddenQsoColumns[c - QsoDateKey], 0};
    setColumns(m_msgMSQSO, all, QsoColumnCount, 500);
    // Forgets both the highlight and the chosen contact, since the rows they pointed to have been
    // cleared.
    m_qsoHighlight = -1;
    m_qsoRow = -1;
}

// Loads the contacts for m_view: the first three views take them from the clicked card row, the
// other three from the status buttons. It ends with no contact chosen, so only Cancel is offered,
// and with View by hidden. SetUpMRCQSOGrid must have run first, as putRows needs the columns.
void frmViewEditPrintMRCs::PopulateMRCQSOGrid()
{
    WaitCursor hourglass;
    const QString format = m_session.commonValues().shortDateFormat;
    QList<QStringList> rows;
    const auto addAll = [&rows, &format](const colMRCs& list) {
        rows.reserve(list.Count());
        for (const clsMRC& qso : list)
            rows << QsoRow(qso, format);
    };
    try {
        switch (m_view) {
        case View::Book: {
            card().setBook(selectedCardBook());
            for (const CardListRow& qso : card().GetByCallRows(m_selectedKey))
                rows << QsoRow(qso, format);
            break;
        }
        case View::Number: {
            // In this view the first column is the card number and the second the call. The key is
            // changed to the call, although msgMSMRC_Click had set it to the number.
            m_selectedKey = cardCell(1);
            addAll(card().GetByMRCNumber(cardCell(0).trimmed().toLongLong()));
            break;
        }
        case View::State:
            // Reads the hidden ID column of StateColumns, as county names are only for display.
            addAll(card().GetByCountyID(cardCell(3).toLongLong()));
            break;
        case View::Open:
            m_lblCounties->setText(QStringLiteral("'Sent' Counties: %1").arg(card().GetOpenCounties(m_chosenState).Count()));
            addAll(card().GetOpen(m_chosenState));
            break;
        case View::Returned:
            m_lblCounties->setText(QStringLiteral("Confirmed Counties: %1").arg(card().GetConfirmedCounties().Count()));
            addAll(card().GetReturned(m_chosenState));
            // With a state chosen, the count for the whole log is replaced by the count for that
            // state.
            if (!m_chosenState.isEmpty())
                m_lblCounties->setText(QStringLiteral("Confirmed Counties: %1").arg(card().GetConfirmedStateCountyCount(m_chosenState)));
            break;
        case View::NoCard: {
            card().setBook(selectedCardBook());
            const colMRCs list = card().NoMRC(m_chosenState);
            // Counts the entries of the same list that fills the grid, so the label and the number
            // of rows agree.
            m_lblCounties->setText(QStringLiteral("No MRC Counties: %1").arg(list.Count()));
            addAll(list);
            break;
        }
        }
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    // Also runs after an error, with whatever rows were read by then, so the grid does not keep
    // older contacts.
    putRows(m_msgMSQSO, rows);
    WidenGridColumns(m_msgMSQSO, rows);
    SizeGridInLayout(m_msgMSQSO, 5);
    showActionButtons(false, false, false, false);
    m_fraMiddle->show();
    m_msgMSQSO->show();
    m_lblQSOInfo->show();
    m_lblQSOInfo2->show();
    m_fraFunction->hide();
}

// Both grid methods go by m_view, so it is switched to the status list for the two calls and then
// put back. The card grid still shows the earlier view, and later reloads and clicks have to treat
// it as such.
void frmViewEditPrintMRCs::cmdMRCStatus_Click(int index)
{
    const View previous = m_view;
    m_fraQSOInfo->hide();
    m_view = index == 0 ? View::Open : index == 1 ? View::Returned : View::NoCard;
    SetUpMRCQSOGrid();
    PopulateMRCQSOGrid();
    m_view = previous;
    m_fraQSOInfo->show();
}

void frmViewEditPrintMRCs::showActionButtons(bool create, bool reprint, bool del, bool edit)
{
    m_cmdButtons[20]->setVisible(create);
    m_cmdButtons[21]->setVisible(reprint);
    m_cmdButtons[22]->setVisible(del);
    m_cmdButtons[23]->setVisible(edit);
    // Cancel is shown in every case, so there is a way out even when no action applies.
    m_cmdButtons[24]->setVisible(true);
}

// The heading sorts. On a row, a contact with a card number can be reprinted, deleted or edited;
// one without a number can get a new card or join an existing one, and the number lists for that
// are filled here.
void frmViewEditPrintMRCs::msgMSQSO_Click(int row, int column)
{
    if (row == 0) {
        ResetGridRowColours(m_msgMSQSO, m_qsoHighlight, m_session.userSettings());
        m_qsoHighlight = -1;
        // Dates are shown in the user's short format, which does not sort by time as text: with
        // the month first, 12/31/2023 would come after 01/15/2024. A click on a date column
        // therefore sorts by its hidden key.
        const int key = column == QsoDate ? QsoDateKey : column == QsoSent ? QsoSentKey : column == QsoReturned ? QsoReturnedKey : column;
        SortGridByColumn(m_msgMSQSO, m_qsoSort, key);
        return;
    }
    m_qsoRow = row - 1;
    HighlightGridRow(m_msgMSQSO, row, m_qsoHighlight, m_session.userSettings());
    m_qsoHighlight = row;
    if (!qsoCell(QsoNumber).trimmed().isEmpty()) {
        // The caption names the county and state, so the user can see which contact on the card
        // Delete will take off.
        m_cmdButtons[22]->setText(QStringLiteral("        Delete        ") + qsoCell(QsoCounty) + QStringLiteral(", ") + qsoCell(QsoState));
        showActionButtons(false, true, true, true);
        return;
    }
    showActionButtons(true, false, false, true);
    // The grids are locked while the two lists are read and unlocked below, also after an error,
    // since the catch lets the method go on.
    enableGrids(false);
    m_fraFunction->hide();
    m_fraMiddle->hide();
    m_fraReturn->hide();
    {
        WaitCursor hourglass;
        // FillCallMRCs looks up the cards by this key, so it must be the call of the clicked
        // contact and not the key of the card row.
        m_selectedKey = qsoCell(QsoCall);
        try {
            FillCallMRCs();
            FillUnusedMRCNumbers();
        } catch (const std::exception& e) {
            tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        }
    }
    enableGrids(true);
    m_fraMiddle->show();
    m_fraReturn->show();
}

// ---------------------------------------------------------------------------------------------
// Actions on a QSO

void frmViewEditPrintMRCs::FillCallMRCs()
{
    // Lists the cards of the call held in m_selectedKey and hides both Add buttons until a choice
    // is made. With no cards the combo and its label are hidden, leaving only the way to a new
    // number.
    card().setBook(selectedCardBook());
    m_cmbMRCs->clear();
    m_cmdButtonsEdit[54]->hide();
    m_cmdButtonsEdit[55]->hide();
    const colMRCs cards = card().GetCallMRCs(m_selectedKey);
    for (const clsMRC& c : cards)
        m_cmbMRCs->addItem(QString::number(c.Number()));
    // Adding items to an empty combo selects the first one. Clearing that keeps a card from being
    // chosen without the user.
    m_cmbMRCs->setCurrentIndex(-1);
    m_cmbMRCs->setVisible(cards.Count() > 0);
    if (auto* existing = findChild<QLabel*>(QStringLiteral("lblExisting")))
        existing->setVisible(cards.Count() > 0);
}

// Offers free numbers as suggestions. The combo can be edited and starts out empty, so AddNewMRC
// checks whatever the user typed or picked.
void frmViewEditPrintMRCs::FillUnusedMRCNumbers()
{
    m_cmbUnusedMRCs->clear();
    for (const qint64 n : FreeNumbers(UsedNumbers(m_session)))
        m_cmbUnusedMRCs->addItem(QString::number(n));
    m_cmbUnusedMRCs->setCurrentIndex(-1);
    m_cmbUnusedMRCs->setEditText(QString());
}

// Puts the other frames away and locks the grids until one of the three buttons is pressed;
// cmdConfirmationType_Click brings them back.
void frmViewEditPrintMRCs::ShowConfirmationTypes()
{
    m_fraMiddle->hide();
    m_fraReturn->hide();
    m_fraFunction->hide();
    enableGrids(false);
    m_fraConfirmation->show();
    m_cmdConfirmationType[60]->setFocus();
}

// The creation runs to its end inside the switch, prompts and preview included. The lines after it
// therefore restore the buttons for all outcomes, among them a cancelled or failed creation.
void frmViewEditPrintMRCs::cmdConfirmationType_Click(int index)
{
    m_fraConfirmation->hide();
    switch (index) {
    case 60:
        CreateAndPrintMRC();
        break;
    case 61:
        tell(QStringLiteral("NOTICE: QSL 'Cards' are for your records only\r\nThey are not intended as an actual 'QSL Card' !"),
             int(Prompt::Icon::Exclamation));
        CreateAndPrintQSL();
        break;
    default:
        showActionButtons(false, false, false, true);
        enableGrids(true);
        break;
    }
    m_fraMiddle->show();
    m_cmdButtons[24]->show();
    // Go To was put away only while the choice was on screen.
    m_fraReturn->show();
}

// Returns whether the creation may go on. Leaving a date blank or pressing Cancel is a yes with
// that date unset; only a date that cannot be read gives a no. With a good sent date and a bad
// returned date the result is false, although the sent date is stored already; createAndPrint
// clears both before it asks again.
bool frmViewEditPrintMRCs::askCardDates(const QString& kind)
{
    CardsState& state = CardsState::of(m_session);
    // Brings the clock values up to date first, because utcDate is offered as the default answer.
    UpdateUTCClock(m_session);
    const QString format = m_session.commonValues().shortDateFormat;
    const QString hint = QStringLiteral("\r\n%1 or %1YY\r\n\r\nClear or press 'Cancel' to leave blank").arg(format);
    const QString sentTitle = QStringLiteral("Enter %1 Date Info").arg(kind);
    const QString returnedTitle = kind == QLatin1String("MRC") ? QStringLiteral("MRC Date Info") : sentTitle;

    // Each date: blank leaves it (and the later one) unset; a date that does not read cancels the whole action.
    enum class Answer { Blank, Date, Bad };
    const auto askDate = [&](const QString& title, const QString& which, QDate& date) {
        const std::optional<QString> typed =
            m_session.prompt().inputText(title, kind + QLatin1Char(' ') + which + QStringLiteral(" Date") + hint, m_session.commonValues().utcDate);
        if (!typed || typed->trimmed().isEmpty())
            return Answer::Blank;
        // ValidatedDate works on a copy, so the message below can quote what the user typed.
        QString text = *typed;
        const std::optional<QDate> read = ValidatedDate(m_session, text);
        if (!read) {
            tell(QStringLiteral("Invalid '%1' date: ").arg(which) + *typed + QStringLiteral("\r\nOperation Canceled"));
            return Answer::Bad;
        }
        date = *read;
        return Answer::Date;
    };

    QDate date;
    // A blank sent date ends the questions here with true: the returned date is not asked for.
    Answer answer = askDate(sentTitle, QStringLiteral("Sent"), date);
    if (answer != Answer::Date)
        return answer == Answer::Blank;
    // Kept as ISO text, such as 2024-03-05, whatever date format the user types in.
    state.setCardSentDateText(isoOf(date));
    answer = askDate(returnedTitle, QStringLiteral("Returned"), date);
    if (answer != Answer::Date)
        return answer == Answer::Blank;
    state.setCardReturnedDateText(isoOf(date));
    return true;
}

void frmViewEditPrintMRCs::CreateAndPrintMRC()
{
    createAndPrint(QStringLiteral("MRC"));
}

void frmViewEditPrintMRCs::CreateAndPrintQSL()
{
    createAndPrint(QStringLiteral("QSL"));
}

// Makes a card for the clicked contact: takes the next number, asks for the dates, prepares the
// card and shows the preview. A date that cannot be read skips the printing. All paths end in
// afterCreation, which shows the display hidden at the start.
void frmViewEditPrintMRCs::createAndPrint(const QString& kind)
{
    const bool mrc = kind == QLatin1String("MRC");
    CardsState& state = CardsState::of(m_session);
    m_fraQSOInfo->hide();
    state.setCardPreviewClosed(false);
    // Three by five inch cards take 10 lines, other sizes 15. This matters for an MRC only; a QSL
    // leaves the setting alone.
    if (mrc)
        state.setCardLinesPerCard(Is3x5(m_session.userSettings().PreferenceMRCSize()) ? 10 : 15);
    // Cleared before the questions, because askCardDates stores only dates that were entered.
    // Otherwise a blank answer would leave the dates of the card made before.
    state.setCardSentDateText({});
    state.setCardReturnedDateText({});
    try {
        qint64 number = GetNextMRCNumber(m_session, kind);
        // Call and contact ID are read before anything is reloaded, since setting up the contact
        // grid would lose the chosen row.
        const QString call = qsoCell(QsoCall);
        const qint64 qsoId = qsoCell(CardScreenRules::QsoId).toLongLong();
        if (askCardDates(kind)) {
            WaitCursor hourglass;
            if (mrc) {
                card().setBook(selectedCardBook());
                card().PrintMRC(number, call);
            } else {
                card().PrintQSL(number, qsoId);
            }
            // The preview is modal: when it returns the cards have been offered for creation.
            if (m_presenter)
                mrc ? ShowMRCReport(m_session, *m_presenter) : ShowQSLReport(m_session, *m_presenter);
        }
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    state.setCardPreviewClosed(false);
    afterCreation();
}

// If a card was created, the card grid is loaded afresh and the contact grid hidden, as its blank
// number is out of date. If not, both grids stay as they were, and only the highlight and the
// action buttons are reset.
void frmViewEditPrintMRCs::afterCreation()
{
    if (CardsState::of(m_session).CardCreated()) {
        m_msgMSQSO->hide();
        m_lblQSOInfo->hide();
        m_lblQSOInfo2->hide();
        m_fraMiddle->hide();
        SetUpMRCGrid();
        PopulateMRCGrid();
    }
    showActionButtons(false, false, false, false);
    ResetGridRowColours(m_msgMSQSO, m_qsoHighlight, m_session.userSettings());
    m_qsoHighlight = -1;
    enableGrids(true);
    m_fraQSOInfo->show();
}

// Prints again the card named in the clicked row, by its number and call. Unlike createAndPrint it
// asks for no dates and reloads no grid, so the contact list is still there afterwards, without a
// highlight.
void frmViewEditPrintMRCs::ReprintMRC()
{
    CardsState& state = CardsState::of(m_session);
    m_fraMiddle->hide();
    m_fraQSOInfo->hide();
    state.setCardPreviewClosed(false);
    try {
        WaitCursor hourglass;
        state.setCardLinesPerCard(Is3x5(m_session.userSettings().PreferenceMRCSize()) ? 10 : 15);
        card().PrintMRCReprint(qsoCell(QsoNumber).trimmed().toLongLong(), qsoCell(QsoCall));
        if (m_presenter)
            ShowMRCReport(m_session, *m_presenter);
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    state.setCardPreviewClosed(false);
    showActionButtons(false, false, false, false);
    m_fraMiddle->show();
    ResetGridRowColours(m_msgMSQSO, m_qsoHighlight, m_session.userSettings());
    m_qsoHighlight = -1;
    m_fraQSOInfo->show();
}

void frmViewEditPrintMRCs::RemoveQSOFromMRC()
{
    const QString question = QStringLiteral("Are you sure you want to delete ") + qsoCell(QsoCall) + QStringLiteral(" in the County of: ")
        + qsoCell(QsoCounty) + QStringLiteral(", ") + qsoCell(QsoState) + QStringLiteral("??");
    // The contact is removed by its hidden ID; the call, county and state serve only to word the
    // question.
    const qint64 qsoId = qsoCell(CardScreenRules::QsoId).toLongLong();
    deleteAfterAsking(question, [&] { card().DeleteQSOID(qsoId); });
}

// Asks the question; on Yes removes through the card store and goes back to the card view.
void frmViewEditPrintMRCs::deleteAfterAsking(const QString& question, const std::function<void()>& remove)
{
    // Any answer but Yes leaves the screen untouched. The caller's function runs before this
    // method returns, so it may refer to the caller's local variables.
    if (m_session.prompt().ask(m_session.appTitle(), question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes) != Prompt::Yes)
        return;
    try {
        remove();
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        // After a failure the frames stay as they are, so the user can try again or cancel.
        return;
    }
    m_fraMiddle->hide();
    m_fraMRCQSLStatus->hide();
    m_fraFunction->show();
    enableGrids(true);
    // Goes on as if the MRC button had been pressed. The card list is read afresh, and the view
    // becomes the one by number whatever it was before.
    cmdButtons_Click(11);
}

// Opens the edit frame for the clicked contact. With a card number the fields of that card are
// shown with its kind in the labels; without one, the two ways of giving it a number are. The
// grids stay locked until closeEditFrame or a finished action unlocks them.
void frmViewEditPrintMRCs::EditMRCRow()
{
    enableGrids(false);
    const QString number = qsoCell(QsoNumber).trimmed();
    m_txtNumber->setText(number);
    if (!number.isEmpty()) {
        m_checkingDate = true;
        m_txtSentDate->setText(qsoCell(QsoSent));
        m_txtReturnedDate->setText(qsoCell(QsoReturned));
        m_checkingDate = false;
        // Read back from the boxes and kept as the starting point: updateChangeButton compares
        // against these to see whether there is anything to save.
        m_openingSent = m_txtSentDate->text();
        m_openingReturned = m_txtReturnedDate->text();
        // The number alone decides whether the card is an MRC or a QSL, and the labels and the
        // Delete caption take their wording from it.
        const QString kind = CardNumbers::KindOf(number.toLongLong());
        m_txtMRCSentBy->setText(kind);
        m_lblMRCQSL->setText(kind + QStringLiteral(":"));
        m_lblMRCSentDate->setText(kind + QStringLiteral(" Sent Date:"));
        m_lblMRCReturnedDate->setText(kind + QStringLiteral(" Returned Date:"));
        m_lblMRCSentBy->setText(kind + QStringLiteral(" Sent By:"));
        const bool qsl = kind == QLatin1String("QSL");
        m_lblNotice->setText(qsl ? QStringLiteral("Vurida 'QSL' cards are for reference only!\r\nThey are not intended as an actual QSL Card")
                                 : QString());
        m_lblNotice->setVisible(qsl);
        m_cmdButtonsEdit[51]->setText(QStringLiteral("     Delete     ") + kind + QStringLiteral(" #") + number);
        m_cmdButtonsEdit[51]->show();
        m_fraExistingMRC->show();
        m_fraNewMRC->hide();
    } else {
        m_fraExistingMRC->hide();
        m_fraNewMRC->setTitle(qsoCell(QsoCall) + QStringLiteral(" MRC's"));
        m_fraNewMRC->show();
        m_cmdButtonsEdit[51]->hide();
        m_cmbMRCs->setCurrentIndex(-1);
        m_cmbUnusedMRCs->setCurrentIndex(-1);
        m_cmbUnusedMRCs->setEditText(QString());
        m_cmdButtonsEdit[54]->hide();
        m_cmdButtonsEdit[55]->hide();
    }
    // Nothing differs from the opening dates yet. Change stays hidden until updateChangeButton
    // finds a difference.
    m_cmdButtonsEdit[50]->hide();
    m_fraMRCQSLStatus->show();
    m_fraMiddle->hide();
}

// Checks a date box as the focus leaves it. Blank is accepted, so a date can be taken away; a
// valid date is put back in the form ValidateDate gives it; an invalid one is reported and the
// focus returns to the box.
void frmViewEditPrintMRCs::dateBoxLeft(QLineEdit* box)
{
    const QString text = box->text();
    if (!text.trimmed().isEmpty()) {
        QString checked = text;
        if (ValidateDate(m_session, checked)) {
            m_checkingDate = true;
            box->setText(checked);
            m_checkingDate = false;
        } else {
            // The message takes the focus and setFocus gives it back. The flag keeps these moves
            // from counting as leaving or entering the box.
            m_checkingDate = true;
            tell((box == m_txtSentDate ? QStringLiteral("Invalid Sent Date: ") : QStringLiteral("Invalid Returned Date: ")) + text);
            box->selectAll();
            box->setFocus(Qt::OtherFocusReason);
            m_checkingDate = false;
            return;
        }
    }
    updateChangeButton();
    // After the sent date, Change becomes the default if there is something to save, so the next
    // step is ready under the Enter key.
    if (box == m_txtSentDate) {
        QPushButton* change = m_cmdButtonsEdit[50];
        const bool shown = change->isVisibleTo(this);
        if (shown)
            markDefault(change);
        change->setDefault(shown);
        setItalic(change, shown);
    }
}

// Compares the texts, so typing the old date back hides Change again. It does nothing while the
// half for new numbers shows or the frame is closed, where there is no opening date to compare
// with.
void frmViewEditPrintMRCs::updateChangeButton()
{
    if (m_fraNewMRC->isVisibleTo(this) || !m_fraMRCQSLStatus->isVisibleTo(this))
        return;
    m_cmdButtonsEdit[50]->setVisible(m_txtSentDate->text() != m_openingSent || m_txtReturnedDate->text() != m_openingReturned);
}

void frmViewEditPrintMRCs::cmdButtonsEdit_Click(int index)
{
    switch (index) {
    case 50:
        SaveMRCChanges();
        break;
    case 51:
        DeleteMRC();
        break;
    case 52:
        ShowNotAvailableMessage(m_session);
        break;
    case 53:
        closeEditFrame();
        break;
    case 54:
        AddNewMRC();
        break;
    case 55:
        AddQSOToMRC();
        break;
    default:
        break;
    }
}

// Undoes what EditMRCRow did to the screen without saving anything: the action buttons come back
// and the grids are unlocked.
void frmViewEditPrintMRCs::closeEditFrame()
{
    m_fraMRCQSLStatus->hide();
    m_fraMiddle->show();
    enableGrids(true);
}

// Checks the dates, saves the card and reloads both grids. A refused date or a failed save returns
// early with the edit frame still open, so the typed dates are not lost.
void frmViewEditPrintMRCs::SaveMRCChanges()
{
    const CardDates dates = DatesToSave(m_session, m_txtSentDate->text(), m_txtReturnedDate->text());
    // A refusal text means the dates cannot be used, so it is tested before the shared card is
    // changed.
    if (!dates.refusal.isEmpty()) {
        tell(dates.refusal);
        return;
    }
    clsMRC& c = card();
    c.setNumber(m_txtNumber->text().trimmed().toLongLong());
    c.setDateSent(dates.sent);
    c.setDateReturned(dates.returned);
    c.setSentVia(m_txtMRCSentBy->text());
    try {
        // The card's QSOs take their places in the card-ranked books by the dates saved.
        c.Change();
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        return;
    }
    // Switched on for this one reload, so highlightCardRowByKey finds the same card and corrects
    // m_cardRow. It is switched off right after, or later reloads would mark a card as well.
    m_rehighlight = true;
    SetUpMRCGrid();
    PopulateMRCGrid();
    m_rehighlight = false;
    // The reloaded list may be shorter than before, so the row is checked before the contacts are
    // read from it.
    if (m_cardRow >= 0 && m_cardRow < m_msgMSMRC->rowCount()) {
        SetUpMRCQSOGrid();
        PopulateMRCQSOGrid();
    }
    closeEditFrame();
    // closeEditFrame has just shown these buttons, but no contact is chosen after the reload, so
    // they are put away again.
    m_fraMiddle->hide();
    m_fraFunction->show();
    enableGrids(true);
}

void frmViewEditPrintMRCs::DeleteMRC()
{
    const QString question = QStringLiteral("Are you sure you want to delete ") + qsoCell(QsoCall) + QStringLiteral(" number: ")
        + m_txtNumber->text() + QStringLiteral("??");
    // Works by card number, unlike RemoveQSOFromMRC, which goes by the ID of a single contact.
    const qint64 number = m_txtNumber->text().trimmed().toLongLong();
    deleteAfterAsking(question, [&] { card().Delete(number); });
}

// Gives the clicked contact a new card number. Only the contact grid is loaded again afterwards;
// the card grid keeps its rows until the next view.
void frmViewEditPrintMRCs::AddNewMRC()
{
    const QString typed = m_cmbUnusedMRCs->currentText();
    const std::optional<qint64> number = CardNumberOf(typed);
    if (!number) {
        tell(NotACardNumber(typed), int(Prompt::Icon::Exclamation));
        return;
    }
    clsMRC& c = card();
    c.setNumber(*number);
    try {
        // The combo can be edited, so the number need not come from the list of free ones. It is
        // checked here before anything is posted.
        if (!c.CheckOpenNumber(*number)) {
            tell(QStringLiteral("MRC #%1 Is Already Used").arg(*number), int(Prompt::Icon::Exclamation));
            return;
        }
        // The ID has to be read before the reload below, which sets m_qsoRow to -1 and would make
        // it 0.
        c.setQSOID(qsoCell(CardScreenRules::QsoId).toLongLong());
        c.PostAddNew();
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        return;
    }
    SetUpMRCQSOGrid();
    PopulateMRCQSOGrid();
    closeEditFrame();
}

// Puts the clicked contact on an existing card, provided that card belongs to the log and has not
// been sent. The checks come before PostAddTo, so a refusal stores nothing and leaves the edit
// frame open.
void frmViewEditPrintMRCs::AddQSOToMRC()
{
    const QString typed = m_cmbMRCs->currentText();
    // An entry that is not a card number becomes 0 and is left to the SendingOf check below.
    const qint64 number = CardNumberOf(typed).value_or(0);
    clsMRC& c = card();
    c.setNumber(number);
    try {
        const CardSending sending = SendingOf(m_session, number);
        if (sending == CardSending::NoCard) {
            tell(QStringLiteral("MRC #%1 Is Not a Card of This Log").arg(typed.trimmed()), int(Prompt::Icon::Exclamation));
            return;
        }
        if (sending == CardSending::Sent) {
            tell(QStringLiteral("You cannot add to a MRC already sent !\r\nSelect a new MRC number from the drop down list below."),
                 int(Prompt::Icon::Exclamation));
            return;
        }
        c.setQSOID(qsoCell(CardScreenRules::QsoId).toLongLong());
        c.PostAddTo(selectedCardBook());
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
        return;
    }
    // Told before the grids are reloaded, because county and state are read from the clicked row.
    tell(QStringLiteral("County: ") + qsoCell(QsoCounty) + QStringLiteral(", ") + qsoCell(QsoState) + QStringLiteral("\r\n Added to MRC: ")
         + QString::number(number));
    m_fraMiddle->hide();
    m_fraMRCQSLStatus->hide();
    m_fraFunction->show();
    enableGrids(true);
    card().setBook(selectedCardBook());
    SetUpMRCGrid();
    PopulateMRCGrid();
    // Reads the contacts again only if the remembered row still exists in the new list.
    if (m_cardRow >= 0 && m_cardRow < m_msgMSMRC->rowCount()) {
        SetUpMRCQSOGrid();
        PopulateMRCQSOGrid();
    }
}

// ---------------------------------------------------------------------------------------------
// Returned cards and the test print

void frmViewEditPrintMRCs::SelectOpenCards(const QString& kind)
{
    // Uses the selection frame for picking a card still out: the combo for books now holds card
    // numbers, and 13 or 14 tells okPressed which kind is posted.
    ShowSelectFrame(kind == QLatin1String("MRC") ? 13 : 14);
    m_lblMisc->setText(kind);
    m_fraSelectBook->setTitle(QStringLiteral("Select ") + kind);
    m_fraSelectBook->show();
    m_fraQSOInfo->hide();
    m_cmbBooks->clear();
    QStringList numbers;
    try {
        const colMRCs open = kind == QLatin1String("MRC") ? card().GetOpenMRCs() : card().GetOpenQSLs();
        // Only the number added last is compared, so equal numbers have to come one after the
        // other: 12, 12, 15 gives 12 and 15, but 12, 15, 12 would keep all three.
        for (const clsMRC& c : open) {
            const QString n = QString::number(c.Number());
            // Each card once, however many QSOs it holds.
            if (numbers.isEmpty() || numbers.constLast() != n)
                numbers << n;
        }
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
    // With no card to post the frame is closed again, as OK would have nothing to work on. An
    // error while reading ends here too if no number was collected.
    if (numbers.isEmpty()) {
        tell(QStringLiteral("No Open %1s").arg(kind));
        m_fraReturn->show();
        m_fraFunction->show();
        m_fraSelectBook->hide();
        return;
    }
    m_cmbBooks->addItems(numbers);
    m_cmbBooks->show();
    m_cmbBooks->setCurrentIndex(0);
    updateOkButton();
    m_cmbBooks->setFocus();
}

// Asks for the date on which the chosen card came back and saves it. A blank answer, a cancelled
// prompt or an unreadable date changes nothing on the card, and all paths end with the picker
// closed.
void frmViewEditPrintMRCs::PostMRCReturnedDate(const QString& kind)
{
    const QString number = m_cmbBooks->currentText();
    // The local date is offered here, where askCardDates offers the UTC date for a new card.
    const QString today = ShortDateText(m_session.clock().nowLocal().date(), m_session.commonValues().shortDateFormat);
    const std::optional<QString> answer = m_session.prompt().inputText(QStringLiteral("MRC Return Date"), QStringLiteral("Enter Returned Date"), today);
    if (!answer || answer->trimmed().isEmpty()) {
        tell(QStringLiteral("Return Date Not Entered"), int(Prompt::Icon::Exclamation));
    } else {
        QString text = *answer;
        const std::optional<QDate> date = ValidatedDate(m_session, text);
        if (!date) {
            tell(QStringLiteral("Invalid Date \r\n") + *answer + QStringLiteral("\r\nReturn Date Not Entered"));
        } else {
            // The picker is closed before saving and before the closing message. The same call at
            // the end of the method covers the paths that did not get this far, and repeating it
            // does no harm.
            leaveCardPicker(kind);
            try {
                WaitCursor hourglass;
                clsMRC& c = card();
                c.setNumber(number.toLongLong());
                c.setDateReturned(*date);
                // Marks the card returned; its QSOs take their places in the card-ranked books.
                c.PostReturnedDate();
            } catch (const std::exception& e) {
                tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
                // An empty text stands for a failed save and holds back the message below, which
                // would report the date as set.
                text.clear();
            }
            if (!text.isEmpty())
                tell(QStringLiteral("Returned Date for %1:\r\n%2\r\nSet to:\r\n%3").arg(kind, number, text), int(Prompt::Icon::Information));
        }
    }
    enableGrids(true);
    leaveCardPicker(kind);
}

// The order counts: the frames are shown first so that the button can take the focus, and the
// picker is hidden last, when the focus has already left it.
void frmViewEditPrintMRCs::leaveCardPicker(const QString& kind)
{
    // The picker's OK holds the focus: hidden with it, the focus would leave this screen and the
    // window behind would come to the front. It goes to the button that posts the next card first.
    m_fraFunction->show();
    m_fraReturn->show();
    if (QPushButton* next = m_cmdButtons.value(kind == QLatin1String("QSL") ? 14 : 13))
        next->setFocus(Qt::OtherFocusReason);
    m_fraSelectBook->hide();
}

void frmViewEditPrintMRCs::showTestPrint()
{
    // The boxes start from the saved margins each time, so values typed earlier and then cancelled
    // do not come back.
    m_lblPaperSizeComment->setText(PaperSizeComment(m_session.userSettings().PreferenceMRCSize()));
    LoadMarginBoxes();
    // The grids would sit under the frame: they come back through a view.
    m_fraQSOInfo->hide();
    m_fraMiddle->hide();
    m_fraTestPrintMRC->show();
    m_fraReturn->hide();
    m_fraFunction->hide();
}

// Also called after saving, so the boxes show the margins as they were stored and formatted and
// not as they were typed.
void frmViewEditPrintMRCs::LoadMarginBoxes()
{
    const Margins m = SavedMargins(m_session.userSettings());
    m_txtTopMargin->setText(MarginText(m.top));
    m_txtLeftMargin->setText(MarginText(m.left));
    m_txtBottomMargin->setText(MarginText(m.bottom));
}

// Reads the three boxes, stores the margins, saves the settings and prints a test card. If a box
// is refused, nothing is stored or printed and the reason is told.
void frmViewEditPrintMRCs::printAndSaveMargins()
{
    const MarginCheck check = ReadMargins(m_txtTopMargin->text(), m_txtLeftMargin->text(), m_txtBottomMargin->text());
    if (!check.margins) {
        tell(check.refusal, int(Prompt::Icon::Exclamation));
        return;
    }
    clsSettings& settings = m_session.userSettings();
    // Stored before printing, because PrintMRCTest is given no margins of its own.
    StoreMargins(settings, *check.margins);
    try {
        // If saving fails, the rest of the block is skipped, so no test card is printed, and the
        // error is told below.
        settings.SavePreferences();
        LoadMarginBoxes();
        CardsState::of(m_session).setCardPreviewClosed(false);
        WaitCursor hourglass;
        card().PrintMRCTest();
        if (m_presenter)
            ShowMRCReport(m_session, *m_presenter);
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), int(Prompt::Icon::Critical));
    }
}
