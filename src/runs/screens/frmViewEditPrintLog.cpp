// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/frmViewEditPrintLog.h"
#include "widgets/ScreenHeader.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "logging/screens/ViewLog.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "runs/LogGridModel.h"
#include "runs/LogQsoEditor.h"
#include "runs/screens/LogQsoEditFrame.h"
#include "logging/RecentQsoGrid.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "needs/NeedsLoadStatus.h"
#include "directory/CallResolution.h"
#include "platform/SqliteDatabase.h"
#include "runs/TempLogTable.h"
#include "core/GridRules.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "widgets/clsMonthView.h"
#include "transfer/clsADIF.h"
#include "transfer/clsAccess.h"
#include "transfer/clsWriteTextFile.h"
#include "reports/printer/clsPrintBook.h"
#include "reports/screens/PaperPrinter.h"
#include "platform/screens/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Selected rows in the system highlight colours; the selection is the model's, not the view's.
class SelectionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Qt's base call must run first, as it fills the option from the index and would overwrite the
    // colours set below. The grid view runs with NoSelection, so it never paints a row as selected
    // by itself; the highlight comes from the model's SelectedRole alone.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(LogGridModel::SelectedRole).toBool()) {
            option->backgroundBrush = option->palette.brush(QPalette::Highlight);
            // The row is not selected as far as the style knows, so its text is drawn with the
            // palette's Text colour. That entry is replaced here, in this option's own palette,
            // which leaves the other cells as they are.
            option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
        }
    }
};

// View kinds of the request frame.
enum RequestKind { KindCall = 1, KindState = 2, KindCounty = 3, KindDate = 4, KindFromTo = 5 };

// The main window's Help, This Screen entry (the screen is a window of its own).
QAction* helpScreenAction()
{
    // The action is found by its object name below one of the open top-level windows, and the
    // first match wins. Without such a window the result is null, so callers test it before use.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* action = w->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
            return action;
    return nullptr;
}

// Month, day and year in fixed order without leading zeros, whatever short date format the user
// has set: 5 March 2024 gives 3/5/2024.
QString monthDayYear(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

} // namespace

// The order in the body matters: buildScreen creates the combos that the type-ahead is attached
// to, and the widgets that the focus colours are wired to. The model works on the log selection
// kept in LoggingState, not on one of its own.
frmViewEditPrintLog::frmViewEditPrintLog(Session& session, std::shared_ptr<LogScreenShared> shared, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_shared(std::move(shared))
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_model(new LogGridModel(LoggingState::of(session).logSelection(), this))
{
    setObjectName(QLatin1String(FormName));
    // A service the caller has set is kept; just an empty one gets the default. This lets a caller
    // replace the log viewer and, below, the printer. There is no default for showScreen, so
    // closeEvent tests it before the call.
    if (!m_services.viewLog)
        m_services.viewLog = [this] { ViewLog(m_session, this); };
    if (!m_services.makePrinter)
        m_services.makePrinter = [this]() -> std::unique_ptr<PrinterDevice> { return std::make_unique<PaperPrinter>(this); };
    buildScreen();
    m_colours->WireFocusColors(this);
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* combo : {m_cmbStateView, m_cmbCountyView, m_cmbFilterBand, m_cmbFilterMode})
        typeAhead->attach(combo);
}

frmViewEditPrintLog::~frmViewEditPrintLog() = default;

// Makes a button and files it in m_buttons under its index. The same index names the button, is
// what cmdButtons_Click switches on and is how the other methods look it up, so an index used
// twice would replace the earlier entry.
QPushButton* frmViewEditPrintLog::commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    m_buttons.insert(index, b);
    // The filter lets eventFilter see the button take the focus and mark it as the default one.
    b->installEventFilter(this);
    // A caption is never cut: a button keeps at least its own width.
    b->setMinimumWidth(b->sizeHint().width());
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

