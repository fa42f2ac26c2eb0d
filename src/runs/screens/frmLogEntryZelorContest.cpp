// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/frmLogEntryZelorContest.h"
#include "core/UnpostedStore.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "logging/FixedEntryPosting.h"
#include "logging/FixedEntryRules.h"
#include "logging/screens/EntryScreenFields.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "runs/ContestEntryRules.h"
#include "runs/ContestPosting.h"
#include "runs/screens/ContestGridModel.h"
#include "widgets/CaptionFirstCheckBox.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

using namespace EntryScreenFields;

// This one text is the window title, the heading of the refusal messages and of the question about
// kept contacts, and what unpostedTitle() returns.
const QString ModuleName = QLatin1String(ContestPosting::ScreenTitle);
const QString HelpCaption = QStringLiteral("This Screen - Log Entry - ZELOR Contest");
// Each item of the county list keeps its worked mark here, apart from its selection, because a
// click changes the selection. The itemSelectionChanged handler reads the mark back to undo the
// click. Qt::UserRole itself holds the county id.
constexpr int WorkedRole = Qt::UserRole + 1;

// 1440 twips make an inch, so at 96 dots per inch 15 twips are one pixel. The division drops the
// remainder: 500 twips give 33 pixels.
int pixels(int twips) { return twips / 15; }

// Empties the selection and, in an editable box, the typed text too. Either step can send
// currentTextChanged, so every caller sets blnFilling first to keep the handlers quiet.
void clearChoice(QComboBox* c)
{
    c->setCurrentIndex(-1);
    if (c->isEditable())
        c->setEditText(QString());
}

// Gives the database id stored with the chosen item. It gives nothing when no item is chosen, when
// the item carries no id, or when the box is hidden, so a county left in a box that the operation
// has hidden does not reach the posting.
std::optional<qint64> chosenId(const QComboBox* c)
{
    // isHidden() is true only when this box itself was hidden, not when just a frame around it is.
    // The id therefore does not depend on the whole screen being on show.
    if (!chosen(c) || c->isHidden())
        return std::nullopt;
    const QVariant id = c->currentData();
    return id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}

} // namespace

frmLogEntryZelorContest::frmLogEntryZelorContest(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    // My operation is shown by the option buttons: its list stays hidden and is never typed into.
    , m_mine(session, blnFilling, QStringLiteral("cmbMy"), false)
    , m_bandMode(session, blnFilling)
    , m_his(session, blnFilling, QStringLiteral("cmbHis"))
    , m_times(session)
    , m_grid(session.commonValues().shortDateFormat)
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(ModuleName);
    m_colours = new ColorApplier(m_session.userSettings(), this);
    // buildLayout() must come first: wireFields() connects to the widgets made there and finds
    // them as children of this screen. The lists stay empty until Form_Load().
    buildLayout();
    wireFields();
}

frmLogEntryZelorContest::~frmLogEntryZelorContest()
{
    // The fields are taken down after this screen's own members: nothing they send on the way
    // (a list losing the focus) may reach it.
    tmrRealTime->stop();
    // The children are deleted by the base class, after m_times, m_grid and the other members are
    // gone, while the event filter and the connected lambdas still use those members.
    // Disconnecting with this as receiver also cuts the lambdas, since they were connected with
    // this as their context.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        QObject::disconnect(w, nullptr, this, nullptr);
    }
    removeEventFilter(this);
}

// ---- Building ----

