// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/frmLogEntryFixed.h"
#include "core/UnpostedStore.h"
#include "logging/screens/EntryScreenFields.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/ScreenLookups.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"
#include "logging/FixedEntryPosting.h"
#include "logging/FixedEntryRules.h"
#include "qso/LoggingState.h"
#include "logging/RecentQsoGrid.h"
#include "needs/NeedsGrid.h"
#include "needs/NeedsGridHighlight.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "core/GridRules.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/DefaultButtonKeys.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenSwitching.h"
#include "platform/screens/WaitCursor.h"

#include "widgets/GridHelpers.h"

#include <QApplication>
#include <algorithm>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace EntryScreenFields;

const QString ModuleName = QStringLiteral("Log Entry - Fixed");
const QString HelpCaption = QStringLiteral("This Screen - Log Entry - Fixed");
// Put back as the frame's title on load, on a change of his state, on clearing and on a right
// click, so a title set in between does not outlive the state it was set for.
const QString QsoEntryCaption =
    QStringLiteral("QSO Entry - Right Click Here to Bring Up The Independent Cities, Left Click to Clear");

} // namespace

// The order matters: buildLayout makes the widgets and their handlers, setUpEntryAids then wires
// the month view and makes m_colours, which paintLocked needs, and the two clocks come last.
// Nothing is filled or started here. Form_Load fills the lists and may start tmrRealTime through
// applyRunningClock, so it has to run after this constructor; tmrRunTime waits for StartRunTimer.
frmLogEntryFixed::frmLogEntryFixed(Session& session, Services services, QWidget* parent)
    : QWidget(parent), m_session(session), m_services(std::move(services)), m_mine(session, blnFilling, QStringLiteral("cmbMy")),
      m_his(session, blnFilling, QStringLiteral("cmbHis")), m_bandMode(session, blnFilling)
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Log Entry - Fixed"));
    buildLayout();
    setUpEntryAids();

    // Posting, the recent-QSOs grid and the two clocks.
    m_recent = std::make_unique<RecentQsoGrid>(m_session);
    tmrRealTime = named(new QTimer(this), "tmrRealTime");
    tmrRealTime->setInterval(1000);
    connect(tmrRealTime, &QTimer::timeout, this, &frmLogEntryFixed::tmrRealTime_Timer);
    tmrRunTime = named(new QTimer(this), "tmrRunTime");
    tmrRunTime->setInterval(1000);
    connect(tmrRunTime, &QTimer::timeout, this, &frmLogEntryFixed::tmrRunTime_Timer);
}

// Qt would drop this connection by itself only in the QObject base destructor, which runs later
// than the deletion of the child widgets in the QWidget one.
frmLogEntryFixed::~frmLogEntryFixed()
{
    // The application's focus signal would otherwise reach this screen while its fields are
    // being destroyed, after its own members are gone.
    disconnect(m_focusWatch);
}

// The index ties together the entry in cmdButtons, the case in cmdButtons_Click and direct uses
// such as cmdButtons[10]. A new button needs a free index and a case of its own, because the
// switch ignores an index it does not know.
QPushButton* frmLogEntryFixed::addButton(int index, const QString& caption)
{
    return EntryScreenFields::indexedButton(this, cmdButtons, index, caption, &frmLogEntryFixed::cmdButtons_Click);
}

QGroupBox* frmLogEntryFixed::buttonRow(const char* name, const QString& title,
                                       std::initializer_list<std::pair<int, QString>> captions, int perRow)
{
    return EntryScreenFields::indexedButtonRow(this, cmdButtons, name, title, captions, &frmLogEntryFixed::cmdButtons_Click,
                                               perRow);
}