// Builds the widgets once, lays them out and only then connects the fields of the request frame
// and the model's selection, so those handlers find the widgets they touch already in place.
void frmViewEditPrintLog::buildScreen()
{
    const ScreenHeader header = MakeScreenHeader(this, m_shared->role, m_session.currentCall(), 40);
    QFrame* fraHeader = header.frame;
    m_lblScreenName = header.lblScreenName;

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    // The request frame and its calendar.
    m_fraEnterViewRequest = new QGroupBox(m_fraDisplay);
    m_fraEnterViewRequest->setObjectName(QStringLiteral("fraEnterViewRequest"));
    auto* request = new QGridLayout(m_fraEnterViewRequest);
    // Labels are filed by index so that showLogViewRequest can hide the whole set and then show
    // the one or two that belong to the chosen request.
    const auto label = [this](int index, const QString& caption) {
        auto* l = new QLabel(caption, m_fraEnterViewRequest);
        l->setObjectName(QStringLiteral("lblLabels_%1").arg(index));
        m_labels.insert(index, l);
        return l;
    };
    // The event filter is needed for the two From/To fields, whose focus changes move the calendar
    // and check the To date.
    const auto lineEdit = [this](const char* name) {
        auto* e = new QLineEdit(m_fraEnterViewRequest);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        return e;
    };
    m_txtCallView = lineEdit("txtCallView");
    m_txtDateView = lineEdit("txtDateView");
    m_txtFromDateView = lineEdit("txtFromDateView");
    m_txtToDateView = lineEdit("txtToDateView");
    m_lblEnterState = new QLabel(QStringLiteral("State"), m_fraEnterViewRequest);
    m_lblEnterState->setObjectName(QStringLiteral("lblEnterState"));
    m_lblEnterCounty = new QLabel(QStringLiteral("County"), m_fraEnterViewRequest);
    m_lblEnterCounty->setObjectName(QStringLiteral("lblEnterCounty"));
    m_cmbStateView = new QComboBox(m_fraEnterViewRequest);
    m_cmbStateView->setObjectName(QStringLiteral("cmbStateView"));
    m_cmbCountyView = new QComboBox(m_fraEnterViewRequest);
    m_cmbCountyView->setObjectName(QStringLiteral("cmbCountyView"));
    for (QComboBox* c : {m_cmbStateView, m_cmbCountyView}) {
        c->setEditable(true);
        // Typed text stays out of the list, so an entry that matches no item keeps no item index.
        // checkViewRequest relies on this to refuse a county that was typed but not found.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(160);
    }
    m_optCounty[0] = new QRadioButton(QStringLiteral("His County"), m_fraEnterViewRequest);
    m_optCounty[0]->setObjectName(QStringLiteral("optCounty_0"));
    m_optCounty[1] = new QRadioButton(QStringLiteral("My County"), m_fraEnterViewRequest);
    m_optCounty[1]->setObjectName(QStringLiteral("optCounty_1"));
    request->addWidget(label(51, QStringLiteral("Call")), 0, 0);
    request->addWidget(m_txtCallView, 0, 1);
    request->addWidget(label(52, QStringLiteral("Date")), 1, 0);
    request->addWidget(m_txtDateView, 1, 1);
    request->addWidget(label(53, QStringLiteral("From Date")), 2, 0);
    request->addWidget(m_txtFromDateView, 2, 1);
    request->addWidget(label(54, QStringLiteral("To Date")), 3, 0);
    request->addWidget(m_txtToDateView, 3, 1);
    request->addWidget(m_lblEnterState, 4, 0);
    request->addWidget(m_cmbStateView, 4, 1);
    request->addWidget(m_lblEnterCounty, 5, 0);
    request->addWidget(m_cmbCountyView, 5, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_optCounty[0]);
    options->addWidget(m_optCounty[1]);
    request->addLayout(options, 6, 0, 1, 2);

    m_fraFilter = new QGroupBox(QStringLiteral("Filter By:"), m_fraEnterViewRequest);
    m_fraFilter->setObjectName(QStringLiteral("fraFilter"));
    auto* filter = new QGridLayout(m_fraFilter);
    m_cmbFilterBand = new QComboBox(m_fraFilter);
    m_cmbFilterBand->setObjectName(QStringLiteral("cmbFilterBand"));
    m_cmbFilterMode = new QComboBox(m_fraFilter);
    m_cmbFilterMode->setObjectName(QStringLiteral("cmbFilterMode"));
    // The filter combos are watched so that the calendar is hidden as soon as one of them takes
    // the focus.
    for (QComboBox* c : {m_cmbFilterBand, m_cmbFilterMode}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(this);
    }
    filter->addWidget(new QLabel(QStringLiteral("Band"), m_fraFilter), 0, 0);
    filter->addWidget(m_cmbFilterBand, 0, 1);
    filter->addWidget(commandButton(m_fraFilter, 33, QStringLiteral("All"), QStringLiteral("Press to list every band")), 0, 2);
    filter->addWidget(new QLabel(QStringLiteral("Mode"), m_fraFilter), 1, 0);
    filter->addWidget(m_cmbFilterMode, 1, 1);
    filter->addWidget(commandButton(m_fraFilter, 34, QStringLiteral("All"), QStringLiteral("Press to list every mode")), 1, 2);
    request->addWidget(m_fraFilter, 7, 0, 1, 2);
    auto* requestButtons = new QHBoxLayout;
    requestButtons->addWidget(commandButton(m_fraEnterViewRequest, 30, QStringLiteral("OK")));
    requestButtons->addWidget(commandButton(m_fraEnterViewRequest, 31, QStringLiteral("Help")));
    requestButtons->addWidget(commandButton(m_fraEnterViewRequest, 32, QStringLiteral("Cancel")));
    request->addLayout(requestButtons, 8, 0, 1, 2);

    m_mvMonthView = new QCalendarWidget(m_fraDisplay);
    m_mvMonthView->setObjectName(QStringLiteral("mvMonthView"));
    m_mvMonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(m_mvMonthView, &QCalendarWidget::clicked, this, &frmViewEditPrintLog::mvMonthView_Click);

    // The grid frame.
    m_fraGrid = new QFrame(m_fraDisplay);
    m_fraGrid->setObjectName(QStringLiteral("fraGrid"));
    auto* gridColumn = new QVBoxLayout(m_fraGrid);
    m_grid = new QTableView(m_fraGrid);
    m_grid->setObjectName(QStringLiteral("msgQSOGrid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new SelectionDelegate(m_grid));
    // The selection lives in the model, with its own Ctrl and Shift handling. A second selection
    // kept by the view would be painted beside it and drift apart from it.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setMinimumHeight(GridRules::ToPixels(GridRules::QsoTitleRowTwips));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_grid->horizontalHeader()->setSectionsClickable(true);
    // A click on the header stands for grid row 0, the title row, which sorts by that column.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { msgQSOGrid_Click(0, column); });
    // View rows count from 0 but grid rows from 1, since the title takes row 0: the third data row
    // has index.row() 2 and is passed on as row 3. The modifier keys are read at the click, as the
    // clicked signal does not carry them.
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { msgQSOGrid_Click(index.row() + 1, index.column(), QApplication::keyboardModifiers()); });
    m_lblRecordCount = new QLabel(QStringLiteral("Number of Records:"), m_fraGrid);
    m_lblRecordCount->setObjectName(QStringLiteral("lblRecordCount"));
    auto* lblGrid = new QLabel(QStringLiteral("Click Column Header to Sort Alternately - Decending/Ascending Click any Cell in a Row to "
                                              "Edit QSO Entry"),
                               m_fraGrid);
    lblGrid->setObjectName(QStringLiteral("lblGrid"));
    lblGrid->setWordWrap(true);
    m_lbxRename = new QLabel(LogGridRows::renameNote(), m_fraGrid);
    m_lbxRename->setObjectName(QStringLiteral("lbxRename"));
    auto* gridLabels = new QHBoxLayout;
    gridLabels->addWidget(m_lblRecordCount);
    gridLabels->addWidget(lblGrid, 1);
    gridLabels->addWidget(m_lbxRename);
    gridColumn->addWidget(m_grid, 1);
    gridColumn->addLayout(gridLabels);

    // The QSO and edit frames are the editing's; the count of selected rows shows in the first.
    m_fraMiddle = new QGroupBox(QStringLiteral("QSO"), m_fraDisplay);
    m_fraMiddle->setObjectName(QStringLiteral("fraMiddle"));
    auto* middle = new QVBoxLayout(m_fraMiddle);
    m_lblGridCount = new QLabel(m_fraMiddle);
    m_lblGridCount->setObjectName(QStringLiteral("lblGridCount"));
    m_lblGridCount->setAlignment(Qt::AlignCenter);
    middle->addWidget(m_lblGridCount);
    for (const auto& [index, caption] : QList<QPair<int, QString>>{{41, QStringLiteral("Edit")}, {42, QStringLiteral("Delete")},
                                                                   {43, QStringLiteral("Change")}, {44, QStringLiteral("Cancel")},
                                                                   {45, QStringLiteral("Exit")}})
        middle->addWidget(commandButton(m_fraMiddle, index, caption));
    // m_edit and m_fraQSO point to the same frame: the first is used for its fields, the second
    // for showing and hiding.
    m_edit = new LogQsoEditFrame(m_session, m_fraDisplay);
    m_fraQSO = m_edit;
    m_fraQSO->hide();
    connect(m_edit, &LogQsoEditFrame::fieldChanged, this, [this] { updateEditButtons(); });
    connect(m_edit, &LogQsoEditFrame::stepRequested, this, [this](int direction) { stepQso(direction); });
    // The frame's cancel goes the same way as button 44, so the busy test in cmdButtons_Click
    // holds for it too.
    connect(m_edit, &LogQsoEditFrame::cancelRequested, this, [this] { cmdButtons_Click(44); });
    m_lblLoadingNeedStatus = new QLabel(m_fraDisplay);
    m_lblLoadingNeedStatus->setObjectName(QStringLiteral("lblLoadingNeedStatus"));
    m_lblLoadingNeedStatus->hide();

    m_fraFunction = new QGroupBox(QStringLiteral("View By:"), m_fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* function = new QGridLayout(m_fraFunction);
    // The numbers are the button indexes that cmdButtons_Click handles; 10 to 17 choose a view, 18
    // to 21 send QSOs to an output.
    const QList<QPair<int, QString>> views = {
        {10, QStringLiteral("Today's QSOs")}, {11, QStringLiteral("Date")},         {12, QStringLiteral("Call")},
        {13, QStringLiteral("State")},        {14, QStringLiteral("County")},       {15, QStringLiteral("Last 90 Days")},
        {16, QStringLiteral("From/To Date")}, {17, QStringLiteral("Year To Date")}, {18, QStringLiteral("Print")},
        {19, QStringLiteral("Write To File")}, {20, QStringLiteral("Export Grid")}, {21, QStringLiteral("Export Full Log")},
    };
    // Four buttons to a row: Print is entry 8, so it lands in row 8 / 4 = 2, column 8 % 4 = 0.
    for (int i = 0; i < views.size(); ++i)
        function->addWidget(commandButton(m_fraFunction, views[i].first, views[i].second), i / 4, i % 4);

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), m_fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QHBoxLayout(m_fraReturn);
    ret->addWidget(commandButton(m_fraReturn, 2, QStringLiteral("Log Entry")));
    ret->addWidget(commandButton(m_fraReturn, 1, QStringLiteral("View/Edit Menu"), QStringLiteral("Press to Return to 'View/Edit' Menu")));
    ret->addWidget(commandButton(m_fraReturn, 0, QStringLiteral("Main Menu"), QStringLiteral("Press to Return to the Main Menu")));

    m_ckbShowHidden = new QCheckBox(QStringLiteral("DEBUG Show Hidden"), m_fraDisplay);
    m_ckbShowHidden->setObjectName(QStringLiteral("ckbShowHidden"));
    connect(m_ckbShowHidden, &QCheckBox::toggled, this, [this] { setUpGridColumns(); });

    m_progress = new UCThinking(m_fraDisplay);
    m_progress->setObjectName(QStringLiteral("ucProgress"));
    m_progress->hide();
    // Brings back the two button frames that the print, export and delete methods hide before they
    // show the progress control.
    connect(m_progress, &UCThinking::finished, this, [this] {
        m_progress->hide();
        showFrames(true, true);
    });

    // The request frame keeps its own height when the grid is hidden and leaves the room free.
    auto* requestRow = new QHBoxLayout;
    requestRow->addStretch(1);
    requestRow->addWidget(m_fraEnterViewRequest, 0, Qt::AlignTop);
    requestRow->addWidget(m_mvMonthView, 0, Qt::AlignTop);
    requestRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignBottom);
    bottom->addWidget(m_ckbShowHidden, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignBottom);
    auto* display = new QVBoxLayout(m_fraDisplay);
    display->addLayout(requestRow);
    display->addWidget(m_fraGrid, 1);
    display->addWidget(m_progress, 0, Qt::AlignCenter);
    display->addWidget(m_lblLoadingNeedStatus, 0, Qt::AlignCenter);
    // The edit frame sits above the QSO frame, centred.
    display->addWidget(m_fraQSO, 0, Qt::AlignHCenter);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);

    // The screen starts with the view and return buttons alone; a request, a filled grid or a
    // selection brings the other frames up later.
    m_fraEnterViewRequest->hide();
    m_mvMonthView->hide();
    m_fraGrid->hide();
    m_fraMiddle->hide();

    // textEdited is sent for the user's typing and not for setText, so writing the upper-case text
    // back does not call this handler again.
    connect(m_txtCallView, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText puts the cursor at the end. The position is saved and restored so that a
            // letter typed in the middle of a call does not throw the user out of place.
            const int cursor = m_txtCallView->cursorPosition();
            m_txtCallView->setText(upper);
            m_txtCallView->setCursorPosition(cursor);
        }
    });
    // textChanged, unlike textEdited, is also sent when the calendar writes a date, so the OK
    // button follows both ways of filling a field.
    for (QLineEdit* e : {m_txtCallView, m_txtDateView, m_txtFromDateView, m_txtToDateView})
        connect(e, &QLineEdit::textChanged, this, [this] { checkViewRequest(); });
    // Typing makes it a new date, so an error may be told again. The flag is also cleared when a
    // request is opened.
    connect(m_txtToDateView, &QLineEdit::textEdited, this, [this] { m_toDateReported = false; });
    // For a county request, a change of state refills the counties from that state and shows the
    // county fields once a state has been entered. A plain state request skips this part and just
    // checks whether OK may show.
    connect(m_cmbStateView, &QComboBox::currentTextChanged, this, [this] {
        if (m_viewKind == KindCounty) {
            // Clearing and filling would otherwise send a text change for the county and run
            // checkViewRequest on a half-filled list; the check is made once at the end instead.
            const QSignalBlocker quiet(m_cmbCountyView);
            m_cmbCountyView->clear();
            for (const CountyListItem& c : PickLists::Counties(m_session, m_cmbStateView->currentText().trimmed(), 0))
                m_cmbCountyView->addItem(c.text, c.countyId);
            // No county is preselected, so OK stays hidden until the user picks one. The id stored
            // with the item is what runRequest reads later.
            m_cmbCountyView->setCurrentIndex(-1);
            const bool stateChosen = !m_cmbStateView->currentText().trimmed().isEmpty();
            m_lblEnterCounty->setVisible(stateChosen);
            m_cmbCountyView->setVisible(stateChosen);
        }
        checkViewRequest();
    });
    connect(m_cmbCountyView, &QComboBox::currentTextChanged, this, [this] { checkViewRequest(); });
    m_model->setRowsSelectable(true);
    // Selecting or releasing rows updates the count text and, through updateButtons, makes the QSO
    // frame with Edit and Delete appear or vanish.
    connect(m_model, &LogGridModel::selectionChanged, this, [this] {
        m_lblGridCount->setText(m_model->selectionCountText());
        updateButtons();
    });
}

