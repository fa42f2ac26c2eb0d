// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/frmLogEntryNetControl.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"
#include "logging/FixedEntryRules.h"
#include "logging/screens/EntryScreenFields.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/screens/WaitCursor.h"
#include "runs/NetControlLogging.h"
#include "runs/NetSpotLine.h"
#include "runs/clsNetControlRun.h"
#include "spots/SpotLineSender.h"
#include "spots/SpotsState.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/DefaultButtonKeys.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"

#include <QApplication>
#include <QCalendarWidget>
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
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace EntryScreenFields;

// Lets a net-control station queue mobiles, time the run of one of them, log a contact with it and
// look up earlier runs. Field signals and the event filter drive the look-ups and end in
// RefreshNetButtons, which works out from the fields which buttons show. A run passes from
// StartMobileRun, which locks the entry fields, to StopMobileRun, which stores it and unlocks
// them; LogRunningMobile may come between. The queue m_list counts positions from 1, and intRunRow
// is the chosen one, 0 for none. Form_Load must come first, as it fills the lists and starts the
// clock.
const QString ModuleName = QStringLiteral("Log Entry - Net Control");
const QString HeaderName = QStringLiteral("Log Entry - Net Control Time");
const QString HelpCaption = QStringLiteral("This Screen - Log Entry - Net Control");
const QString ListTitle = QStringLiteral("List of Mobiles");
const QString SpotQuestion = QStringLiteral("Do you want to post to TALLOWIN Spot page?");
const QString NoSpotConnection = QStringLiteral("The spot was not posted: no spot connection is open.");

// Column widths in twips, as the grids are designed; 15 twips make a pixel. 0 hides a column.
struct ColumnSpec
{
    const char* caption;
    int listWidth;
    int historyWidth;
};
// The order here is the column order of both grids. fillRow writes its cells in the same order,
// and setUpGrid picks out columns 0, 2 to 5, 7 and 8 by number, so moving an entry means changing
// both. Number and Hold or Active are hidden in the history, the two ID columns in the list.
const ColumnSpec Columns[frmLogEntryNetControl::ColumnCount] = {
    {"Number", 700, 0},           {"Calls", 1500, 1500},     {"Start Date", 800, 800},       {"Start Time", 800, 800},
    {"Stop Date", 800, 800},      {"Stop Time", 800, 800},   {"Names", 2500, 1500},          {"State & County", 3000, 3500},
    {"Hold or Active", 900, 0},   {"Call IDs", 0, 1100},     {"County IDs", 0, 1000},
};

// Whole-number division drops the remainder: 800 twips give 53 pixels, 700 give 46.
int pixels(int twips) { return twips / 15; }

// Empties both the index and, in an editable box, the typed text. Either step can send
// currentTextChanged, so callers raise blnFilling around it to keep the change handlers from
// treating it as the user's own choice.
void clearChoice(QComboBox* c)
{
    c->setCurrentIndex(-1);
    if (c->isEditable())
        c->setEditText(QString());
}

// An invalid time gives an empty cell, as for the stop of a run that has not ended. Seconds are
// left out: 14:05:37 shows as 14:05.
QString hhmm(const QDateTime& at) { return at.isValid() ? at.time().toString(QStringLiteral("HH:mm")) : QString(); }

} // namespace

// The colour applier exists before the layout and the wiring. buildLayout has to come before
// wireFields, which connects the widgets made there and puts the event filter on the children it
// finds at that moment. The lists stay empty until Form_Load.
frmLogEntryNetControl::frmLogEntryNetControl(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_netTime(session)
    , m_mine(session, blnFilling, QStringLiteral("cmbMy"))
    , m_bandMode(session, blnFilling)
    , m_his(session, blnFilling, QStringLiteral("cmbHis"))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(ModuleName);
    m_colours = new ColorApplier(m_session.userSettings(), this);
    buildLayout();
    wireFields();
}

frmLogEntryNetControl::~frmLogEntryNetControl() = default;

// Both tables are required; a log with just one of them does not count as a net-control log.
bool frmLogEntryNetControl::LogHoldsNetControl(Session& session)
{
    SqliteDatabase& log = session.logDb();
    return log.tableExists(QStringLiteral("Net Control - Runs")) && log.tableExists(QStringLiteral("Net Control - Times"));
}

QString frmLogEntryNetControl::NotANetControlLogText()
{
    return QStringLiteral("Net control is kept in the logs of the net-control calls (%1) only; this log has no net-control tables.")
        .arg(SchemaUpgrade::netControlCalls().join(QStringLiteral(", ")));
}

// Buttons are kept in cmdButtons under the number given in the caption list, and a click hands
// that number to cmdButtons_Click. A new button therefore needs a number not yet used in
// cmdButtons and a case there.
QGroupBox* frmLogEntryNetControl::buttonRow(const char* name, const QString& title,
                                            std::initializer_list<std::pair<int, QString>> captions, int perRow)
{
    return indexedButtonRow(this, cmdButtons, name, title, captions, &frmLogEntryNetControl::cmdButtons_Click, perRow);
}