// Handlers are connected here while the lists are still empty, so whoever fills them later must
// hold blnFilling, or each added item would set off refills and data checks. Four flags keep the
// handlers quiet: blnFilling for choices made by the program, blnClearing while ClearFields or a
// default writes, blnActivating while the screen is set up, and blnPosting while a contact is
// being stored.
void frmLogEntryFixed::buildLayout()
{
    auto* top = new QVBoxLayout(this);

    fraHeader = named(new QGroupBox, "fraHeader");
    auto* header = new QHBoxLayout(fraHeader);
    header->setContentsMargins(6, 2, 6, 2);
    lblScreenName = named(new QLabel(QStringLiteral("Log Entry - Fixed")), "lblScreenName");
    QFont big = lblScreenName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblScreenName->setFont(big);
    lblCall = named(new QLabel, "lblCall");
    lblCall->setFont(big);
    fraFKeys = named(new QGroupBox, "fraFKeys");
    auto* keys = new QGridLayout(fraFKeys);
    keys->setContentsMargins(6, 2, 6, 2);
    keys->setVerticalSpacing(0);
    // This screen's SSB key label has always ended in a blank.
    addFunctionKeyLabels(keys, QStringLiteral("F7 - > SSB "));
    txtTest = named(new QLabel, "txtTest");
    header->addWidget(lblScreenName);
    header->addWidget(lblCall);
    header->addWidget(txtTest);
    header->addStretch();
    header->addWidget(fraFKeys);
    top->addWidget(fraHeader);

    fraNeedsAtAGlanceCounty = named(new QGroupBox(QStringLiteral("State and County:")), "fraNeedsAtAGlanceCounty");
    fraNeedsAtAGlanceCountyLine = named(new QGroupBox(QStringLiteral("State and County:")), "fraNeedsAtAGlanceCountyLine");
    fraNeedsAtAGlanceCounty->hide();
    fraNeedsAtAGlanceCountyLine->hide();

    fraDisplay = named(new QWidget, "fraDisplay");
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    top->addWidget(fraDisplay, 1);

    // My station: where it is on the first pair of rows, band and mode on the second, the
    // logging clock beside both, so the frame is no wider than the smallest window.
    fraMine = named(new QGroupBox(QStringLiteral("My Station(s)")), "fraMine");
    auto* mine = new QGridLayout(fraMine);
    mine->setContentsMargins(9, 2, 9, 4);
    mine->setVerticalSpacing(2);
    ckbRunningClock = named(new QCheckBox(QStringLiteral("Running Clock Mode")), "ckbRunningClock");
    addCaptionedFields(mine,
                       {{QStringLiteral("Operation:"), m_mine.operation()},
                        {QStringLiteral("State:"), m_mine.state()},
                        {QStringLiteral("County:"), m_mine.county()},
                        {QStringLiteral("County Line:"), m_mine.countyLine()},
                        {QStringLiteral("Band:"), m_bandMode.band()},
                        {QStringLiteral("Mode:"), m_bandMode.mode()},
                        {QStringLiteral("Sub Mode:"), m_bandMode.subModes()},
                        {QStringLiteral("Frequency:"), m_bandMode.frequency()}},
                       4);
    m_mine.county()->setMinimumContentsLength(14);
    m_mine.countyLine()->setMinimumContentsLength(14);
    mine->setColumnStretch(2, 1);
    mine->setColumnStretch(3, 1);
    mine->addWidget(ckbRunningClock, 0, 4);
    fraPostLogging = named(new QGroupBox(QStringLiteral("Post Fixed Logging")), "fraPostLogging");
    // Date above time, the QRP box beside them.
    auto* post = new QGridLayout(fraPostLogging);
    post->setContentsMargins(6, 2, 6, 2);
    post->setVerticalSpacing(2);
    m_txtDate = named(new QLineEdit, "txtDate");
    m_txtTime = named(new QLineEdit, "txtTime");
    // Room for a whole date and time however narrow the window.
    m_txtDate->setMinimumWidth(m_txtDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    m_txtTime->setMinimumWidth(m_txtTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    fraQRP = named(new QGroupBox(QStringLiteral("QRP")), "fraQRP");
    lblQRPStatus = named(new QLabel(QStringLiteral("No")), "lblQRPStatus");
    auto* qrp = new QHBoxLayout(fraQRP);
    qrp->setContentsMargins(6, 0, 6, 0);
    qrp->addWidget(lblQRPStatus);
    post->addWidget(new QLabel(QStringLiteral("Date:")), 0, 0);
    post->addWidget(m_txtDate, 0, 1);
    post->addWidget(new QLabel(QStringLiteral("Time:")), 1, 0);
    post->addWidget(m_txtTime, 1, 1);
    post->addWidget(fraQRP, 0, 2, 2, 1);
    // The eight captioned fields stand four to a row, each caption above its field, so they take
    // rows 0 to 3 of columns 0 to 3. The clock box has row 0 of column 4, and this frame starts at
    // row 1 and spans three rows, which ends level with the fields.
    mine->addWidget(fraPostLogging, 1, 4, 3, 1);
    mvMonthView = named(new QCalendarWidget, "mvMonthView");
    mvMonthView->hide();
    display->addWidget(fraMine);

    // The worked station.
    fraQSOEntry = named(new QGroupBox(QsoEntryCaption), "fraQSOEntry");
    auto* entry = new QGridLayout(fraQSOEntry);
    entry->setContentsMargins(9, 2, 9, 4);
    fraHisCounty = named(new QGroupBox, "fraHisCounty");
    auto* hisCounty = new QHBoxLayout(fraHisCounty);
    hisCounty->setContentsMargins(2, 2, 2, 2);
    m_his.county()->setMinimumContentsLength(16);
    m_his.countyLine()->setMinimumContentsLength(16);
    hisCounty->addWidget(m_his.county());
    hisCounty->addWidget(m_his.countyLine());
    m_txtCalls = named(new QLineEdit, "txtCalls");
    txtMyRST = named(new QLineEdit, "txtMyRST");
    txtHisRST = named(new QLineEdit, "txtHisRST");
    txtMyRST->setMaximumWidth(60);
    txtHisRST->setMaximumWidth(60);
    m_ckbBigRig = named(new QCheckBox(QStringLiteral("Big Rig:")), "ckbBigRig");
    ckbOM = named(new QCheckBox(QStringLiteral("Team:")), "ckbOM");
    ckbTeamMate = named(new QCheckBox(QStringLiteral("Team:")), "ckbTeamMate");
    m_lblNames = named(new QLabel, "lblNames");
    m_lblInfo = named(new QLabel, "lblInfo");
    lblPolarisGemini = named(new QLabel, "lblPolarisGemini");
    lblPolarisGeminiTM = named(new QLabel, "lblPolarisGeminiTM");
    fraTimer = named(new QGroupBox(QStringLiteral("Timer")), "fraTimer");
    auto* timer = new QHBoxLayout(fraTimer);
    timer->setContentsMargins(6, 2, 6, 2);
    txtRemainingTime = named(new QLineEdit, "txtRemainingTime");
    // The countdown is written by StartRunTimer and tmrRunTime_Timer; it is shown here and cannot
    // be typed into.
    txtRemainingTime->setReadOnly(true);
    txtRemainingTime->setMaximumWidth(70);
    timer->addWidget(named(new QLabel(QStringLiteral("Timer")), "lblRunStartTime"));
    timer->addWidget(txtRemainingTime);
    timer->addWidget(addButton(30, QStringLiteral("Reset")));
    addCaptionedFields(entry, {{QStringLiteral("State:"), m_his.state()},
                               {QStringLiteral("County / County Line:"), fraHisCounty},
                               {QStringLiteral("Call(s):"), m_txtCalls},
                               {QStringLiteral("My RST:"), txtMyRST},
                               {QStringLiteral("His RST:"), txtHisRST},
                               {QStringLiteral("Operation:"), m_his.operation()}});
    entry->setColumnStretch(1, 3);
    entry->setColumnStretch(2, 2);
    auto* teamRow = new QHBoxLayout;
    teamRow->addWidget(ckbOM);
    teamRow->addWidget(ckbTeamMate);
    teamRow->addWidget(m_ckbBigRig);
    teamRow->addStretch();
    teamRow->addWidget(lblPolarisGemini);
    teamRow->addWidget(lblPolarisGeminiTM);
    // The timer beside the team boxes and the names, not below them.
    entry->addLayout(teamRow, 2, 0, 1, 3);
    entry->addWidget(fraTimer, 2, 3, 2, 3);
    entry->addWidget(m_lblNames, 3, 0, 1, 3);
    entry->addWidget(m_lblInfo, 4, 0, 1, 6);
    QFont namesFont = m_lblNames->font();
    namesFont.setPointSize(namesFont.pointSize() + 4);
    namesFont.setBold(true);
    m_lblNames->setFont(namesFont);
    // The filter is what brings mouse presses on the frame to fraQSOEntry_MouseDown, where a right
    // press opens the independent cities and a left one ends them.
    fraQSOEntry->installEventFilter(this);
    display->addWidget(fraQSOEntry);

    // Buttons and the grids.
    auto* buttons = new QHBoxLayout;
    // Button 13's caption takes two lines, as it was drawn, and the QSO buttons stand two by two,
    // so the row fits the smallest window.
    fraFunction = buttonRow("fraFunction", QStringLiteral("QSO"),
                            {{10, QStringLiteral("&Post To Log")},
                             {11, QStringLiteral("Clear Fields")},
                             {12, QStringLiteral("Spot this Mobile")},
                             {13, QStringLiteral("Show\n'Needs At A Glance'")}},
                            2);
    fraMiddle = buttonRow("fraMiddle", QStringLiteral("Misc"),
                          {{20, QStringLiteral("View/Edit Today")},
                           {21, QStringLiteral("Similar Calls")},
                           {22, QStringLiteral("Check Needs")}});
    fraReturn = buttonRow("fraReturn", QStringLiteral("Go To"),
                          {{0, QStringLiteral("Main Menu")},
                           {1, QStringLiteral("Log Menu")},
                           {2, QStringLiteral("View/Edit - Spots")}});
    for (QGroupBox* frame : {fraFunction, fraMiddle, fraReturn}) {
        frame->layout()->setContentsMargins(6, 2, 6, 4);
        // The cast is not checked at run time, so it holds only while indexedButtonRow lays its
        // buttons out in a QGridLayout.
        static_cast<QGridLayout*>(frame->layout())->setVerticalSpacing(2);
        buttons->addWidget(frame);
    }

    lblGridInfo = named(new QLabel(QStringLiteral(
                            "To see additional info on State Needs or Completed Stars/Modes, place mouse over the grid")),
                        "lblGridInfo");
    lblGridInfo->setAlignment(Qt::AlignCenter);
    msgMyNeedsGrid = named(new QTableWidget, "msgMyNeedsGrid");
    msgTeamMateNeedsGrid = named(new QTableWidget, "msgTeamMateNeedsGrid");
    txtNoNeedsNote = named(new QLabel, "txtNoNeedsNote");
    txtNoNeedsNoteTM = named(new QLabel, "txtNoNeedsNoteTM");
    // Each grid with its note below it; the note stands in for a grid without rows.
    auto* grids = new QHBoxLayout;
    for (auto [grid, note] : {std::pair<QWidget*, QWidget*>{msgMyNeedsGrid, txtNoNeedsNote}, {msgTeamMateNeedsGrid, txtNoNeedsNoteTM}}) {
        auto* side = new QVBoxLayout;
        side->addWidget(grid);
        side->addWidget(note);
        side->addStretch();
        grids->addLayout(side);
    }
    for (QWidget* w : {static_cast<QWidget*>(msgMyNeedsGrid), static_cast<QWidget*>(msgTeamMateNeedsGrid),
                       static_cast<QWidget*>(txtNoNeedsNote), static_cast<QWidget*>(txtNoNeedsNoteTM),
                       static_cast<QWidget*>(lblGridInfo)})
        w->hide();
    msgQSOGrid = named(new QTableWidget, "msgQSOGrid");
    msgQSOGrid->verticalHeader()->hide();
    display->addWidget(lblGridInfo);
    display->addLayout(grids);
    display->addWidget(HoldAtWholeRows(msgQSOGrid), 1);
    display->addLayout(buttons);

    // The Needs at a Glance tables float over the header, his county at the left and his county
    // line at the right, so showing them never pushes the entry down or grows the screen.
    for (QGroupBox* frame : {fraNeedsAtAGlanceCounty, fraNeedsAtAGlanceCountyLine}) {
        // Neither frame is in a layout. Making the screen their parent gives them an owner and
        // lets them float, and placeGlanceFrames has to move them by hand after each resize.
        frame->setParent(this);
        frame->setAutoFillBackground(true);
        frame->hide();
    }

    // txtCalls_Edited starts this timer again at each edit, which sets it back to the full two
    // seconds, so the silent-key question waits for a pause in typing. CheckSilentKeys and
    // ClearFields stop it.
    tmrTest = new QTimer(this);
    tmrTest->setInterval(2000);
    connect(tmrTest, &QTimer::timeout, this, &frmLogEntryFixed::tmrTest_Timer);
    // Starting a running timer again restarts its 50 ms, so several fields left in quick
    // succession lead to one data check, made after the focus has settled.
    tmrCheckForData = new QTimer(this);
    tmrCheckForData->setSingleShot(true);
    tmrCheckForData->setInterval(50);
    connect(tmrCheckForData, &QTimer::timeout, this, &frmLogEntryFixed::tmrCheckForData_Timer);
    tmrGetCallInfoAndCheckNeeds = new QTimer(this);
    tmrGetCallInfoAndCheckNeeds->setSingleShot(true);
    connect(tmrGetCallInfoAndCheckNeeds, &QTimer::timeout, this, [this] {
        // The flag is set in txtCalls_Edited when the cleaned text has more than 2 characters: 2
        // leave it down, 3 raise it. It is dropped after the timer has fired, so a later firing
        // without a new edit looks nothing up.
        if (blnWantCallInfo)
            lookUpCalls();
        blnWantCallInfo = false;
    });

    // Type-ahead first: the screen's own key handling (F4, "+") is installed after it and so
    // sees the keys before it.
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine(), m_his.operation(), m_mine.operation(),
                         m_mine.state(), m_mine.county(), m_mine.countyLine(), m_bandMode.band(), m_bandMode.mode()})
        typeAhead->attach(c);

    // Fields that check themselves when left.
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtCalls, txtMyRST, txtHisRST, m_bandMode.frequency(), m_txtDate,
                                                      m_txtTime, m_his.state(), m_his.county(), m_his.countyLine(),
                                                      m_his.operation(), m_mine.operation(), m_mine.state(), m_mine.county(),
                                                      m_mine.countyLine(), m_bandMode.band(), m_bandMode.mode(), m_ckbBigRig,
                                                      ckbTeamMate})
        w->installEventFilter(this);

    // The text handlers below also run for text set by the program. Those that must tell the two
    // apart test blnClearing, which ClearFields and SetDefaultRST raise while they write.
    connect(m_txtCalls, &QLineEdit::textChanged, this, &frmLogEntryFixed::txtCalls_Edited);
    connect(txtMyRST, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (blnClearing)
            return;
        // Marks the report as typed, which is what makes validateLeaving check it. Defaults are
        // written with blnClearing up and return before this line.
        blnMyRSTChanged = true;
        // A typed report is copied into the other field, so typing 579 here gives 579 in both.
        // Editing his report afterwards does not come back to this one.
        txtHisRST->setText(text);
        CheckForData();
    });
    connect(txtHisRST, &QLineEdit::textChanged, this, [this] { CheckForData(); });
    connect(m_bandMode.frequency(), &QLineEdit::textChanged, this, [this] { CheckForData(); });
    connect(m_txtDate, &QLineEdit::textChanged, this, [this] {
        if (blnClearing)
            return;
        // The calls are looked up for the date of the contact, so an earlier result does not hold
        // for a new date. fieldLeft looks them up again when the date field is left, and PostToLog
        // does so before it stores.
        blnCallResolved = false;
        CheckForData();
    });
    connect(m_txtTime, &QLineEdit::textChanged, this, [this] { CheckForData(); });
    connect(m_mine.operation(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling && !blnClearing)
            SetMyStationByOperation();
    });
    connect(m_mine.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling || blnClearing)
            return;
        // A new state makes the chosen county meaningless, so the list is refilled with no county
        // to select, and the county lines follow from that.
        fillMyCounties({});
        CheckForData();
    });
    connect(m_mine.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling || blnClearing)
            return;
        fillMyCountyLines();
        CheckForData();
    });
    connect(m_bandMode.band(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling || blnClearing)
            return;
        // The favourite frequency is put in only when the band changes while its own box has the
        // focus. Typing 14.336 makes selectBandOf choose the band for it, and without this test
        // that choice could replace the typed frequency with the favourite.
        if (m_bandMode.band()->hasFocus()) {
            putFavouriteFrequency();
            SetDefaultRST();
        }
        CheckForData();
    });
    connect(m_bandMode.mode(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling || blnClearing)
            return;
        // The default report depends on the mode, and so does the sub mode list, so both are
        // renewed before the data check reads them.
        SetDefaultRST();
        fillSubModes();
        CheckForData();
    });
    connect(m_his.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        fraQSOEntry->setTitle(QsoEntryCaption);
        if (!blnClearing) {
            fillHisCounties();
            // The old lines belonged to a county of the previous state. The list stays hidden
            // until fieldLeft finds that the new state or county can have one.
            m_his.countyLine()->clear();
            m_his.countyLine()->hide();
            fraNeedsAtAGlanceCounty->hide();
            fraNeedsAtAGlanceCountyLine->hide();
        }
        CheckForData();
    });
    connect(m_his.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling || blnClearing)
            return;
        // An independent city's counties have no county-line list. There the choice may move his
        // state instead, which cmbHisCounty_Click does.
        if (m_session.commonValues().independentCityList)
            cmbHisCounty_Click();
        else
            fillHisCountyLines();
        CheckForData();
    });
    connect(m_his.countyLine(), &QComboBox::currentTextChanged, this, [this] { CheckForData(); });
    connect(m_his.operation(), &QComboBox::currentTextChanged, this, &frmLogEntryFixed::cmbHisOperation_Changed);
    connect(m_ckbBigRig, &QCheckBox::toggled, this, &frmLogEntryFixed::ckbBigRig_Toggled);
    // The clicked signal comes from the user alone, not from setChecked, so the program can set
    // this box without running into the rule below.
    connect(ckbOM, &QCheckBox::clicked, this, [this] {
        // Without a team mate the user's own box cannot be cleared.
        if (strTeamMateCall.isEmpty()) {
            ckbOM->setChecked(true);
            ckbOM->setEnabled(false);
        }
        CheckForData();
    });
    connect(ckbTeamMate, &QCheckBox::toggled, this, [this] { CheckForData(); });
    // setUpEntryAids connects a second handler to this signal. Qt calls them in the order of
    // connection, so the fields are locked or freed here before the month view is shown or hidden
    // there.
    connect(ckbRunningClock, &QCheckBox::toggled, this, [this] {
        applyRunningClock();
        CheckForData();
    });
    // The needs grids hook onto the fields and timers made above.
    wireNeedsGrids();
}