void frmLogEntryZelorContest::buildLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    // Header: the screen's name and call, and the contest standing.
    ScreenHeader header = MakeScreenHeader(this, ContestEntryRules::ScreenName(QStringLiteral("CW")), m_session.currentCall());
    lblScreenName = header.lblScreenName;
    lblCall = header.lblCall;
    fraStatus = named(new QGroupBox(QStringLiteral("Contest Status")), "fraStatus");
    auto* status = new QHBoxLayout(fraStatus);
    status->setContentsMargins(8, 2, 8, 2);
    lblContestContacts = named(new QLabel(QStringLiteral("0")), "lblContestContacts");
    lblContestCounties = named(new QLabel(QStringLiteral("0")), "lblContestCounties");
    lblContestTotalPoints = named(new QLabel(QStringLiteral("0")), "lblContestTotalPoints");
    QFont valueFont = lblContestContacts->font();
    valueFont.setBold(true);
    for (const auto& [name, caption, value] : {std::tuple{"lblContacts", "Contacts:", lblContestContacts},
                                               std::tuple{"lblCounties", "Counties:", lblContestCounties},
                                               std::tuple{"lblTotalPoints", "Total Points:", lblContestTotalPoints}}) {
        status->addWidget(named(new QLabel(QLatin1String(caption)), name));
        // The bold font goes on before the width is measured, so that six bold digits fit and the
        // header does not shift as the numbers grow.
        value->setFont(valueFont);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        status->addWidget(value);
    }
    header.layout->addStretch();
    header.layout->addWidget(fraStatus);
    top->addWidget(header.frame);

    // My station(s): operation, state and county, the logging times, band, mode and frequency.
    fraMine = named(new QGroupBox(QStringLiteral("My Station(s)")), "fraMine");
    auto* mine = new QGridLayout(fraMine);
    mine->setVerticalSpacing(2);
    fraOperation = named(new QGroupBox(QStringLiteral("Operation")), "fraOperation");
    auto* operation = new QHBoxLayout(fraOperation);
    operation->setContentsMargins(6, 2, 6, 2);
    optOperation[0] = named(new QRadioButton(QStringLiteral("Fixed")), "optOperation_0");
    optOperation[1] = named(new QRadioButton(QStringLiteral("Mobile")), "optOperation_1");
    operation->addWidget(optOperation[0]);
    operation->addWidget(optOperation[1]);
    // The option buttons stand for my operation here; its list stays, hidden, as the screen's own.
    m_mine.operation()->setParent(this);
    // postingEntry() and entryFromFields() take my operation from optOperation[1], not from this
    // list.
    m_mine.operation()->hide();
    m_mine.state()->setMinimumContentsLength(3);
    m_mine.county()->setMinimumContentsLength(12);
    m_mine.countyLine()->setMinimumContentsLength(12);
    auto* myCounties = new QHBoxLayout;
    myCounties->addWidget(m_mine.county(), 1);
    myCounties->addWidget(m_mine.countyLine(), 1);
    m_bandMode.band()->setMinimumContentsLength(5);
    m_bandMode.mode()->setMinimumContentsLength(4);
    m_bandMode.subModes()->setMinimumContentsLength(5);
    m_bandMode.frequency()->setMaximumWidth(m_bandMode.frequency()->fontMetrics().horizontalAdvance(QStringLiteral("000000.0000")) + 16);
    mine->addWidget(fraOperation, 0, 0, 2, 1);
    mine->addWidget(named(new QLabel(QStringLiteral("State")), "lblState"), 0, 1);
    mine->addWidget(m_mine.state(), 1, 1);
    // The label names the county box as its buddy, so its doubled ampersand shows as one.
    auto* lblMyCounty = named(new QLabel(QStringLiteral("County && County Line")), "lblCounty_1");
    lblMyCounty->setBuddy(m_mine.county());
    mine->addWidget(lblMyCounty, 0, 2);
    mine->addLayout(myCounties, 1, 2);
    mine->addWidget(named(new QLabel(QStringLiteral("Frequency:")), "lblFrequency"), 0, 3);
    mine->addWidget(m_bandMode.frequency(), 1, 3);
    mine->addWidget(named(new QLabel(QStringLiteral("Mode:")), "lblModer"), 0, 4);
    mine->addWidget(m_bandMode.mode(), 1, 4);
    mine->addWidget(named(new QLabel(QStringLiteral("Band:")), "lblBand_0"), 0, 5);
    mine->addWidget(m_bandMode.band(), 1, 5);
    mine->addWidget(named(new QLabel(QStringLiteral("Sub Mode:")), "lblSubModes_1"), 0, 6);
    mine->addWidget(m_bandMode.subModes(), 1, 6);
    mine->setColumnStretch(2, 3);

    fraPostLogging = named(new QGroupBox(QStringLiteral("Real Time Mobile Logging")), "fraPostLogging");
    auto* post = new QHBoxLayout(fraPostLogging);
    post->setContentsMargins(6, 2, 6, 2);
    txtStartDate = named(new QLineEdit, "txtStartDate");
    txtStartTime = named(new QLineEdit, "txtStartTime");
    txtStopDate = named(new QLineEdit, "txtStopDate");
    txtStopTime = named(new QLineEdit, "txtStopTime");
    for (QLineEdit* e : {txtStartDate, txtStopDate})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    for (QLineEdit* e : {txtStartTime, txtStopTime})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    lblDate = named(new QLabel(QStringLiteral("Date:")), "lblDate");
    lblTime = named(new QLabel(QStringLiteral("Time:")), "lblTime");
    lblStopDate = named(new QLabel(QStringLiteral("Stop Date:")), "lblStopDate");
    lblStopTime = named(new QLabel(QStringLiteral("Stop Time:")), "lblStopTime");
    for (QWidget* w : std::initializer_list<QWidget*>{lblDate, txtStartDate, lblTime, txtStartTime, lblStopDate, txtStopDate, lblStopTime,
                                                      txtStopTime})
        post->addWidget(w);
    fraPostLogging->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    ckbRunningClock = named(new QCheckBox(QStringLiteral("Running Clock Mode")), "ckbRunningClock");
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(ckbRunningClock);
    // Room between the check box and the frame's title beside it.
    modeRow->addSpacing(12);
    modeRow->addWidget(fraPostLogging);
    modeRow->addStretch();
    mine->addLayout(modeRow, 2, 0, 1, 7);
    top->addWidget(fraMine);

    // The contact.
    fraQSOEntry = named(new QGroupBox(QStringLiteral("QSO Entry")), "fraQSOEntry");
    auto* entry = new QGridLayout(fraQSOEntry);
    entry->setVerticalSpacing(2);
    m_txtCalls = named(new QLineEdit, "txtCalls");
    m_txtCalls->setMinimumWidth(m_txtCalls->fontMetrics().horizontalAdvance(QStringLiteral("WW0WWW/WW0WWW")) + 16);
    txtHisRST = named(new QLineEdit, "txtHisRST");
    txtMyRST = named(new QLineEdit, "txtMyRST");
    for (QLineEdit* e : {txtHisRST, txtMyRST})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("5999")) + 16);
    // Holds the contact's date out of sight. Every change of txtStartDate is copied into it, and
    // the call lookup and postingEntry() read the date from here.
    txtDate = named(new QLineEdit(this), "txtDate");
    txtDate->hide();
    fraHisCounty = named(new QGroupBox, "fraHisCounty");
    fraHisCounty->setFlat(true);
    auto* his = new QGridLayout(fraHisCounty);
    his->setContentsMargins(0, 0, 0, 0);
    his->setVerticalSpacing(2);
    m_his.state()->setMinimumContentsLength(3);
    m_his.county()->setMinimumContentsLength(12);
    m_his.countyLine()->setMinimumContentsLength(12);
    his->addWidget(named(new QLabel(QStringLiteral("State")), "lblHisState"), 0, 0);
    his->addWidget(m_his.state(), 1, 0);
    auto* lblHisCounty = named(new QLabel(QStringLiteral("County && County Line")), "lblHisCounty");
    lblHisCounty->setBuddy(m_his.county());
    his->addWidget(lblHisCounty, 0, 1, 1, 2);
    his->addWidget(m_his.county(), 1, 1);
    his->addWidget(m_his.countyLine(), 1, 2);
    his->setColumnStretch(1, 1);
    his->setColumnStretch(2, 1);
    m_his.operation()->setMinimumContentsLength(2);
    m_ckbBigRig = named(new CaptionFirstCheckBox(QStringLiteral("Big Rig:")), "ckbBigRig");
    ckbTeamMate = named(new CaptionFirstCheckBox(QStringLiteral("Team:")), "ckbTeamMate");
    // Shown only while a call with a known home county is entered. Its text is also a state:
    // cmbHisOperation_Changed() keeps the box hidden while the text is empty or just this bare
    // caption.
    ckbHomeCounty = named(new CaptionFirstCheckBox(QStringLiteral("Home County:")), "ckbHomeCounty");
    ckbHomeCounty->hide();
    entry->addWidget(named(new QLabel(QStringLiteral("Call(s):")), "lblCalls"), 0, 0);
    entry->addWidget(m_txtCalls, 1, 0);
    entry->addWidget(named(new QLabel(QStringLiteral("Operation:")), "lblOperationHis_1"), 0, 1);
    entry->addWidget(m_his.operation(), 1, 1);
    entry->addWidget(fraHisCounty, 0, 2, 2, 1);
    entry->addWidget(named(new QLabel(QStringLiteral("His RST:")), "lblHisRST"), 0, 3);
    entry->addWidget(txtHisRST, 1, 3);
    entry->addWidget(named(new QLabel(QStringLiteral("My RST:")), "lblMyRST"), 0, 4);
    entry->addWidget(txtMyRST, 1, 4);
    entry->addWidget(m_ckbBigRig, 1, 5);
    entry->addWidget(ckbTeamMate, 1, 6);
    entry->setColumnStretch(2, 1);
    auto* names = new QHBoxLayout;
    names->addWidget(named(new QLabel(QStringLiteral("Name(s):")), "lblNameLabel"));
    m_lblNames = named(new QLabel, "lblNames");
    QFont namesFont = m_lblNames->font();
    namesFont.setPointSize(namesFont.pointSize() + 3);
    namesFont.setBold(true);
    m_lblNames->setFont(namesFont);
    names->addWidget(m_lblNames, 1);
    m_lblInfo = named(new QLabel, "lblInfo");
    names->addWidget(m_lblInfo, 1);
    names->addWidget(ckbHomeCounty);
    entry->addLayout(names, 2, 0, 1, 7);
    top->addWidget(fraQSOEntry);

    // The county list of the shown state and the grid of contest contacts.
    fraDisplay = named(new QWidget, "fraDisplay");
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(4);
    lstCounties = named(new QListWidget, "lstCounties");
    QFont small = lstCounties->font();
    small.setPointSize(7);
    lstCounties->setFont(small);
    // Flowing left to right with wrapping turns the list into a table of cells. placeCountyList()
    // sets the size of a cell and the height of the whole list.
    lstCounties->setFlow(QListView::LeftToRight);
    lstCounties->setWrapping(true);
    lstCounties->setResizeMode(QListView::Adjust);
    // Several counties must be able to stand selected at once, because selection is how the worked
    // ones are marked.
    lstCounties->setSelectionMode(QAbstractItemView::MultiSelection);
    lstCounties->setFocusPolicy(Qt::NoFocus);
    lstCounties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCounties->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list takes no room until the counties of a state are loaded; placeCountyList() then
    // gives it its height.
    lstCounties->setFixedHeight(0);
    display->addWidget(lstCounties);
    msgQSOGrid = named(new QTableView, "msgQSOGrid");
    m_gridModel = new ContestGridModel(msgQSOGrid);
    msgQSOGrid->setModel(m_gridModel);
    msgQSOGrid->verticalHeader()->hide();
    msgQSOGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view selects nothing by itself. A click arrives through the clicked signal, and the
    // highlighted row is painted by HighlightGridRow().
    msgQSOGrid->setSelectionMode(QAbstractItemView::NoSelection);
    msgQSOGrid->setFocusPolicy(Qt::NoFocus);
    msgQSOGrid->horizontalHeader()->setMinimumSectionSize(0);
    // The titles wrap between words. showGrid() counts on this: it makes a column wide enough for
    // the longest single word and the header high enough for two lines.
    msgQSOGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop) | Qt::Alignment(Qt::TextWordWrap));
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addWidget(msgQSOGrid, 100);
    gridRow->addStretch();
    display->addLayout(gridRow, 1);
    top->addWidget(fraDisplay, 1);

    // Buttons: the posting, the row editing and the way out.
    auto* buttons = new QHBoxLayout;
    // The numbers are the keys under which the buttons are found in cmdButtons and also the cases
    // of cmdButtons_Click(). Changing one here means changing it in every cmdButtons.value() call
    // too.
    fraFunction = indexedButtonRow(this, cmdButtons, "fraFunction", QStringLiteral("Post"),
                                   {{10, QStringLiteral("To Log")}, {11, QStringLiteral("To Grid")}},
                                   &frmLogEntryZelorContest::cmdButtons_Click);
    fraMiddle = indexedButtonRow(this, cmdButtons, "fraMiddle", QStringLiteral("QSO Entry"),
                                 {{20, QStringLiteral("Similar Calls")},
                                  {21, QStringLiteral("Delete")},
                                  {22, QStringLiteral("Change")},
                                  {23, QStringLiteral("Insert Above")},
                                  {24, QStringLiteral("Cancel")}},
                                 &frmLogEntryZelorContest::cmdButtons_Click);
    // Whether this frame is hidden also serves as a state. While it is shown a grid row is being
    // handled: ShowPostButtons() then offers no posting, showGrid() repaints the highlight, and
    // the Delete key may act on the row.
    fraMiddle->hide();
    fraReturn = indexedButtonRow(this, cmdButtons, "fraReturn", QStringLiteral("Go To"),
                                 {{1, QStringLiteral("Log Menu")}, {0, QStringLiteral("Main Menu")}},
                                 &frmLogEntryZelorContest::cmdButtons_Click);
    buttons->addWidget(fraFunction);
    buttons->addStretch();
    buttons->addWidget(fraMiddle);
    buttons->addStretch();
    buttons->addWidget(fraReturn);
    top->addLayout(buttons);

    tmrRealTime = named(new QTimer(this), "tmrRealTime");
    tmrRealTime->setInterval(1000);
    // Kept as designed; it has nothing to do.
    tmrCheckData = named(new QTimer(this), "tmrCheckData");
    tmrCheckData->setInterval(500);
}