// Builds the widgets from top to bottom: header, net time, own station, the mobile, the grids with
// the view request, and the buttons. The fields inside m_mine, m_bandMode and m_his exist already
// and are placed here. Timers get their interval but are not started.
void frmLogEntryNetControl::buildLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    // Header: title, call, the day's net-control time and the net time method.
    ScreenHeader header = MakeScreenHeader(this, HeaderName, m_session.currentCall());
    fraHeader = header.frame;
    lblNetControlTime = named(new QLabel, "lblNetControlTime");
    lblTALLOWINChat = named(new QLabel, "lblTALLOWINChat");
    lblTALLOWINChat->hide();
    lbl10MinuteTimer = named(new QLabel(QStringLiteral("10:00")), "lbl10MinuteTimer");
    QFont big = lbl10MinuteTimer->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lbl10MinuteTimer->setFont(big);
    cmxNetControlTimer[0] = named(new QPushButton(QStringLiteral("Reset Timer")), "cmxNetControlTimer_0");
    cmxNetControlTimer[1] = named(new QPushButton(QStringLiteral("Stop Net")), "cmxNetControlTimer_1");
    fraTimeSelection = named(new QGroupBox(QStringLiteral("Select Your Net Time Method")), "fraTimeSelection");
    auto* method = new QHBoxLayout(fraTimeSelection);
    method->setContentsMargins(6, 2, 6, 2);
    optNetTime[0] = named(new QRadioButton(QStringLiteral("By Net Time")), "optNetTime_0");
    optNetTime[1] = named(new QRadioButton(QStringLiteral("10 Minutes per Mobile")), "optNetTime_1");
    method->addWidget(optNetTime[0]);
    method->addWidget(optNetTime[1]);
    method->addWidget(cmxNetControlTimer[1]);
    header.layout->addStretch();
    top->addWidget(fraHeader);
    // The day's net-control time and its method, under the header.
    auto* netTime = new QHBoxLayout;
    netTime->addWidget(lblNetControlTime);
    netTime->addWidget(lblTALLOWINChat);
    netTime->addStretch();
    netTime->addWidget(lbl10MinuteTimer);
    netTime->addWidget(cmxNetControlTimer[0]);
    netTime->addWidget(fraTimeSelection);
    top->addLayout(netTime);

    // My station and the mode of logging.
    fraMine = named(new QGroupBox(QStringLiteral("My Station(s)")), "fraMine");
    auto* mine = new QGridLayout(fraMine);
    mine->setVerticalSpacing(2);
    m_mine.state()->setMinimumContentsLength(3);
    m_mine.county()->setMinimumContentsLength(12);
    m_mine.countyLine()->setMinimumContentsLength(12);
    // The contact built in LogRunningMobile carries no sub mode, so the list that comes with the
    // band and mode fields stays hidden.
    m_bandMode.subModes()->hide();
    addCaptionedFields(mine, {{QStringLiteral("State:"), m_mine.state()},
                              {QStringLiteral("County:"), m_mine.county()},
                              {QStringLiteral("County Line:"), m_mine.countyLine()},
                              {QStringLiteral("Operation:"), m_mine.operation()},
                              {QStringLiteral("Band:"), m_bandMode.band()},
                              {QStringLiteral("Mode:"), m_bandMode.mode()},
                              {QStringLiteral("Frequency:"), m_bandMode.frequency()}});
    ckbRunningClock = named(new QCheckBox(QStringLiteral("Running Clock Mode")), "ckbRunningClock");
    fraPostLogging = named(new QGroupBox(QStringLiteral("Real Time Net Control Logging")), "fraPostLogging");
    auto* post = new QHBoxLayout(fraPostLogging);
    post->setContentsMargins(6, 2, 6, 2);
    txtDate = named(new QLineEdit, "txtDate");
    txtStartTime = named(new QLineEdit, "txtStartTime");
    txtStopTime = named(new QLineEdit, "txtStopTime");
    // The box widths are measured from a sample text in the current font, plus 16 pixels. The time
    // boxes leave room for seconds because the running clock writes HH:mm:ss into the start time.
    txtDate->setFixedWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    for (QLineEdit* e : {txtStartTime, txtStopTime})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    lblStop = named(new QLabel(QStringLiteral("Stop Time:")), "lblTime_2");
    post->addWidget(named(new QLabel(QStringLiteral("Date")), "lblDate_0"));
    post->addWidget(txtDate);
    post->addWidget(named(new QLabel(QStringLiteral("Start Time:")), "lblTime_1"));
    post->addWidget(txtStartTime);
    post->addWidget(lblStop);
    post->addWidget(txtStopTime);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(ckbRunningClock);
    // Room between the check box and the frame's title beside it.
    modeRow->addSpacing(12);
    modeRow->addWidget(fraPostLogging);
    modeRow->addStretch();
    mine->addLayout(modeRow, 2, 0, 1, 7);
    top->addWidget(fraMine);

    // The mobile of the run.
    fraQSOEntry = named(new QGroupBox(QStringLiteral("Mobile Run")), "fraQSOEntry");
    auto* entry = new QGridLayout(fraQSOEntry);
    entry->setVerticalSpacing(2);
    m_txtCalls = named(new QLineEdit, "txtCalls");
    txtHisRST = named(new QLineEdit, "txtHisRST");
    txtMyRST = named(new QLineEdit, "txtMyRST");
    for (QLineEdit* e : {txtHisRST, txtMyRST})
        e->setMaximumWidth(60);
    fraHisCounty = named(new QGroupBox, "fraHisCounty");
    fraHisCounty->setFlat(true);
    auto* his = new QHBoxLayout(fraHisCounty);
    his->setContentsMargins(0, 0, 0, 0);
    m_his.state()->setMinimumContentsLength(3);
    m_his.county()->setMinimumContentsLength(12);
    m_his.countyLine()->setMinimumContentsLength(12);
    his->addWidget(m_his.state(), 1);
    his->addWidget(m_his.county(), 3);
    his->addWidget(m_his.countyLine(), 3);
    m_ckbBigRig = named(new QCheckBox(QStringLiteral("Big Rig:")), "ckbBigRig");
    addCaptionedFields(entry, {{QStringLiteral("Call(s):"), m_txtCalls},
                               {QStringLiteral("State / County / County Line:"), fraHisCounty},
                               {QStringLiteral("His RST:"), txtHisRST},
                               {QStringLiteral("My RST:"), txtMyRST},
                               {QStringLiteral("Operation:"), m_his.operation()}});
    entry->setColumnStretch(0, 2);
    entry->setColumnStretch(1, 5);
    fraTimer = named(new QGroupBox(QStringLiteral("RunTimer")), "fraTimer");
    auto* timer = new QHBoxLayout(fraTimer);
    timer->setContentsMargins(6, 2, 6, 2);
    cmbRunTime = combo("cmbRunTime", false);
    cmdReset = named(new QPushButton(QStringLiteral("Reset")), "cmdReset");
    lbxRemainingTime = named(new QLabel(QStringLiteral("-10:00")), "lbxRemainingTime");
    lbxRemainingTime->setFont(big);
    lbxRemainingTime->setAutoFillBackground(true);
    timer->addWidget(cmbRunTime);
    timer->addWidget(cmdReset);
    timer->addWidget(lbxRemainingTime);
    entry->addWidget(fraTimer, 0, 5, 2, 1);
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Name(s):")));
    m_lblNames = named(new QLabel, "lblNames");
    QFont namesFont = m_lblNames->font();
    namesFont.setPointSize(namesFont.pointSize() + 3);
    namesFont.setBold(true);
    m_lblNames->setFont(namesFont);
    names->addWidget(m_lblNames, 1);
    names->addWidget(new QLabel(QStringLiteral("Information:")));
    m_lblInfo = named(new QLabel, "lblInfo");
    names->addWidget(m_lblInfo, 1);
    names->addWidget(m_ckbBigRig);
    entry->addLayout(names, 2, 0, 1, 6);
    top->addWidget(fraQSOEntry);

    // The list of mobiles, or the run history, with the request frame of the views.
    fraDisplay = named(new QWidget, "fraDisplay");
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(2);
    lblGridType = named(new QLabel(ListTitle), "lblGridType");
    lblGridType->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblGridType->font();
    titleFont.setBold(true);
    lblGridType->setFont(titleFont);
    display->addWidget(lblGridType);
    msgMobileRunGrid = named(new QTableWidget, "msgMobileRunGrid");
    msgMobileHistoryGrid = named(new QTableWidget, "msgMobileHistoryGrid");
    for (QTableWidget* grid : {msgMobileRunGrid, msgMobileHistoryGrid}) {
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Without this the style's own minimum section width could keep a narrow column wider than
        // setUpGrid asks for.
        grid->horizontalHeader()->setMinimumSectionSize(0);
        grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    }
    // The same mark that paintLocked sets. The history is for reading only and is painted as
    // locked from the start.
    msgMobileHistoryGrid->setProperty("Tag", QStringLiteral("Locked"));
    auto* grids = new QHBoxLayout;
    grids->addStretch();
    grids->addWidget(msgMobileRunGrid, 20);
    grids->addWidget(msgMobileHistoryGrid, 20);
    grids->addStretch();
    display->addLayout(grids, 1);

    fraViewRequest = named(new QGroupBox(QStringLiteral("Enter Date")), "fraViewRequest");
    auto* request = new QHBoxLayout(fraViewRequest);
    lblViewByDate = named(new QLabel(QStringLiteral("Date")), "lblViewByDate");
    txtViewByDate = named(new QLineEdit, "txtViewByDate");
    lblViewByCall = named(new QLabel(QStringLiteral("Call")), "lblViewByCall");
    txtViewByCall = named(new QLineEdit, "txtViewByCall");
    lblViewByState = named(new QLabel(QStringLiteral("State")), "lblViewByState");
    cmbViewByState = combo("cmbViewByState");
    cmbViewByState->setMinimumContentsLength(3);
    lblViewByCounty = named(new QLabel(QStringLiteral("County")), "lblViewByCounty");
    cmbViewByCounty = combo("cmbViewByCounty");
    cmbViewByCounty->setMinimumContentsLength(14);
    for (QWidget* w : std::initializer_list<QWidget*>{lblViewByDate, txtViewByDate, lblViewByCall, txtViewByCall, lblViewByState,
                                                      cmbViewByState, lblViewByCounty, cmbViewByCounty})
        request->addWidget(w);
    // These numbers belong to cmdViewBy alone. cmdButtons has its own 30 to 32 in the View row, so
    // the two sets must not be mixed up.
    for (const auto& [index, caption] : {std::pair{30, QStringLiteral("OK")}, std::pair{31, QStringLiteral("Help")},
                                         std::pair{32, QStringLiteral("Cancel")}}) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QStringLiteral("cmdViewBy_%1").arg(index));
        cmdViewBy.insert(index, b);
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int i = index;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdViewBy_Click(i); });
        request->addWidget(b);
    }
    fraViewRequest->hide();
    auto* requestRow = new QHBoxLayout;
    requestRow->addStretch();
    requestRow->addWidget(fraViewRequest);
    requestRow->addStretch();
    display->addLayout(requestRow);
    top->addWidget(fraDisplay, 1);

    // The calendar is a child of the screen but in no layout, so it can lie over the other fields.
    // eventFilter places, shows and raises it when the date box gets the focus in post logging.
    mvMonthView = named(new QCalendarWidget(this), "mvMonthView");
    mvMonthView->setGridVisible(true);
    mvMonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mvMonthView->setAutoFillBackground(true);
    mvMonthView->hide();

    // Buttons: the mobile's, the views and the way out.
    auto* buttons = new QHBoxLayout;
    // The number is a button's key, not its place: 19 and 20 stand between 13 and 14 on the
    // screen. cmdButtons_Click and RefreshNetButtons use the number, so the captions can be put in
    // another order here without touching them.
    fraFunction = buttonRow("fraFunction", QStringLiteral("Mobile"),
                            {{10, QStringLiteral("Start")},
                             {11, QStringLiteral("Stop")},
                             {12, QStringLiteral("CHG CTY")},
                             {13, QStringLiteral("Log To ")},
                             {19, QStringLiteral("Add")},
                             {20, QStringLiteral("Hold")},
                             {14, QStringLiteral("Up One")},
                             {15, QStringLiteral("Down One")},
                             {16, QStringLiteral("To Top")},
                             {17, QStringLiteral("To Bottom")},
                             {18, QStringLiteral("Delete")}},
                            6);
    fraMiddle = buttonRow("fraMiddle", QStringLiteral("View"),
                          {{30, QStringLiteral("Today")},
                           {31, QStringLiteral("By Date")},
                           {32, QStringLiteral("By County")},
                           {33, QStringLiteral("By State")},
                           {34, QStringLiteral("By Call")},
                           {35, QStringLiteral("Cancel")}},
                          3);
    fraReturn = buttonRow("fraReturn", QStringLiteral("Go To"),
                          {{0, QStringLiteral("Main Menu")}, {1, QStringLiteral("Log Menu")}, {2, QStringLiteral("View/Edit - Spots")}}, 2);
    buttons->addWidget(fraFunction);
    buttons->addStretch();
    buttons->addWidget(fraMiddle);
    buttons->addStretch();
    buttons->addWidget(fraReturn);
    top->addLayout(buttons);

    tmrRealTime = named(new QTimer(this), "tmrRealTime");
    tmrRealTime->setInterval(1000);
    tmrRunTime = named(new QTimer(this), "tmrRunTime");
    tmrRunTime->setInterval(1000);
    tmrNetControlTime = named(new QTimer(this), "tmrNetControlTime");
    tmrNetControlTime->setInterval(1000);
}