// Fills the screen once, ahead of the first Form_Activate. blnActivating turns CheckForData into a
// no-op throughout, since a check on half-filled fields would say nothing, and blnFilling silences
// the combo handlers. The contents stay hidden and nothing is checked until Form_Activate.
void frmLogEntryFixed::Form_Load()
{
    blnActivating = true;
    blnFilling = true;
    fraQSOEntry->setTitle(QsoEntryCaption);
    fraDisplay->hide();
    lblPolarisGemini->hide();
    lblPolarisGeminiTM->hide();

    clsSettings& prefs = m_session.userSettings();
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    // The look-up is given the directory's own record, and the lines below take the home state,
    // the home county and the team mate from that record, so it has to come first.
    CountyHunters::GetCallInfo(m_session, directory.own(), m_session.currentCall());
    const clsCountyHunter& own = directory.own();

    const QStringList states = PickLists::States(m_session, false, false, false);
    m_mine.state()->addItems(states);
    m_his.state()->addItems(states);
    // Qt selects the first item when a list is filled. His state must start with nothing chosen,
    // as an entry must not begin with a state nobody picked.
    m_his.state()->setCurrentIndex(-1);
    selectText(m_mine.state(), own.State());
    blnFilling = false;
    fillMyCounties(own.HomeCounty());
    blnFilling = true;

    m_bandMode.band()->addItems(PickLists::Bands(m_session, false));
    // Each preference falls back on its own: a user with a stored mode but no band gets band 20
    // together with that mode.
    const QString band = prefs.PreferenceBand().isEmpty() ? QStringLiteral("20") : prefs.PreferenceBand();
    selectText(m_bandMode.band(), band);
    const QString mode = prefs.PreferenceMode().isEmpty() ? QStringLiteral("SSB") : prefs.PreferenceMode();
    fillModes(mode);
    m_bandMode.frequency()->setText(prefs.PreferenceFrequency().isEmpty() ? QStringLiteral("14.336") : prefs.PreferenceFrequency());
    // ClearFields restores band, mode and frequency from these three, so without a first value
    // here an early clear would ask for an empty band and mode and blank the frequency.
    strLastBand = m_bandMode.band()->currentText();
    strLastMode = m_bandMode.mode()->currentText();
    strLastFrequency = m_bandMode.frequency()->text();
    intFlashBigRig = 0;

    // Only the first letter is used as the operation: a stored "Fixed" would select "F", and an
    // empty preference gives "F" as well.
    const QString ownOperation = prefs.MyOperation().isEmpty() ? QStringLiteral("F") : prefs.MyOperation().left(1);
    m_mine.fillOperations(ownOperation);
    m_his.fillOperations(QStringLiteral("M"));
    strLastHisOperation = QStringLiteral("M");

    ckbOM->hide();
    ckbTeamMate->hide();
    m_lblNames->clear();
    m_lblInfo->clear();
    m_txtDate->setText(ShortDateText(m_session.clock().nowUtc().date(), m_session.commonValues().shortDateFormat));
    // An empty strTeamMateCall is how the whole screen knows that there is no team mate: his box,
    // his grid, his share of a posting and the freedom to untick the user's own box all hang on
    // it.
    strTeamMateCall = own.TeamMateID() > 0 ? own.TeamMateCall() : QString();
    if (!strTeamMateCall.isEmpty()) {
        ckbOM->setText(m_session.currentCall());
        ckbOM->show();
        ckbOM->setChecked(true);
        ckbTeamMate->setText(strTeamMateCall);
    }
    blnFilling = false;
    // Must come after blnFilling is lowered and after the state and operation lists are filled,
    // because it may replace the home state and county chosen above with the fixed station's home
    // and lock them.
    SetMyStationByOperation();
    // Anything but "0" turns the mode on, an empty setting included. setChecked signals only a
    // change, so applyRunningClock is called as well: with the setting at "0" the box stays as it
    // was and no signal would set up the date and time fields.
    ckbRunningClock->setChecked(prefs.RCMFixedOn() != QLatin1String("0"));
    applyRunningClock();
    SetDefaultRST();
    m_his.countyLine()->hide();
    m_bandMode.subModes()->setVisible(m_bandMode.subModes()->count() > 0);
    // Gives Form_Activate a field to put the cursor in before the user has entered one.
    ctlLastFocus = m_his.state();
    PositionNeedGrids();
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    m_colours->WireFocusColors(this);
    setHelpMenuCaption(this, HelpCaption);

    SetUpQSOGrid(this, m_session.testMode());
    m_recent->LoadRecentQSOs();
    blnActivating = false;
}

// Runs each time the screen comes to the front. It settles who may be logged for, redraws the
// recent contacts and then takes one of two ways: a spot handed over by another screen fills the
// entry, or the kept entry is offered once and the cursor returns to the last field. CheckForData
// is held back by blnActivating until the boxes and titles are right.
void frmLogEntryFixed::Form_Activate()
{
    blnActivating = true;
    m_colours->ApplyColor(this);
    ckbOM->setText(m_session.currentCall());
    ckbOM->setChecked(true);
    const bool teamLogging = m_services.teamLoggingOn();
    if (!strTeamMateCall.isEmpty()) {
        ckbTeamMate->setText(strTeamMateCall);
        ckbTeamMate->setVisible(teamLogging);
        // A hidden box posts for nobody.
        if (!teamLogging)
            ckbTeamMate->setChecked(false);
        // With a team mate the user may untick himself and log for the mate alone. Without one the
        // box stays ticked and disabled, so a contact has somebody to belong to.
        ckbOM->setEnabled(true);
        fraMine->setTitle(QStringLiteral(" Stations: %1 / %2").arg(m_session.currentCall(), strTeamMateCall));
    } else {
        ckbOM->setEnabled(false);
        fraMine->setTitle(QStringLiteral(" Station: %1").arg(m_session.currentCall()));
    }
    colourTeamBox();
    setHelpMenuCaption(this, HelpCaption);
    lblCall->setText(m_session.currentCall());
    cmdButtons[20]->show();
    cmdButtons[21]->hide();
    fraPostLogging->show();
    // A time typed before the screen was left is not carried over; with the clock off, each return
    // asks for it anew.
    if (!ckbRunningClock->isChecked())
        m_txtTime->clear();
    fraDisplay->show();
    // Without the running clock the date is picked beside its field.
    showMonthView(!ckbRunningClock->isChecked());
    showRecentQsos();
    blnActivating = false;
    // The spot is held by reference, so lowering CopySpots changes the shared hand-over itself.
    // CopySpotToScreen tests the same flag, so it may be lowered only after that call.
    SpotHandOver::Spot& spot = LoggingState::of(m_session).spotHandOver().spot;
    if (spot.CopySpots) {
        // A handed spot is copied once.
        CopySpotToScreen();
        spot.CopySpots = false;
        // putSpotInEntry has already set the focus and checked the data. Leaving here also puts
        // off the kept entry: m_keptOffered is untouched, so it is offered at a later activation
        // without a spot.
        return;
    }
    if (!m_keptOffered) {
        // Set before the question is asked, so that an activation coming while the prompt is open
        // does not ask it a second time.
        m_keptOffered = true;
        offerKeptEntry();
    }
    CheckForData();
    if (ctlLastFocus)
        ctlLastFocus->setFocus();
}

// Brings the fields, the title and the timer in line with the clock box. It can be called again in
// the same state, and callers rely on that wherever setChecked would change nothing and so send no
// signal.
void frmLogEntryFixed::applyRunningClock()
{
    // Date and time follow the UTC clock and the contact is stamped when posted.
    const bool running = ckbRunningClock->isChecked();
    for (QLineEdit* field : {m_txtDate, m_txtTime}) {
        field->setEnabled(!running);
        field->setReadOnly(running);
        field->setFocusPolicy(running ? Qt::NoFocus : Qt::StrongFocus);
        // The tag goes with the disabled state and marks the field as locked for the code that
        // colours fields.
        field->setProperty("Tag", running ? QStringLiteral("Locked") : QString());
    }
    fraPostLogging->setTitle(running ? QStringLiteral("Real Time Fixed Logging") : QStringLiteral("Post Fixed Logging"));
    if (running) {
        mvMonthView->hide();
        // One tick is made by hand so that date and time are right at once and not after the first
        // second.
        tmrRealTime_Timer();
        tmrRealTime->start();
        // With the flag up, cmbHisOperation_Changed does not run, so the "M" set here is not
        // remembered as the user's last choice. Once the clock is off again, ClearFields goes back
        // to the operation he chose himself.
        blnFilling = true;
        selectText(m_his.operation(), QStringLiteral("M"));
        blnFilling = false;
    } else {
        tmrRealTime->stop();
        // A stamped time must not pass for a typed one when contacts are entered afterwards; the
        // date is left as a start.
        m_txtTime->clear();
    }
}

// The county has to be selected before the lines are filled, as the lines are those of the chosen
// county. An empty selectCounty gives a fresh list for the state with nothing preset.
void frmLogEntryFixed::fillMyCounties(const QString& selectCounty)
{
    m_mine.fillCounties(countyNameLength(), selectCounty);
    fillMyCountyLines();
}

void frmLogEntryFixed::fillMyCountyLines()
{
    m_mine.fillCountyLines(countyNameLength());
}

void frmLogEntryFixed::fillHisCounties()
{
    m_his.fillCounties(countyNameLength());
}

void frmLogEntryFixed::fillHisCountyLines()
{
    m_his.fillCountyLines(countyNameLength());
}

// Every refill of the modes goes on to the sub modes, since those belong to the selected mode and
// would otherwise be left over from the previous one.
void frmLogEntryFixed::fillModes(const QString& select)
{
    m_bandMode.fillModeList(QLatin1String(FormName), select);
    fillSubModes();
}

void frmLogEntryFixed::fillSubModes()
{
    m_bandMode.fillSubModeList();
    // A list can have entries and still nothing chosen, index -1, and is then hidden as well.
    // CheckForData applies the same test, so both have to change together.
    m_bandMode.subModes()->setVisible(m_bandMode.subModes()->count() > 0 && m_bandMode.subModes()->currentIndex() >= 0);
}

void frmLogEntryFixed::putFavouriteFrequency()
{
    // The callback lets the band and mode helper change the mode through fillModes, so the sub
    // modes follow that change too.
    m_bandMode.putFavouriteFrequency([this](const QString& mode) { fillModes(mode); });
}

void frmLogEntryFixed::SetDefaultRST()
{
    const QString rst = FixedEntryRules::DefaultRST(m_bandMode.mode()->currentText());
    // ClearFields calls this with blnClearing already up. Putting the old value back instead of
    // false keeps the rest of that clearing quiet.
    const bool clearing = blnClearing;
    blnClearing = true; // a default is no typed report
    txtMyRST->setText(rst);
    txtHisRST->setText(rst);
    blnClearing = clearing;
    // A default needs no check on leaving the field, and validateLeaving skips a report that was
    // not typed.
    blnMyRSTChanged = false;
}

// Ends in one of three ways. An operation that does not lock leaves my state and county open; one
// that locks, with a usable home, fills in the home station and closes the fields; one that locks
// without such a home opens them again and says once what to set. Each way finishes with a data
// check.
void frmLogEntryFixed::SetMyStationByOperation()
{
    const bool locked = FixedEntryRules::LocksMyStation(m_mine.operation()->currentText());
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine()}) {
        c->setEnabled(!locked);
        paintLocked(c, locked);
    }
    if (!locked) {
        // After a locked spell the county may stand without its list of lines; it is filled only
        // if empty, so a line already chosen is kept.
        if (chosen(m_mine.county()) && m_mine.countyLine()->count() == 0)
            fillMyCountyLines();
        CheckForData();
        return;
    }
    const FixedEntryRules::HomeStation home = FixedEntryRules::HomeStationFor(m_session);
    // A home counts as known if its state is in the list and its county is among that state's
    // counties, both compared without regard to case. Without the second test a misspelt county
    // would leave the station locked with no county chosen.
    bool known = m_mine.state()->findText(home.state, Qt::MatchFixedString) >= 0 && !home.county.isEmpty();
    if (known) {
        const QList<CountyListItem> counties = PickLists::Counties(m_session, home.state, 0);
        known = std::any_of(counties.begin(), counties.end(),
                            [&home](const CountyListItem& c) { return c.county.compare(home.county, Qt::CaseInsensitive) == 0; });
    }
    if (!known) {
        // A home the screen cannot fill in leaves my station open to choose (keeping what was
        // chosen), with one message saying what to set, rather than locked and empty.
        for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine()}) {
            c->setEnabled(true);
            paintLocked(c, false);
        }
        // The operation is set again on each leave of its field, so without this flag the same
        // message would come back every time.
        if (!blnHomeNotSetTold) {
            blnHomeNotSetTold = true;
            m_session.prompt().tell(m_session.appTitle(), FixedEntryRules::HomeNotSetMessage(m_session, home), Prompt::Icon::Information);
        }
        CheckForData();
        return;
    }
    // The state's own handler would refill the counties with none selected. It is kept quiet here,
    // and the next call fills them with the home county chosen.
    blnFilling = true;
    selectText(m_mine.state(), home.state);
    blnFilling = false;
    fillMyCounties(home.county);
    selectMyHomeCountyLine(home.countyLine);
    CheckForData();
}