// Connects the fields to their handlers. Most handlers return at once while blnFilling is set, so
// code that fills lists or texts sets it around the change. This runs in the constructor, before
// running-clock mode takes the focus policy from the start date and time, so those two boxes get
// the event filter as well.
void frmLogEntryZelorContest::wireFields()
{
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine(), m_bandMode.band(), m_bandMode.mode(), m_his.state(),
                         m_his.county(), m_his.countyLine(), m_his.operation()})
        typeAhead->attach(c);
    // The screen sees every key first, and every field's leaving.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    installEventFilter(this);

    connect(tmrRealTime, &QTimer::timeout, this, &frmLogEntryZelorContest::tmrRealTime_Timer);
    // The clicked signal comes only from the user, not from setChecked(). Code that sets the check
    // box therefore calls ckbRunningClock_Click() itself afterwards.
    connect(ckbRunningClock, &QCheckBox::clicked, this, [this] { ckbRunningClock_Click(); });
    connect(m_txtCalls, &QLineEdit::textChanged, this, [this] { txtCalls_Changed(); });
    // Each change of his report overwrites mine, so a differing My RST has to be entered after His
    // RST. LoadGridRowForEdit() sets the two in that order for this reason.
    connect(txtHisRST, &QLineEdit::textChanged, this, [this](const QString& text) {
        txtMyRST->setText(text);
        ShowPostButtons();
    });
    connect(txtMyRST, &QLineEdit::textChanged, this, [this] { ShowPostButtons(); });

    // His operation decides which of his fields show: typed (or set) and chosen from the list.
    connect(m_his.operation(), &QComboBox::currentTextChanged, this, [this] { cmbHisOperation_Changed(false); });
    // The activated signal comes only when the user picks from the list, also when he picks the
    // same item again. The true passed on tells the rules so; the handler above passes false for
    // any change of the text, whoever made it.
    connect(m_his.operation(), &QComboBox::activated, this, [this] {
        if (!blnFilling)
            cmbHisOperation_Changed(true);
    });
    // Unticking by code, as txtCalls_Changed() and ClearQSOEntry() do, sends no clicked signal and
    // so does not run the handler that empties the county.
    connect(ckbHomeCounty, &QCheckBox::clicked, this, [this] { ckbHomeCounty_Click(); });
    connect(m_his.state(), &QComboBox::currentTextChanged, this, [this](const QString& state) {
        if (blnFilling)
            return;
        // The counties belong to the former state and must go. Clearing them sends their own
        // change signals, which blnFilling keeps from running the county handlers halfway through.
        blnFilling = true;
        m_his.county()->clear();
        m_his.countyLine()->clear();
        blnFilling = false;
        // The new state's county list is not filled here, where every typed letter arrives.
        // fieldLeft() fills it once the box is left and then takes this mark down.
        blnHisStateChanged = true;
        ShowChangeButton();
        ShowContestStatus(state);
        ShowPostButtons();
    });
    connect(m_his.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        ShowChangeButton();
        ShowPostButtons();
    });
    connect(m_his.countyLine(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            ShowPostButtons();
    });

    connect(m_mine.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnFilling = true;
        m_mine.countyLine()->clear();
        blnFilling = false;
        // Marks that fieldLeft() must refill my county list when the state box is left. Until then
        // only the county line has been emptied.
        blnMyStateChanged = true;
        CheckStationEntry();
    });
    connect(m_mine.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnFilling = true;
        m_mine.countyLine()->clear();
        blnFilling = false;
        CheckStationEntry();
    });
    connect(m_bandMode.mode(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            cmbMode_Changed();
    });
    connect(m_bandMode.band(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        SetDefaultFrequency();
        CheckStationEntry();
    });
    connect(m_bandMode.frequency(), &QLineEdit::textChanged, this, [this] { CheckStationEntry(); });
    connect(txtStartDate, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Keeps the hidden date box in step in both modes, whether the timer or the user changed
        // the text.
        txtDate->setText(text);
        // In running-clock mode the text has just come from m_times, so it is not handed back.
        // Only a date typed in post-run mode goes in.
        if (!runningClock())
            m_times.StartDateChanged(text);
        CheckStationEntry();
    });
    connect(txtStartTime, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!runningClock())
            m_times.StartTimeChanged(text);
        CheckStationEntry();
    });
    connect(msgQSOGrid, &QTableView::clicked, this, [this](const QModelIndex& cell) { msgQSOGrid_Click(cell.row()); });
    // The list only shows which counties are worked: a click puts the entry back as it was.
    connect(lstCounties, &QListWidget::itemSelectionChanged, this, [this] {
        // ShowContestStatus() sets this while it fills the list, so that its own selecting is not
        // taken for a click.
        if (blnListRefresh)
            return;
        // Restoring the items changes the selection again. Without the blocker each setSelected()
        // could send the signal and enter this handler anew.
        const QSignalBlocker quiet(lstCounties);
        for (int i = 0; i < lstCounties->count(); ++i) {
            QListWidgetItem* item = lstCounties->item(i);
            item->setSelected(item->data(WorkedRole).toBool());
        }
    });
}

// ---- Opening ----

void frmLogEntryZelorContest::Form_Load()
{
    setHelpMenuCaption(this, HelpCaption);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    intFlashBigRig = 0;
    clsSettings& prefs = m_session.userSettings();
    // The user's own record as sign-in loaded it (with the team mate).
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();

    // One list of states for both state boxes.
    const QStringList states = PickLists::States(m_session, false, false, false);
    // Adding items to an empty box selects the first one and sends a change signal. With
    // blnFilling set, the state, band and mode handlers do not react to that half-filled screen.
    blnFilling = true;
    m_mine.state()->addItems(states);
    selectText(m_mine.state(), own.State());
    blnFilling = false;
    m_mine.fillCounties(m_session.commonValues().countyNameLength, own.HomeCounty());
    blnFilling = true;
    m_his.countyLine()->hide();
    m_his.state()->addItems(states);
    clearChoice(m_his.state());
    m_his.operation()->addItems({QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("U")});
    m_bandMode.band()->addItems(PickLists::Bands(m_session, false));
    selectText(m_bandMode.band(), prefs.PreferenceBand());
    m_bandMode.frequency()->setText(prefs.PreferenceFrequency());
    blnMyStateChanged = false;
    // The contest is worked in CW and SSB only.
    m_bandMode.mode()->addItems({QStringLiteral("CW"), QStringLiteral("SSB")});
    m_bandMode.mode()->setCurrentIndex(0);
    blnFilling = false;
    selectText(m_his.operation(), QStringLiteral("U"));
    // This can set the mode while blnFilling is on, in which case cmbMode_Changed() does not run.
    // The default reports and the screen name depend on the mode and are therefore set after it.
    SetDefaultFrequency();
    SetDefaultRSTs();
    optOperation[0]->setChecked(true);
    lblScreenName->setText(ContestEntryRules::ScreenName(m_bandMode.mode()->currentText()));

    ckbTeamMate->hide();
    const QDate today = m_session.clock().todayLocal();
    // Taken once, at opening. Loading the contacts, posting the entry and posting the grid rows
    // all use this same year.
    m_contestYear = today.year();
    txtStartDate->setText(ShortDateText(today, m_session.commonValues().shortDateFormat));
    // An empty call stands for "no team mate" in the rest of the screen: the frame title then
    // names one station, and Form_Activate() leaves the Team box hidden.
    m_teamMateCall = own.TeamMateID() > 0 ? own.TeamMateCall().trimmed() : QString();
    if (!m_teamMateCall.isEmpty())
        ckbTeamMate->setText(m_teamMateCall);
    fraMine->setTitle(m_teamMateCall.isEmpty() ? QStringLiteral(" Station: ") + m_session.currentCall()
                                                : QStringLiteral(" Stations: ") + m_session.currentCall() + QStringLiteral(" / ")
                                                      + m_teamMateCall);

    blnRowEdit = false;
    m_grid.LoadGrid();
    // The contest receives the address of m_grid, not a copy, so the grid object must stay where
    // it is for as long as m_contest uses it. It is handed over before the contacts of the year
    // are loaded.
    m_contest.setLogGrid(&m_grid);
    m_contest.LoadCounties(m_session);
    m_contest.setContacts(0);
    m_contest.setCounties(0);
    m_contest.LoadContacts(m_session, m_contestYear);
    showGrid();

    ckbRunningClock->setChecked(true);
    // Called by hand, since setChecked() sends no clicked signal. It starts the clock and, through
    // CheckStationEntry(), decides whether the contact entry is shown.
    ckbRunningClock_Click();
    showStatusNumbers();
    m_colours->WireFocusColors(this);
    ShowPostButtons();
}

void frmLogEntryZelorContest::Form_Activate()
{
    m_colours->ApplyColor(this);
    intFlashBigRig = 0;
    setHelpMenuCaption(this, HelpCaption);
    // Every activation returns to running-clock mode.
    ckbRunningClock->setEnabled(true);
    ckbRunningClock->setChecked(true);
    ckbRunningClock_Click();
    ckbTeamMate->setVisible(m_services.teamLoggingOn() && !m_teamMateCall.isEmpty());
    // Makes the next leaving of his state box refill the county list and the contest status, even
    // if the state has not changed since.
    blnHisStateChanged = true;
    paintLocked(msgQSOGrid, true);
    showGrid();
    if (!m_keptOffered) {
        // Set before the question is asked, so that an activation while it is open, or just after
        // it, does not ask again.
        m_keptOffered = true;
        offerKeptRows();
    }
}

// ---- Station ----

bool frmLogEntryZelorContest::runningClock() const
{
    return ckbRunningClock->isChecked();
}