// Most handlers listen for changes made by code as well as by the user, and blnFilling holds some
// of them back while lists are filled. Buttons and option boxes use clicked, which a setChecked in
// code does not send, so code that changes them has to call the matching method itself.
void frmLogEntryNetControl::wireFields()
{
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine(), m_mine.operation(), m_bandMode.band(), m_his.state(),
                         m_his.county(), m_his.countyLine(), cmbViewByState, cmbViewByCounty})
        typeAhead->attach(c);
    // The screen sees keys first, and every field's leaving.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    connect(tmrRealTime, &QTimer::timeout, this, &frmLogEntryNetControl::tmrRealTime_Timer);
    connect(tmrRunTime, &QTimer::timeout, this, &frmLogEntryNetControl::tmrRunTime_Timer);
    connect(tmrNetControlTime, &QTimer::timeout, this, &frmLogEntryNetControl::tmrNetControlTime_Timer);
    connect(ckbRunningClock, &QCheckBox::clicked, this, [this] { ckbRunningClock_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { ResetRunTimer(); });
    // The caption of this button is also its state. SelectNetTimeMethod writes "Start Net", and
    // then a click opens the net; with "Reset Timer" a click just starts the countdown again.
    // Changing either text means changing this comparison.
    connect(cmxNetControlTimer[0], &QPushButton::clicked, this, [this] {
        if (cmxNetControlTimer[0]->text() == QLatin1String("Start Net"))
            StartNet();
        else
            StartNetTimer();
    });
    connect(cmxNetControlTimer[1], &QPushButton::clicked, this, [this] { StopNet(); });
    for (int i = 0; i < 2; ++i)
        connect(optNetTime[i], &QRadioButton::clicked, this, [this, i] { SelectNetTimeMethod(i); });

    connect(m_txtCalls, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Calls are upper case; a comma or blank joins a second call; the first character is a
        // letter or digit.
        QString clean = text.toUpper();
        clean.replace(QLatin1Char(','), QLatin1Char('/')).replace(QLatin1Char(' '), QLatin1Char('/'));
        while (!clean.isEmpty() && !clean.at(0).isLetterOrNumber())
            clean.remove(0, 1);
        // The cursor is capped at the new length, since stripping leading characters shortens the
        // text. Typing "/ab cd" with the cursor at 6 gives "AB/CD" with the cursor at 5. Text that
        // is already in order is not set again, which leaves the cursor alone.
        if (clean != text) {
            const int cursor = m_txtCalls->cursorPosition();
            setCallsText(m_txtCalls, clean, qMin(cursor, int(clean.size())), 0);
        }
    });
    // This listens to textChanged, not textEdited, so that texts set by code, as in SelectMobile
    // and ClearRunEntry, also run the look-up or clear its results.
    connect(m_txtCalls, &QLineEdit::textChanged, this, [this] { txtCalls_Changed(); });
    // My RST follows each change of His RST, a clearing included, so a different My RST has to be
    // typed after His RST.
    connect(txtHisRST, &QLineEdit::textChanged, this, [this](const QString& text) {
        txtMyRST->setText(text);
        RefreshNetButtons();
    });
    connect(txtMyRST, &QLineEdit::textChanged, this, [this] { RefreshNetButtons(); });
    // A new state makes the county and county line out of date, so both are emptied at once. The
    // new counties are filled in fieldLeft, when the focus leaves the state, and
    // blnHisStateChanged carries the need for it there. blnFilling is raised so that emptying the
    // county does not count as a change of county.
    connect(m_his.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnHisStateChanged = true;
        blnFilling = true;
        m_his.county()->clear();
        m_his.countyLine()->clear();
        blnFilling = false;
        RefreshNetButtons();
    });
    // Works as the state handler does, one level down: the county line is emptied now, and
    // fieldLeft fills it again once the county is left.
    connect(m_his.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnHisCountyChanged = true;
        blnFilling = true;
        m_his.countyLine()->clear();
        blnFilling = false;
        RefreshNetButtons();
    });
    // With operation "F" the own state, county and county line are disabled and painted as locked;
    // any other operation frees them. Their values are kept, so a county chosen earlier still goes
    // into the contact.
    connect(m_mine.operation(), &QComboBox::currentTextChanged, this, [this](const QString& op) {
        const bool fixed = op.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
        for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine()}) {
            c->setEnabled(!fixed);
            paintLocked(c, fixed);
        }
    });
    // activated is sent for the user's choice only, so the filling done by Form_Load does not
    // start this refill. The county lines are emptied because they belonged to the county chosen
    // before.
    connect(m_mine.state(), &QComboBox::activated, this, [this] {
        m_mine.fillCounties(0);
        m_mine.countyLine()->clear();
    });
    connect(m_mine.county(), &QComboBox::activated, this, [this] { m_mine.fillCountyLines(0); });
    connect(txtDate, &QLineEdit::textChanged, this, [this] { RefreshNetButtons(); });
    connect(txtStartTime, &QLineEdit::textChanged, this, [this] { RefreshNetButtons(); });
    connect(txtStopTime, &QLineEdit::textChanged, this, [this] { RefreshNetButtons(); });
    // Grid rows count from 0 and queue positions from 1.
    connect(msgMobileRunGrid, &QTableWidget::cellClicked, this, [this](int row, int) { SelectMobile(row + 1); });

    connect(txtViewByCall, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            setCallsText(txtViewByCall, text.toUpper(), txtViewByCall->cursorPosition(), 0);
        }
        refreshViewRequestButtons();
    });
    connect(txtViewByDate, &QLineEdit::textChanged, this, [this] { refreshViewRequestButtons(); });
    connect(cmbViewByState, &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        // Counties are needed for the county view alone; the state view uses the same box without
        // them. Filling runs under blnFilling, and no county is left chosen, so OK stays hidden
        // until the user picks one.
        if (intViewRequest == 32 && chosen(cmbViewByState)) {
            blnFilling = true;
            cmbViewByCounty->clear();
            for (const CountyListItem& county : PickLists::Counties(m_session, cmbViewByState->currentText(), 0))
                cmbViewByCounty->addItem(county.text, county.countyId);
            clearChoice(cmbViewByCounty);
            blnFilling = false;
        }
        refreshViewRequestButtons();
    });
    connect(cmbViewByCounty, &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            refreshViewRequestButtons();
    });
    // One calendar serves two boxes. While the view request is open, the date goes into that
    // request and nothing else happens. Otherwise it becomes the entry date, and the net time and
    // the runs of that day are shown at once. In both cases strLastDate keeps it for
    // ckbRunningClock_Click.
    const auto calendarDate = [this](const QDate& date) {
        const QString text = shortDate(date);
        strLastDate = text;
        if (!fraViewRequest->isHidden()) {
            txtViewByDate->setText(text);
            return;
        }
        txtDate->setText(text);
        ShowNetTime(date, false);
        showRuns(clsNetControlRun::GetByDate(m_session, date), QStringLiteral("Mobile Runs on: ") + text);
    };
    connect(mvMonthView, &QCalendarWidget::clicked, this, calendarDate);
    connect(mvMonthView, &QCalendarWidget::activated, this, calendarDate);
}

// ---- Opening ----

void frmLogEntryNetControl::Form_Load()
{
    setHelpMenuCaption(this, QStringLiteral("This Screen - Log Entry - Net Control Time"));
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    clsSettings& prefs = m_session.userSettings();
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    CountyHunters::GetCallInfo(m_session, directory.own(), m_session.currentCall());
    const clsCountyHunter& own = directory.own();

    blnFilling = true;
    m_mine.state()->addItems(PickLists::States(m_session, false, false, false));
    selectText(m_mine.state(), own.State());
    blnFilling = false;
    m_mine.fillCounties(0, own.HomeCounty());
    m_mine.fillCountyLines(0);
    blnFilling = true;
    // ResetRunTimer turns the chosen text into a number, and the leading zero does no harm there:
    // "09" is read as 9.
    for (const char* minutes : {"10", "09", "08", "07", "06", "05", "04"})
        cmbRunTime->addItem(QLatin1String(minutes));
    cmbRunTime->setCurrentIndex(0);
    m_his.state()->addItems(PickLists::States(m_session, false, false, false));
    clearChoice(m_his.state());
    blnFilling = false;
    m_his.fillOperations(QStringLiteral("M"));
    m_mine.fillOperations(QStringLiteral("F"));
    blnFilling = true;
    m_bandMode.band()->addItems(PickLists::Bands(m_session, false));
    selectText(m_bandMode.band(), prefs.PreferenceBand());
    blnFilling = false;
    m_bandMode.fillModeList(QLatin1String(FormName), prefs.PreferenceMode());
    m_bandMode.frequency()->setText(prefs.PreferenceFrequency());

    fraMine->setTitle(QStringLiteral(" Station: ") + m_session.currentCall());
    m_ckbBigRig->hide();
    // The button names the call the contact goes to: the current call of the own record, or the
    // session's call when that record has none.
    cmdButtons.value(13)->setText(QStringLiteral("Log To ") + (own.CurrentCall().trimmed().isEmpty() ? m_session.currentCall()
                                                                                                      : own.CurrentCall().trimmed()));
    setUpGrid(msgMobileRunGrid, false);
    setUpGrid(msgMobileHistoryGrid, true);
    msgMobileHistoryGrid->hide();

    const QDate today = m_session.clock().nowUtc().date();
    // Has to be set before ckbRunningClock_Click, which copies it into the date box.
    strLastDate = shortDate(today);
    ckbRunningClock->setChecked(true);
    // setChecked does not send clicked, so the handler is called by hand. It locks the date and
    // time boxes and starts the clock timer.
    ckbRunningClock_Click();
    ShowNetTime(today, true);

    cmxNetControlTimer[0]->hide();
    cmxNetControlTimer[1]->hide();
    optNetTime[1]->setChecked(true);
    SelectNetTimeMethod(1);
    m_colours->WireFocusColors(this);
    RefreshNetButtons();
}

// ApplyColor colours the whole screen, so the locked look of the history and of the own location
// is painted after it. The own location boxes follow their enabled state, which the operation
// decides. The call gets the focus unless a run under way has locked it.
void frmLogEntryNetControl::Form_Activate()
{
    m_colours->ApplyColor(this);
    setHelpMenuCaption(this, HelpCaption);
    paintLocked(msgMobileHistoryGrid, true);
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine()})
        paintLocked(c, !c->isEnabled());
    if (callsEnabled())
        m_txtCalls->setFocus();
}