// Gives the screen its role name and an empty grid. What depends on the role's rules is set in
// Form_Activate, which can run again whenever the screen comes back.
void frmViewEditPrintLog::Form_Load()
{
    m_fraQSO->hide();
    m_fraMiddle->hide();
    setWindowTitle(m_shared->role);
    m_lblScreenName->setText(m_shared->role);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    m_model->clear();
}

// Fills both filter lists afresh and puts them on entry 0, the same entry that the two All
// buttons, 33 and 34, go back to.
void frmViewEditPrintLog::fillFilters()
{
    // The refill is not a choice by the user, so the combos keep quiet while their lists are
    // emptied and filled.
    const QSignalBlocker quietBand(m_cmbFilterBand);
    const QSignalBlocker quietMode(m_cmbFilterMode);
    m_cmbFilterBand->clear();
    m_cmbFilterBand->addItems(PickLists::Bands(m_session, true));
    m_cmbFilterMode->clear();
    for (const PickItem& m : PickLists::Modes(ModeLists::of(m_session).modes.colModes().listItems(), QLatin1String(FormName), true))
        m_cmbFilterMode->addItem(m.text, m.data);
    m_cmbFilterBand->setCurrentIndex(0);
    m_cmbFilterMode->setCurrentIndex(0);
}

// Sets the screen up for the role in m_shared. The screen name label must be written early,
// because updateButtons, cmdButtons_Click and the exports read the role back from it.
// setUpReturnButtons comes last, as it may start a view at once, and that needs the filters filled
// and the frames in place.
void frmViewEditPrintLog::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    m_mvMonthView->hide();
    m_colours->ApplyColor(this);
    const QString role = m_shared->role;
    setWindowTitle(role);
    m_lblScreenName->setText(role);
    if (QAction* help = helpScreenAction())
        help->setText(QStringLiteral("This Screen - ") + role);
    m_fraQSO->hide();
    m_fraMiddle->hide();
    m_progress->hide();
    const LogRoles::Rules rules = LogRoles::rulesFor(role);
    // An export role has no editing, so its rows cannot be selected, and updateButtons keeps the
    // QSO frame hidden for it as well.
    m_model->setRowsSelectable(!rules.exportRole);
    // The full log export does not depend on a filled grid, so its button is set here by role
    // alone and not in updateButtons.
    m_buttons.value(21)->setVisible(rules.exportRole);
    fillFilters();
    if (!rules.button1Caption.isEmpty()) {
        m_buttons.value(1)->setText(rules.button1Caption);
        m_buttons.value(1)->setToolTip(rules.button1ToolTip);
    }
    m_ckbShowHidden->setVisible(m_session.testMode());
    markDefault(m_buttons.value(1));
    m_buttons.value(1)->setFocus();
    m_fraFunction->setTitle(QStringLiteral("View By:"));
    showFrames(true, true);
    setUpReturnButtons();
}

// A start button of 0 means that no view is to be opened. Any other number shows the return button
// with its caption and presses that button for the user: 12, for example, opens the request for a
// call.
void frmViewEditPrintLog::setUpReturnButtons()
{
    QPushButton* logEntry = m_buttons.value(2);
    if (m_shared->startButton != 0) {
        logEntry->setText(m_shared->returnCaption);
        logEntry->show();
        cmdButtons_Click(m_shared->startButton);
    } else {
        logEntry->hide();
        showFrames(true, true);
    }
}

// Sets the two button frames, then lets updateButtons work out the rest, so callers must bring
// m_busy, m_editOpen, m_deleting and the grid frame up to date before they call it.
void frmViewEditPrintLog::showFrames(bool goTo, bool function)
{
    m_fraReturn->setVisible(goTo);
    m_fraFunction->setVisible(function);
    updateButtons();
}

void frmViewEditPrintLog::updateButtons()
{
    // Which output buttons show follows the role and whether a grid is shown.
    const bool exportRole = LogRoles::isExportRole(m_lblScreenName->text());
    // isHidden tells whether the frame itself was hidden, whereas isVisible would also be false
    // while the whole screen is not yet on display.
    const bool gridShown = !m_fraGrid->isHidden() && m_model->qsoCount() > 0;
    m_buttons.value(18)->setVisible(gridShown && !exportRole);
    m_buttons.value(19)->setVisible(gridShown && !exportRole);
    m_buttons.value(20)->setVisible(gridShown && exportRole);
    // The QSO frame needs a role that may edit, no delete under way, and either an open edit or a
    // shown grid with a selected row. With five QSOs listed and none selected it stays hidden; an
    // open edit keeps it up regardless of the selection.
    m_fraMiddle->setVisible(!exportRole && ((gridShown && m_model->selection().selectedRows().size() > 0) || m_editOpen) && !m_deleting);
    updateEditButtons();
}

// Walks through the whole button map so that the previous default loses its mark when a new one
// gets it. The italic caption shows the user which button is the default.
void frmViewEditPrintLog::markDefault(QPushButton* button)
{
    for (QPushButton* b : std::as_const(m_buttons)) {
        b->setDefault(b == button);
        QFont f = b->font();
        f.setItalic(b == button);
        b->setFont(f);
    }
}