// Switches between running-clock mode, where the timer writes a read-only date and time each
// second, and post-run mode, where the user types them. It runs on a click and after each
// setChecked() made by code, and it may be repeated in the same mode.
void frmLogEntryZelorContest::ckbRunningClock_Click()
{
    if (ckbRunningClock->isHidden())
        return;
    const bool real = runningClock();
    for (QLineEdit* e : {txtStartDate, txtStartTime}) {
        e->setReadOnly(real);
        // Without a focus policy the Tab key passes over the two boxes while the clock fills them.
        e->setFocusPolicy(real ? Qt::NoFocus : Qt::StrongFocus);
        paintLocked(e, real);
    }
    // The stop fields are hidden in both modes, yet they are still in use: validateLeaving()
    // writes the stop time, and CheckStationEntry() hands it to the rules.
    for (QWidget* w : std::initializer_list<QWidget*>{lblStopDate, txtStopDate, lblStopTime, txtStopTime})
        w->hide();
    if (real) {
        lblDate->setText(QStringLiteral("Date:"));
        lblTime->setText(QStringLiteral("Time:"));
        m_times.SetRealTimeMode(true);
        // Fills in date and time at once; the first timeout would come only a second later.
        tmrRealTime_Timer();
        tmrRealTime->start();
        fraPostLogging->setTitle(QStringLiteral("Real Time Mobile Logging"));
    } else {
        // The date on show is carried over into post-run mode. It is read before the mode changes
        // and then handed to m_times as if the user had typed it.
        const QString date = txtStartDate->text();
        m_times.SetRealTimeMode(false);
        m_times.StartDateChanged(date);
        tmrRealTime->stop();
        lblDate->setText(QStringLiteral("Start Date:"));
        lblTime->setText(QStringLiteral("Start Time:"));
        txtStartTime->clear();
        txtStopTime->clear();
        txtStopDate->clear();
        fraPostLogging->setTitle(QStringLiteral("Post Mobile Logging"));
        // The focus moves only after the current event has been handled, so the click on the check
        // box cannot take it back. With the box as context, the call is dropped if the box is gone
        // by then.
        QTimer::singleShot(0, txtStartDate, [this] { txtStartDate->setFocus(); });
    }
    if (!fraQSOEntry->isHidden() && real) {
        // With the station complete and the clock running, the next thing to type is a call.
        m_txtCalls->setFocus();
    } else if (!blnRowEdit) {
        // Reached in post-run mode, or when the contact entry is hidden because the station is
        // incomplete. The fields needed to complete it are enabled, unless a grid row is being
        // edited, during which LockStationFields() has disabled them on purpose.
        for (QWidget* w : std::initializer_list<QWidget*>{m_mine.state(), m_mine.county(), m_mine.countyLine(), m_bandMode.band(),
                                                          m_bandMode.mode(), m_bandMode.frequency()})
            w->setEnabled(true);
    }
    CheckStationEntry();
}

void frmLogEntryZelorContest::tmrRealTime_Timer()
{
    if (!runningClock())
        return;
    // m_times is told whether a posting is under way. blnPosting is set only around the posting
    // calls in PostToLog() and postUnposted().
    m_times.Tick(blnPosting);
    // Setting a text that differs sends textChanged, which copies the date to txtDate and runs
    // CheckStationEntry(). In this way the post buttons are judged anew as the time moves on.
    txtStartDate->setText(m_times.startDate());
    txtStartTime->setText(m_times.startTime());
}

// The gate to the contact entry. It collects the station fields, lets ContestEntryRules judge them
// and shows fraQSOEntry only when they are complete. ShowPostButtons() then follows, because it
// tests whether that frame is hidden. Any handler that changes a station field must end up here.
void frmLogEntryZelorContest::CheckStationEntry()
{
    ContestEntryRules::Station s;
    s.myState = m_mine.state()->currentText();
    s.myCounty = chosen(m_mine.county()) ? m_mine.county()->currentText() : QString();
    s.band = m_bandMode.band()->currentText();
    s.mode = m_bandMode.mode()->currentText();
    s.frequency = m_bandMode.frequency()->text();
    s.runningClock = runningClock();
    s.startDate = txtStartDate->text();
    s.startTime = txtStartTime->text();
    s.stopTime = txtStopTime->text();
    fraQSOEntry->setVisible(ContestEntryRules::StationComplete(m_session, s));
    // A county line is offered only once a county is chosen. As chosenId() ignores hidden boxes,
    // none is posted without one.
    m_mine.countyLine()->setVisible(chosen(m_mine.county()));
    ShowPostButtons();
}

void frmLogEntryZelorContest::UpdateStopDateTime()
{
    m_times.SetStopDateTime();
    txtStopDate->setText(m_times.stopDate());
}

// Disables or enables only line edits and combo boxes. The Fixed and Mobile buttons and the
// running-clock box are not touched; the latter is switched by the grid methods.
void frmLogEntryZelorContest::LockStationFields(bool lock)
{
    for (QWidget* frame : {static_cast<QWidget*>(fraMine), static_cast<QWidget*>(fraPostLogging)}) {
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                w->setEnabled(!lock);
        }
    }
}

void frmLogEntryZelorContest::SetDefaultRSTs()
{
    const QString report = FixedEntryRules::DefaultRST(m_bandMode.mode()->currentText());
    // Quiet, so that his report is not copied into mine by the textChanged handler; both are set
    // here. txtMyRST still signals a change, and that refreshes the post buttons.
    const QSignalBlocker quietHis(txtHisRST);
    txtHisRST->setText(report);
    txtMyRST->setText(report);
}

void frmLogEntryZelorContest::SetDefaultFrequency()
{
    m_bandMode.putFavouriteFrequency([this](const QString& mode) {
        // The mode that goes with the favourite frequency is set with blnFilling on, so
        // cmbMode_Changed() does not run and reports already typed stay as they are.
        blnFilling = true;
        selectText(m_bandMode.mode(), mode);
        blnFilling = false;
    });
}

void frmLogEntryZelorContest::cmbMode_Changed()
{
    lblScreenName->setText(ContestEntryRules::ScreenName(m_bandMode.mode()->currentText()));
    // A mode chosen by the user replaces both reports with the default for that mode, including
    // reports typed by hand.
    SetDefaultRSTs();
    CheckStationEntry();
}

// ---- The contact ----

void frmLogEntryZelorContest::txtCalls_Changed()
{
    // Runs on each change of the call. It looks the station up and offers its home county.
    // ClearQSOEntry() sets blnFilling while it empties the box, so no lookup is made for an empty
    // call there.
    if (blnFilling)
        return;
    putCleanCalls(m_txtCalls, m_txtCalls->text());
    const std::optional<QDate> date = FixedEntryRules::EntryDate(m_session, txtDate->text());
    // Must come before the directory search below, which looks for str1stKeyCall. The date is
    // passed on as an optional, so one that cannot be read goes in as "no date".
    CountyHunters::GetCallData(m_session, *this, std::nullopt, date);
    ckbHomeCounty->setChecked(false);
    const colCountyHunters::Record record = CountyHunterDirectory::of(m_session).directory().find(str1stKeyCall);
    // The home county is offered only for a station found in the directory with an id above zero
    // and a home county that is not blank.
    if (record && record->CallID() > 0 && !record->HomeCounty().trimmed().isEmpty()) {
        ckbHomeCounty->setText(QStringLiteral("Home County: ") + record->HomeCounty().trimmed() + QLatin1Char(' ') + record->State().trimmed());
        ckbHomeCounty->show();
    } else {
        // A county chosen for the former call must not stay with the new one. While a grid row is
        // edited it does stay, so correcting a call does not lose the contact's county.
        if (!blnRowEdit) {
            blnFilling = true;
            clearChoice(m_his.county());
            blnFilling = false;
        }
        ckbHomeCounty->hide();
    }
    ShowChangeButton();
    ShowPostButtons();
}

// Shows the fields his operation calls for. When the rules give no answer for the text, the fields
// stay as they are. Hiding a county box also takes its county out of the posting, because
// chosenId() ignores hidden boxes.
void frmLogEntryZelorContest::cmbHisOperation_Changed(bool chosenFromList)
{
    const std::optional<ContestEntryRules::HisFields> shown =
        ContestEntryRules::HisOperationFields(m_his.operation()->currentText(), chosenFromList);
    if (shown) {
        m_his.state()->setVisible(shown->state);
        m_his.county()->setVisible(shown->county);
        m_his.countyLine()->setVisible(shown->countyLine);
        ckbHomeCounty->setVisible(shown->homeCounty && !ckbHomeCounty->text().trimmed().isEmpty()
                                  && ckbHomeCounty->text() != QLatin1String("Home County:"));
        // Only some choices empty the place; the rules decide this with the help of
        // chosenFromList. The clearing runs with blnFilling on, so the state and county handlers
        // do not react to each step.
        if (shown->clear) {
            blnFilling = true;
            clearChoice(m_his.state());
            m_his.county()->clear();
            m_his.countyLine()->clear();
            blnFilling = false;
            ckbHomeCounty->setChecked(false);
        }
    }
    ShowChangeButton();
    ShowPostButtons();
}

void frmLogEntryZelorContest::ckbHomeCounty_Click()
{
    if (ckbHomeCounty->isChecked()) {
        const colCountyHunters::Record record = CountyHunterDirectory::of(m_session).directory().find(str1stKeyCall);
        if (!record)
            return;
        const QString state = record->State().trimmed();
        // Without blnFilling the state handler would run and empty the counties. Because it is
        // kept quiet, ShowContestStatus() has to be called by hand further down.
        blnFilling = true;
        selectText(m_his.state(), state);
        blnFilling = false;
        // The state is set first, then its counties are filled in with the home county as the one
        // wanted.
        m_his.fillCounties(m_session.commonValues().countyNameLength, record->HomeCounty().trimmed());
        selectText(m_his.operation(), QStringLiteral("F"));
        ShowContestStatus(state);
    } else {
        blnFilling = true;
        clearChoice(m_his.county());
        clearChoice(m_his.countyLine());
        blnFilling = false;
        selectText(m_his.operation(), QStringLiteral("U"));
    }
    ShowPostButtons();
}