// Empties a grid and gives it headings and widths for the list or for the history. A designed
// width of 0 hides the column. The others get the largest of the designed width, the heading plus
// 16 pixels and, for columns 2 to 5, a full date plus 12. So 800 twips, or 53 pixels, give way
// where a date needs more.
void frmLogEntryNetControl::setUpGrid(QTableWidget* grid, bool history)
{
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(ColumnCount);
    QStringList headings;
    for (int c = 0; c < ColumnCount; ++c)
        headings << ((history && (c == 0 || c == 8)) ? QString() : QLatin1String(Columns[c].caption));
    grid->setHorizontalHeaderLabels(headings);
    // The designed widths, widened where a heading or a date would not fit in this font.
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    for (int c = 0; c < ColumnCount; ++c) {
        const int width = history ? Columns[c].historyWidth : Columns[c].listWidth;
        grid->setColumnHidden(c, width == 0);
        if (width > 0)
            grid->setColumnWidth(c, std::max({pixels(width), metrics.horizontalAdvance(headings.at(c)) + 16, c >= 2 && c <= 5 ? dateWidth : 0}));
    }
    grid->horizontalHeader()->setStretchLastSection(false);
    // State & County takes up the space left over, so its width set above does not last.
    grid->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
}

// Writes one run into a row that must exist already. An empty number means a history row, and then
// the mark is left blank too. The grid owns the new items and deletes the ones they replace, so a
// row can be written again at will.
void frmLogEntryNetControl::fillRow(QTableWidget* grid, int row, const NetControlMobile& m, const QString& number)
{
    const QStringList cells = {number,
                               m.calls,
                               m.start.isValid() ? shortDate(m.start.date()) : QString(),
                               hhmm(m.start),
                               m.stop.isValid() ? shortDate(m.stop.date()) : QString(),
                               hhmm(m.stop),
                               m.names,
                               m.stateAndCounty,
                               number.isEmpty() ? QString() : m.mark,
                               m.callIdsText(),
                               m.countyIdsText()};
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, c, item);
    }
}

// Writes the whole queue again after any change to it; position p goes into row p - 1. The
// remembered highlight is reset, so a caller that wants one calls highlightRow afterwards. A
// chosen position past the end falls back to 0: with three mobiles left, 4 becomes 0 and 3 stays.
void frmLogEntryNetControl::showList()
{
    msgMobileRunGrid->setRowCount(m_list.count());
    for (int p = 1; p <= m_list.count(); ++p)
        fillRow(msgMobileRunGrid, p - 1, m_list.at(p), NetControlList::NumberText(p));
    intHighlightedRow = 0;
    if (intRunRow > m_list.count())
        intRunRow = 0;
}

// History rows have no number, which also leaves their mark blank in fillRow.
void frmLogEntryNetControl::showHistory()
{
    msgMobileHistoryGrid->setRowCount(int(m_history.size()));
    for (int r = 0; r < m_history.size(); ++r)
        fillRow(msgMobileHistoryGrid, r, m_history.at(r), QString());
}

// Replaces m_history with the given runs and swaps the list for the history grid. Runs put at the
// front by StopMobileRun or AddMobileRun are gone from the view unless the given runs hold them.
// Cancel becomes the default button, as it is the way back to the list.
void frmLogEntryNetControl::showRuns(const colNetControlRuns& runs, const QString& title)
{
    m_history.clear();
    for (const clsNetControlRun& run : runs) {
        NetControlMobile m;
        m.calls = run.LogCalls();
        m.start = run.StartDateAndTime();
        m.stop = run.StopDateAndTime();
        m.names = run.Names();
        m.stateAndCounty = run.StateAndCounty();
        m.callId1 = run.CallID1();
        m.callId2 = run.CallID2();
        m.countyId1 = run.CountyID1();
        m.countyId2 = run.CountyID2();
        m_history << m;
    }
    showHistory();
    msgMobileRunGrid->hide();
    msgMobileHistoryGrid->show();
    lblGridType->setText(title);
    lblGridType->show();
    DefaultButtonKeys::makeDefault(this, cmdButtons.value(35));
}

// Takes a queue position, not a row. 0 or a position past the last row just removes the selection,
// but is remembered all the same.
void frmLogEntryNetControl::highlightRow(int position)
{
    msgMobileRunGrid->clearSelection();
    if (position >= 1 && position <= msgMobileRunGrid->rowCount())
        msgMobileRunGrid->selectRow(position - 1);
    intHighlightedRow = position;
}

// ---- Buttons ----

void frmLogEntryNetControl::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        m_services.show("frmMainMenu");
        break;
    case 1:
        m_services.show("frmLogMenu");
        break;
    case 2:
        m_services.show("frmViewEditSpots");
        break;
    case 10:
        StartMobileRun();
        break;
    case 11:
        StopMobileRun();
        break;
    case 13:
        LogRunningMobile();
        break;
    // The moving methods give back the mobile's new position, so the choice stays on the same
    // mobile and not on the same row.
    case 14:
        intRunRow = m_list.MoveUp(intRunRow);
        break;
    case 15:
        intRunRow = m_list.MoveDown(intRunRow);
        break;
    case 16:
        intRunRow = m_list.MoveToTop(intRunRow);
        break;
    case 17:
        intRunRow = m_list.MoveToBottom(intRunRow);
        break;
    case 18:
        m_list.Delete(intRunRow);
        // The choice stays at its position, where the next mobile has moved up, or goes to the new
        // last one. When three mobiles become two, 3 turns into 2 while 1 stays 1.
        intRunRow = m_list.isEmpty() ? 0 : qMin(intRunRow, m_list.count());
        if (m_list.isEmpty())
            intRunRow = 0;
        break;
    case 19:
        AddMobileRun();
        break;
    case 20:
        m_list.ToggleHold(intRunRow);
        break;
    case 30:
        ShowTodaysRuns();
        return;
    case 31:
    case 32:
    case 33:
    case 34:
        ShowRunViewRequest(index);
        return;
    case 35:
        CancelRunView();
        return;
    default:
        return;
    }
    // The redraw has removed the highlight, so it is put back on the chosen mobile. After Add
    // there is none to put back, because the new entry was typed and not chosen from the list.
    if (index >= 14 && index <= 20) {
        showList();
        if (index != 19 && intRunRow > 0)
            highlightRow(intRunRow);
    }
    RefreshNetButtons();
}

// Works out from the fields, the queue and the chosen position which buttons show; it keeps no
// state of its own apart from blnNotInList. Anything that changes one of these has to end here. A
// locked call box stands for a run under way, since StartMobileRun disables it and StopMobileRun
// enables it.
void frmLogEntryNetControl::RefreshNetButtons()
{
    auto show = [this](int index, bool visible) {
        if (QPushButton* b = cmdButtons.value(index))
            b->setVisible(visible);
    };
    const bool calls = !m_txtCalls->text().trimmed().isEmpty();
    const bool hisState = chosen(m_his.state());
    const bool hisCounty = chosen(m_his.county());
    const bool entryOn = callsEnabled();
    const bool listOn = msgMobileRunGrid->isEnabled();
    blnNotInList = m_list.FindCallInQueue(m_txtCalls->text(), m_lblNames->text()) == 0;

    bool start = false;
    bool add = false;
    bool stop = false;
    // Post logging has no start or stop, just Add, and needs date, both times, state, county and
    // call. In real time, state and county decide: with both and a call, Start shows; with
    // neither, a call not yet queued can be added to wait. With a state but no county, neither
    // button shows.
    if (!realTime()) {
        add = !txtDate->text().trimmed().isEmpty() && !txtStartTime->text().trimmed().isEmpty()
              && !txtStopTime->text().trimmed().isEmpty() && hisState && hisCounty && calls && entryOn;
    } else {
        start = hisState && hisCounty && calls && entryOn;
        add = !hisState && !hisCounty && calls && blnNotInList && entryOn;
        stop = !entryOn;
    }
    show(10, start);
    show(19, add);
    show(11, stop);
    // A running mobile can be logged once both reports are filled. blnLogged then hides the button
    // until the next StartMobileRun.
    show(13, stop && !blnLogged && !txtHisRST->text().trimmed().isEmpty() && !txtMyRST->text().trimmed().isEmpty());
    show(12, false);
    // Start goes before Add and Add before Stop. When none of them shows, the default button stays
    // as it was.
    if (QPushButton* def = start ? cmdButtons.value(10) : add ? cmdButtons.value(19) : stop ? cmdButtons.value(11) : nullptr)
        DefaultButtonKeys::makeDefault(this, def);

    // The queue buttons follow the chosen mobile.
    const int n = m_list.count();
    // The queue can be changed only while the list is enabled and no run is under way. With three
    // mobiles and the first chosen, Down One and To Bottom show while Up One and To Top do not.
    const bool row = intRunRow >= 1 && intRunRow <= n && listOn && entryOn;
    show(14, row && intRunRow > 1);
    show(16, row && intRunRow > 1);
    show(15, row && intRunRow < n);
    show(17, row && intRunRow < n);
    show(18, row);
    show(20, row);
    if (row) {
        const QString mark = m_list.at(intRunRow).mark;
        cmdButtons.value(20)->setText(mark == QLatin1String(NetControlList::Hold) ? QStringLiteral("Delete Hold") : QStringLiteral("Hold"));
        // The mobile whose run is under way cannot be put on hold.
        cmdButtons.value(20)->setEnabled(mark != QLatin1String(NetControlList::Active));
    }
    // Ten minutes per mobile uses no countdown, so its two buttons stay away whatever was shown
    // before.
    if (optNetTime[1]->isChecked()) {
        cmxNetControlTimer[0]->hide();
        cmxNetControlTimer[1]->hide();
    }
}