// The one place where buttons act: clicks, the start button of setUpReturnButtons and the edit
// frame's cancel come through here. While m_busy is set the press is dropped, as a print, export,
// change or delete is then working on the same list and grid.
void frmViewEditPrintLog::cmdButtons_Click(int index)
{
    if (m_busy)
        return;
    // Once a button has been pressed, a later focus change just shows the calendar and no longer
    // writes today's date over what the user entered. showLogViewRequest sets the flag again after
    // this point.
    m_calendarArmed = false;
    const LogRoles::Rules rules = LogRoles::rulesFor(m_lblScreenName->text());
    // Indexes 0 to 2 leave the screen, 10 to 17 choose a view, 18 to 21 print or export, 30 to 34
    // belong to the request frame and 41 to 45 to editing.
    switch (index) {
    case 0: unload(QStringLiteral("frmMainMenu")); break;
    case 1:
        if (!rules.button1Opens.isEmpty())
            unload(rules.button1Opens);
        break;
    case 2:
        if (!m_shared->returnForm.isEmpty())
            unload(m_shared->returnForm);
        break;
    // Needs no input, so it runs without the request frame, and band and mode keep the values a
    // new LogViewRequest starts with. The same holds for 15 and 17.
    case 10: {
        LogViewRequest r;
        r.kind = LogViewRequest::Today;
        runView(r);
        break;
    }
    case 11: showLogViewRequest(KindDate); break;
    case 12: showLogViewRequest(KindCall); break;
    case 13: showLogViewRequest(KindState); break;
    case 14: showLogViewRequest(KindCounty); break;
    case 15: {
        LogViewRequest r;
        r.kind = LogViewRequest::Last90Days;
        runView(r);
        break;
    }
    case 16: showLogViewRequest(KindFromTo); break;
    case 17: {
        LogViewRequest r;
        r.kind = LogViewRequest::YearToDate;
        runView(r);
        break;
    }
    case 18: printLog(); break;
    case 19: writeTextFile(); break;
    case 20: exportGrid(); break;
    case 21: exportWholeLog(); break;
    case 30: runRequest(); break;
    case 31:
        // The main window's Help, This Screen opens this screen's page.
        if (QAction* help = helpScreenAction())
            help->trigger();
        break;
    // Drops the request and gives the grid back, which showLogViewRequest had disabled. showFrames
    // comes last, so the QSO frame returns if rows are still selected from before.
    case 32:
        m_fraEnterViewRequest->hide();
        m_mvMonthView->hide();
        m_fraMiddle->hide();
        m_grid->setEnabled(true);
        showFrames(true, true);
        break;
    case 41: LoadQSOForEdit(); break;
    case 42: DeleteSelectedQSOs(); break;
    case 43: ChangeQSOs(); break;
    // Cancel reads the selected QSOs from the database again. That discards the typed changes and
    // renews the snapshot, so Change and Cancel disappear while the edit frame stays open; button
    // 45 is the one that closes it.
    case 44: LoadQSOForEdit(); break;
    case 45: closeEdit(); break;
    case 33: m_cmbFilterBand->setCurrentIndex(0); break;
    case 34: m_cmbFilterMode->setCurrentIndex(0); break;
    default: break;
    }
}

// Prepares the request frame for one kind of view: hide the fields, empty the dates and call, show
// what this kind needs, then let checkViewRequest decide on OK.
void frmViewEditPrintLog::showLogViewRequest(int kind)
{
    // Must be set before the fields change, since the state combo's handler and checkViewRequest
    // choose what to do by it.
    m_viewKind = kind;
    for (QLabel* l : std::as_const(m_labels))
        l->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtCallView, m_txtDateView, m_txtFromDateView, m_txtToDateView,
                                                       m_lblEnterState, m_lblEnterCounty, m_cmbStateView, m_cmbCountyView,
                                                       m_optCounty[0], m_optCounty[1], m_buttons.value(30)})
        w->hide();
    for (QLineEdit* e : {m_txtCallView, m_txtDateView, m_txtFromDateView, m_txtToDateView}) {
        // Without the blocker each clear would run checkViewRequest on a frame that is only half
        // set up.
        const QSignalBlocker quiet(e);
        e->clear();
    }
    m_toDateReported = false;
    const QString format = m_session.commonValues().shortDateFormat;
    switch (kind) {
    case KindCall:
        m_labels.value(51)->show();
        m_txtCallView->show();
        m_fraEnterViewRequest->setTitle(QStringLiteral("Enter Call"));
        m_txtCallView->setFocus();
        break;
    case KindState:
    case KindCounty: {
        // The state handler stays silent during the refill, so the county fields remain hidden
        // until the user enters a state. The blocker ends with this case's block.
        const QSignalBlocker quiet(m_cmbStateView);
        m_cmbStateView->clear();
        m_cmbStateView->addItems(PickLists::States(m_session, false, false, false));
        m_cmbStateView->setCurrentIndex(-1);
        m_lblEnterState->show();
        m_cmbStateView->show();
        if (kind == KindCounty) {
            m_optCounty[0]->show();
            m_optCounty[1]->show();
            m_optCounty[0]->setChecked(true);
            m_cmbCountyView->clear();
        }
        m_fraEnterViewRequest->setTitle(kind == KindState ? QStringLiteral("Enter State") : QStringLiteral("Enter State and County"));
        m_cmbStateView->setFocus();
        break;
    }
    case KindDate:
        m_labels.value(52)->show();
        m_txtDateView->show();
        m_fraEnterViewRequest->setTitle(QStringLiteral("Enter Date - ") + format);
        break;
    case KindFromTo:
        m_labels.value(53)->show();
        m_labels.value(54)->show();
        m_txtFromDateView->show();
        m_txtToDateView->show();
        m_fraEnterViewRequest->setTitle(QStringLiteral("Enter From/To Dates - '") + format + QLatin1Char('\''));
        break;
    default: break;
    }
    // The old rows must not be clicked while a request is open. Cancel enables the grid again, and
    // so does runView when it has read the new view.
    m_grid->setEnabled(false);
    m_fraEnterViewRequest->show();
    m_fraReturn->hide();
    m_fraFunction->hide();
    m_fraMiddle->hide();
    if (kind == KindDate || kind == KindFromTo) {
        // Must come before showMonthView, which writes today's date and sets its target only when
        // armed. Giving From Date the focus then calls showMonthView(1) a second time through
        // eventFilter, with the same result.
        m_calendarArmed = true;
        showMonthView(kind == KindDate ? 0 : 1);
        (kind == KindDate ? m_txtDateView : m_txtFromDateView)->setFocus();
    }
    checkViewRequest();
}

// Shows the calendar and, when armed, presets today. The target says which field a click on a day
// fills: 0 is Date, 1 is From Date and 2 is To Date.
void frmViewEditPrintLog::showMonthView(int target)
{
    m_mvMonthView->show();
    if (!m_calendarArmed)
        return;
    m_calendarTarget = target;
    // Today is the UTC day, as in the other date checks of this screen. At 20:00 in a zone five
    // hours behind UTC it is already 01:00 of the next day, and that next day is preset.
    const QDate today = m_session.clock().nowUtc().date();
    m_mvMonthView->setSelectedDate(today);
    m_mvMonthView->setCurrentPage(today.year(), today.month());
    const QString text = clsMonthView::DateText(today, m_session.commonValues().shortDateFormat);
    if (target == 2) {
        m_txtToDateView->setText(text);
        m_txtToDateView->selectAll();
    } else {
        // A request shows one of these two fields at most, so both can be filled without asking
        // which one is in use.
        m_txtDateView->setText(text);
        m_txtFromDateView->setText(text);
    }
}

// Puts the clicked day into the field chosen by showMonthView. A day after the current UTC day is
// refused with a message: the calendar goes back to today and the field keeps its text. Today
// itself is accepted.
void frmViewEditPrintLog::mvMonthView_Click(const QDate& day)
{
    const QDate utcToday = m_session.clock().nowUtc().date();
    if (day > utcToday) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Date: '") + monthDayYear(day) + QLatin1Char('\''),
                                Prompt::Icon::Exclamation);
        m_mvMonthView->setSelectedDate(utcToday);
        return;
    }
    const QString text = clsMonthView::DateText(day, m_session.commonValues().shortDateFormat);
    switch (m_calendarTarget) {
    case 0: m_txtDateView->setText(text); break;
    case 1: m_txtFromDateView->setText(text); break;
    default: m_txtToDateView->setText(text); break;
    }
}