// Finds the line by name among the lines of the county already chosen and selects it by its County
// ID, because the names shown in the list may be spelt shorter. No home line, no chosen county or
// no match leaves the list with nothing selected. The county must therefore be chosen first.
void frmLogEntryFixed::selectMyHomeCountyLine(const QString& county)
{
    m_mine.countyLine()->setCurrentIndex(-1);
    if (county.isEmpty() || !chosen(m_mine.county()))
        return;
    for (const CountyListItem& line : PickLists::CountyLines(m_session, m_mine.county()->currentData().toLongLong(), 0)) {
        if (line.county.compare(county, Qt::CaseInsensitive) == 0) {
            blnFilling = true;
            m_mine.countyLine()->setCurrentIndex(m_mine.countyLine()->findData(line.countyId));
            blnFilling = false;
            return;
        }
    }
}

// Gives no value if the text is not a usable date, and each caller settles that for itself:
// lookUpCalls takes 1 January 1900, CheckSilentKeys today in UTC, and PostToLog a null date.
std::optional<QDate> frmLogEntryFixed::entryDate() const
{
    return FixedEntryRules::EntryDate(m_session, m_txtDate->text());
}

// Resolves the text of the calls field for the date of the entry. A missing date does not stop the
// look-up; CheckForData judges the date separately. An empty field blanks the names and counts as
// unresolved.
void frmLogEntryFixed::lookUpCalls()
{
    if (m_txtCalls->text().isEmpty()) {
        m_lblNames->clear();
        m_lblInfo->clear();
        blnCallResolved = false;
        return;
    }
    const std::optional<QDate> date = entryDate();
    CountyHunters::GetCallData(m_session, *this, std::nullopt, date ? date : std::optional<QDate>(QDate(1900, 1, 1)));
    // Read straight after the call, because the flag belongs to the shared directory and another
    // look-up would overwrite it. PostAllowed gets it as part of the snapshot.
    blnCallResolved = CountyHunterDirectory::of(m_session).flags().OKToPost;
}

// Runs at each keystroke: the text is cleaned in the field, the calls are looked up at once, and
// the slower silent-key question is put off to tmrTest. During ClearFields it does nothing, since
// the names are emptied there too.
void frmLogEntryFixed::txtCalls_Edited(const QString& text)
{
    if (blnClearing)
        return;
    const QString clean = putCleanCalls(m_txtCalls, text);
    blnWantCallInfo = clean.size() > 2;
    blnCallResolved = false;
    lookUpCalls();
    // While a silent-key check is running its own outcome decides, so no further one is set up.
    if (!blnSKCheckBusy)
        tmrTest->start();
    CheckForData();
}

// Operation "F" and a ticked Big Rig exclude each other: choosing "F" unticks the box here, and
// ticking the box chooses "M" in ckbBigRig_Toggled. That "M" comes back through this method but
// leaves the box alone, so the two do not chase each other.
void frmLogEntryFixed::cmbHisOperation_Changed(const QString& text)
{
    if (blnClearing || blnFilling)
        return;
    if (text.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        m_ckbBigRig->setChecked(false);
    // This is the operation ClearFields brings back when the clock is off, so only a change that
    // got past the guard above is remembered.
    strLastHisOperation = text;
    CheckForData();
}

void frmLogEntryFixed::ckbBigRig_Toggled(bool on)
{
    if (blnClearing)
        return;
    if (on)
        selectText(m_his.operation(), QStringLiteral("M"));
    CheckForData();
}

// The checked text is written back and then decides the band, so frequency and band agree after
// the field is left. KeepFocus is the opposite of the return value: a refused frequency gives true
// there and changes neither field.
bool frmLogEntryFixed::txtFrequency_Validate(bool& KeepFocus)
{
    QString frequency = m_bandMode.frequency()->text();
    clsCheckValue check(m_session);
    if (!check.Frequency(frequency, true)) {
        KeepFocus = true;
        return false;
    }
    m_bandMode.frequency()->setText(frequency);
    m_bandMode.selectBandOf(frequency);
    KeepFocus = false;
    return true;
}

// Says whether a field may be left; false keeps the user in it after a message. An empty date or
// time may be left, since an unfinished entry has to allow moving about. A field with no rule here
// passes.
bool frmLogEntryFixed::validateLeaving(QWidget* field)
{
    Prompt& prompt = m_session.prompt();
    if (field == m_txtCalls) {
        const QString refusal = FixedEntryRules::CallRefusal(m_txtCalls->text(), m_session.currentCall(), m_lblNames->text());
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal);
            return false;
        }
    } else if (field == txtMyRST && blnMyRSTChanged) {
        QString report = txtMyRST->text();
        const QString refusal = FixedEntryRules::MyRstRefusal(report, m_bandMode.mode()->currentText());
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
            return false;
        }
        blnMyRSTChanged = false;
    } else if (field == txtHisRST) {
        const QString refusal = FixedEntryRules::HisRstRefusal(txtHisRST->text());
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
            return false;
        }
    } else if (field == m_bandMode.frequency()) {
        bool keep = false;
        return txtFrequency_Validate(keep);
    } else if (field == m_txtDate && !m_txtDate->text().isEmpty()) {
        QString date = m_txtDate->text();
        if (!ValidateDate(m_session, date)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Start Date: '%1'").arg(m_txtDate->text()), Prompt::Icon::Exclamation);
            return false;
        }
        // Written only if the check changed its form: a new text marks the calls as unresolved and
        // would do so without need.
        if (date != m_txtDate->text())
            m_txtDate->setText(date);
    } else if (field == m_txtTime && m_txtTime->isEnabled() && !m_txtTime->text().isEmpty()) {
        QString time = m_txtTime->text();
        if (!ValidateTime(time)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Time: '%1'").arg(m_txtTime->text()), Prompt::Icon::Exclamation);
            return false;
        }
        m_txtTime->setText(time);
    } else if (field == m_his.operation()) {
        clsCheckValue check(m_session);
        return check.Operation(m_his.operation()->currentText());
    }
    return true;
}

// The follow-up once a field has been left in order: look-ups, defaults that depend on the field,
// and the values ClearFields will restore. It ends with needsFieldLeft and a delayed data check,
// so choices made here are in place before the entry is judged.
void frmLogEntryFixed::fieldLeft(QWidget* field)
{
    if (field == m_txtCalls) {
        lookUpCalls();
    } else if (field == m_txtDate && !m_txtCalls->text().isEmpty()) {
        lookUpCalls();
    } else if (field == m_his.state() && m_his.state()->currentIndex() >= 0) {
        const QString state = m_his.state()->currentText();
        // For the states "XX" and "DX" the county line is hidden; any other state shows it again
        // after the state's change handler hid it.
        const bool noLine = state.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0
                            || state.compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0;
        m_his.countyLine()->setVisible(!noLine);
        selectText(m_his.operation(), FixedEntryRules::HisOperationForState(state));
    } else if (field == m_his.county()) {
        if (!m_session.commonValues().independentCityList && !m_his.county()->currentText().isEmpty()
            && m_his.county()->currentText() != QLatin1String("None"))
            m_his.countyLine()->show();
        // A big rig is a matter of one contact, so a newly left county starts without it, and his
        // operation goes back to the one usual for the state.
        m_ckbBigRig->setChecked(false);
        selectText(m_his.operation(), FixedEntryRules::HisOperationForState(m_his.state()->currentText()));
    } else if (field == m_his.countyLine()) {
        m_ckbBigRig->setChecked(false);
    } else if (field == m_mine.operation()) {
        SetMyStationByOperation();
    } else if (field == m_bandMode.band()) {
        strLastBand = m_bandMode.band()->currentText();
    } else if (field == m_bandMode.mode()) {
        // A prompt or dialog opened during posting takes the focus from the mode box. The
        // frequency of the contact being stored must not be swapped for a favourite then.
        if (!blnPosting)
            putFavouriteFrequency();
    } else if (field == m_bandMode.frequency()) {
        strLastFrequency = m_bandMode.frequency()->text();
        strLastBand = m_bandMode.band()->currentText();
        strLastMode = m_bandMode.mode()->currentText();
    } else if (field == m_his.operation() && cmdButtons[10]->isVisible()) {
        cmdButtons[10]->setFocus();
    }
    needsFieldLeft(field);
    tmrCheckForData->start();
}