// Takes a snapshot of everything the posting needs. ShowPostButtons() asks for one at each change
// to test whether the entry can be posted, PostToLog() posts one, and postingEntryOf() uses one as
// the base for a grid row. It must therefore stay free of side effects.
ContestPosting::Entry frmLogEntryZelorContest::postingEntry() const
{
    ContestPosting::Entry e;
    e.calls = m_txtCalls->text().trimmed();
    // A date that cannot be read becomes an invalid QDate rather than today's date.
    e.date = FixedEntryRules::EntryDate(m_session, txtDate->text()).value_or(QDate());
    e.time = txtStartTime->text().trimmed();
    e.runningClock = runningClock();
    e.frequency = m_bandMode.frequency()->text().trimmed();
    e.mode = m_bandMode.mode()->currentText();
    e.band = m_bandMode.band()->currentText();
    e.rstHis = txtHisRST->text().trimmed();
    e.rstMine = txtMyRST->text().trimmed();
    e.operationHis = m_his.operation()->currentText();
    e.mobile = optOperation[1]->isChecked();
    e.bigRig = m_ckbBigRig->isChecked();
    e.hisCounty = chosenId(m_his.county());
    e.hisCountyLine = chosenId(m_his.countyLine());
    e.myCounty = chosenId(m_mine.county());
    e.myCountyLine = chosenId(m_mine.countyLine());
    // The box counts only while it is on the screen. A tick left in a hidden Team box does not
    // make this a team mate's contact.
    e.forTeamMate = ckbTeamMate->isVisible() && ckbTeamMate->isChecked();
    e.teamMateCall = m_teamMateCall;
    return e;
}

// Decides between the two ways to post. "To Log" needs what ContestPosting::CanPost() demands, "To
// Grid" only what EntryComplete() demands. Neither is offered while a grid row is being handled or
// while the contact entry is hidden.
void frmLogEntryZelorContest::ShowPostButtons()
{
    QPushButton* toLog = cmdButtons.value(10);
    QPushButton* toGrid = cmdButtons.value(11);
    const bool editing = !fraMiddle->isHidden();
    const bool canPost = !editing && !fraQSOEntry->isHidden() && ContestPosting::CanPost(postingEntry());
    const bool complete = !editing && !fraQSOEntry->isHidden()
                          && ContestEntryRules::EntryComplete(m_txtCalls->text(), m_lblNames->text(), m_his.state()->currentText(),
                                                              m_his.county()->currentText());
    toLog->setVisible(canPost);
    toGrid->setVisible(complete);
    if (editing)
        return;
    fraFunction->show();
    // When both ways are open, the log is made the default button.
    if (canPost)
        markDefault(toLog);
    else if (complete)
        markDefault(toGrid);
}

void frmLogEntryZelorContest::ShowChangeButton()
{
    QPushButton* change = cmdButtons.value(22);
    // Button 22 has two stages. It reads "Edit" when a row has just been clicked and "Change" once
    // the row is loaded. Only the second stage depends on the fields, so only then is it shown or
    // hidden here.
    if (!blnRowEdit || change->text() != QLatin1String("Change"))
        return;
    // Call, both reports and operation are required. A county is required only when a state is
    // given: an empty state passes without one, while "TX" with an empty county hides the button.
    const bool ready = !m_txtCalls->text().trimmed().isEmpty() && !txtHisRST->text().trimmed().isEmpty()
                       && !txtMyRST->text().trimmed().isEmpty() && !m_his.operation()->currentText().trimmed().isEmpty()
                       && (m_his.state()->currentText().trimmed().isEmpty() || !m_his.county()->currentText().trimmed().isEmpty());
    change->setVisible(ready);
    if (ready)
        markDefault(change);
}

// Returns the screen to an empty contact and ends any work on a grid row. It runs after posting,
// after a move to the grid, on Escape and before another row is taken up. Whatever is still needed
// from the fields must be read before the call.
void frmLogEntryZelorContest::ClearQSOEntry()
{
    intFlashBigRig = 0;
    m_ckbBigRig->setChecked(false);
    // Emptying the call would otherwise start a lookup. As the handler stays quiet, the names, the
    // info text and the key calls are cleared by hand below.
    blnFilling = true;
    m_txtCalls->clear();
    blnFilling = false;
    m_lblNames->clear();
    m_lblInfo->clear();
    str1stKeyCall.clear();
    str2ndKeyCall.clear();
    str1stLogCall.clear();
    str2ndLogCall.clear();
    SetDefaultRSTs();
    selectText(m_his.operation(), QStringLiteral("U"));
    blnFilling = true;
    clearChoice(m_his.state());
    m_his.county()->clear();
    m_his.countyLine()->clear();
    blnFilling = false;
    ckbTeamMate->setChecked(false);
    ckbHomeCounty->setText(QString());
    ckbHomeCounty->hide();
    ClearGridHighlight();
    blnRowEdit = false;
    // The caption is the stage of this button, so it is put back along with blnRowEdit.
    // msgQSOGrid_Click() sets "Edit" after calling this method for the same reason.
    cmdButtons.value(22)->setText(QStringLiteral("Change"));
    if (m_grid.isEmpty())
        LockStationFields(false);
    // Takes back what LoadGridRowForEdit() did to the grid and the "Go To" buttons.
    msgQSOGrid->setEnabled(true);
    fraReturn->show();
    ShowPostButtons();
}

// Fills the county list for a state, marks the worked counties and shows the totals. When
// PopulateListBox() gives no list, the counties on show stay and only the numbers are refreshed.
void frmLogEntryZelorContest::ShowContestStatus(const QString& state)
{
    blnListRefresh = true;
    if (const std::optional<QList<clsContestCounty::ListItem>> items =
            m_contest.PopulateListBox(state, m_session.commonValues().countyNameLength)) {
        m_listState = state.trimmed().toUpper();
        lstCounties->clear();
        for (const clsContestCounty::ListItem& entry : *items) {
            auto* item = new QListWidgetItem(entry.text, lstCounties);
            item->setData(Qt::UserRole, entry.countyId);
            // The mark is stored beside the selection, so that a later click on the item can be
            // undone from it.
            item->setData(WorkedRole, entry.selected);
            item->setSelected(entry.selected);
        }
        placeCountyList();
    }
    showStatusNumbers();
    blnListRefresh = false;
}

void frmLogEntryZelorContest::placeCountyList()
{
    const int count = lstCounties->count();
    // The added three pixels give the rows some air and also keep the height above zero for the
    // division below.
    const int rowHeight = lstCounties->fontMetrics().height() + 3;
    const int rows = clsContestCounty::ListRows(count);
    const int frame = 2 * lstCounties->frameWidth() + 2;
    // A state of many counties (TX) keeps to half of the display frame, at least three rows, and
    // scrolls: the contest grid and the buttons below stay on the screen.
    const int roomRows = std::max(3, (fraDisplay->height() / 2 - frame) / rowHeight);
    const int shownRows = std::min(rows, roomRows);
    const bool scrolls = shownRows < rows;
    // The bar is either always on or always off, never automatic, so the width calculated next is
    // the width the cells really get.
    lstCounties->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // All ten columns fit the width beside the scroll bar.
    const int scrollBar = scrolls ? lstCounties->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstCounties) : 0;
    const int width = fraDisplay->width() - 2 * lstCounties->frameWidth() - scrollBar;
    // The width is shared out among the columns: with ten columns, 802 pixels give cells of 80.
    // The lower bound of 1 keeps the size valid while the display frame is still very narrow.
    const QSize cell(std::max(1, (width - 2) / clsContestCounty::ListColumns), rowHeight);
    lstCounties->setGridSize(cell);
    for (int i = 0; i < count; ++i)
        lstCounties->item(i)->setSizeHint(QSize(cell.width() - 2, rowHeight - 1));
    // No counties means no height. Otherwise it is rows times row height plus the frame: 15 rows
    // of 13 pixels with a frame of 4 make 199.
    lstCounties->setFixedHeight(rows > 0 ? shownRows * rowHeight + frame : 0);
}

void frmLogEntryZelorContest::showStatusNumbers()
{
    lblContestContacts->setText(QString::number(m_contest.Contacts()));
    lblContestCounties->setText(QString::number(m_contest.Counties()));
    lblContestTotalPoints->setText(QString::number(m_contest.Points()));
}

// ---- The grid ----