// Returns true when the request may go on. An error is told once, the focus goes back to To Date
// with its text selected, and the result is false.
bool frmViewEditPrintLog::txtToDateView_Validate()
{
    // The same entry can be checked on leaving the field and again on OK; this keeps the user from
    // getting the same message twice.
    if (m_toDateReported)
        return true;
    const QString error = LogViews::toDateError(m_txtFromDateView->text(), m_txtToDateView->text(), m_session.commonValues().shortDateFormat,
                                                m_session.clock().nowUtc().date());
    if (error.isEmpty())
        return true;
    m_session.prompt().tell(m_session.appTitle(), error, Prompt::Icon::Exclamation);
    m_toDateReported = true;
    m_txtToDateView->setFocus();
    m_txtToDateView->selectAll();
    return false;
}

// Shows OK only when the fields of the current request kind are complete. It runs after each
// change of a field, so it must stay cheap and must not show messages; those are left to
// txtToDateView_Validate.
void frmViewEditPrintLog::checkViewRequest()
{
    QPushButton* ok = m_buttons.value(30);
    const QString format = m_session.commonValues().shortDateFormat;
    const QDate utcToday = m_session.clock().nowUtc().date();
    const auto validDate = [&](const QLineEdit* e) { return LogViews::requestDate(e->text(), format, utcToday).isValid(); };
    bool complete = false;
    switch (m_viewKind) {
    case KindCall: complete = !m_txtCallView->text().trimmed().isEmpty(); break;
    case KindState: complete = !m_cmbStateView->currentText().trimmed().isEmpty(); break;
    // Text alone is not enough for a county: runRequest takes the id from the current item, and
    // typed text without an item would have none.
    case KindCounty:
        complete = !m_cmbStateView->currentText().trimmed().isEmpty() && m_cmbCountyView->currentIndex() >= 0
            && !m_cmbCountyView->currentText().trimmed().isEmpty();
        break;
    case KindDate: complete = validDate(m_txtDateView); break;
    case KindFromTo:
        // A To date before the From date is no complete request either.
        complete = validDate(m_txtFromDateView) && validDate(m_txtToDateView)
            && LogViews::toDateError(m_txtFromDateView->text(), m_txtToDateView->text(), format, utcToday).isEmpty();
        break;
    default: break;
    }
    // An incomplete request hides OK but leaves the default mark where it was.
    ok->setVisible(complete);
    if (complete)
        markDefault(ok);
}

// Turns the fields into a LogViewRequest and runs it. The checks for complete input were made by
// checkViewRequest, without which OK is not shown; just the To date is checked again here, as it
// has a message of its own.
void frmViewEditPrintLog::runRequest()
{
    if (m_viewKind == KindFromTo && !txtToDateView_Validate())
        return;
    const QString format = m_session.commonValues().shortDateFormat;
    const QDate utcToday = m_session.clock().nowUtc().date();
    LogViewRequest r;
    // The filters apply to whichever request kind follows, so they are read before the switch.
    r.band = m_cmbFilterBand->currentText();
    r.mode = m_cmbFilterMode->currentText();
    switch (m_viewKind) {
    case KindCall:
        r.kind = LogViewRequest::Call;
        r.call = m_txtCallView->text().trimmed();
        break;
    case KindState:
        r.kind = LogViewRequest::State;
        r.state = m_cmbStateView->currentText().trimmed();
        break;
    case KindCounty:
        r.kind = LogViewRequest::County;
        r.state = m_cmbStateView->currentText().trimmed();
        r.countyId = m_cmbCountyView->currentData().toLongLong();
        r.countyName = m_cmbCountyView->currentText().trimmed();
        r.myCounty = m_optCounty[1]->isChecked();
        break;
    case KindDate:
        r.kind = LogViewRequest::Date;
        // The date goes along both as typed and parsed: printView passes the text on, while the
        // parsed date is there for the view itself.
        r.dateText = m_txtDateView->text();
        r.date = LogViews::requestDate(r.dateText, format, utcToday);
        break;
    case KindFromTo:
        r.kind = LogViewRequest::FromToDate;
        r.dateText = m_txtFromDateView->text();
        r.toDateText = m_txtToDateView->text();
        r.date = LogViews::requestDate(r.dateText, format, utcToday);
        r.toDate = LogViews::requestDate(r.toDateText, format, utcToday);
        break;
    default: return;
    }
    // The frame is hidden before the view runs. A To Date field that loses the focus after that is
    // not checked again, because eventFilter asks for a visible frame.
    m_fraEnterViewRequest->hide();
    m_mvMonthView->hide();
    runView(r);
}

// Runs a view and shows its QSOs in the grid, or tells that there are none. LogViews leaves the
// QSOs in the list of LoggingState, and the model is loaded from there, so print and export later
// work on the same list and rows.
void frmViewEditPrintLog::runView(const LogViewRequest& request)
{
    // In test mode the request goes to the printer instead, and the list and grid are not touched.
    if (m_session.testMode()) {
        printView(request);
        return;
    }
    m_fraFunction->hide();
    m_fraGrid->hide();
    // The old rows are let go before the list behind them is filled anew.
    m_model->clear();
    LogViewResult result;
    {
        // The block ends the hourglass before the message for an empty result can open.
        WaitCursor hourglass;
        result = LogViews(m_session).run(request, m_shared->view);
    }
    m_grid->setEnabled(true);
    if (result.count > 0) {
        m_model->load(LoggingState::of(m_session).qsoList(), m_session.commonValues().shortDateFormat);
        // Must follow the load, because the column widths are measured on the rows now in the
        // model.
        setUpGridColumns();
        m_lbxRename->setVisible(m_model->rows().showsRenameNote());
        m_lblRecordCount->setText(m_model->rows().recordCountText());
        m_lblGridCount->setText(m_model->selectionCountText());
        // The frame must be shown before showFrames runs, as updateButtons offers Print and the
        // exports only for a grid that is not hidden.
        m_fraGrid->show();
    } else {
        if (!result.emptyMessage.isEmpty())
            m_session.prompt().tell(m_session.appTitle(), result.emptyMessage);
        m_fraMiddle->hide();
    }
    showFrames(true, true);
}

// Applies the column rules to the grid. It runs after a load and whenever the Show Hidden box is
// switched.
void frmViewEditPrintLog::setUpGridColumns()
{
    const QList<GridRules::Column> columns = GridRules::QsoGridColumns(m_session.testMode());
    const bool showHidden = m_ckbShowHidden->isChecked();
    for (int c = 0; c < columns.size(); ++c) {
        // A rule width of 0 marks a hidden column. With the box ticked such a column gets 2000
        // twips and appears; unticked it stays 0 and is hidden. A column with a width of its own,
        // say 900, keeps it in both cases.
        const int twips = columns[c].widthTwips == 0 && showHidden ? 2000 : columns[c].widthTwips;
        m_grid->setColumnHidden(c, twips == 0);
        if (twips > 0) {
            // At least the width the titles and the rows in view need in this font.
            m_grid->resizeColumnToContents(c);
            // The rule width is a lower limit: a column measured at 80 pixels with a rule of 60
            // stays at 80, and one measured at 40 grows to 60.
            m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), GridRules::ToPixels(twips)));
        }
    }
}

// Row 0 sorts and the rows from 1 select. Clicks are ignored while a task runs, since sorting or
// selecting would change the rows that the task is reading.
void frmViewEditPrintLog::msgQSOGrid_Click(int gridRow, int column, Qt::KeyboardModifiers modifiers)
{
    if (m_progress->isVisible() || m_busy)
        return;
    if (gridRow == 0) {
        WaitCursor hourglass;
        m_model->click(0, column);
        return;
    }
    // The keys held at the click decide how it selects.
    modifiers.testFlag(Qt::ControlModifier) ? m_model->keyDown(GridRowSelection::CtrlKey) : m_model->keyUp(GridRowSelection::CtrlKey);
    // Both key states are set at each click, pressed or released, so that a key held at an earlier
    // click cannot act on this one.
    modifiers.testFlag(Qt::ShiftModifier) ? m_model->keyDown(GridRowSelection::ShiftKey) : m_model->keyUp(GridRowSelection::ShiftKey);
    m_model->click(gridRow);
}