// Returning true swallows an event, false lets the field handle it as usual. Focus events are
// watched and passed on, while some key presses are stopped before the field sees them. Only
// widgets the filter was installed on come by here, so a new entry field has to be added to the
// list in buildLayout to be checked and remembered.
bool frmLogEntryFixed::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (watched == fraQSOEntry && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        fraQSOEntry_MouseDown(mouse->button(), mouse->position().toPoint());
        return false;
    }
    // A big rig set to inactive cannot be ticked; a click only brings its notice.
    if (watched == m_ckbBigRig && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && !(m_ckbBigRig->focusPolicy() & Qt::TabFocus)) {
        ckbBigRig_Entered();
        return true;
    }
    if (event->type() == QEvent::FocusIn && field) {
        const bool myStation = field == m_mine.state() || field == m_mine.county() || field == m_mine.countyLine();
        if (myStation && field->property("Tag").toString() == QLatin1String("Locked") && m_txtDate->isEnabled()) {
            // The focus cannot well be moved in the middle of its own focus event, so the jump
            // waits until this event is done. ctlLastFocus stays as it was, as a locked field is
            // no place to return to.
            QTimer::singleShot(0, m_txtDate, [this] { m_txtDate->setFocus(); });
            return false;
        }
        if (field == m_ckbBigRig && !ckbBigRig_Entered())
            return false;
        // The Check Needs button and Form_Activate send the cursor back to this field.
        ctlLastFocus = field;
        // The picker belongs to the date field; entering any other field puts it away.
        if (field != m_txtDate)
            mvMonthView->hide();
        // A closing menu hands the focus back with the popup reason. That must not count as
        // entering his county afresh, or the list of the independent city just picked from the
        // menu would be dropped.
        const bool backFromMenu = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (field == m_his.county() && !backFromMenu) {
            // Lowered before the refill below, because refillCountyNames leaves his list alone
            // while this flag is up.
            m_session.commonValues().independentCityList = false;
            if (blnCountyAbbreviationChanged) {
                refillCountyNames();
                blnCountyAbbreviationChanged = false;
            }
        } else if (field == m_mine.county() && blnCountyAbbreviationChanged) {
            refillMyCountyNames();
            blnCountyAbbreviationChanged = false;
        }
        if (field == m_txtCalls) {
            // Going back into the calls field makes the silent-key question due again, even for a
            // call already answered for.
            m_lastAskedKey1.clear();
            m_lastAskedKey2.clear();
        } else if (field == m_bandMode.band()) {
            strLastBand = m_bandMode.band()->currentText();
        } else if (field == m_bandMode.mode()) {
            strLastMode = m_bandMode.mode()->currentText();
        } else if (field == m_bandMode.frequency()) {
            strLastFrequency = m_bandMode.frequency()->text();
        }
        // Deferred because, on a click, the mouse press is handled after the focus arrives and
        // would place the cursor and drop the selection. The field is the timer's context, so
        // nothing runs if it has been destroyed meanwhile.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
    if (event->type() == QEvent::FocusOut && field) {
        // validateLeaving is the test and the second function the follow-up. The Big Rig's
        // flashing is settled before the general follow-up.
        leaveField(field, event, [this](QWidget* f) { return validateLeaving(f); }, [this](QWidget* f) {
            if (f == m_ckbBigRig)
                ckbBigRig_Left();
            fieldLeft(f);
        });
        return false;
    }
    if (event->type() == QEvent::KeyPress && field) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The screen sees "+" before its fields: it only moves along the entry ring.
        if (key->key() == Qt::Key_Plus) {
            // The key is swallowed even if no other field can take the focus, so a plus sign is
            // never typed into a field under this filter.
            AdvanceFocus();
            return true;
        }
        // Combos leave F4 to the screen rather than opening their list.
        if (qobject_cast<QComboBox*>(field) && field != m_bandMode.subModes() && key->key() == Qt::Key_F4) {
            keyPressEvent(key);
            return true;
        }
        if (field == m_bandMode.frequency() && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
            const QChar c = key->text().at(0);
            // Only printable characters are refused, so control combinations such as copy and
            // paste still reach the field.
            if (c.isPrint() && !c.isDigit() && c != QLatin1Char('.'))
                return true;
        }
        if ((field == txtMyRST || field == txtHisRST) && !key->text().isEmpty()) {
            const QChar c = key->text().at(0);
            auto* edit = static_cast<QLineEdit*>(field);
            // The first character of a report may be anything, later ones must be digits. At the
            // start of the field, or with the whole text selected, a letter passes; after a typed
            // 5 the same letter is swallowed.
            const bool first = edit->cursorPosition() == 0 || edit->selectedText() == edit->text();
            if (c.isPrint() && !first && !c.isDigit())
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogEntryFixed::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_F2 && key <= Qt::Key_F8) {
        // Key codes of the function keys follow one another, so F7 gives 7, being six steps above
        // F1. A key without a band or a mode falls through to the ordinary handling.
        const FixedEntryRules::FunctionKeyChoice choice = FixedEntryRules::FunctionKey(key - Qt::Key_F1 + 1);
        if (!choice.band.isEmpty() || !choice.mode.isEmpty()) {
            if (!choice.band.isEmpty()) {
                // The band's handler is kept quiet so that no check runs between the band and the
                // mode. The lines below do its work once both are set.
                blnFilling = true;
                selectText(m_bandMode.band(), choice.band);
                blnFilling = false;
                // The choice is noted for ClearFields, which otherwise would bring back the band
                // from before the key was pressed.
                strLastBand = m_bandMode.band()->currentText();
            }
            if (!choice.mode.isEmpty()) {
                fillModes(choice.mode);
                strLastMode = m_bandMode.mode()->currentText();
            }
            // Comes after band and mode, since the favourite is looked up for the pair now on the
            // screen.
            putFavouriteFrequency();
            strLastFrequency = m_bandMode.frequency()->text();
            SetDefaultRST();
            CheckForData();
            return;
        }
    }
    if (key == Qt::Key_Escape) {
        // Escape goes through the button's own path, so the month view is put away as well.
        cmdButtons_Click(11);
        return;
    }
    if (key == Qt::Key_Plus) {
        AdvanceFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Moves along the ring of ten entry fields and wraps at the end: from the frequency at position 9,
// step 1 gives (9 + 1) % 10 = 0, his state. With the county line hidden, his county at 1 finds 2
// closed and goes on to the calls at 3. At most nine steps are tried, so the loop ends even if no
// other field is open, and a focus outside the ring stays put.
void frmLogEntryFixed::AdvanceFocus()
{
    const QList<QWidget*> ring = {m_his.state(), m_his.county(), m_his.countyLine(), m_txtCalls, txtMyRST,
                                  txtHisRST,   m_his.operation(), m_bandMode.mode(), m_bandMode.band(), m_bandMode.frequency()};
    QWidget* active = focusWidget();
    const int at = ring.indexOf(active);
    if (at < 0)
        return;
    // A hidden or disabled field of the ring (a county line for DX) is passed over.
    for (int step = 1; step < ring.size(); ++step) {
        QWidget* next = ring[(at + step) % ring.size()];
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus();
            return;
        }
    }
}

// The one place that decides whether the contact may be posted. It takes a snapshot of the screen,
// lets PostAllowed judge it, and shows or hides Post To Log and the buttons that go with it. Any
// handler that changes an entry value has to end here, or the button would speak for older values.
void frmLogEntryFixed::CheckForData()
{
    if (blnActivating)
        return;
    FixedEntryRules::EntrySnapshot e;
    e.calls = m_txtCalls->text();
    e.names = m_lblNames->text();
    e.teamOM = ckbOM->isChecked();
    e.teamMate = ckbTeamMate->isChecked();
    e.runningClock = ckbRunningClock->isChecked();
    e.silentKeyCheckBusy = blnSKCheckBusy;
    e.callResolved = blnCallResolved;
    e.myState = m_mine.state()->currentText();
    e.myCountyChosen = chosen(m_mine.county());
    e.myOperation = m_mine.operation()->currentText();
    e.hisOperation = m_his.operation()->currentText();
    e.hisStateEnabled = m_his.state()->isEnabled();
    e.hisState = m_his.state()->currentText();
    e.hisCountyChosen = chosen(m_his.county());
    e.band = m_bandMode.band()->currentText();
    e.mode = m_bandMode.mode()->currentText();
    e.hisRst = txtHisRST->text();
    e.myRst = txtMyRST->text();
    e.frequency = m_bandMode.frequency()->text();
    // The checks may rewrite the text they are given, so they get copies; the fields are not
    // altered while the user is still typing.
    QString date = m_txtDate->text();
    e.dateValid = ValidateDate(m_session, date);
    QString time = m_txtTime->text();
    e.timeValid = ValidateTime(time);
    const bool allowed = FixedEntryRules::PostAllowed(e);
    cmdButtons[10]->setVisible(allowed);
    // The default button answers the Enter key, so Post To Log gets that role only while it may be
    // used and loses it as soon as the entry is incomplete.
    if (allowed)
        DefaultButtonKeys::makeDefault(this, cmdButtons[10]);
    else
        cmdButtons[10]->setDefault(false);
    // "Spot this Mobile" goes with Post To Log in Running Clock Mode while spots may be sent.
    cmdButtons[12]->setEnabled(allowed && e.runningClock && CheckSpotAllowed(false));
    // Needs are shown for a county, so without his state or county the grids and their notes would
    // refer to an earlier entry.
    if ((e.hisStateEnabled && e.hisState.isEmpty()) || m_his.county()->currentText().isEmpty()) {
        msgMyNeedsGrid->hide();
        msgTeamMateNeedsGrid->hide();
        txtNoNeedsNote->hide();
        txtNoNeedsNoteTM->hide();
        lblGridInfo->hide();
    }
    m_bandMode.subModes()->setVisible(m_bandMode.subModes()->count() > 0 && m_bandMode.subModes()->currentIndex() >= 0);
}

void frmLogEntryFixed::tmrTest_Timer()
{
    // Post To Log runs the check itself; a posting question open is no time for another.
    if (blnPosting || blnSKCheckBusy || m_txtCalls->text() == strLastCheckedCalls)
        return;
    // After a No, CheckSilentKeys has cleared the entry, and ClearFields has made the check
    // already.
    if (CheckSilentKeys())
        CheckForData();
}

// Asks about calls whose operator is recorded as a silent key, and returns false if the user gave
// the entry up. PostToLog depends on that answer to stop. Texts of 2 characters or fewer are taken
// as checked without a question.
bool frmLogEntryFixed::CheckSilentKeys()
{
    // Noted before any question, so the timer does not ask about the same text again. A changed
    // text differs from it and is checked anew.
    strLastCheckedCalls = m_txtCalls->text();
    blnSKCheckBusy = true;
    tmrTest->stop();
    if (strLastCheckedCalls.size() > 2) {
        cmdButtons[21]->setVisible(!m_lblNames->text().contains(QLatin1String("No Call")));
        const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
        const QDate qsoDate = entryDate().value_or(m_session.clock().nowUtc().date());
        const QString& format = m_session.commonValues().shortDateFormat;
        // True means go on: for an empty key, for a call not in the directory, and if the rules
        // have no question to ask. Otherwise only a Yes goes on.
        const auto ask = [&](const QString& key, QString& lastAsked, bool second) {
            if (key.isEmpty())
                return true;
            const colCountyHunters::Record record = directory.find(key);
            if (!record)
                return true;
            const QDate sk = record->SilentKeyDateValue();
            const std::optional<QString> question = FixedEntryRules::SilentKeyQuestion(
                record->CurrentCall(), record->CallID(), sk.isValid() ? std::optional<QDate>(sk) : std::nullopt, qsoDate,
                lastAsked, second, format);
            if (!question)
                return true;
            // Remembered before the prompt opens, so the same call is not asked about twice.
            // Entering the calls field again, or clearing the screen, forgets it.
            lastAsked = record->CurrentCall();
            return m_session.prompt().ask(ModuleName, *question, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation, Prompt::No)
                   == Prompt::Yes;
        };
        bool keep = ask(str1stKeyCall, m_lastAskedKey1, false);
        if (keep)
            keep = ask(str2ndKeyCall, m_lastAskedKey2, true);
        if (!keep) {
            // Lowered before clearing, because the data check at the end of ClearFields takes the
            // flag into its snapshot and would see a check still running.
            blnSKCheckBusy = false;
            ClearFields();
            strLastCheckedCalls = m_txtCalls->text();
            return false;
        }
    }
    blnSKCheckBusy = false;
    return true;
}

// Readies the screen for the next contact. Band, mode and frequency return to the last values
// noted, my station stays, and the worked station is emptied. It raises blnClearing for the whole
// run, so the handlers do not answer each change, and a nested call returns at once.
void frmLogEntryFixed::ClearFields()
{
    m_session.commonValues().independentCityList = false;
    if (blnClearing)
        return;
    m_lastAskedKey1.clear();
    m_lastAskedKey2.clear();
    // A new entry of the same call is a new contact and is checked again.
    strLastCheckedCalls.clear();
    blnClearing = true;
    cmdButtons[13]->hide();
    fraNeedsAtAGlanceCounty->hide();
    fraNeedsAtAGlanceCountyLine->hide();
    intFlashBigRig = 0;
    m_ckbBigRig->setChecked(false);
    m_ckbBigRig->hide();
    m_txtCalls->clear();
    m_lblNames->clear();
    m_lblInfo->clear();
    tmrTest->stop();
    // The mode comes before the report, since SetDefaultRST reads the mode on the screen.
    fillModes(strLastMode);
    SetDefaultRST();
    blnFilling = true;
    // In running clock mode the next station is taken as "M"; otherwise the user's last own choice
    // is kept for a series of similar contacts.
    selectText(m_his.operation(), ckbRunningClock->isChecked() ? QStringLiteral("M") : strLastHisOperation);
    paintLocked(m_his.state(), false);
    m_his.state()->setEnabled(true);
    m_his.state()->show();
    m_his.state()->setCurrentIndex(-1);
    // These boxes can be typed in, so text without a matching entry may remain when the index is
    // -1; it is emptied separately.
    m_his.state()->setEditText(QString());
    fraQSOEntry->setTitle(QsoEntryCaption);
    m_his.county()->clear();
    m_his.county()->setEditText(QString());
    m_his.countyLine()->clear();
    m_his.countyLine()->setEditText(QString());
    ckbOM->setChecked(true);
    ckbTeamMate->setChecked(false);
    selectText(m_bandMode.band(), strLastBand);
    m_bandMode.frequency()->setText(strLastFrequency);
    blnFilling = false;
    blnCallResolved = false;
    // The cursor goes to the first thing to be typed: his state when the clock supplies date and
    // time, the date when the user gives them.
    if (ckbRunningClock->isChecked()) {
        m_his.state()->setFocus();
    } else {
        m_txtTime->clear();
        m_txtDate->setFocus();
    }
    msgMyNeedsGrid->hide();
    msgTeamMateNeedsGrid->hide();
    txtNoNeedsNote->hide();
    txtNoNeedsNoteTM->hide();
    lblGridInfo->hide();
    blnClearing = false;
    m_session.commonValues().independentCityList = false;
    CheckForData();
}

// His grid is never shown alone: it needs a team mate, team logging switched on and the user's own
// grid visible. The argument is not used.
void frmLogEntryFixed::PositionNeedGrids(bool)
{
    // The layout keeps the user's grid centred alone, or both side by side for team logging.
    const bool both = !strTeamMateCall.isEmpty() && m_services.teamLoggingOn();
    msgTeamMateNeedsGrid->setVisible(both && msgMyNeedsGrid->isVisible());
}

// The note and the grid take turns: with 0 rows the note names his county and state, with 1 or
// more the grid is shown. The same rule then applies to the team mate's pair, if team logging is
// on.
void frmLogEntryFixed::ShowNeedsGrids()
{
    // A grid without rows is covered by its note.
    const bool empty = msgMyNeedsGrid->rowCount() < 1;
    msgMyNeedsGrid->setVisible(!empty);
    txtNoNeedsNote->setVisible(empty);
    if (empty)
        txtNoNeedsNote->setText(QStringLiteral("No Tracked Needs for: \n%1 %2")
                                    .arg(m_his.county()->currentText(), m_his.state()->currentText()));
    lblGridInfo->show();
    if (strTeamMateCall.isEmpty() || !m_services.teamLoggingOn()) {
        msgTeamMateNeedsGrid->hide();
        txtNoNeedsNoteTM->hide();
        return;
    }
    const bool emptyTM = msgTeamMateNeedsGrid->rowCount() < 1;
    msgTeamMateNeedsGrid->setVisible(!emptyTM);
    txtNoNeedsNoteTM->setVisible(emptyTM);
    if (emptyTM)
        txtNoNeedsNoteTM->setText(QStringLiteral("No Tracked Needs for: \n%1 %2")
                                      .arg(m_his.county()->currentText(), m_his.state()->currentText()));
}

// The numbers are those given in buildLayout: 0 to 2 leave for other screens, 10 to 13 act on the
// entry, 20 to 22 are the extras and 30 restarts the timer. Whatever is pressed, the date picker
// is put away first.
void frmLogEntryFixed::cmdButtons_Click(int index)
{
    mvMonthView->hide();
    switch (index) {
    case 0: m_services.show("frmMainMenu"); break;
    case 1: m_services.show("frmLogMenu"); break;
    case 2: m_services.show("frmViewEditSpots"); break;
    case 10: PostToLog(); break;
    case 11: ClearFields(); break;
    case 12: cmdSpotThisMobile_Click(); break;
    case 13: ToggleNeedsAtAGlance(13); break;
    case 20: m_services.show("frmViewEditPrintLog"); break;
    case 21: cmdSimilarCalls_Click(); break;
    case 22:
        // The click took the focus to the button; it goes back to the last entry field so that
        // typing can go on.
        if (ctlLastFocus)
            ctlLastFocus->setFocus();
        ShowNeedsGrids();
        break;
    case 30: StartRunTimer(); break;
    default: break;
    }
}

// ---- Entry aids: the month view, independent cities, field colours and tips, the Big Rig
// notice, county names in the chosen spelling, Similar Calls and Spot this Mobile.

void frmLogEntryFixed::setUpEntryAids()
{
    m_colours = new ColorApplier(m_session.userSettings(), this);
    // Nothing writes the test label; an empty one would show as a bar in the input colour.
    txtTest->hide();

    // The month view floats over the station frame beside the date field, as a picker.
    mvMonthView->setParent(this);
    mvMonthView->setGridVisible(true);
    mvMonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mvMonthView->hide();
    connect(mvMonthView, &QCalendarWidget::clicked, this, &frmLogEntryFixed::mvMonthView_DateClicked);
    // Keyboard moves through the days hand the date over too; the focus stays in the picker.
    // (The screen is a window of its own, so the main window's active-screen test of the shared
    // picker does not apply to it.)
    connect(mvMonthView, &QCalendarWidget::selectionChanged, this, [this] {
        // The signal also comes when the program moves the picker to a typed date. That is no
        // pick, and blnFilling tells it apart.
        if (!blnFilling && mvMonthView->isVisible())
            putMonthViewDate(mvMonthView->selectedDate(), false);
    });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The picker is made of several widgets. Moving between its month buttons and its days is
        // not leaving it, so its children are counted in.
        const auto inMonthView = [this](QWidget* w) { return w && (w == mvMonthView || mvMonthView->isAncestorOf(w)); };
        if (inMonthView(old) && !inMonthView(now))
            mvMonthView_Left();
    });
    connect(m_txtDate, &QLineEdit::textChanged, this, [this] {
        if (!blnClearing)
            txtDate_ShowInMonthView();
    });
    connect(ckbRunningClock, &QCheckBox::toggled, this, [this](bool on) {
        // During loading and activation the box is set by the program, and Form_Activate shows the
        // picker itself once the screen is ready.
        if (!blnActivating)
            showMonthView(!on);
    });
}