// Runs for each change of the call, typed or set. An empty call clears all that an earlier look-up
// left behind. Otherwise GetCallData receives this screen to fill in, and the search in the queue
// comes after it because it also uses the names.
void frmLogEntryNetControl::txtCalls_Changed()
{
    if (m_txtCalls->text().trimmed().isEmpty()) {
        m_lblNames->clear();
        m_lblInfo->clear();
        str1stLogCall.clear();
        str2ndLogCall.clear();
        str1stKeyCall.clear();
        str2ndKeyCall.clear();
        m_ckbBigRig->hide();
        intFlashBigRig = 0;
    } else {
        CountyHunters::GetCallData(m_session, *this);
    }
    if (intHighlightedRow > 0)
        msgMobileRunGrid->clearSelection();
    const int found = m_list.FindCallInQueue(m_txtCalls->text(), m_lblNames->text());
    // A call already in the queue becomes the chosen mobile. Without a match intRunRow keeps its
    // value, so the queue buttons go on working for the mobile chosen before.
    if (found > 0) {
        intRunRow = found;
        msgMobileRunGrid->selectRow(found - 1);
    }
    RefreshNetButtons();
}

// Brings a queued mobile into the entry fields. Positions outside the queue are ignored, and so is
// a click while a run has the list disabled.
void frmLogEntryNetControl::SelectMobile(int position)
{
    if (position < 1 || position > m_list.count() || !msgMobileRunGrid->isEnabled())
        return;
    intRunRow = position;
    highlightRow(position);
    const QString calls = m_list.at(position).calls;
    // Each step of the calls as if typed, so that each look-up runs.
    const qsizetype slash = calls.indexOf(QLatin1Char('/'));
    // For "AB/CD" the box gets "AB", then "AB/", then "AB/CD", and each of them runs
    // txtCalls_Changed.
    if (slash > 0) {
        m_txtCalls->setText(calls.left(slash));
        m_txtCalls->setText(calls.left(slash + 1));
    }
    m_txtCalls->setText(calls);
    // Set a second time, because txtCalls_Changed has run in between and may have moved the choice
    // to another entry that matches the call.
    intRunRow = position;
    highlightRow(position);
    // The counties belonged to an earlier mobile. They are cleared, and the focus goes to the
    // state, because Start shows only once a state and a county are chosen.
    blnFilling = true;
    clearChoice(m_his.state());
    m_his.county()->clear();
    m_his.countyLine()->clear();
    blnFilling = false;
    m_his.state()->setFocus();
    RefreshNetButtons();
}

// Copies the entry fields into a run without touching the queue. Start, stop and mark are left for
// the caller to set. The key calls come from the last look-up, so this has to run while the call
// is still in the box.
NetControlMobile frmLogEntryNetControl::mobileFromEntry() const
{
    NetControlMobile m;
    m.calls = m_txtCalls->text().trimmed();
    m.names = m_lblNames->text();
    m.stateAndCounty = m_his.state()->currentText() + QLatin1Char(' ') + m_his.county()->currentText();
    if (chosen(m_his.countyLine()))
        m.stateAndCounty += QStringLiteral(" / ") + m_his.countyLine()->currentText();
    const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
    // Three answers: 0 for no key call, -1 for a call the directory does not hold, otherwise its
    // Call ID.
    const auto idOf = [&](const QString& key) -> qint64 {
        if (key.trimmed().isEmpty())
            return 0;
        const colCountyHunters::Record found = directory.find(key.trimmed());
        return found ? found->CallID() : -1;
    };
    m.callId1 = idOf(str1stKeyCall);
    // The second key call counts only when a second call was entered.
    m.callId2 = str2ndLogCall.trimmed().isEmpty() ? 0 : idOf(str2ndKeyCall);
    m.countyId1 = chosen(m_his.county()) ? m_his.county()->currentData().toLongLong() : 0;
    m.countyId2 = chosen(m_his.countyLine()) ? m_his.countyLine()->currentData().toLongLong() : 0;
    return m;
}

std::optional<QDate> frmLogEntryNetControl::entryDate() const
{
    return FixedEntryRules::EntryDate(m_session, txtDate->text());
}

// Reads a time with or without seconds. "14:05:37" fits the first format. "14:05" does not, so it
// goes through ValidateTime and is read as HH:mm with seconds 0. Text longer than five characters
// is cut to eight first. Anything unreadable, an empty box included, gives no value.
std::optional<QTime> frmLogEntryNetControl::entryTime(const QLineEdit* box) const
{
    QString text = box->text().trimmed();
    if (text.size() > 5)
        text = text.left(8);
    QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) {
        QString tidy = text;
        if (!ValidateTime(tidy))
            return std::nullopt;
        time = QTime::fromString(tidy, QStringLiteral("HH:mm"));
    }
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// In real time the call joins the waiting queue and the countdown starts again. In post logging
// the run is already over, so it skips the queue; if the date or one of the times cannot be read,
// nothing is changed.
void frmLogEntryNetControl::AddMobileRun()
{
    if (realTime()) {
        if (m_list.AddMobile(m_txtCalls->text().trimmed(), m_lblNames->text()) > 0)
            showList();
        m_txtCalls->clear();
        StartNetTimer();
        return;
    }
    // Post logging: the run is over and goes straight to the history and the store.
    const std::optional<QDate> date = entryDate();
    const std::optional<QTime> start = entryTime(txtStartTime);
    const std::optional<QTime> stop = entryTime(txtStopTime);
    if (!date || !start || !stop)
        return;
    NetControlMobile run = mobileFromEntry();
    // Both times take the one entry date, so a run lies within a single UTC day. validateLeaving
    // has already refused a stop before the start.
    run.start = QDateTime(*date, *start, Qt::UTC);
    run.stop = QDateTime(*date, *stop, Qt::UTC);
    m_history.prepend(run);
    showHistory();
    msgMobileHistoryGrid->show();
    // The net time keeper is moved to the run's day before the run is stored, and the label below
    // then shows that day's time.
    m_netTime.ShowDate(*date);
    m_netTime.StorePostLoggedRun(run);
    showNetTimeLabel(false);
    ClearRunEntry();
}

// Turns the entry into the running mobile. The queue search and the copy of the fields come first,
// while the entry is still as typed. Then the fields are locked, the timers start, and the spot
// question comes last, so the answer has no bearing on the run.
void frmLogEntryNetControl::StartMobileRun()
{
    blnLogged = false;
    const int found = m_list.FindCallInQueue(m_txtCalls->text(), m_lblNames->text());
    NetControlMobile run = mobileFromEntry();
    const std::optional<QDate> date = entryDate();
    const std::optional<QTime> time = entryTime(txtStartTime);
    const QDateTime now = m_session.clock().nowUtc();
    // A run starts on the full minute: 14:05:37 is kept as 14:05. A date or time that cannot be
    // read is replaced by the present UTC one.
    run.start = QDateTime(date.value_or(now.date()), time ? QTime(time->hour(), time->minute()) : QTime(now.time().hour(), now.time().minute()),
                          Qt::UTC);
    // found is 0 when the call was not waiting in the queue. The position given back is the one
    // StopMobileRun later ends.
    intRunRow = m_list.StartRun(found, run);
    showList();
    msgMobileRunGrid->clearSelection();
    msgMobileRunGrid->setProperty("Tag", QStringLiteral("Locked"));
    // Disabling the call box is what callsEnabled reports as a run under way, so Stop appears and
    // Escape no longer clears the entry from here on.
    EnableRunFields(false);
    if (netTimeByCountdown())
        StartNetTimer();
    EnableReportFields(true);
    txtHisRST->setFocus();
    ResetRunTimer();
    RefreshNetButtons();
    // No is the default answer. The clock was read before the question, so the time the user takes
    // to answer does not shift the day used below.
    if (m_session.prompt().ask(ModuleName, SpotQuestion, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::No) == Prompt::Yes)
        PostNetSpot();
    // With this method the ten minutes are credited when the run starts, whatever its real length.
    // The keeper is moved to the run's day first if it stands on another, so that the minutes are
    // not added to the wrong total.
    if (optNetTime[1]->isChecked()) {
        const QDate day = entryDate().value_or(now.date());
        if (m_netTime.date() != day)
            m_netTime.ShowDate(day);
        m_netTime.AddAndSave(NetTimeKeeper::TenMinutes, day);
        showNetTimeLabel(day == now.date());
    }
}

// Ends the running mobile, clears and unlocks the entry, and stores the run. Also reached from
// StopNet and postUnposted. It works on intRunRow, so a caller has to have the running mobile
// chosen there.
void frmLogEntryNetControl::StopMobileRun()
{
    const std::optional<QDate> date = entryDate();
    // In running clock mode the start time box shows the present time, written each second by
    // tmrRealTime_Timer, so it gives the stop time here. Unlike the start, the stop keeps its
    // seconds.
    const std::optional<QTime> time = entryTime(txtStartTime);
    const QDateTime now = m_session.clock().nowUtc();
    const QDateTime stop(date.value_or(now.date()), time.value_or(now.time()), Qt::UTC);
    intRunRow = m_list.StopRun(intRunRow > 0 ? intRunRow : 1, stop);
    showList();
    ClearRunEntry();
    EnableRunFields(true);
    msgMobileRunGrid->setProperty("Tag", QString());
    m_runTimer.Stop();
    tmrRunTime->stop();
    paintLocked(lbxRemainingTime, false);
    // StopRun gives back the mobile's position; with 0 there is no run to put in the history or to
    // store.
    if (intRunRow > 0) {
        const NetControlMobile run = m_list.at(intRunRow);
        m_history.prepend(run);
        showHistory();
        m_netTime.StoreRun(run);
    }
    // The countdown begins anew after each run, as it does at the start of one.
    if (netTimeByCountdown())
        StartNetTimer();
    m_txtCalls->setFocus();
    RefreshNetButtons();
}