// Copies the QSOs of the list into the temporary log table and then opens the log viewer. Buttons
// and grid are off in the meantime, and the lines that restore them stand after the catch, so they
// also run when the fill fails.
void frmViewEditPrintLog::printLog()
{
    const colQSO& list = LoggingState::of(m_session).qsoList();
    m_busy = true;
    showFrames(false, false);
    m_grid->setEnabled(false);
    m_progress->setThinkingCaption(QStringLiteral("Building Contact List"));
    m_progress->show();
    int written = 0;
    try {
        written = TempLogTable(m_session).Fill(list, m_progress);
    } catch (const std::exception& e) {
        // The progress timer is stopped first, so that it does not run on behind the message.
        m_progress->StopTimer();
        m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(e.what()), Prompt::Icon::Critical);
    }
    m_progress->hide();
    m_grid->setEnabled(true);
    m_busy = false;
    showFrames(true, true);
    // After an exception the count is still 0, so the viewer is not opened on a table that could
    // not be filled.
    if (written > 0)
        m_services.viewLog();
}

// The test mode counterpart of the grid: it hands the request's search value to the print book and
// starts the print by the name of the view. The first three kinds have no value to pass.
void frmViewEditPrintLog::printView(const LogViewRequest& request)
{
    // The print book works on a reference to this printer. The printer is declared first, so it is
    // destroyed last and outlives the book.
    std::unique_ptr<PrinterDevice> printer = m_services.makePrinter();
    clsPrintBook print(m_session, *printer);
    QString kind;
    switch (request.kind) {
    case LogViewRequest::Today: kind = QStringLiteral("Today QSOs"); break;
    case LogViewRequest::Last90Days: kind = QStringLiteral("Last 90 Days"); break;
    case LogViewRequest::YearToDate: kind = QStringLiteral("Year To Date"); break;
    case LogViewRequest::Call:
        print.setLogByCall(request.call);
        kind = QStringLiteral("Call");
        break;
    case LogViewRequest::State:
        print.setLogByState(request.state);
        kind = QStringLiteral("State");
        break;
    case LogViewRequest::County:
        print.setLogByCountyID(QString::number(request.countyId));
        kind = QStringLiteral("County");
        break;
    case LogViewRequest::Date:
        print.setLogByDate(request.dateText);
        kind = QStringLiteral("Date");
        break;
    case LogViewRequest::FromToDate:
        print.setLogFromDate(request.dateText);
        print.setLogToDate(request.toDateText);
        kind = QStringLiteral("From To Date");
        break;
    }
    try {
        WaitCursor hourglass;
        print.Log(kind);
    } catch (const std::exception& e) {
        m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(e.what()), Prompt::Icon::Critical);
    }
    showFrames(true, true);
}

// Writes the rows of the grid, in their present order, to a text file. m_busy and the disabled
// grid keep those rows from being sorted or reloaded while the writer reads them.
void frmViewEditPrintLog::writeTextFile()
{
    const QString call = m_session.currentCall();
    const QString file = QStringLiteral("Text File - ") + call;
    m_busy = true;
    showFrames(false, false);
    m_grid->setEnabled(false);
    // The title row counts as a row but is no record: 26 rows mean 25 records for the progress
    // control.
    const int records = m_model->rows().rowCount() - 1;
    m_progress->setThinkingCaption(QStringLiteral("Creating Text File: '") + file + QStringLiteral("'.txt"));
    m_progress->setTaskCaption(QStringLiteral("Writing to: '") + file + QStringLiteral("'.txt"));
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(records);
    m_progress->show();
    ExportResult result;
    {
        WaitCursor hourglass;
        clsWriteTextFile writer(m_session, *m_progress);
        // The writer gets a pointer to the model's own rows and not a copy, so the model must stay
        // as it is until WriteFile returns.
        writer.setLogGrid(&m_model->rows());
        result = writer.WriteFile(m_shared->view.exportDescription);
    }
    m_progress->hide();
    m_grid->setEnabled(true);
    m_busy = false;
    showFrames(true, true);
    // A failure or a Cancel was told by the export itself.
    if (!result.completed)
        return;
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Exported \n") + QString::number(result.records) +
                                                      QStringLiteral(" Records\nTo:\n'") + file + QStringLiteral(".txt'"));
    m_session.prompt().tell(m_session.appTitle(),
                            QStringLiteral("Set printer to 'Landscape'\nSet printer 'Left' and 'Right' margins as narrow as possible"));
}

// Tells the user where an export went. An empty database file stands for an ADIF export, which is
// reported with its path; otherwise the file name without its folder and the table are named.
void frmViewEditPrintLog::exportDone(const ExportResult& result, const QString& databaseFile)
{
    const QString call = m_session.currentCall();
    QString text = QStringLiteral("Exported \n") + QString::number(result.records) + QStringLiteral(" Records\n");
    // The ADIF file as written, so the user can find it.
    if (databaseFile.isEmpty())
        text += QStringLiteral("to: ") + QDir::toNativeSeparators(result.path);
    else
        text += QStringLiteral("To Database: '") + QFileInfo(databaseFile).fileName() + QStringLiteral("'\nTable: 'Log - ") + call
            + QLatin1Char('\'');
    m_session.prompt().tell(m_session.appTitle(), text);
}

// Exports the rows shown in the grid: as ADIF when that is the role, for another role into a
// database table. Button 20, which leads here, shows for export roles only.
void frmViewEditPrintLog::exportGrid()
{
    const QString role = m_lblScreenName->text();
    const QString call = m_session.currentCall();
    m_busy = true;
    showFrames(false, false);
    m_grid->setEnabled(false);
    const int records = m_model->rows().rowCount() - 1;
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(records);
    m_progress->show();
    ExportResult result;
    QString databaseFile;
    {
        WaitCursor hourglass;
        if (role.compare(LogRoles::ExportAdif, Qt::CaseInsensitive) == 0) {
            m_progress->setTaskCaption(QStringLiteral("Writing to: ") + call + QStringLiteral(".adi "));
            clsADIF adif(m_session, *m_progress);
            adif.setLogGrid(&m_model->rows());
            result = adif.ExportGrid(m_shared->view.exportDescription);
        } else {
            m_progress->setThinkingCaption(QStringLiteral("Creating To Table: 'Log - ") + call + QLatin1Char('\''));
            m_progress->setTaskCaption(QStringLiteral("Writing To Table"));
            clsAccess access(m_session, *m_progress);
            access.setLogGrid(&m_model->rows());
            result = access.ExportGrid();
            // The name has to be fetched before the block ends, as the exporter is gone after it.
            // A name left empty later tells exportDone that this was an ADIF export.
            databaseFile = access.strExportDatabase();
        }
    }
    m_progress->hide();
    m_grid->setEnabled(true);
    m_busy = false;
    showFrames(true, true);
    // A failure or a Cancel was told by the export itself.
    if (result.completed)
        exportDone(result, databaseFile);
}

// Exports the whole log, not the view. clsQSO first loads it into the list of LoggingState, in
// place of the QSOs the grid was filled from, and the exporter then reads that list.
void frmViewEditPrintLog::exportWholeLog()
{
    const QString role = m_lblScreenName->text();
    const QString call = m_session.currentCall();
    const bool adifExport = role.compare(LogRoles::ExportAdif, Qt::CaseInsensitive) == 0;
    m_busy = true;
    showFrames(false, false);
    m_grid->setEnabled(false);
    if (adifExport) {
        // The shared view description now speaks of the full log, replacing that of the last view,
        // and the ADIF export is given it below.
        m_shared->view.viewCaption = call;
        m_shared->view.exportDescription = QStringLiteral("Full Log for: ") + call + QStringLiteral("\nBand: All\nMode: All");
        m_progress->setThinkingCaption(QStringLiteral("Creating ADIF Full Log"));
    } else {
        m_progress->setThinkingCaption(QStringLiteral("Creating Table: 'Log - ") + call + QLatin1Char('\''));
    }
    m_progress->show();
    ExportResult result;
    QString databaseFile;
    {
        WaitCursor hourglass;
        clsQSO loader;
        loader.setUserControl(m_progress);
        // Started before the load so that the user sees activity while the log is being read and
        // the number of records is not yet known.
        m_progress->StartTimer();
        const bool loaded = loader.GetFullLog(m_session);
        const colQSO& list = LoggingState::of(m_session).qsoList();
        if (loaded) {
            m_progress->setTaskCaption(adifExport ? QStringLiteral("Writing to: ") + call + QStringLiteral(".adi ")
                                                  : QStringLiteral("Writing To Table"));
            m_progress->setTask(QString::number(list.Count())
                                + (adifExport ? QStringLiteral(" Record - Step 3 of 3") : QStringLiteral(" Records - Step 3 of 3")));
            m_progress->setCountCaption(QStringLiteral("Record Number:"));
            m_progress->setProgressMin(0);
            m_progress->setProgressMax(list.Count());
            if (adifExport) {
                clsADIF adif(m_session, *m_progress);
                result = adif.ExportFullLog(list, m_shared->view.exportDescription);
            } else {
                clsAccess access(m_session, *m_progress);
                result = access.ExportFullLog(list);
                databaseFile = access.strExportDatabase();
            }
        } else {
            // No exporter runs on this path, so the timer started for the load is stopped here.
            m_progress->StopTimer();
        }
    }
    m_progress->hide();
    // The grid still shows the view while the list holds the whole log: it stays disabled.
    m_busy = false;
    showFrames(true, true);
    if (result.completed)
        exportDone(result, databaseFile);
}