void frmLogEntryFixed::placeMonthView()
{
    // Beside the date field it picks for.
    placeBeside(this, mvMonthView, m_txtDate);
}

void frmLogEntryFixed::showMonthView(bool show)
{
    if (!show) {
        mvMonthView->hide();
        return;
    }
    // No day after today (UTC) can be picked: the date check refuses those.
    mvMonthView->setMaximumDate(m_session.clock().nowUtc().date());
    txtDate_ShowInMonthView();
    placeMonthView();
    mvMonthView->raise();
    mvMonthView->show();
}

void frmLogEntryFixed::mvMonthView_DateClicked(const QDate& date)
{
    putMonthViewDate(date, true);
}

// The picked day is turned into text and put through the check used for typed dates, so a pick
// cannot bring in a date that typing would refuse. moveFocus is true for a click and false for
// keyboard moves, which keep the focus in the picker.
void frmLogEntryFixed::putMonthViewDate(const QDate& date, bool moveFocus)
{
    QString text = ShortDateText(date, m_session.commonValues().shortDateFormat);
    if (!ValidateDate(m_session, text)) {
        m_session.prompt().tell(ModuleName, QStringLiteral("Invalid Date: '%1'").arg(text), Prompt::Icon::Exclamation);
        return;
    }
    m_txtDate->setText(text);
    if (moveFocus)
        m_txtDate->setFocus();
}

// A day that was selected but refused leaves the picker on another day than the field. On leaving
// it, the picker is set back to what the field says.
void frmLogEntryFixed::mvMonthView_Left()
{
    txtDate_ShowInMonthView();
}

void frmLogEntryFixed::txtDate_ShowInMonthView()
{
    const std::optional<QDate> date = entryDate();
    // An unreadable date, or one outside the picker's range, leaves the picker where it is, so
    // half-typed dates do not make it jump.
    if (!date || *date < mvMonthView->minimumDate() || *date > mvMonthView->maximumDate())
        return;
    const bool filling = blnFilling;
    blnFilling = true; // showing the typed date is no pick
    mvMonthView->setSelectedDate(*date);
    blnFilling = filling;
}

// Changes the look and the tag only; callers enable or disable the control themselves. The tag is
// set before the colour, and eventFilter reads it too, to send the focus away from a locked field
// of my station.
void frmLogEntryFixed::paintLocked(QWidget* control, bool locked)
{
    control->setProperty("Tag", locked ? QStringLiteral("Locked") : QString());
    m_colours->ControlLostFocus(control);
    // The shared leaving colour of a check box is the option colour, locked or not.
    if (locked && qobject_cast<QCheckBox*>(control)) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Window, ColorApplier::ToQColor(m_session.userSettings().InputBoxLockedBackColor()));
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
}

void frmLogEntryFixed::colourTeamBox()
{
    // Without a team mate the user's own box is fixed, and shows it.
    paintLocked(ckbOM, strTeamMateCall.isEmpty());
}