void frmLogEntryZelorContest::showGrid()
{
    // A table filled from the grid as it stands, with no row drawn highlighted, is what a fill
    // would make again (an activation shows the grid again as the opening just did).
    if (m_gridShownAt == m_grid.changes() && !m_gridHighlighted && m_gridModel->rowCount() == m_grid.rowCount()) {
        msgQSOGrid->show();
        return;
    }
    const QList<clsLogGrid::ColumnSpec>& columns = m_grid.columns();
    // Holds back repainting while the columns are hidden and resized one by one. It is switched on
    // again at the end, so no return may be added in between.
    msgQSOGrid->setUpdatesEnabled(false);
    // The cells are answered from the grid as the view asks for them: only the rows on show.
    m_gridModel->show(m_grid);
    QStringList headers;
    for (const clsLogGrid::ColumnSpec& c : columns)
        headers << c.header;
    // The designed widths, widened where a title word or the rows' text would not fit in this font
    // (the first rows are measured: the grid's rows share their shapes).
    const QFontMetrics metrics(msgQSOGrid->horizontalHeader()->font());
    const QFontMetrics cellMetrics(msgQSOGrid->font());
    // A column's rows repeat their texts (states, bands, reports): each is measured once.
    QHash<QString, int> advances;
    int total = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const int width = columns.at(c).width;
        // A designed width of zero marks a column that the grid carries but the user does not see.
        msgQSOGrid->setColumnHidden(c, width == 0);
        if (width > 0) {
            int widest = 0;
            for (const QString& word : headers.at(c).split(QLatin1Char(' ')))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            // Measuring stops after 300 rows, so the time taken does not grow with a long contest
            // log.
            for (int r = 0; r < std::min(m_grid.rowCount(), 300); ++r) {
                const QString text = m_grid.text(r, c);
                auto known = advances.constFind(text);
                if (known == advances.constEnd())
                    known = advances.insert(text, cellMetrics.horizontalAdvance(text));
                widest = std::max(widest, *known);
            }
            // The larger of the two widths wins. A column designed at 900 twips gets 60 pixels,
            // but a longest text of 58 pixels asks for 58 + 12 = 70, so it becomes 70.
            const int shown = std::max(pixels(width), widest + 12);
            msgQSOGrid->setColumnWidth(c, shown);
            total += shown;
        }
    }
    // The grid is as wide as its columns, centred under the list.
    msgQSOGrid->setMaximumWidth(total + 2 * msgQSOGrid->frameWidth() + msgQSOGrid->verticalScrollBar()->sizeHint().width() + 2);
    // At least the designed 33 pixels, or two lines of text plus a margin: with a font height of
    // 16 that is 40.
    msgQSOGrid->horizontalHeader()->setFixedHeight(std::max(pixels(500), 2 * metrics.height() + 8));
    const clsSettings& settings = m_session.userSettings();
    // Notes the state of the grid that the table now shows. As long as the count stays the same
    // and no row is highlighted, the next call skips the filling.
    m_gridShownAt = m_grid.changes();
    m_gridHighlighted = false;
    if (intSelectedRow >= 0 && intSelectedRow < m_grid.rowCount() && !fraMiddle->isHidden()) {
        // HighlightGridRow() is given row numbers one higher than the grid's own, with 0 for "no
        // former row".
        HighlightGridRow(msgQSOGrid, intSelectedRow + 1, 0, settings);
        m_gridHighlighted = true;
    }
    msgQSOGrid->setUpdatesEnabled(true);
    msgQSOGrid->show();
}

void frmLogEntryZelorContest::ShowFullGrid()
{
    m_grid.ShowFullGrid();
    showGrid();
}

void frmLogEntryZelorContest::msgQSOGrid_Click(int row)
{
    // A click is ignored while a row is loaded for editing, so the fields cannot be swapped for
    // another contact halfway.
    if (row < 0 || row >= m_grid.rowCount() || blnRowEdit)
        return;
    // Comes before intSelectedRow changes, because it takes the highlight off the row selected
    // until now. It also empties a contact that is typed but not yet in the grid.
    ClearQSOEntry();
    intPreviousRow = intSelectedRow;
    intSelectedRow = row;
    HighlightGridRow(msgQSOGrid, row + 1, intPreviousRow >= 0 ? intPreviousRow + 1 : 0, m_session.userSettings());
    m_gridHighlighted = true;
    fraMiddle->show();
    // The first press loads the row into the fields, the second puts the changed contact into the
    // grid; ChangeGridRow() tells them apart by this text.
    cmdButtons.value(22)->setText(QStringLiteral("Edit"));
    for (int index : {21, 24, 22, 20, 23})
        cmdButtons.value(index)->show();
    markDefault(cmdButtons.value(22));
    fraFunction->hide();
}

// Paints the selected row in its own colours again and hides the row buttons. intSelectedRow keeps
// its value, and m_gridHighlighted stays set, so the next showGrid() fills the table afresh.
void frmLogEntryZelorContest::ClearGridHighlight()
{
    const clsSettings& settings = m_session.userSettings();
    if (intSelectedRow >= 0 && intSelectedRow < m_gridModel->rowCount()) {
        ResetGridRowColours(msgQSOGrid, intSelectedRow + 1, settings);
        // Entry rows keep their own colours.
        m_gridModel->restoreOwnColours(intSelectedRow);
    }
    fraMiddle->hide();
}

void frmLogEntryZelorContest::ShowRowEditButtons(bool similar, bool del, bool change, bool insert, bool cancel)
{
    // The order must match the button numbers 20 to 24: similar calls, delete, change, insert,
    // cancel.
    const bool flags[] = {similar, del, change, insert, cancel};
    for (int i = 0; i < 5; ++i)
        cmdButtons.value(20 + i)->setVisible(flags[i]);
    fraMiddle->setVisible(similar || del || change || insert || cancel);
}

// Reads the contact as a grid row. Unlike postingEntry() it keeps the texts as well as the ids,
// and it marks a missing id with a value: NoHisCounty for his county, 0 for mine, -1 for an
// unknown station. postingEntryOf() turns the two county marks back into "no county".
clsLogGrid::Entry frmLogEntryZelorContest::entryFromFields() const
{
    clsLogGrid::Entry e;
    e.calls = m_txtCalls->text().trimmed();
    e.hisState = m_his.state()->currentText();
    e.hisCounty = m_his.county()->currentText();
    e.myState = m_mine.state()->currentText();
    e.myCounty = m_mine.county()->currentText();
    e.rstHis = txtHisRST->text().trimmed();
    e.rstMine = txtMyRST->text().trimmed();
    e.band = m_bandMode.band()->currentText();
    e.frequency = m_bandMode.frequency()->text().trimmed();
    e.mode = m_bandMode.mode()->currentText();
    e.subMode = m_bandMode.subModes()->currentText();
    e.operationHis = m_his.operation()->currentText();
    e.operationMine = optOperation[1]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    e.bigRig = m_ckbBigRig->isChecked();
    e.hisCountyId = chosenId(m_his.county()).value_or(clsLogGrid::NoHisCounty);
    e.myCountyId = chosenId(m_mine.county()).value_or(0);
    const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
    const colCountyHunters::Record station = str1stKeyCall.trimmed().isEmpty() ? nullptr : directory.find(str1stKeyCall.trimmed());
    e.callId = station ? station->CallID() : -1;
    return e;
}

void frmLogEntryZelorContest::AddQSOToGrid()
{
    // The clock mode cannot be switched by hand once a contact has gone into the grid.
    // DeleteGridRow() frees the box when the grid is empty again, and so does each activation of
    // the screen.
    ckbRunningClock->setEnabled(false);
    m_grid.AddEntryRow(entryFromFields());
    intSelectedRow = 0;
    // Hidden before showGrid(), which would otherwise paint the new top row as a highlighted one.
    fraMiddle->hide();
    showGrid();
    m_txtCalls->setFocus();
}

void frmLogEntryZelorContest::MoveEntryToGrid()
{
    // The row is read from the fields, so it has to be added before they are cleared.
    AddQSOToGrid();
    ClearQSOEntry();
    m_txtCalls->setFocus();
}

void frmLogEntryZelorContest::ChangeGridRow()
{
    QPushButton* change = cmdButtons.value(22);
    if (change->text() == QLatin1String("Edit")) {
        // The caption changes before the row is loaded, because the loading ends with
        // ShowChangeButton(), which does nothing while the button still says "Edit".
        change->setText(QStringLiteral("Change"));
        LoadGridRowForEdit();
        return;
    }
    // The edited row stays as it was; the entry becomes a new top row.
    AddQSOToGrid();
    ClearQSOEntry();
    m_txtCalls->setFocus();
}

// Puts the selected grid row back into the entry fields. The order matters, since several of these
// settings run change handlers that would undo a field set too early.
void frmLogEntryZelorContest::LoadGridRowForEdit()
{
    if (intSelectedRow < 0 || intSelectedRow >= m_grid.rowCount())
        return;
    const clsLogGrid::Entry e = m_grid.row(intSelectedRow).entry;
    // Set before the call is filled in: txtCalls_Changed() looks at it and then leaves the county
    // alone.
    blnRowEdit = true;
    blnFilling = true;
    m_his.county()->clear();
    m_his.countyLine()->clear();
    blnFilling = false;
    m_txtCalls->setText(e.calls);
    txtHisRST->setText(e.rstHis);
    txtMyRST->setText(e.rstMine);
    m_ckbBigRig->setChecked(e.bigRig);
    intFlashBigRig = e.bigRig || CountyHunterDirectory::of(m_session).working().IsBigRig() ? 1 : 0;
    // Comes before the state and county, as a change of operation may empty them or hide their
    // boxes.
    selectText(m_his.operation(), e.operationHis);
    if (!e.hisState.trimmed().isEmpty()) {
        selectText(m_his.state(), e.hisState);
        m_his.fillCounties(m_session.commonValues().countyNameLength);
        blnFilling = true;
        // The county is found by its id, not by its text. An id that is not in the list gives -1,
        // which leaves no county chosen.
        m_his.county()->setCurrentIndex(m_his.county()->findData(e.hisCountyId));
        blnFilling = false;
        // The county lines depend on the chosen county, so they are filled last.
        m_his.fillCountyLines(m_session.commonValues().countyNameLength);
    }
    m_txtCalls->setFocus();
    m_txtCalls->selectAll();
    LockStationFields(true);
    // While the row is being edited, Delete and Insert Above are put away. The Delete key then
    // works as usual in the text boxes, since eventFilter() looks at that button.
    ShowRowEditButtons(true, false, true, false, true);
    if (!ckbHomeCounty->text().trimmed().isEmpty())
        ckbHomeCounty->show();
    // Until the edit is changed or cancelled, the "Go To" buttons are hidden and the grid takes no
    // clicks. ClearQSOEntry() brings both back.
    fraReturn->hide();
    msgQSOGrid->setEnabled(false);
    ShowChangeButton();
}