// Builds the spot from the entry fields, which still hold the running mobile at this point. A
// missing sender and a failed sending get the same message, and the run goes on either way.
void frmLogEntryNetControl::PostNetSpot()
{
    const QByteArray line = NetSpotLine(m_bandMode.frequency()->text(), m_txtCalls->text(), m_his.county()->currentText(),
                                        m_his.state()->currentText(), m_bandMode.mode()->currentText());
    SpotLineSender* sender = SpotsState::of(m_session).spotLineSender();
    if (!sender || !sender->SendSpotLine(line))
        m_session.prompt().tell(ModuleName, NoSpotConnection, Prompt::Icon::Exclamation);
}

// Posts a contact with the running mobile. Calls and counties come from the queue entry, fixed
// when the run started; frequency, mode, band, reports and operations come from the fields. A
// county that is missing is left unset in the contact and not passed on as 0.
void frmLogEntryNetControl::LogRunningMobile()
{
    if (intRunRow < 1 || intRunRow > m_list.count())
        return;
    const NetControlMobile& run = m_list.at(intRunRow);
    NetControlLogging::Contact contact;
    contact.calls = run.calls;
    contact.realTime = realTime();
    contact.clickedAt = m_session.clock().nowUtc();
    contact.date = entryDate().value_or(contact.clickedAt.date());
    contact.time = txtStartTime->text().trimmed();
    contact.frequency = m_bandMode.frequency()->text();
    contact.mode = m_bandMode.mode()->currentText();
    contact.band = m_bandMode.band()->currentText();
    contact.rstHis = txtHisRST->text().trimmed();
    contact.rstMine = txtMyRST->text().trimmed();
    contact.operationHis = m_his.operation()->currentText();
    contact.operationMine = m_mine.operation()->currentText();
    contact.bigRig = m_ckbBigRig->isChecked();
    if (chosen(m_mine.county()))
        contact.myCounty = m_mine.county()->currentData().toLongLong();
    if (run.countyId1 > 0)
        contact.hisCounty = run.countyId1;
    if (run.countyId2 > 0)
        contact.hisCountyLine = run.countyId2;

    clsBook& books = clsBook::of(m_session);
    frmSavedQSO dialog(&m_session.userSettings(), this);
    // The posting reaches the dialog through clsBook. The dialog lives on the stack here, so the
    // pointer is taken back below before this method ends.
    books.setSavedQso(&dialog);
    NetControlLogging::Result result;
    {
        // The inner block ends the wait cursor as soon as the posting is done, before the dialog
        // is shown.
        const WaitCursor busy;
        result = NetControlLogging(m_session).LogRunningMobile(contact);
    }
    books.setSavedQso(nullptr);
    // Without a posting blnLogged stays false and the reports stay open, so the user can correct
    // them and press the button again.
    if (result.outcome != NetControlLogging::Outcome::Posted)
        return;
    blnLogged = true;
    EnableReportFields(false);
    RefreshNetButtons();
    m_services.showSavedQsoDialog(dialog);
}

// Locks or frees what must not change during a run: the mobile, its place, the queue, band, mode
// and frequency, the clock mode and the net time method. The View row goes too, so no history can
// replace the list while a run is under way.
void frmLogEntryNetControl::EnableRunFields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_his.state(), m_his.county(), m_his.countyLine(), m_txtCalls, msgMobileRunGrid,
                                                      cmbRunTime, m_mine.operation(), m_bandMode.mode(), m_bandMode.band(),
                                                      m_bandMode.frequency(), ckbRunningClock, optNetTime[0], optNetTime[1]}) {
        w->setEnabled(on);
        paintLocked(w, !on);
    }
    fraMiddle->setVisible(on);
}

// The counterpart of EnableRunFields: these fields open when a run starts and close once its
// contact is posted.
void frmLogEntryNetControl::EnableReportFields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtMyRST, txtHisRST, m_ckbBigRig, m_his.operation()}) {
        w->setEnabled(on);
        paintLocked(w, !on);
    }
}

// Empties the mobile's fields; clearing the call also clears names and information through
// txtCalls_Changed. blnFilling keeps the state and county handlers quiet, so fieldLeft has no
// refill to do. The date stays, and in post logging the next run of the same day can be typed
// straight away.
void frmLogEntryNetControl::ClearRunEntry()
{
    blnFilling = true;
    clearChoice(m_his.state());
    m_his.county()->clear();
    m_his.countyLine()->clear();
    blnFilling = false;
    if (realTime())
        txtStopTime->setText(txtStartTime->text());
    else {
        txtStartTime->clear();
        txtStopTime->clear();
    }
    m_txtCalls->clear();
    txtHisRST->clear();
    txtMyRST->clear();
    RefreshNetButtons();
}

// ---- Timers and net time ----

void frmLogEntryNetControl::ResetRunTimer()
{
    lbxRemainingTime->setText(m_runTimer.Start(m_session.clock().nowUtc(), cmbRunTime->currentText().toInt()));
    lbxRemainingTime->setStyleSheet(QString());
    paintLocked(lbxRemainingTime, true);
    tmrRunTime->start();
}

// Asks the run timer about the present moment. No tick means there is nothing to time, and the
// timer ends. A stopped tick also frees the label. Otherwise the label shows the tick's text, red
// once the time is over.
void frmLogEntryNetControl::tmrRunTime_Timer()
{
    const std::optional<NetRunTimer::Tick> tick = m_runTimer.TickAt(m_session.clock().nowUtc());
    if (!tick) {
        tmrRunTime->stop();
        return;
    }
    if (tick->stopped) {
        tmrRunTime->stop();
        lbxRemainingTime->setStyleSheet(QString());
        paintLocked(lbxRemainingTime, false);
        return;
    }
    lbxRemainingTime->setText(tick->label);
    lbxRemainingTime->setStyleSheet(tick->over ? QStringLiteral("background-color: #FF0000;") : QString());
}

// Writes the present UTC date and time into the locked boxes. Each new time sends textChanged and
// so runs RefreshNetButtons, which means the buttons are worked out again every second in this
// mode.
void frmLogEntryNetControl::tmrRealTime_Timer()
{
    if (!realTime())
        return;
    const QDateTime now = m_session.clock().nowUtc();
    txtDate->setText(shortDate(now.date()));
    txtStartTime->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    // When ClockTick reports a change, the date just written also becomes the one
    // ckbRunningClock_Click puts back, and the label is written with its date.
    if (m_netTime.ClockTick(now)) {
        strLastDate = txtDate->text();
        showNetTimeLabel(false);
    }
}

// Moves the countdown on by one tick per second. It stops itself when the label has been hidden,
// as SelectNetTimeMethod does for ten minutes per mobile, or when the keeper has no countdown
// running.
void frmLogEntryNetControl::tmrNetControlTime_Timer()
{
    if (lbl10MinuteTimer->isHidden()) {
        tmrNetControlTime->stop();
        return;
    }
    const std::optional<NetTimeKeeper::Tick> tick = m_netTime.CountdownTick();
    if (!tick) {
        tmrNetControlTime->stop();
        return;
    }
    lbl10MinuteTimer->setText(tick->label);
    cmxNetControlTimer[0]->setStyleSheet(tick->red ? QStringLiteral("background-color: #FF0000;") : QString());
    if (tick->reachedZero && !cmdButtons.value(1)->isHidden())
        StopNet();
    showNetTimeLabel(true);
}

void frmLogEntryNetControl::ShowNetTime(const QDate& date, bool today)
{
    m_netTime.ShowDate(date);
    showNetTimeLabel(today);
}

// The flag chooses the wording only. The time shown is that of the day m_netTime stands on, so the
// keeper has to be on the right day before this is called.
void frmLogEntryNetControl::showNetTimeLabel(bool today)
{
    lblNetControlTime->setText(today ? m_session.currentCall() + QStringLiteral(" Net Control Time Today:   ") + m_netTime.text()
                                     : m_session.currentCall() + QStringLiteral(" Net Control Time ") + shortDate(m_netTime.date())
                                           + QStringLiteral(":   ") + m_netTime.text());
}

// Also false after StopNet, which leaves neither method chosen.
bool frmLogEntryNetControl::netTimeByCountdown() const
{
    return optNetTime[0]->isChecked();
}

// Method 1 credits ten minutes per mobile and needs no timer. Method 0 measures by countdown: it
// offers "Start Net", locks the clock mode and shows the day's runs. The countdown itself does not
// start here but in StartNetTimer.
void frmLogEntryNetControl::SelectNetTimeMethod(int index)
{
    if (index == 1) {
        optNetTime[1]->setChecked(true);
        cmxNetControlTimer[0]->hide();
        cmxNetControlTimer[1]->hide();
        ckbRunningClock->setEnabled(true);
        paintLocked(ckbRunningClock, false);
        lbl10MinuteTimer->hide();
        optNetTime[0]->show();
        return;
    }
    optNetTime[0]->setChecked(true);
    // The click handler reads this caption, and with it the next click starts the net.
    cmxNetControlTimer[0]->setText(QStringLiteral("Start Net"));
    cmxNetControlTimer[0]->show();
    cmxNetControlTimer[1]->hide();
    ckbRunningClock->setEnabled(false);
    paintLocked(ckbRunningClock, true);
    lbl10MinuteTimer->setText(QStringLiteral("10:00"));
    lbl10MinuteTimer->show();
    const QDate day = entryDate().value_or(m_session.clock().nowUtc().date());
    showRuns(clsNetControlRun::GetByDate(m_session, day), QStringLiteral("Today's History"));
}