// Leaves the screen for a chosen one. Target and flag must be set before UnloadScreen, because
// closeEvent reads them to decide what opens next.
void frmViewEditPrintLog::unload(const QString& opens)
{
    m_unloadOpens = opens;
    m_unloadChosen = true;
    m_progress->hide();
    UnloadScreen(this);
}

// Reacts to focus changes of the buttons, date fields and filter combos without consuming them:
// the event still goes on to the base class, so the widgets behave as usual.
bool frmViewEditPrintLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The key lookup falls back to -1 because 0 is a real index, that of the Main Menu button.
        if (auto* b = qobject_cast<QPushButton*>(watched); b && m_buttons.key(b, -1) >= 0)
            markDefault(b);
        else if (watched == m_txtToDateView)
            showMonthView(2);
        else if (watched == m_txtFromDateView)
            showMonthView(1);
        else if (watched == m_cmbFilterBand || watched == m_cmbFilterMode)
            m_mvMonthView->hide();
    } else if (event->type() == QEvent::FocusOut && watched == m_txtToDateView && m_viewKind == KindFromTo
               && m_fraEnterViewRequest->isVisible()) {
        // The result is not needed here, as the method itself puts the focus back into the field
        // on an error. The test for a visible frame matters because m_viewKind keeps its value
        // after the request is closed.
        txtToDateView_Validate();
    }
    return QWidget::eventFilter(watched, event);
}

void frmViewEditPrintLog::keyPressEvent(QKeyEvent* event)
{
    QPushButton* del = m_buttons.value(42);
    // isVisibleTo also takes the QSO frame around the button into account, so the key works only
    // when Delete is on offer, which means that rows are selected. While an edit is open the key
    // must not delete the QSO being edited.
    if (event->key() == Qt::Key_Delete && del && del->isVisibleTo(this) && !m_editOpen) {
        DeleteSelectedQSOs();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs however the window is closed. After unload the chosen screen opens; when the window is
// closed in another way, the role's own rule names the screen. An empty name opens nothing.
void frmViewEditPrintLog::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    const QString opens = m_unloadChosen ? m_unloadOpens : LogRoles::rulesFor(m_lblScreenName->text()).unloadOpens;
    if (!opens.isEmpty() && m_services.showScreen)
        m_services.showScreen(opens);
    event->accept();
}

// --- Editing and deleting ---

namespace {

void setItalic(QPushButton* button, bool on)
{
    QFont f = button->font();
    f.setItalic(on);
    button->setFont(f);
}

// The needs load lists each book on the screen's status label.
class StatusLabel : public NeedsLoadStatus
{
public:
    // The label is borrowed, not owned, so it must outlive this object; DeleteSelectedQSOs makes
    // the object on its stack around a label of the screen.
    explicit StatusLabel(QLabel* label) : m_label(label) {}
    void clear() override { m_label->clear(); }
    void addLine(const QString& line) override
    {
        // Each line takes the place of the one before, so the label shows the latest line and not
        // a growing list.
        m_label->setText(line);
        // The load runs in the window's own thread, so the label would not be repainted without
        // this. User input is left out, or a click could start another action in the middle of the
        // delete.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* m_label;
};

RecentQsoGrid* recentRows()
{
    // The fixed-station screen keeps recent rows while it is open.
    for (QWidget* w : QApplication::allWidgets()) {
        // The grid belongs to the fixed-station screen, so the pointer holds only while that
        // screen exists; it is fetched anew for each change or delete. Null means that no such
        // screen is there.
        if (auto* fixed = qobject_cast<frmLogEntryFixed*>(w))
            return &fixed->recentQsos();
    }
    return nullptr;
}

} // namespace

// Takes a grid row counted from 1, as the selection gives it, and not a view row counted from 0.
qint64 frmViewEditPrintLog::qsoIdOfRow(int gridRow) const
{
    return m_model->rows().qsoId(gridRow);
}

// Switches the QSO frame between two states. With no edit open it offers Edit and Delete. With an
// edit open it offers Exit, and Change and Cancel join it as soon as a field differs from the
// snapshot.
void frmViewEditPrintLog::updateEditButtons()
{
    if (m_buttons.isEmpty() || !m_buttons.value(41))
        return;
    QPushButton* edit = m_buttons.value(41);
    QPushButton* del = m_buttons.value(42);
    QPushButton* change = m_buttons.value(43);
    QPushButton* cancel = m_buttons.value(44);
    QPushButton* exit = m_buttons.value(45);
    if (!m_editOpen) {
        edit->show();
        setItalic(edit, true);
        del->show();
        setItalic(del, false);
        change->hide();
        cancel->hide();
        exit->hide();
        return;
    }
    edit->hide();
    del->hide();
    // Compared by value and not by a flag: a field that is changed and then typed back to its old
    // text counts as unchanged, and Change and Cancel vanish again.
    const bool changed = LogEditFields::Differs(m_snapshot, m_edit->values());
    change->setVisible(changed);
    setItalic(change, changed);
    cancel->setVisible(changed);
    exit->show();
    setItalic(exit, !changed);
}

// Fills the edit frame from the selected QSOs, read afresh from the database. It serves Edit,
// Cancel and stepping alike. With several rows the first one supplies the values, and CommonFields
// works out from the full set which fields they have in common.
void frmViewEditPrintLog::LoadQSOForEdit()
{
    const QList<int> rows = m_model->selection().selectedRows();
    if (rows.isEmpty())
        return;
    QList<LogEditFields::Values> values;
    qint64 hisCounty = 0;
    qint64 myCounty = 0;
    for (int row : rows) {
        const qint64 id = qsoIdOfRow(row);
        clsQSO qso;
        qso.GetQSOInfo(m_session, id);
        SqliteDatabase& db = m_session.logDb();
        const bool qrp = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - QRP] WHERE [QSO ID] = ?"), {id}).toInt() > 0;
        // A row in this table decides first: with one the result is Yes. Without one it is No when
        // BigRig() says Yes, and N/A otherwise.
        const bool bigRigRow = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Big Rig] WHERE [QSO ID] = ?"), {id}).toInt() > 0;
        // "N/A" for a station that is no big rig, else whether this contact counted as one.
        const QString bigRig = qso.BigRig() == QLatin1String("Yes") || bigRigRow ? (bigRigRow ? QStringLiteral("Yes") : QStringLiteral("No"))
                                                                                 : QStringLiteral("N/A");
        LogEditFields::Values v = LogEditFields::ofQso(qso, qrp ? QStringLiteral("Yes") : QStringLiteral("No"), bigRig,
                                                       m_session.commonValues().shortDateFormat);
        // The user's own state and county are looked up by county id. When the id is not in the
        // list, the values from ofQso stay as they are.
        const RecordSet mine = db.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] = ?"),
                                        {qso.CountyIDMine()});
        if (mine.recordCount() > 0) {
            // Moving to the first record changes the record set, which the const result does not
            // allow, hence the copy.
            RecordSet m = mine;
            m.moveFirst();
            v.stateMine = m.text(QStringLiteral("State ID"));
            v.countyMine = m.text(QStringLiteral("County"));
        }
        // The first selected row sets the county ids for the frame and the row from which stepQso
        // counts on.
        if (values.isEmpty()) {
            hisCounty = qso.CountyIDHis();
            myCounty = qso.CountyIDMine();
            m_editRow = row;
        }
        values << v;
    }
    m_edit->load(values.first(), hisCounty, myCounty, LogEditFields::CommonFields(values), rows.size() == 1, qsoIdOfRow(rows.first()));
    // The snapshot is read back from the frame and not taken from the values loaded, so a form
    // that the fields give to a value does not count as a change by the user.
    m_snapshot = m_edit->values();
    m_editOpen = true;
    m_fraQSO->show();
    // The selection must not change during an edit, because ChangeQSOs takes the QSOs to write
    // from it.
    m_grid->setEnabled(false);
    updateButtons();
}