void frmLogEntryZelorContest::InsertGridRowAbove()
{
    if (intSelectedRow < 0 || intSelectedRow >= m_grid.rowCount())
        return;
    m_grid.InsertEmptyRowAbove(intSelectedRow);
    AddQSOToGrid();
    ClearQSOEntry();
}

void frmLogEntryZelorContest::DeleteGridRow()
{
    if (m_grid.DeleteRow(intSelectedRow)) {
        // In post-run mode the contacts share the time of the run, so after a deletion the times
        // of the remaining rows are spread anew between its start and stop.
        if (!runningClock())
            m_grid.SpreadTimes(m_times.runStart(), m_times.runStop());
        // Reset before ClearQSOEntry(), which would otherwise repaint a row by a number that now
        // belongs to another contact.
        intSelectedRow = -1;
        ClearQSOEntry();
        showGrid();
        m_txtCalls->setFocus();
        fraMiddle->hide();
        ShowPostButtons();
        return;
    }
    intSelectedRow = -1;
    showGrid();
    fraMiddle->hide();
    ClearQSOEntry();
    // The grid is empty again: the screen goes to post-run mode.
    ckbRunningClock->setEnabled(true);
    ckbRunningClock->setChecked(false);
    ckbRunningClock_Click();
}

void frmLogEntryZelorContest::CancelGridEdit()
{
    ClearGridHighlight();
    ClearQSOEntry();
    fraMiddle->hide();
    ShowPostButtons();
    m_txtCalls->setFocus();
}

void frmLogEntryZelorContest::SimilarCalls()
{
    if (const std::optional<QString> call = m_services.similarCall(m_session, FormName, m_txtCalls->text())) {
        // Emptying the box first makes the next line a real change even when the same call comes
        // back, so the lookup runs in any case. When no call is returned, the entry stays
        // untouched.
        m_txtCalls->clear();
        m_txtCalls->setText(*call);
    }
    if (blnRowEdit)
        ShowRowEditButtons(true, false, true, false, true);
}

// ---- Buttons ----

void frmLogEntryZelorContest::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        m_services.show("frmMainMenu");
        break;
    case 1:
        m_services.show("frmLogMenu");
        break;
    case 10:
        PostToLog();
        break;
    case 11:
        MoveEntryToGrid();
        break;
    case 20:
        SimilarCalls();
        break;
    case 21:
        DeleteGridRow();
        break;
    case 22:
        ChangeGridRow();
        break;
    case 23:
        InsertGridRowAbove();
        break;
    case 24:
        CancelGridEdit();
        break;
    default:
        break;
    }
}

void frmLogEntryZelorContest::PostToLog()
{
    // A second press while a posting is under way is ignored, so one contact is not posted twice.
    if (blnPosting)
        return;
    const ContestPosting::Entry entry = postingEntry();
    // Remembered now, because ClearQSOEntry() empties the state box before the contest status is
    // shown for it.
    const QString hisState = m_his.state()->currentText().trimmed();
    blnPosting = true;
    // The visibility of each frame is noted and put back after the posting, so the screen looks
    // the same again when the entry is refused.
    const QList<QWidget*> frames = {fraMiddle, fraFunction, fraReturn, fraMine, msgQSOGrid, fraQSOEntry};
    QList<bool> shown;
    for (QWidget* w : frames)
        shown << !w->isHidden();
    ContestPosting::Result result;
    clsBook& books = clsBook::of(m_session);
    frmSavedQSO dialog(&m_session.userSettings(), this);
    // The books hold the address of a dialog that lives only in this method. It must be taken back
    // after the posting and before any return, or the address would outlive the dialog.
    books.setSavedQso(&dialog);
    {
        // The wait cursor lasts for this block only; it is gone before the focus moves or a dialog
        // opens.
        const WaitCursor busy;
        result = ContestPosting(m_session, m_contest, &m_grid, m_contestYear).PostToLog(entry);
    }
    books.setSavedQso(nullptr);
    for (int i = 0; i < frames.size(); ++i)
        frames.at(i)->setVisible(shown.at(i));
    // Cleared before the outcomes are looked at, as several of them return early and would leave
    // the screen unable to post.
    blnPosting = false;

    // Only a posted contact goes on to the clearing below. After a refusal, a decline or a failure
    // the fields keep their contents; a refused report is also selected, ready to be typed over.
    switch (result.outcome) {
    case ContestPosting::Outcome::MyRstRefused:
        txtMyRST->setFocus();
        txtMyRST->selectAll();
        return;
    case ContestPosting::Outcome::HisRstRefused:
        txtHisRST->setFocus();
        txtHisRST->selectAll();
        return;
    case ContestPosting::Outcome::Declined:
        m_txtCalls->setFocus();
        return;
    case ContestPosting::Outcome::Failed:
        return;
    case ContestPosting::Outcome::Posted:
        break;
    }
    ClearQSOEntry();
    showGrid();
    ShowContestStatus(hisState);
    if (dialog.lineCount() > 0)
        m_services.showSavedQsoDialog(dialog);
    // The hidden date box cannot take the focus; the next call is typed where it always is.
    m_txtCalls->setFocus();
}

// ---- Fields ----

bool frmLogEntryZelorContest::validateLeaving(QWidget* field)
{
    Prompt& prompt = m_session.prompt();
    // True lets the field be left, false refuses it. An empty date, time or report is let through
    // here; whether the station or the contact is complete is judged elsewhere. In running-clock
    // mode date and time are not checked, since the timer writes them.
    if (field == txtStartDate && !runningClock()) {
        QString text = txtStartDate->text();
        if (text.trimmed().isEmpty())
            return true;
        const QString refusal = m_times.ValidateStartDate(text);
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
            return false;
        }
        txtStartDate->setText(text);
        return true;
    }
    if (field == txtStartTime && !runningClock()) {
        QString text = txtStartTime->text();
        if (text.trimmed().isEmpty())
            return true;
        const QString refusal = m_times.ValidateStartTime(text);
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
            return false;
        }
        // The text is written back as the check leaves it, so the box, its change handler and
        // m_times work with the same time.
        txtStartTime->setText(text);
        // The run lasts ten minutes until its stop time is typed; past midnight it ends the next day.
        QString stop = clsLogGrid::StopTimeAfter(text);
        m_times.ValidateStopTime(stop);
        txtStopTime->setText(stop);
        UpdateStopDateTime();
        CheckStationEntry();
        return true;
    }
    if (field == m_bandMode.frequency()) {
        QString frequency = m_bandMode.frequency()->text();
        if (!clsCheckValue(m_session).Frequency(frequency, true))
            return false;
        m_bandMode.frequency()->setText(frequency);
        return true;
    }
    if (field == txtHisRST || field == txtMyRST) {
        auto* box = static_cast<QLineEdit*>(field);
        QString report = box->text();
        QString mode = m_bandMode.mode()->currentText();
        // ValidateRST() returns 0 for a report that does not fit the mode; any other value is
        // accepted.
        if (report.trimmed().isEmpty() || ValidateRST(report, mode) != 0)
            return true;
        prompt.tell(ModuleName,
                    (field == txtMyRST ? QStringLiteral("Invalid My RST: '") : QStringLiteral("Invalid His RST: '")) + box->text()
                        + QLatin1Char('\''),
                    Prompt::Icon::Exclamation);
        return false;
    }
    return true;
}

void frmLogEntryZelorContest::fieldLeft(QWidget* field)
{
    const int nameLength = m_session.commonValues().countyNameLength;
    if (field == txtStartDate && !runningClock()) {
        // m_times works out the stop date from the date just left, and the hidden stop box takes
        // it over.
        m_times.StartDateLeft();
        txtStopDate->setText(m_times.stopDate());
        CheckStationEntry();
    } else if (field == m_bandMode.frequency()) {
        m_bandMode.selectBandOf(m_bandMode.frequency()->text());
        CheckStationEntry();
    } else if (field == m_bandMode.band()) {
        SetDefaultFrequency();
        CheckStationEntry();
    } else if (field == m_bandMode.mode()) {
        CheckStationEntry();
        SetDefaultFrequency();
    } else if (field == m_his.state() && blnHisStateChanged && chosen(m_his.state())) {
        // The counties are refilled only after a change of state. Passing through the box with the
        // Tab key keeps the county already chosen.
        m_his.fillCounties(nameLength);
        blnFilling = true;
        clearChoice(m_his.county());
        blnFilling = false;
        ShowContestStatus(m_his.state()->currentText());
        blnHisStateChanged = false;
    } else if (field == m_his.county()) {
        ShowChangeButton();
        if (chosen(m_his.county()))
            m_his.fillCountyLines(nameLength);
    } else if (field == m_mine.state() && blnMyStateChanged && chosen(m_mine.state())) {
        m_mine.fillCounties(nameLength);
        blnFilling = true;
        clearChoice(m_mine.county());
        blnFilling = false;
        blnMyStateChanged = false;
        CheckStationEntry();
    } else if (field == m_mine.county() && chosen(m_mine.county())) {
        m_mine.fillCountyLines(nameLength);
        CheckStationEntry();
    }
    // Leaving any watched field ends with the buttons being judged again, whichever branch ran.
    ShowPostButtons();
}