// While the net runs the other method is hidden, so it cannot be chosen in between; StopNet shows
// it again.
void frmLogEntryNetControl::StartNet()
{
    cmxNetControlTimer[1]->show();
    optNetTime[1]->hide();
    StartNetTimer();
}

// Starts the countdown from the beginning, also when one is running already. By Net Time is chosen
// afterwards if it was not before, so every call ends with that method in force.
void frmLogEntryNetControl::StartNetTimer()
{
    cmxNetControlTimer[0]->setText(QStringLiteral("Reset Timer"));
    lbl10MinuteTimer->setText(m_netTime.StartCountdown());
    tmrNetControlTime->start();
    if (!optNetTime[0]->isChecked())
        SelectNetTimeMethod(0);
    // Written again because SelectNetTimeMethod may just have put "Start Net" on the button, and a
    // click would then start the net a second time instead of resetting the timer.
    cmxNetControlTimer[0]->setText(QStringLiteral("Reset Timer"));
    cmxNetControlTimer[0]->show();
    cmxNetControlTimer[1]->show();
    // During a run the call is locked, and the focus stays where it is.
    if (callsEnabled())
        m_txtCalls->setFocus();
}

// Ends the countdown and leaves neither net time method chosen. With no call entered the net time
// is saved here; with a run under way, the run is stopped and stored instead.
void frmLogEntryNetControl::StopNet()
{
    tmrNetControlTime->stop();
    m_netTime.StopCountdown();
    // Qt refuses to uncheck the checked button of an exclusive group, so the exclusiveness is
    // lifted for this one change.
    optNetTime[0]->setAutoExclusive(false);
    optNetTime[0]->setChecked(false);
    optNetTime[0]->setAutoExclusive(true);
    optNetTime[1]->show();
    cmxNetControlTimer[1]->hide();
    ckbRunningClock->setEnabled(true);
    paintLocked(ckbRunningClock, false);
    // isHidden reads the button's own setting from RefreshNetButtons, where a shown Stop button
    // means a run under way.
    if (m_txtCalls->text().trimmed().isEmpty())
        m_netTime.Save(entryDate().value_or(m_session.clock().nowUtc().date()));
    else if (!cmdButtons.value(11)->isHidden())
        StopMobileRun();
}

// Switches between running clock and post logging. The clock owns the date and time boxes in the
// first mode, the user in the second, so they are locked or freed together. The report boxes go
// the opposite way. List and history grids swap places with the mode.
void frmLogEntryNetControl::ckbRunningClock_Click()
{
    const bool real = realTime();
    for (QLineEdit* e : {txtDate, txtStartTime, txtStopTime}) {
        e->setReadOnly(real);
        e->setEnabled(!real);
        // The event filter skips widgets without a focus policy. It was installed in the
        // constructor, before this line could take the policy away, so these boxes still have it
        // when post logging makes them usable.
        e->setFocusPolicy(real ? Qt::NoFocus : Qt::StrongFocus);
        paintLocked(e, real);
    }
    txtStopTime->setVisible(!real);
    lblStop->setVisible(!real);
    for (QLineEdit* e : {txtHisRST, txtMyRST}) {
        e->setEnabled(real);
        paintLocked(e, !real);
    }
    if (real) {
        // This may be a day used in post logging; the first tick of the clock timer replaces it
        // with the present date.
        txtDate->setText(strLastDate);
        txtStartTime->setText(m_session.clock().nowUtc().time().toString(QStringLiteral("HH:mm:ss")));
        lbl10MinuteTimer->setVisible(netTimeByCountdown());
        tmrRealTime->start();
        msgMobileRunGrid->show();
        msgMobileHistoryGrid->hide();
        lblGridType->setText(ListTitle);
        for (QRadioButton* o : optNetTime)
            o->show();
        fraPostLogging->setTitle(QStringLiteral("Real Time Net Control Logging"));
        mvMonthView->hide();
    } else {
        // The clock's last time is removed, so that it is not taken for a typed one.
        txtStartTime->clear();
        txtStopTime->clear();
        cmxNetControlTimer[0]->hide();
        lbl10MinuteTimer->hide();
        tmrRealTime->stop();
        showHistory();
        msgMobileRunGrid->hide();
        msgMobileHistoryGrid->show();
        for (QRadioButton* o : optNetTime)
            o->hide();
        fraPostLogging->setTitle(QStringLiteral("Post Net Control Logging"));
        lblGridType->setText(QStringLiteral("Mobile Runs"));
        txtDate->setFocus();
    }
    RefreshNetButtons();
}

// ---- Run history views ----

void frmLogEntryNetControl::ShowTodaysRuns()
{
    const QDate today = m_session.clock().nowUtc().date();
    showRuns(clsNetControlRun::GetByDate(m_session, today), QStringLiteral("Today's History"));
    fraFunction->hide();
}

// Opens the frame that asks for a date, county, state or call. view is the number of the button
// pressed, and intViewRequest keeps it for the check of the input and for OK. Everything is hidden
// first, then just the fields of this view are shown, because an earlier request may have left
// others.
void frmLogEntryNetControl::ShowRunViewRequest(int view)
{
    intViewRequest = view;
    if (view == 34)
        paintLocked(msgMobileRunGrid, true);
    cmdViewBy.value(30)->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblViewByDate, txtViewByDate, lblViewByCall, txtViewByCall, lblViewByState,
                                                      cmbViewByState, lblViewByCounty, cmbViewByCounty, msgMobileHistoryGrid})
        w->hide();
    // Filling runs under blnFilling, so the state handler does not load counties for a state that
    // merely passes through the box. No state is chosen afterwards.
    const auto fillStates = [this] {
        blnFilling = true;
        cmbViewByState->clear();
        cmbViewByState->addItems(PickLists::States(m_session, false, false, false));
        clearChoice(cmbViewByState);
        cmbViewByCounty->clear();
        blnFilling = false;
    };
    QWidget* focus = nullptr;
    switch (view) {
    case 31:
        fraViewRequest->setTitle(QStringLiteral("Enter Date"));
        lblViewByDate->show();
        txtViewByDate->show();
        txtViewByDate->setText(shortDate(m_session.clock().todayLocal()));
        focus = txtViewByDate;
        break;
    case 32:
        fraViewRequest->setTitle(QStringLiteral("Enter County"));
        fillStates();
        lblViewByCounty->show();
        lblViewByState->show();
        cmbViewByState->show();
        focus = cmbViewByState;
        break;
    case 33:
        fraViewRequest->setTitle(QStringLiteral("Enter State"));
        fillStates();
        lblViewByState->show();
        cmbViewByState->show();
        focus = cmbViewByState;
        break;
    default:
        fraViewRequest->setTitle(QStringLiteral("Enter Call"));
        lblViewByCall->show();
        txtViewByCall->clear();
        txtViewByCall->show();
        focus = txtViewByCall;
        break;
    }
    msgMobileRunGrid->show();
    fraReturn->hide();
    fraMiddle->hide();
    fraFunction->hide();
    lblGridType->hide();
    fraViewRequest->show();
    // Sets OK and the default button for the starting values. In the county view it also hides the
    // county label again until a state is chosen.
    refreshViewRequestButtons();
    if (focus)
        focus->setFocus();
}

// OK shows only when the request can be answered: a valid date, a chosen state, a state with a
// county, or a call the directory knows with a Call ID above 0. Until then Cancel is the default
// button, so Enter closes the request.
void frmLogEntryNetControl::refreshViewRequestButtons()
{
    bool ok = false;
    switch (intViewRequest) {
    case 31: {
        // A copy, since ValidateDate may rewrite the text it is given and the user is still typing
        // in the box.
        QString date = txtViewByDate->text();
        ok = !date.trimmed().isEmpty() && ValidateDate(m_session, date);
        break;
    }
    case 32:
        lblViewByCounty->setVisible(chosen(cmbViewByState));
        cmbViewByCounty->setVisible(chosen(cmbViewByState));
        ok = chosen(cmbViewByState) && chosen(cmbViewByCounty);
        break;
    case 33:
        ok = chosen(cmbViewByState);
        break;
    case 34: {
        const QString call = txtViewByCall->text().trimmed();
        const colCountyHunters::Record found = call.isEmpty() ? nullptr : CountyHunterDirectory::of(m_session).directory().find(call);
        ok = found && found->CallID() > 0;
        break;
    }
    default:
        break;
    }
    cmdViewBy.value(30)->setVisible(ok);
    DefaultButtonKeys::makeDefault(this, ok ? cmdViewBy.value(30) : cmdViewBy.value(32));
}

// Cancel closes the request and returns to the list. OK runs the search for the view kept in
// intViewRequest and shows its result in the history grid, even when no run was found.
void frmLogEntryNetControl::cmdViewBy_Click(int index)
{
    if (index == 31)
        return;
    if (index == 32) {
        CloseRunViewRequest();
        return;
    }
    switch (intViewRequest) {
    case 31: {
        // The date is checked again because its validated text goes into the title. If it cannot
        // be read, the request stays open.
        QString text = txtViewByDate->text();
        if (!ValidateDate(m_session, text))
            return;
        const std::optional<QDate> date = FixedEntryRules::EntryDate(m_session, text);
        if (!date)
            return;
        showRuns(clsNetControlRun::GetByDate(m_session, *date), QStringLiteral("Mobile Runs on: ") + text);
        break;
    }
    case 32:
        showRuns(clsNetControlRun::GetByCounty(m_session, cmbViewByCounty->currentData().toLongLong()),
                 QStringLiteral("Mobile Runs by County: ") + cmbViewByState->currentText() + QStringLiteral(" - ")
                     + cmbViewByCounty->currentText());
        break;
    case 33:
        showRuns(clsNetControlRun::GetByState(m_session, cmbViewByState->currentText()),
                 QStringLiteral("Mobile Runs by State: ") + cmbViewByState->currentText());
        break;
    default:
        showRuns(clsNetControlRun::GetByCall(m_session, txtViewByCall->text().trimmed()),
                 QStringLiteral("Mobile Runs by: ") + txtViewByCall->text().trimmed());
        break;
    }
    // Only the View row comes back, as it holds the Cancel button. The other rows stay hidden with
    // the list until CancelRunView shows them.
    mvMonthView->hide();
    fraViewRequest->hide();
    fraMiddle->show();
}