void frmLogEntryFixed::fraQSOEntry_MouseDown(Qt::MouseButton button, const QPoint& at)
{
    if (button == Qt::RightButton) {
        fraQSOEntry->setTitle(QsoEntryCaption);
        // This only records that the right click took place, so that a left click knows there is
        // something to undo. The separate flag independentCityList in the shared values is the one
        // the county fills and refills test.
        blnIndependentCity = true;
        m_his.county()->setFocus();
        m_his.countyLine()->hide();
        paintLocked(m_his.state(), true);
        // The calls belonged to the station entered before; a city starts a new one.
        m_txtCalls->clear();
        // The services are optional functions, so each is tested before it is called; without a
        // menu the screen is still prepared but nothing pops up.
        if (m_services.enableCountyNameOption)
            m_services.enableCountyNameOption(false);
        if (QMenu* menu = m_services.independentCitiesMenu ? m_services.independentCitiesMenu() : nullptr)
            menu->popup(fraQSOEntry->mapToGlobal(at));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    txtMyRST->setFocus();
    // A plain left click only moves the cursor to My RST. The steps below undo a right click and
    // run once for it.
    if (!blnIndependentCity)
        return;
    // Back from the independent cities to the normal state list.
    m_his.countyLine()->show();
    // The county's handler would fill a list of county lines for the emptied county, so it is kept
    // quiet while the choice is removed.
    blnFilling = true;
    m_his.county()->setCurrentIndex(-1);
    m_his.county()->setEditText(QString());
    blnFilling = false;
    paintLocked(m_his.state(), false);
    m_his.state()->setEnabled(true);
    m_his.state()->show();
    m_his.state()->setFocus();
    blnIndependentCity = false;
    if (m_services.enableCountyNameOption)
        m_services.enableCountyNameOption(true);
    CheckForData();
}

void frmLogEntryFixed::IndependentCityChosen(qint64 cityId)
{
    // Entering his county ends an earlier city's list, so the focus goes there first.
    if (!m_his.county()->hasFocus())
        m_his.county()->setFocus();
    // The load fills the county list with the handlers quiet, and so the county's own follow-up is
    // called by hand afterwards, once for the finished list.
    blnFilling = true;
    LoadIndependentCityCounties(m_session, this, cityId);
    blnFilling = false;
    cmbHisCounty_Click();
    CheckForData();
}

// Follows a choice in an independent city's list. Earlier needs and county lines no longer fit and
// are removed first, and his state is set from the chosen county's text if that yields one.
void frmLogEntryFixed::cmbHisCounty_Click()
{
    msgMyNeedsGrid->hide();
    msgTeamMateNeedsGrid->hide();
    lblGridInfo->hide();
    fraNeedsAtAGlanceCountyLine->hide();
    // Stays up over the change of his state below. The state's handler would otherwise refill his
    // counties for that state and throw away the city's own list.
    blnFilling = true;
    m_his.countyLine()->clear();
    if (m_session.commonValues().independentCityList) {
        // An independent city's counties may lie in another state than the city.
        const QString state = FixedEntryRules::IndependentCityEntryState(m_his.county()->currentText());
        if (!state.isEmpty())
            selectText(m_his.state(), state);
        m_his.countyLine()->hide();
    }
    blnFilling = false;
    // Without a county there is nothing for the glance table to show, so its button goes too.
    if (m_his.county()->currentText().isEmpty()) {
        cmdButtons[13]->hide();
        fraNeedsAtAGlanceCounty->hide();
    }
}

bool frmLogEntryFixed::ckbBigRig_Entered()
{
    // A big rig set to inactive has no tab stop; entering it only tells how to set it active.
    if (!(m_ckbBigRig->focusPolicy() & Qt::TabFocus)) {
        m_session.prompt().tell(ModuleName, FixedEntryRules::InactiveBigRigNotice(m_txtCalls->text()),
                                Prompt::Icon::Exclamation);
        txtMyRST->setFocus();
        return false;
    }
    if (!blnClearing)
        intFlashBigRig = -1; // no flashing while it has the focus
    return true;
}

void frmLogEntryFixed::ckbBigRig_Left()
{
    // The counter behind the flashing is 1 after the box is left and -1 while it has the focus;
    // clearing the screen sets it to 0 and must not be disturbed from here.
    if (!blnClearing && (m_ckbBigRig->focusPolicy() & Qt::TabFocus))
        intFlashBigRig = 1;
}

// The refill is only noted and then done by whichever comes first, the delayed check or the entry
// into a county field; each lowers the flag afterwards.
void frmLogEntryFixed::setCountyAbbreviationChanged()
{
    blnCountyAbbreviationChanged = true;
    tmrCheckForData->start();
}

void frmLogEntryFixed::tmrCheckForData_Timer()
{
    // A posting in progress reads these lists, so they are left alone. The flag stays up, and the
    // refill is made the next time the timer fires or a county field is entered.
    if (blnPosting)
        return;
    CheckForData();
    if (blnCountyAbbreviationChanged) {
        refillCountyNames();
        blnCountyAbbreviationChanged = false;
    }
}

namespace {
// Refills a county list and its county-line list in the current spelling and chooses the same
// County IDs again. The screen's handlers stay quiet meanwhile (filling).
template <typename FillCounties, typename FillLines>
void refillKeepingCounties(QComboBox* county, QComboBox* line, bool& filling, FillCounties fillCounties, FillLines fillLines)
{
    // An invalid value stands for nothing chosen, and such a list is left without a selection
    // after the refill.
    const auto chosenId = [](const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData() : QVariant(); };
    const QVariant countyId = chosenId(county);
    const QVariant lineId = chosenId(line);
    fillCounties();
    // Raised after each fill and not once at the start, so the selection is made quietly whatever
    // state the fill left the flag in.
    filling = true;
    if (countyId.isValid())
        county->setCurrentIndex(county->findData(countyId));
    // The lines depend on the county, so they are filled only after the county has been chosen
    // again.
    fillLines();
    filling = true;
    if (lineId.isValid())
        line->setCurrentIndex(line->findData(lineId));
    filling = false;
}
} // namespace

void frmLogEntryFixed::refillCountyNames()
{
    // An independent city's list is no state's list; it stays as the city gave it.
    if (!m_session.commonValues().independentCityList && !m_his.state()->currentText().isEmpty())
        refillKeepingCounties(m_his.county(), m_his.countyLine(), blnFilling, [this] { fillHisCounties(); },
                              [this] { fillHisCountyLines(); });
    refillMyCountyNames();
}

// fillMyCounties has no county to select here and so fills the lines for none. That is why the
// lines are filled a second time once the old County ID is chosen again.
void frmLogEntryFixed::refillMyCountyNames()
{
    refillKeepingCounties(m_mine.county(), m_mine.countyLine(), blnFilling, [this] { fillMyCounties({}); },
                          [this] { fillMyCountyLines(); });
    CheckForData();
}

// --- Post To Log, the recent-QSOs grid, the clock, the run timer and spots ---

void frmLogEntryFixed::PostToLog()
{
    // A second press, or one made while a silent-key question is open, is dropped; otherwise the
    // same contact could be stored twice.
    if (blnPosting || blnSKCheckBusy)
        return;
    // While this is up the real-time clock does not change date and time, the two check timers do
    // nothing, and leaving the mode box does not swap the frequency. Every way out of this method
    // has to lower it again.
    blnPosting = true;
    // The moment of the press is read once: the calls are looked up for the date the contact is
    // stamped with, also at midnight.
    QDateTime pressed;
    if (ckbRunningClock->isChecked()) {
        pressed = m_session.clock().nowUtc().toUTC();
        m_txtDate->setText(ShortDateText(pressed.date(), m_session.commonValues().shortDateFormat));
        m_txtTime->setText(pressed.time().toString(QStringLiteral("HH:mm:ss")));
    }
    // Comes after the date is written, because a new date text marks the calls as unresolved.
    lookUpCalls();
    // A press before the silent-key timer ran still asks about these calls; a No clears them.
    if (m_txtCalls->text() != strLastCheckedCalls && !CheckSilentKeys()) {
        blnPosting = false;
        return;
    }

    // A county counts only if it was chosen from the list, where it has an ID; text typed without
    // a match gives no county.
    const auto countyOf = [](const QComboBox* c) {
        return chosen(c) ? std::optional<qint64>(c->currentData().toLongLong()) : std::nullopt;
    };
    FixedEntryPosting::Entry e;
    e.firstLogCall = str1stLogCall;
    e.firstKeyCall = str1stKeyCall;
    e.secondLogCall = str2ndLogCall;
    e.secondKeyCall = str2ndKeyCall;
    e.names = m_lblNames->text();
    e.hisCounty = countyOf(m_his.county());
    // A hidden county line (an independent city) is no part of the contact, whatever it holds.
    e.hisCountyLine = m_his.countyLine()->isHidden() ? std::nullopt : countyOf(m_his.countyLine());
    e.myCounty = countyOf(m_mine.county());
    e.myCountyLine = countyOf(m_mine.countyLine());
    e.runningClock = ckbRunningClock->isChecked();
    e.pressedAt = pressed;
    e.date = entryDate().value_or(QDate());
    QString time = m_txtTime->text();
    ValidateTime(time);
    e.time = time;
    e.frequency = m_bandMode.frequency()->text();
    e.mode = m_bandMode.mode()->currentText();
    e.subMode = m_bandMode.subModes()->currentText();
    e.band = m_bandMode.band()->currentText();
    e.rstHis = txtHisRST->text();
    e.rstMine = txtMyRST->text();
    e.operationHis = m_his.operation()->currentText();
    e.operationMine = m_mine.operation()->currentText();
    // The label itself holds the QRP state: "Yes" counts in any letter case and with blanks around
    // it, and the "No" it starts with does not.
    e.qrp = lblQRPStatus->text().trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    e.bigRig = m_ckbBigRig->isChecked();
    e.forMe = ckbOM->isChecked();
    // Only a box the user can see posts for the team mate: team logging is on and he is set up.
    e.forTeamMate = ckbTeamMate->isChecked() && !ckbTeamMate->isHidden() && teamMateGridWanted();
    e.teamMateCall = strTeamMateCall;

    // The book engine writes the lines of this run into a dialog of its own.
    clsBook& books = clsBook::of(m_session);
    frmSavedQSO dialog(&m_session.userSettings(), this);
    // The book engine is lent a pointer to a dialog that lives only in this method. It is taken
    // back below as soon as the posting is done, or the engine would be left pointing at a
    // destroyed dialog.
    books.setSavedQso(&dialog);
    FixedEntryPosting::Result result;
    {
        // The block ends the wait cursor before any dialog or focus change that follows.
        const WaitCursor busy;
        result = FixedEntryPosting(m_session, m_recent.get()).PostToLog(e);
    }
    books.setSavedQso(nullptr);

    // Only a posted contact clears the screen. After a refusal, a decline or a failure the entry
    // stays for the user to correct or post again, with the cursor placed where the trouble was if
    // that is known.
    switch (result.outcome) {
    case FixedEntryPosting::Outcome::MyRstRefused:
        keepFocus(txtMyRST);
        break;
    case FixedEntryPosting::Outcome::HisRstRefused:
        keepFocus(txtHisRST);
        break;
    case FixedEntryPosting::Outcome::Declined:
        m_txtCalls->setFocus();
        break;
    case FixedEntryPosting::Outcome::Failed:
        // His QSOs stayed in his log: the same entry must not go into it a second time.
        if (result.storedTeamMate > 0)
            ckbTeamMate->setChecked(false);
        break;
    case FixedEntryPosting::Outcome::Posted:
        m_services.showSavedQsoDialog(dialog);
        ClearFields();
        // The needs grids of the next contact are built by the data check's call look-up.
        break;
    }
    // Drawn after every outcome, since the recent list was handed to the posting and may have
    // changed even if the whole did not succeed.
    showRecentQsos();
    blnPosting = false;
    // The button returns with the next data check that finds the entry complete. Until then Enter
    // belongs to another button, so holding or repeating it does not post again.
    cmdButtons[10]->hide();
    DefaultButtonKeys::makeDefault(this, cmdButtons[2]);
}

void frmLogEntryFixed::showRecentQsos()
{
    const QList<QStringList> rows = m_recent->shownRows();
    msgQSOGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < msgQSOGrid->columnCount(); ++c) {
            auto* item = msgQSOGrid->item(r, c);
            // Existing cells are reused and only their text is changed. New ones are made
            // read-only, because this grid shows contacts and does not edit them.
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                msgQSOGrid->setItem(r, c, item);
            }
            item->setText(rows[r][c]);
        }
    }
    // The shared sizer sets the columns' alignment; the screen's layout gives the grid its room,
    // at least the title row and the newest row, and the grid scrolls through the rest rather
    // than growing the window.
    SizeGrid(msgQSOGrid, QWIDGETSIZE_MAX, GridRules::AlignCenterCenter);
    // At most one row counts towards the least height. With a title row of 24, rows of 30 and a
    // frame of 1, an empty grid needs 24 + 0 + 2 = 26 and a grid of five rows 24 + 30 + 2 = 56.
    const int shown = qMin(int(rows.size()), 1);
    const int rowHeight = msgQSOGrid->verticalHeader()->defaultSectionSize();
    msgQSOGrid->setMinimumSize(0, msgQSOGrid->horizontalHeader()->height() + shown * rowHeight + 2 * msgQSOGrid->frameWidth());
    msgQSOGrid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    msgQSOGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A column never narrower than its text: dates and frequencies are not cut.
    msgQSOGrid->setWordWrap(false);
    for (int c = 0; c < msgQSOGrid->columnCount(); ++c) {
        if (msgQSOGrid->isColumnHidden(c))
            continue;
        const int layoutWidth = msgQSOGrid->columnWidth(c);
        msgQSOGrid->resizeColumnToContents(c);
        // Takes the wider of the two: a column laid out at 80 with text needing 95 becomes 95, and
        // one needing 60 stays at 80.
        msgQSOGrid->setColumnWidth(c, qMax(layoutWidth, msgQSOGrid->columnWidth(c)));
    }
    msgQSOGrid->show();
}

// Told from outside that a contact was changed. The grid is redrawn only if the recent list
// answers true, so contacts it does not report on cost nothing here.
void frmLogEntryFixed::RecentRowsChangeQSO(qint64 qsoId)
{
    if (m_recent->RecentRowsChangeQSO(qsoId))
        showRecentQsos();
}

void frmLogEntryFixed::RecentRowsDeleteQSO(qint64 qsoId)
{
    if (m_recent->RecentRowsDeleteQSO(qsoId))
        showRecentQsos();
}