void frmViewEditPrintLog::closeEdit()
{
    m_editOpen = false;
    m_fraQSO->hide();
    m_grid->setEnabled(true);
    updateButtons();
}

// Moves the open edit to the next or previous row. From row 7 with direction -1 it goes to row 6;
// from row 1 it would reach the title row 0, so nothing happens, and the same goes for a step past
// the last QSO.
void frmViewEditPrintLog::stepQso(int direction)
{
    if (m_stepping || !m_editOpen)
        return;
    const int row = m_editRow + direction;
    if (row < 1 || row > m_model->qsoCount())
        return;
    // Keeps a further step request from coming in while the click and the reload are still at
    // work.
    m_stepping = true;
    m_model->click(row);
    // Also moves m_editRow to the newly selected row, from which the next step counts.
    LoadQSOForEdit();
    if (direction > 0)
        m_lblGridCount->setText(QStringLiteral("QSO Count ") + QString::number(m_model->selection().selectedRows().size()));
    m_stepping = false;
}

// Fills the grid again from the list after a change or delete, along with both count texts. When
// no QSO is left the grid frame is hidden, so updateButtons withdraws the outputs too.
void frmViewEditPrintLog::reloadGrid()
{
    colQSO& list = LoggingState::of(m_session).qsoList();
    m_model->load(list, m_session.commonValues().shortDateFormat);
    m_lblRecordCount->setText(m_model->rows().recordCountText());
    m_lblGridCount->setText(m_model->selectionCountText());
    m_fraGrid->setVisible(m_model->qsoCount() > 0);
}

// Checks the edit, writes it to the selected QSOs and brings list and grid into line. A failed
// check leaves the edit open with its values, so the user can correct them.
void frmViewEditPrintLog::ChangeQSOs()
{
    LogEditFields::Values v = m_edit->values();
    const LogEditFields::Shown shown = m_edit->shown();
    QStringList messages = LogEditFields::Validate(v, m_session.clock().nowUtc().date(), m_session.commonValues().shortDateFormat);
    // A hidden date is not written, so it is not checked either.
    if (!shown.date)
        messages.removeIf([](const QString& m) { return m.startsWith(QLatin1String("Invalid Date")); });
    // The messages are told one after another before the method stops, so the user learns of every
    // problem in one go.
    for (const QString& m : std::as_const(messages))
        m_session.prompt().tell(m_session.appTitle(), m, Prompt::Icon::Exclamation);
    if (!messages.isEmpty())
        return;
    // A call must already be in the directory. A hidden call field is not written, so it is not
    // checked.
    if (shown.call && !CountyHunters::IsCallInDirectory(m_session, v.call)) {
        m_session.prompt().tell(m_session.appTitle(), LogQsoEditor::NewCallMessage(v.call), Prompt::Icon::Exclamation);
        m_edit->txtCall()->setFocus();
        m_edit->txtCall()->selectAll();
        return;
    }
    // The edit and the ids are gathered now, while the frame still holds its values and the model
    // its selection; both are changed further down.
    const LogQsoEdit edit = m_edit->edit(m_snapshot);
    QList<qint64> ids;
    for (int row : m_model->selection().selectedRows())
        ids << qsoIdOfRow(row);

    m_fraQSO->hide();
    m_edit->setFieldsEnabled(false);
    // The step listener below lets events through, so the flag has to turn away button presses and
    // grid clicks until the editor has finished.
    m_busy = true;
    LogQsoEditor editor(m_session);
    editor.setRecentRows(recentRows());
    editor.setProgress(m_progress);
    editor.setStepListener([this](int n, int total) {
        m_lblGridCount->setText(QStringLiteral("Editing %1\nof\n%2").arg(n).arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QList<qint64> changed;
    // Notes which QSOs were really written. If the editor stops partway, the loop below still
    // refreshes those and leaves the others alone.
    editor.setDoneListener([&](qint64 id) { changed << id; });
    LogQsoEditor::Outcome outcome;
    {
        WaitCursor hourglass;
        outcome = editor.ChangeQSOs(ids, edit);
    }
    m_busy = false;
    if (!outcome.ok())
        m_session.prompt().tell(m_session.appTitle(), outcome.message, Prompt::Icon::Exclamation);
    // The list's records follow the stored QSOs, so the grid shows them as they now are. The
    // grid shows its rows as they were until it is filled again; it lets go of them first, as
    // the list shares them with it and a change of a shared list copies the whole list.
    m_model->clear();
    colQSO& list = LoggingState::of(m_session).qsoList();
    for (qint64 id : std::as_const(changed)) {
        if (!list.Contains(QString::number(id)))
            continue;
        std::shared_ptr<clsQSO> item = list.Item(QString::number(id));
        // Reads the stored QSO into the list's record. The setters come after it, so that the
        // reload cannot undo them.
        item->GetQSOInfo(m_session, id);
        item->setStateMine(v.stateMine);
        item->setCountyMine(v.countyMine);
        // The value is optional: when it is not part of the edit, the record's QRP setting is left
        // as it stands, and big rig works the same way below.
        if (edit.qrp)
            item->setQRP(*edit.qrp ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (edit.bigRig)
            item->setBigRig(*edit.bigRig ? QStringLiteral("Yes") : QStringLiteral("No"));
        list.Replace(*item);
    }
    m_editOpen = false;
    reloadGrid();
    m_grid->setEnabled(true);
    showFrames(true, true);
    updateButtons();
}

// Deletes the selected QSOs after a question. It can come from the button or from the Delete key,
// and the key does not pass through cmdButtons_Click, so the busy test is made here as well.
void frmViewEditPrintLog::DeleteSelectedQSOs()
{
    if (m_busy || m_editOpen)
        return;
    const QList<int> rows = m_model->selection().selectedRows();
    if (rows.isEmpty())
        return;
    // No is the preset answer, so a hasty Enter does not delete.
    if (m_session.prompt().ask(m_session.appTitle(), QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::Buttons::YesNo,
                               Prompt::Icon::Question, Prompt::No)
        != Prompt::Yes)
        return;
    QList<qint64> ids;
    // From the highest row down, as the rows still to go keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids << qsoIdOfRow(*it);

    showFrames(false, false);
    // Clearing the model during the delete can change the selection and so run updateButtons; with
    // this flag set, the QSO frame stays hidden through that.
    m_deleting = true;
    m_fraMiddle->hide();
    m_grid->setEnabled(false);
    m_busy = true;
    m_progress->show();
    LogQsoEditor editor(m_session);
    editor.setRecentRows(recentRows());
    editor.setProgress(m_progress);
    // The grid shows its rows until the deletes are done, then lets go of the rows it shares
    // with the list before the list loses the deleted QSOs.
    editor.setBeforeListChange([this] { m_model->clear(); });
    // Passed by pointer to the delete, so it is declared outside the block and lives until that
    // has returned.
    StatusLabel status(m_lblLoadingNeedStatus);
    m_lblLoadingNeedStatus->show();
    LogQsoEditor::Outcome outcome;
    {
        WaitCursor hourglass;
        outcome = editor.DeleteSelectedQSOs(ids, &status);
    }
    m_progress->hide();
    m_lblLoadingNeedStatus->hide();
    m_busy = false;
    // Both flags must be down before showFrames, or the buttons would be worked out as if the
    // delete were still running.
    m_deleting = false;
    // A failure does not end the method: the grid is still filled again from the list, as it may
    // have been emptied by then, and the buttons come back.
    if (!outcome.ok())
        m_session.prompt().tell(m_session.appTitle(), outcome.message, Prompt::Icon::Exclamation);
    reloadGrid();
    m_grid->setEnabled(true);
    showFrames(true, true);
    // No edit was open, so this just makes sure that the edit frame is hidden and the grid
    // enabled, and works out the buttons once more.
    closeEdit();
}