// Leaves the request without a search. The list is enabled again and loses the locked look that
// the call view gave it, and the rows hidden by ShowRunViewRequest return.
void frmLogEntryNetControl::CloseRunViewRequest()
{
    fraViewRequest->hide();
    msgMobileRunGrid->show();
    msgMobileRunGrid->setEnabled(true);
    paintLocked(msgMobileRunGrid, false);
    lblGridType->setText(ListTitle);
    lblGridType->show();
    for (QWidget* w : std::initializer_list<QWidget*>{fraReturn, fraMiddle, fraFunction, fraQSOEntry, fraMine})
        w->show();
    mvMonthView->hide();
    RefreshNetButtons();
}

// Goes from a history view back to the list. The list is painted by its enabled state and is not
// enabled here. m_history keeps the runs last shown.
void frmLogEntryNetControl::CancelRunView()
{
    msgMobileRunGrid->show();
    msgMobileHistoryGrid->hide();
    paintLocked(msgMobileRunGrid, !msgMobileRunGrid->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{fraReturn, fraQSOEntry, fraMine, fraFunction})
        w->show();
    lblGridType->setText(ListTitle);
    RefreshNetButtons();
}

// ---- Fields ----

bool frmLogEntryNetControl::validateLeaving(QWidget* field)
{
    if (realTime())
        return true;
    Prompt& prompt = m_session.prompt();
    if (field == txtDate) {
        QString text = txtDate->text().trimmed();
        if (text.isEmpty())
            return true;
        if (!ValidateDate(m_session, text)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Date: '") + txtDate->text() + QLatin1Char('\''), Prompt::Icon::Exclamation);
            return false;
        }
        // The validated text replaces the typed one, so the later readers of the box find a date
        // in the expected form.
        txtDate->setText(text);
        strLastDate = text;
        return true;
    }
    if (field == txtStartTime || field == txtStopTime) {
        auto* box = static_cast<QLineEdit*>(field);
        QString text = box->text().trimmed();
        if (text.isEmpty())
            return true;
        bool ok = ValidateTime(text);
        const std::optional<QDate> date = entryDate();
        // A time may not lie in the future. With a clock at 14:04:59 UTC, 14:05 on the same day is
        // refused and 14:04 accepted. Without a readable date this test is left out.
        if (ok && date) {
            const QDateTime at(*date, QTime::fromString(text, QStringLiteral("HH:mm")), Qt::UTC);
            ok = at <= m_session.clock().nowUtc();
        }
        if (ok && field == txtStopTime) {
            const std::optional<QTime> start = entryTime(txtStartTime);
            // A stop equal to the start is accepted, an earlier one is not: after a start of
            // 14:05, 14:04 is refused. An empty start allows any stop.
            ok = !start || QTime::fromString(text, QStringLiteral("HH:mm")) >= *start;
        }
        if (!ok) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Time: '") + box->text() + QLatin1Char('\''), Prompt::Icon::Exclamation);
            return false;
        }
        box->setText(text);
    }
    return true;
}

// Does the work put off until a field is left. State and county are refilled only if their flag
// says they were changed, so passing through with the Tab key keeps the chosen values. The flag is
// lowered before the refill.
void frmLogEntryNetControl::fieldLeft(QWidget* field)
{
    if (field == m_his.state() && blnHisStateChanged) {
        blnHisStateChanged = false;
        m_his.fillCounties(0);
    } else if (field == m_his.county() && blnHisCountyChanged) {
        blnHisCountyChanged = false;
        if (chosen(m_his.county()))
            m_his.fillCountyLines(0);
        // The tick belonged to the county chosen before and does not carry over to a new one.
        m_ckbBigRig->setChecked(false);
    } else if (field == txtDate && !realTime()) {
        // In post logging the entry date also chooses the day whose runs and net time are shown.
        if (const std::optional<QDate> date = entryDate()) {
            showRuns(clsNetControlRun::GetByDate(m_session, *date), QStringLiteral("Mobile Runs on: ") + txtDate->text());
            ShowNetTime(*date, false);
        }
    }
    // The county line is offered only with a state chosen, and not for the state "xx" in either
    // case of letters.
    if (field == m_his.state())
        m_his.countyLine()->setVisible(chosen(m_his.state()) && m_his.state()->currentText().compare(QLatin1String("xx"),
                                                                                                      Qt::CaseInsensitive) != 0);
    RefreshNetButtons();
}

// Sees the events of the child fields before they do. Leaving one of the five named fields goes
// through leaveField with validateLeaving as the check and fieldLeft as the work that follows. The
// calendar opens with the date box in post logging and closes at the start time.
bool frmLogEntryNetControl::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (field && event->type() == QEvent::FocusOut && (field == txtDate || field == txtStartTime || field == txtStopTime
                                                       || field == m_his.state() || field == m_his.county())) {
        leaveField(field, event, [this](QWidget* f) { return validateLeaving(f); }, [this](QWidget* f) { fieldLeft(f); });
    } else if (field == txtDate && event->type() == QEvent::FocusIn && !realTime()) {
        placeBeside(this, mvMonthView, fraPostLogging);
        mvMonthView->show();
        mvMonthView->raise();
    } else if (field == txtStartTime && event->type() == QEvent::FocusIn) {
        mvMonthView->hide();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape clears the entry only while no run is under way, because the fields then describe
        // the running mobile. Returning true ends the key press here, so the field does not act on
        // it as well.
        if (key->key() == Qt::Key_Escape && callsEnabled() && !m_txtCalls->isHidden()) {
            ClearRunEntry();
            m_txtCalls->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape again, for the case where the key press reaches the screen itself and not a field with
// the event filter.
void frmLogEntryNetControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && callsEnabled() && !m_txtCalls->isHidden()) {
        ClearRunEntry();
        m_txtCalls->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A run under way is settled with the user first. If that fails, the screen stays open with its
// timers still running. Otherwise the timers stop before the net time is saved, and the log menu
// is opened last.
void frmLogEntryNetControl::closeEvent(QCloseEvent* event)
{
    if (!UnpostedQuestions::SettleBeforeClosing(m_session.prompt(), *this)) {
        event->ignore();
        return;
    }
    tmrRealTime->stop();
    tmrRunTime->stop();
    tmrNetControlTime->stop();
    m_netTime.Save(entryDate().value_or(m_session.clock().nowUtc().date()));
    event->accept();
    m_services.show("frmLogMenu");
}

// Changes the look only; enabling and disabling is up to the caller. The tag has to be set before
// the applier is called, since the repaint is what brings the new state onto the screen.
void frmLogEntryNetControl::paintLocked(QWidget* control, bool locked)
{
    control->setProperty("Tag", locked ? QStringLiteral("Locked") : QString());
    m_colours->ControlLostFocus(control);
}

QString frmLogEntryNetControl::shortDate(const QDate& date) const
{
    return ShortDateText(date, m_session.commonValues().shortDateFormat);
}

// The check box itself is the state of the mode, so setting it in code must be followed by
// ckbRunningClock_Click to bring the fields in line.
bool frmLogEntryNetControl::realTime() const
{
    return ckbRunningClock->isChecked();
}

// Doubles as the test for a run under way: EnableRunFields(false) disables the call when a run
// starts, and StopMobileRun enables it.
bool frmLogEntryNetControl::callsEnabled() const
{
    return m_txtCalls->isEnabled();
}

// ---- A run not yet stored ----

int frmLogEntryNetControl::runningPosition() const
{
    for (int position = 1; position <= m_list.count(); ++position)
        if (m_list.at(position).mark == QLatin1String(NetControlList::Active))
            return position;
    return 0;
}

// Empty when no run is under way. Mobiles that merely wait in the queue are not counted as
// unposted.
QString frmLogEntryNetControl::unpostedSummary() const
{
    const int position = runningPosition();
    if (position == 0)
        return {};
    return QStringLiteral("the run of %1 under way").arg(m_list.at(position).calls.trimmed().toUpper());
}

QString frmLogEntryNetControl::unpostedTitle() const
{
    return ModuleName;
}

// The running mobile is made the chosen one first, because StopMobileRun ends the run at
// intRunRow. Also true when there was no run to store.
bool frmLogEntryNetControl::postUnposted()
{
    intRunRow = runningPosition();
    if (intRunRow > 0)
        StopMobileRun();
    return runningPosition() == 0;
}

void frmLogEntryNetControl::discardUnposted()
{
    // The mobile waits in the list again; its run is not stored.
    if (const int position = runningPosition())
        intRunRow = m_list.StopRun(position, m_session.clock().nowUtc());
    // The run timer is ended here because StopMobileRun, which does it otherwise, is not called on
    // this path.
    m_runTimer.Stop();
    tmrRunTime->stop();
    showList();
}

// Stores the run without letting an error out: the text of a standard exception is given back, and
// an empty text means that none was thrown.
QString frmLogEntryNetControl::keepUnposted()
{
    try {
        postUnposted();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