void frmLogEntryFixed::tmrRealTime_Timer()
{
    // A tick queued before the mode was left changes nothing.
    if (blnPosting || !ckbRunningClock->isChecked())
        return;
    const QDateTime now = m_session.clock().nowUtc().toUTC();
    const QString date = ShortDateText(now.date(), m_session.commonValues().shortDateFormat);
    // Written only when it changes: a new date text makes the calls be resolved again.
    if (m_txtDate->text() != date)
        m_txtDate->setText(date);
    m_txtTime->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

// The countdown is started and ticked with local time, unlike the log, which uses UTC. Both calls
// must use the same clock, or the remaining time would be off by the zone's difference. Afterwards
// the cursor goes to the start of the entry, as after a clearing.
void frmLogEntryFixed::StartRunTimer()
{
    txtRemainingTime->setText(m_runCountdown.Start(m_session.clock().nowLocal()));
    tmrRunTime->start();
    mvMonthView->hide();
    if (!fraQSOEntry->isVisible())
        return;
    if (ckbRunningClock->isChecked()) {
        m_his.state()->setFocus();
    } else {
        m_txtTime->clear();
        m_txtDate->setFocus();
    }
}

void frmLogEntryFixed::tmrRunTime_Timer()
{
    // Tick gives no value once there is nothing left to count. The timer then stops itself, and
    // the last text stays in the field.
    if (const std::optional<QString> left = m_runCountdown.Tick(m_session.clock().nowLocal()))
        txtRemainingTime->setText(*left);
    else
        tmrRunTime->stop();
}

// An empty refusal means yes. CheckForData asks silently, because it runs at almost every edit;
// the button asks with the message, so the user learns the reason.
bool frmLogEntryFixed::CheckSpotAllowed(bool showMessage)
{
    const QString refusal = FixedEntryRules::SpotRefusal(ckbRunningClock->isChecked(), m_services.spotsOn(m_session));
    if (refusal.isEmpty())
        return true;
    if (showMessage)
        m_session.prompt().tell(ModuleName, refusal);
    return false;
}

void frmLogEntryFixed::cmdSimilarCalls_Click()
{
    const std::optional<QString> chosen = m_services.similarCall(m_session, FormName, m_txtCalls->text());
    if (!chosen)
        return;
    // Emptied first so that choosing the very call already there still counts as a change and is
    // looked up again.
    m_txtCalls->clear();
    m_txtCalls->setText(*chosen);
    m_txtCalls->setFocus();
}

void frmLogEntryFixed::cmdSpotThisMobile_Click()
{
    if (!CheckSpotAllowed(true))
        return;
    if (!m_services.spotThisMobile) {
        ShowNotAvailableMessage(m_session);
        return;
    }
    FixedEntryRules::SpotFromEntry spot;
    spot.calls = m_txtCalls->text();
    spot.state = m_his.state()->currentText();
    // A spot names the counties plainly, whatever spelling the lists show.
    spot.county = m_his.county()->currentText();
    if (chosen(m_his.county())) {
        // The name comes back through the shared values, so it is read at once, before another
        // look-up can replace it.
        GetCountyName(m_session, m_his.county()->currentData().toLongLong());
        spot.county = m_session.commonValues().hisCounty;
    }
    if (chosen(m_his.countyLine()) && m_his.countyLine()->isVisible()) {
        GetCountyLineName(m_session, m_his.countyLine()->currentData().toLongLong());
        spot.countyLine = m_session.commonValues().countyLine;
    }
    spot.frequency = m_bandMode.frequency()->text();
    spot.mode = m_bandMode.mode()->currentText();
    // A hidden sub mode list may still hold text, but what the user does not see is not sent out.
    spot.subMode = m_bandMode.subModes()->isVisible() ? m_bandMode.subModes()->currentText() : QString();
    m_services.spotThisMobile(spot);
}

int frmLogEntryFixed::countyNameLength() const
{
    return m_session.commonValues().countyNameLength;
}

// Places the two floating frames over the header, one at its left edge and one at its right. For a
// header starting at 9 with a width of 782, a right frame 300 wide goes to 9 + 782 - 300 = 491;
// one 900 wide would start at -109 and is held at 0.
void frmLogEntryFixed::placeGlanceFrames()
{
    // Pending layout changes are carried out first, as the header's position would otherwise be
    // the one from before them.
    if (layout())
        layout()->activate();
    const QPoint origin = fraHeader->mapTo(this, QPoint(0, 0));
    for (QGroupBox* frame : {fraNeedsAtAGlanceCounty, fraNeedsAtAGlanceCountyLine}) {
        frame->resize(frame->sizeHint());
        const int left = frame == fraNeedsAtAGlanceCounty ? origin.x() : qMax(0, origin.x() + fraHeader->width() - frame->width());
        frame->move(left, origin.y());
        frame->raise();
    }
}

void frmLogEntryFixed::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeGlanceFrames();
    if (mvMonthView->isVisible())
        placeMonthView();
}

void frmLogEntryFixed::CopySpotToScreen()
{
    // A copy is taken, so the shared hand-over may change while the handlers set off by the
    // filling are running.
    const SpotHandOver::Spot spot = LoggingState::of(m_session).spotHandOver().spot;
    if (!spot.CopySpots)
        return;
    putSpotInEntry(spot);
}

// Fills an empty entry from a spot; restoreKeptEntry uses the same path. The order follows what
// depends on what: clock, clearing, state, county, mode, report, calls, county line, frequency.
// The combo handlers are left active for the first choices, since each of them fills the next
// list. It leaves running clock mode on.
void frmLogEntryFixed::putSpotInEntry(const SpotHandOver::Spot& spot)
{
    // Setting a box that is already ticked sends no signal, so in that case the mode is applied
    // directly.
    if (ckbRunningClock->isChecked())
        applyRunningClock();
    else
        ckbRunningClock->setChecked(true);
    ClearFields();

    // Each choice fills the list below it through the combos' own handlers.
    selectText(m_his.state(), spot.State);
    // By its County ID: the list may spell the county shorter than the spot does.
    const int county = spot.CountyID > 0 ? m_his.county()->findData(spot.CountyID) : -1;
    // An unknown ID, or a spot without one, falls back on the county's name.
    if (county >= 0)
        m_his.county()->setCurrentIndex(county);
    else
        selectText(m_his.county(), spot.County);
    fillModes(spot.Mode);
    if (chosen(m_bandMode.mode()))
        m_bandMode.subModes()->setCurrentIndex(m_bandMode.subModes()->findText(spot.SubMode, Qt::MatchFixedString));
    SetDefaultRST();
    m_txtCalls->setText(spot.Calls);
    // The line's entries read county and state ("Fairfax VA"); the spot may name the county alone.
    int line = m_his.countyLine()->findText(spot.CountyLine, Qt::MatchFixedString);
    for (int i = 0; line < 0 && i < m_his.countyLine()->count() && !spot.CountyLine.trimmed().isEmpty(); ++i) {
        // Drops the last word of the list entry before comparing: "Prince William VA" becomes
        // "Prince William" and then matches a spot that names the county alone. The loop ends at
        // the first match.
        if (m_his.countyLine()->itemText(i).section(QLatin1Char(' '), 0, -2).compare(spot.CountyLine.trimmed(), Qt::CaseInsensitive) == 0)
            line = i;
    }
    // With no match the index is -1 and no county line is chosen.
    m_his.countyLine()->setCurrentIndex(line);
    m_his.countyLine()->show();

    QString frequency = spot.Frequency;
    clsCheckValue(m_session).Frequency(frequency, false);
    m_bandMode.frequency()->setText(frequency);
    m_bandMode.selectBandOf(frequency);
    // Focus first: leaving his state sets his operation for the state.
    txtMyRST->setFocus();
    // The spot's operation is set quietly, so it does not replace the user's own last choice that
    // ClearFields restores.
    blnFilling = true;
    selectText(m_his.operation(), spot.OperationHis);
    blnFilling = false;
    CheckForData();
}

// ---- An entry not yet posted ----

QString frmLogEntryFixed::unpostedSummary() const
{
    // An entry counts as unposted once its calls field holds more than blanks. Keeping an entry
    // and offering a kept one both go by this summary, so fields filled without a call are not
    // treated as work to save.
    if (m_txtCalls->text().trimmed().isEmpty())
        return {};
    return QStringLiteral("the entry for %1").arg(m_txtCalls->text().trimmed().toUpper());
}

QString frmLogEntryFixed::unpostedTitle() const
{
    return ModuleName;
}

// PostToLog returns nothing, so an emptied calls field is taken as the sign that the entry is
// settled. That is so after a posting, and also after a No to the silent-key question, which
// clears the screen. A refused or failed posting leaves the calls and gives false.
bool frmLogEntryFixed::postUnposted()
{
    PostToLog();
    return m_txtCalls->text().trimmed().isEmpty();
}

void frmLogEntryFixed::discardUnposted()
{
    ClearFields();
}

// Returns an empty text both when there was nothing to keep and when keeping worked, and the error
// otherwise. The screen is cleared only after the store has accepted the entry, so an error loses
// nothing.
QString frmLogEntryFixed::keepUnposted()
{
    if (unpostedSummary().isEmpty())
        return {};
    FixedEntryKept entry;
    entry.calls = m_txtCalls->text().trimmed();
    entry.hisState = m_his.state()->currentText();
    entry.hisCounty = m_his.county()->currentText();
    // 0 stands for a county not chosen from the list; on restoring, only an ID above 0 is looked
    // for, and the name is used otherwise.
    entry.hisCountyId = chosen(m_his.county()) ? m_his.county()->currentData().toLongLong() : 0;
    entry.hisCountyLine = m_his.countyLine()->isHidden() ? QString() : m_his.countyLine()->currentText();
    entry.operationHis = m_his.operation()->currentText();
    entry.rstHis = txtHisRST->text();
    entry.rstMine = txtMyRST->text();
    entry.frequency = m_bandMode.frequency()->text();
    entry.mode = m_bandMode.mode()->currentText();
    entry.subMode = m_bandMode.subModes()->currentText();
    entry.runningClock = ckbRunningClock->isChecked();
    // With the clock running, date and time are those of the later posting, so there is nothing to
    // keep.
    if (!entry.runningClock) {
        entry.date = entryDate();
        entry.time = m_txtTime->text();
    }
    const QString error = UnpostedStore(m_session, QLatin1String(KeptKind)).keep(entry.toJson());
    if (error.isEmpty())
        ClearFields();
    return error;
}

void frmLogEntryFixed::offerKeptEntry()
{
    // A call being typed stays; the kept entry waits for an empty one.
    if (!unpostedSummary().isEmpty())
        return;
    // Shared by the two functions below: the first reads the stored entry into it and returns its
    // summary, the second restores from it. The second therefore relies on the first having run
    // and found a readable entry; an unreadable one gives an empty summary.
    std::optional<FixedEntryKept> entry;
    UnpostedQuestions::OfferKept(
        m_session.prompt(), UnpostedStore(m_session, QLatin1String(KeptKind)), ModuleName,
        [&entry](const QJsonObject& kept) {
            entry = FixedEntryKept::fromJson(kept);
            return entry ? entry->summary() : QString();
        },
        [this, &entry] { restoreKeptEntry(*entry); });
}

// The entry is passed off as a spot so that lists and choices are filled in the one proven order.
// What a spot does not carry, namely the clock mode, date, time and reports, is put in afterwards.
void frmLogEntryFixed::restoreKeptEntry(const FixedEntryKept& entry)
{
    SpotHandOver::Spot spot;
    spot.Calls = entry.calls;
    spot.State = entry.hisState;
    spot.County = entry.hisCounty;
    spot.CountyID = entry.hisCountyId;
    spot.CountyLine = entry.hisCountyLine;
    spot.Frequency = entry.frequency;
    spot.Mode = entry.mode;
    spot.SubMode = entry.subMode;
    spot.OperationHis = entry.operationHis;
    putSpotInEntry(spot);
    // Filling in a spot turned the running clock on, so it is taken back here. Date and time
    // follow only then, because applyRunningClock empties the time when the mode is off.
    if (!entry.runningClock) {
        ckbRunningClock->setChecked(false);
        applyRunningClock();
        if (entry.date)
            m_txtDate->setText(ShortDateText(*entry.date, m_session.commonValues().shortDateFormat));
        m_txtTime->setText(entry.time);
    }
    if (!entry.rstHis.isEmpty())
        txtHisRST->setText(entry.rstHis);
    if (!entry.rstMine.isEmpty())
        txtMyRST->setText(entry.rstMine);
    // Setting the date after the calls marked them as unresolved; they are looked up once more for
    // the restored date.
    lookUpCalls();
    CheckForData();
    // The user goes on where the entry was cut short: at its call.
    ctlLastFocus = m_txtCalls;
    m_txtCalls->setFocus();
}

// The screen itself is handed over, so the question about an open entry can be answered by
// posting, keeping or discarding it through the methods above. If the matter is not settled, the
// window stays open with the entry in it.
void frmLogEntryFixed::closeEvent(QCloseEvent* event)
{
    if (!UnpostedQuestions::SettleBeforeClosing(m_session.prompt(), *this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