// Sees the events of the fields before they do. It handles the screen-wide keys, prepares the
// state and county boxes when they get the focus, and sends the leaving of a field through
// validateLeaving() and fieldLeft(). Returning true keeps a key from the field.
bool frmLogEntryZelorContest::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the number pad; both count.
        const bool ctrlEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier);
        if (key->key() == Qt::Key_Escape) {
            ClearQSOEntry();
            return true;
        }
        if (ctrlEnter) {
            if (!cmdButtons.value(10)->isHidden() && !fraFunction->isHidden())
                cmdButtons.value(10)->click();
            // The key is used up even when posting is not possible, so the field does not react to
            // it either.
            return true;
        }
        // Delete acts on the grid row only while the row's Delete button is on show. At all other
        // times the key goes on to the text box.
        if (key->key() == Qt::Key_Delete && !fraMiddle->isHidden() && !cmdButtons.value(21)->isHidden()) {
            cmdButtons.value(21)->click();
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            ShowFullGrid();
            return true;
        }
    } else if (field && event->type() == QEvent::FocusIn) {
        // With no counties listed yet, leaving the state box must fill them even if the state is
        // the same as before.
        if (field == m_his.state() && lstCounties->count() == 0)
            blnHisStateChanged = true;
        if (blnCountyAbbreviationChanged && (field == m_his.county() || field == m_mine.county())) {
            // The list is refilled once, with the current name length, for the county box that
            // gets the focus first. The county standing in the box is passed along as the one
            // wanted.
            blnCountyAbbreviationChanged = false;
            StationFields& station = field == m_his.county() ? m_his : m_mine;
            station.fillCounties(m_session.commonValues().countyNameLength, station.county()->currentText());
        }
    } else if (field && event->type() == QEvent::FocusOut
               && (field == txtStartDate || field == txtStartTime || field == m_bandMode.frequency() || field == m_bandMode.band()
                   || field == m_bandMode.mode() || field == txtHisRST || field == txtMyRST || field == m_his.state()
                   || field == m_his.county() || field == m_mine.state() || field == m_mine.county())) {
        leaveField(field, event, [this](QWidget* f) { return validateLeaving(f); }, [this](QWidget* f) { fieldLeft(f); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogEntryZelorContest::closeEvent(QCloseEvent* event)
{
    // Asks about contacts still in the grid, using the unposted methods below. If that is not
    // settled, the close is refused and the clock keeps running.
    if (!UnpostedQuestions::SettleBeforeClosing(m_session.prompt(), *this)) {
        event->ignore();
        return;
    }
    tmrRealTime->stop();
    event->accept();
    m_services.show("frmLogMenu");
}

void frmLogEntryZelorContest::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The display frame gets its new size from the layout, which may come after this event. The
    // county list is therefore measured once control is back in the event loop.
    QTimer::singleShot(0, this, [this] { placeCountyList(); });
}

void frmLogEntryZelorContest::paintLocked(QWidget* control, bool locked)
{
    // The mark is set before the colouring is called, so that it is already in place when the
    // control is painted.
    control->setProperty("Tag", locked ? QStringLiteral("Locked") : QString());
    m_colours->ControlLostFocus(control);
}

// Makes one button the default and shows it by an italic caption. Running through all buttons
// takes both marks off the former default.
void frmLogEntryZelorContest::markDefault(QPushButton* button)
{
    for (QPushButton* b : std::as_const(cmdButtons)) {
        QFont font = b->font();
        font.setItalic(b == button);
        b->setFont(font);
        b->setDefault(b == button);
    }
}

// ---- Contacts of the grid not yet posted ----

QList<int> frmLogEntryZelorContest::entryRows() const
{
    // Counts only rows of the kind Entry; rows of any other kind in the grid are passed over. The
    // numbers run from the top down, so the last one is the oldest contact. Posting and keeping
    // both rely on that order.
    QList<int> rows;
    for (int i = 0; i < m_grid.rowCount(); ++i)
        if (m_grid.row(i).kind == clsLogGrid::RowKind::Entry)
            rows << i;
    return rows;
}

QString frmLogEntryZelorContest::unpostedSummary() const
{
    const qsizetype count = entryRows().size();
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("1 contact in the grid") : QStringLiteral("%1 contacts in the grid").arg(count);
}

QString frmLogEntryZelorContest::unpostedTitle() const
{
    return ModuleName;
}

ContestPosting::Entry frmLogEntryZelorContest::postingEntryOf(const clsLogGrid::Row& row) const
{
    // The run fields, the station and the team mate as the entry has them; the contact's own
    // fields from the row.
    ContestPosting::Entry e = postingEntry();
    const clsLogGrid::Entry& entry = row.entry;
    e.calls = entry.calls.trimmed();
    // A row with its own time is posted as a past contact at that time, whatever the clock mode.
    // One without a time, in running-clock mode, takes the present moment as the time of pressing.
    if (row.at.isValid()) {
        e.runningClock = false;
        e.date = row.at.date();
        e.time = row.at.time().toString(QStringLiteral("HH:mm"));
    } else if (e.runningClock) {
        e.pressedAt = m_session.clock().nowUtc().toUTC();
    }
    e.frequency = entry.frequency;
    e.mode = entry.mode;
    e.band = entry.band;
    e.rstHis = entry.rstHis;
    e.rstMine = entry.rstMine;
    e.operationHis = entry.operationHis;
    e.mobile = entry.operationMine == QLatin1String("M");
    e.bigRig = entry.bigRig;
    e.hisCounty = entry.hisCountyId > 0 && entry.hisCountyId != clsLogGrid::NoHisCounty ? std::optional<qint64>(entry.hisCountyId)
                                                                                          : std::nullopt;
    // A grid row holds no county lines. Those read from the screen by postingEntry() belong to
    // another contact and must not be posted with this one.
    e.hisCountyLine = std::nullopt;
    e.myCounty = entry.myCountyId > 0 ? std::optional<qint64>(entry.myCountyId) : std::nullopt;
    e.myCountyLine = std::nullopt;
    e.forTeamMate = false;
    return e;
}

// Posts the waiting contacts one at a time, the oldest first, and takes each out of the grid
// before the next. True means that no waiting contact is left.
bool frmLogEntryZelorContest::postUnposted()
{
    if (blnPosting)
        return false;
    // Entry rows are added on top: the last one is the oldest.
    while (!entryRows().isEmpty()) {
        // A copy, since the row itself is deleted further down while its state is still needed.
        const clsLogGrid::Row row = m_grid.row(entryRows().constLast());
        blnPosting = true;
        ContestPosting::Result result;
        {
            const WaitCursor busy;
            result = ContestPosting(m_session, m_contest, &m_grid, m_contestYear).PostToLog(postingEntryOf(row));
        }
        blnPosting = false;
        // Stops at the first contact that is not posted. It and the newer ones stay in the grid,
        // while those already posted are gone from it, so a second try does not post them again.
        if (result.outcome != ContestPosting::Outcome::Posted) {
            showGrid();
            return false;
        }
        bool removed = false;
        for (int i = 0; i < m_grid.rowCount() && !removed; ++i) {
            // The row is looked up again by its sequence number, because the posting is given the
            // grid as well and the row may have another position by now.
            if (m_grid.row(i).kind == clsLogGrid::RowKind::Entry && m_grid.row(i).sequence == row.sequence) {
                m_grid.DeleteRow(i);
                removed = true;
            }
        }
        ShowContestStatus(row.entry.hisState);
        // If the row cannot be found, going on would post the same contact over and over, so the
        // loop ends here.
        if (!removed)
            break;
    }
    showGrid();
    return entryRows().isEmpty();
}

void frmLogEntryZelorContest::discardUnposted()
{
    // Runs from the bottom up, so that a deletion does not shift the rows still to be looked at.
    for (int i = m_grid.rowCount() - 1; i >= 0; --i)
        if (m_grid.row(i).kind == clsLogGrid::RowKind::Entry)
            m_grid.DeleteRow(i);
    intSelectedRow = -1;
    showGrid();
}

QString frmLogEntryZelorContest::keepUnposted()
{
    ContestGridKept kept;
    const QList<int> rows = entryRows();
    // Stored oldest first, because restoring adds each row on top. A grid reading C, B, A from the
    // top is kept as A, B, C and comes back as C, B, A.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        kept.rows << m_grid.row(*it).entry;
    if (kept.rows.isEmpty())
        return {};
    // The grid is emptied only when the store reports no error. On an error the contacts stay
    // where they are and the error text goes to the caller.
    const QString error = UnpostedStore(m_session, QLatin1String(KeptKind)).keep(kept.toJson());
    if (error.isEmpty())
        discardUnposted();
    return error;
}

void frmLogEntryZelorContest::offerKeptRows()
{
    // Both functions below share this variable by reference: the first reads the kept rows into
    // it, the second adds them to the grid. It lives only until OfferKept() returns, so neither
    // may be called later.
    std::optional<ContestGridKept> rows;
    UnpostedQuestions::OfferKept(
        m_session.prompt(), UnpostedStore(m_session, QLatin1String(KeptKind)), ModuleName,
        [&rows](const QJsonObject& kept) {
            rows = ContestGridKept::fromJson(kept);
            // Kept data that cannot be read, or that holds no contacts, gives an empty summary.
            // The second function relies on rows having been read here.
            return rows && !rows->rows.isEmpty() ? rows->summary() : QString();
        },
        [this, &rows] {
            for (const clsLogGrid::Entry& entry : rows->rows)
                m_grid.AddEntryRow(entry);
            // The same lock that AddQSOToGrid() sets, since the grid now holds contacts again.
            ckbRunningClock->setEnabled(false);
            showGrid();
            // The contest goes on with the next call.
            m_txtCalls->setFocus();
        });
}
