// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/frmLogEntryMobile.h"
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
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"
#include "logging/FixedEntryRules.h"
#include "qso/LoggingState.h"
#include "logging/MobileRunPosting.h"
#include "logging/MobileRunRules.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "core/GridRules.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"
#include "platform/screens/WaitCursor.h"

#include <QApplication>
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace EntryScreenFields;

// Runs the entry screen for a mobile run: contacts are collected as rows in a grid and posted to
// the log together. The station fields must be complete before the entry frame appears; a finished
// entry goes to m_grid, the table is redrawn from it, and PostToLog hands the run to
// MobileRunPosting. m_times owns the run's dates and times and the text boxes mirror it. Buttons
// and frames are shown or hidden by a few check methods, called from field signals, focus events
// and a one-second timer. blnFilling mutes the change handlers while code fills fields, and
// blnPosting holds the checks back during posting.
const QString ModuleName = QStringLiteral("Log Entry - Mobile Run");
const QString HelpCaption = QStringLiteral("This Screen - Log Entry - Mobile Run");


// Drops the choice and the typed text but leaves the list items in place, unlike
// QComboBox::clear(), which empties the list as well.
void clearChoice(QComboBox* c)
{
    c->setCurrentIndex(-1);
    if (c->isEditable())
        c->setEditText(QString());
}

// Compares whole words without regard to case: "m" matches {"M", "P"}, while "MP" matches neither.
bool isOneOf(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Grid widths are kept in twips as the column table gives them; 15 twips make a pixel.
int pixels(int twips) { return twips / 15; }

} // namespace

// The layout must exist before wireFields runs, because that method connects the finished widgets
// and puts the key and focus filter on the children it finds. The field groups are handed
// blnFilling, the flag this screen tests in its own change handlers.
frmLogEntryMobile::frmLogEntryMobile(Session& session, Services services, QWidget* parent)
    : QWidget(parent), m_session(session), m_services(std::move(services)), m_times(session),
      m_posting(std::make_unique<MobileRunPosting>(session)), m_mine(session, blnFilling, QStringLiteral("cmbMy")),
      m_bandMode(session, blnFilling), m_his(session, blnFilling, QStringLiteral("cmbHis"))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(ModuleName);
    m_colours = new ColorApplier(m_session.userSettings(), this);
    buildLayout();
    wireFields();
}

// Defined here, where MobileRunPosting is a complete type, as std::unique_ptr needs that to delete
// it.
frmLogEntryMobile::~frmLogEntryMobile() = default;

// The numbers in captions become the keys of cmdButtons and the argument of cmdButtons_Click, so a
// number changed here has to change in that switch and in the places that show or hide the button.
QGroupBox* frmLogEntryMobile::buttonRow(const char* name, const QString& title,
                                        std::initializer_list<std::pair<int, QString>> captions)
{
    return EntryScreenFields::indexedButtonRow(this, cmdButtons, name, title, captions, &frmLogEntryMobile::cmdButtons_Click);
}

// Creates the widgets and their fixed properties and loads no data; lists and preferences come in
// Form_Load. The object names matter beyond labelling, since LockStationFields picks its fields by
// the prefixes cmb, txt and ckb.
void frmLogEntryMobile::buildLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    // Header: title, call and the hot keys.
    ScreenHeader header = MakeScreenHeader(this, ModuleName, m_session.currentCall());
    fraHeader = header.frame;
    fraFKeys = named(new QGroupBox, "fraFKeys");
    auto* keys = new QGridLayout(fraFKeys);
    keys->setContentsMargins(6, 2, 6, 2);
    keys->setVerticalSpacing(0);
    addFunctionKeyLabels(keys, QStringLiteral("F7 - > SSB"));
    keys->addWidget(named(new QLabel(QStringLiteral("F5 - > Call IDs")), "lblF5"), 0, 2);
    header.layout->addStretch();
    header.layout->addWidget(fraFKeys);
    top->addWidget(fraHeader);

    fraDisplay = named(new QWidget, "fraDisplay");
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(4);
    top->addWidget(fraDisplay, 1);

    // My station and the run.
    fraMine = named(new QGroupBox(QStringLiteral("My Station(s)")), "fraMine");
    auto* mine = new QGridLayout(fraMine);
    mine->setVerticalSpacing(2);
    m_mine.state()->setMinimumContentsLength(3);
    m_mine.county()->setMinimumContentsLength(14);
    m_mine.countyLine()->setMinimumContentsLength(14);
    addCaptionedFields(mine, {{QStringLiteral("State:"), m_mine.state()},
                              {QStringLiteral("County:"), m_mine.county()},
                              {QStringLiteral("County Line:"), m_mine.countyLine()},
                              {QStringLiteral("Band:"), m_bandMode.band()},
                              {QStringLiteral("Mode:"), m_bandMode.mode()},
                              {QStringLiteral("Sub Mode:"), m_bandMode.subModes()},
                              {QStringLiteral("Frequency:"), m_bandMode.frequency()},
                              {QStringLiteral("Operation:"), m_mine.operation()}});
    mine->setColumnStretch(1, 3);
    mine->setColumnStretch(2, 3);

    auto* runRow = new QHBoxLayout;
    ckbRunningClock = named(new QCheckBox(QStringLiteral("Real Time Mode")), "ckbRunningClock");
    fraPostLogging = named(new QGroupBox(QStringLiteral("Post Run Logging")), "fraPostLogging");
    auto* post = new QHBoxLayout(fraPostLogging);
    post->setContentsMargins(6, 2, 6, 2);
    lblDate = named(new QLabel(QStringLiteral("Start Date:")), "lblDate");
    lblTime = named(new QLabel(QStringLiteral("Start Time:")), "lblTime");
    lblStopTime = named(new QLabel(QStringLiteral("Stop Time:")), "lblStopTime");
    lblStopDate = named(new QLabel(QStringLiteral("Stop Date:")), "lblStopDate");
    txtStartDate = named(new QLineEdit, "txtStartDate");
    txtStartTime = named(new QLineEdit, "txtStartTime");
    txtStopTime = named(new QLineEdit, "txtStopTime");
    txtStopDate = named(new QLineEdit, "txtStopDate");
    txtStopDate->setProperty("Tag", QStringLiteral("Locked"));
    txtStopDate->setEnabled(false);
    // Never shown and in no layout: the screen owns it.
    txtDate = named(new QLineEdit(this), "txtDate");
    txtDate->hide();
    // Measured from a full-length sample in the field's own font plus 16 pixels, so the boxes
    // follow the font size instead of a fixed pixel count.
    const int dateWidth = txtStartDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16;
    const int timeWidth = txtStartTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16;
    for (QLineEdit* e : {txtStartDate, txtStopDate})
        e->setFixedWidth(dateWidth);
    for (QLineEdit* e : {txtStartTime, txtStopTime})
        e->setFixedWidth(timeWidth);
    post->addWidget(lblDate);
    post->addWidget(txtStartDate);
    post->addWidget(lblTime);
    post->addWidget(txtStartTime);
    post->addWidget(lblStopTime);
    post->addWidget(txtStopTime);
    post->addWidget(lblStopDate);
    post->addWidget(txtStopDate);
    ckbTeamMateSpot = named(new QCheckBox(QStringLiteral("Spot: ")), "ckbTeamMateSpot");
    runRow->addWidget(ckbRunningClock);
    // Room between the check box and the frame's title beside it.
    runRow->addSpacing(12);
    runRow->addWidget(fraPostLogging);
    runRow->addWidget(ckbTeamMateSpot);
    runRow->addStretch();
    // Third row of the station grid, spanning eight columns, one for each of the eight captioned
    // fields added above.
    mine->addLayout(runRow, 2, 0, 1, 8);
    display->addWidget(fraMine);

    // A child of the screen but in no layout: it floats over the other widgets, and placeMonthView
    // has to position it whenever it is opened or the screen changes size.
    mvMonthView = named(new QCalendarWidget(this), "mvMonthView");
    mvMonthView->setGridVisible(true);
    mvMonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mvMonthView->setAutoFillBackground(true);
    mvMonthView->hide();

    // The contact being entered.
    fraQSOEntry = named(new QGroupBox(QStringLiteral("QSO Entry")), "fraQSOEntry");
    auto* entry = new QGridLayout(fraQSOEntry);
    entry->setVerticalSpacing(2);
    m_txtCalls = named(new QLineEdit, "txtCalls");
    txtHisRST = named(new QLineEdit, "txtHisRST");
    txtMyRST = named(new QLineEdit, "txtMyRST");
    txtHisRST->setMaximumWidth(60);
    txtMyRST->setMaximumWidth(60);
    fraHisCounty = named(new QGroupBox, "fraHisCounty");
    fraHisCounty->setFlat(true);
    auto* hisCounty = new QHBoxLayout(fraHisCounty);
    hisCounty->setContentsMargins(0, 0, 0, 0);
    m_his.state()->setMinimumContentsLength(3);
    m_his.county()->setMinimumContentsLength(14);
    m_his.countyLine()->setMinimumContentsLength(14);
    hisCounty->addWidget(m_his.state(), 1);
    hisCounty->addWidget(m_his.county(), 3);
    hisCounty->addWidget(m_his.countyLine(), 3);
    addCaptionedFields(entry, {{QStringLiteral("Call(s):"), m_txtCalls},
                               {QStringLiteral("Operation:"), m_his.operation()},
                               {QStringLiteral("His RST:"), txtHisRST},
                               {QStringLiteral("My RST:"), txtMyRST},
                               {QStringLiteral("State / County / County Line:"), fraHisCounty}});
    entry->setColumnStretch(0, 2);
    entry->setColumnStretch(4, 5);
    ckbHomeCounty = named(new QCheckBox(QStringLiteral("Home County:")), "ckbHomeCounty");
    m_ckbBigRig = named(new QCheckBox(QStringLiteral("Big Rig:")), "ckbBigRig");
    ckbTeamMateLog = named(new QCheckBox(QStringLiteral("Log: ")), "ckbTeamMateLog");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Name(s):")));
    m_lblNames = named(new QLabel, "lblNames");
    QFont namesFont = m_lblNames->font();
    namesFont.setPointSize(namesFont.pointSize() + 3);
    namesFont.setBold(true);
    m_lblNames->setFont(namesFont);
    boxes->addWidget(m_lblNames, 1);
    m_lblInfo = named(new QLabel, "lblInfo");
    boxes->addWidget(m_lblInfo, 1);
    boxes->addWidget(m_ckbBigRig);
    boxes->addWidget(ckbTeamMateLog);
    boxes->addWidget(ckbHomeCounty);
    entry->addLayout(boxes, 2, 0, 1, 5);
    display->addWidget(fraQSOEntry);
    // In the entry frame's place while it waits: what is still to fill in.
    lblEntryNeeds = named(new QLabel, "lblEntryNeeds");
    // Shares the column with fraQSOEntry. CheckStationFields shows one and hides the other, so the
    // user sees either the entry fields or the list of what is missing.
    lblEntryNeeds->setWordWrap(true);
    lblEntryNeeds->hide();
    display->addWidget(lblEntryNeeds);

    // The run's contacts.
    msgQSOGrid = named(new QTableWidget, "msgQSOGrid");
    msgQSOGrid->setProperty("Tag", QStringLiteral("Locked"));
    msgQSOGrid->verticalHeader()->hide();
    // The table is a plain view of m_grid: it takes no typing, no selection and no focus. The
    // highlight of a clicked row is painted by SelectGridRow and taken off again by colourRow.
    msgQSOGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgQSOGrid->setSelectionMode(QAbstractItemView::NoSelection);
    msgQSOGrid->setFocusPolicy(Qt::NoFocus);
    // Without this the header would widen narrow columns to its own minimum, and the widths summed
    // in ApplyGridHeader would no longer fit the table.
    msgQSOGrid->horizontalHeader()->setMinimumSectionSize(0);
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addWidget(msgQSOGrid);
    gridRow->addStretch();
    display->addLayout(gridRow, 1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    // Numbers 10 to 13 act on the run, 20 to 24 on a grid row or its entry, and 0 and 1 leave the
    // screen. UpdatePostButtons and CheckEntryFields decide on 10, 11 and 12; ShowEditButtons
    // decides on the twenties.
    fraFunction = buttonRow("fraFunction", QStringLiteral("Post"),
                            {{10, QStringLiteral("&Post To Log")},
                             {11, QStringLiteral("To &Grid")},
                             {12, QStringLiteral("Spot My Location")},
                             {13, QStringLiteral("Clear Grid")}});
    fraMiddle = buttonRow("fraMiddle", QStringLiteral("Edit"),
                          {{20, QStringLiteral("Similar Calls")},
                           {21, QStringLiteral("Delete")},
                           {22, QStringLiteral("Edit")},
                           {23, QStringLiteral("Insert Above")},
                           {24, QStringLiteral("Cancel")}});
    fraReturn = buttonRow("fraReturn", QStringLiteral("Go To"),
                          {{0, QStringLiteral("Main Menu")}, {1, QStringLiteral("Log Menu")}});
    buttons->addWidget(fraFunction);
    buttons->addStretch();
    buttons->addWidget(fraMiddle);
    buttons->addStretch();
    buttons->addWidget(fraReturn);
    top->addLayout(buttons);

    tmrCheckCalls = named(new QTimer(this), "tmrCheckCalls");
    tmrCheckCalls->setInterval(100);
    tmrCheckData = named(new QTimer(this), "tmrCheckData");
    tmrCheckData->setInterval(1000);
    tmrRealTime = named(new QTimer(this), "tmrRealTime");
    tmrRealTime->setInterval(1000);
}

// Text signals keep flags and button states current while the user types; the costlier work, such
// as filling a county list, waits until the field is left and runs in fieldLeft.
void frmLogEntryMobile::wireFields()
{
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine(), m_bandMode.band(), m_bandMode.mode(),
                         m_his.state(), m_his.county(), m_his.countyLine(), m_his.operation(), m_mine.operation()})
        typeAhead->attach(c);
    // The form previews keys: every field passes its keys by the screen first.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus || w == fraQSOEntry)
            w->installEventFilter(this);

    // Wipes the name, the info and the Big Rig box once the call field has been emptied.
    // blnCallsTyped stays set while the field is empty, so the wipe repeats; the first tick that
    // finds text drops the flag and the timer then does nothing until the next keystroke.
    connect(tmrCheckCalls, &QTimer::timeout, this, [this] {
        if (blnPosting || !blnCallsTyped)
            return;
        if (!m_txtCalls->text().isEmpty()) {
            blnCallsTyped = false;
            return;
        }
        m_lblNames->clear();
        m_lblInfo->clear();
        m_ckbBigRig->hide();
        intFlashBigRig = 0;
    });
    connect(tmrCheckData, &QTimer::timeout, this, &frmLogEntryMobile::tmrCheckData_Timer);
    connect(tmrRealTime, &QTimer::timeout, this, &frmLogEntryMobile::tmrRealTime_Timer);

    connect(m_mine.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        // Marks that the county list no longer fits the state. The list is refilled when the field
        // is left, so typing a state letter by letter does not reload it each time; the county
        // line choice is stale at once and goes right away.
        blnMyStateChanged = true;
        m_mine.countyLine()->clear();
        CheckStationFields();
    });
    connect(m_mine.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnMyCountyChanged = true;
        m_mine.countyLine()->clear();
        CheckStationFields();
    });
    connect(m_mine.countyLine(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            CheckStationFields();
    });
    connect(m_bandMode.mode(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        SetDefaultRSTs();
        fillSubModes();
        CheckStationFields();
    });
    // Uses activated, which Qt sends for a user's choice and not for one made by code. A band
    // derived from a typed frequency therefore does not replace that frequency with a default.
    connect(m_bandMode.band(), &QComboBox::activated, this, [this] {
        if (!blnFilling)
            SetDefaultFrequency();
    });
    connect(m_bandMode.frequency(), &QLineEdit::textChanged, this, [this] { CheckStationFields(); });
    // Qt sends clicked for user clicks and not for setChecked, so code that switches the mode must
    // call ckbRunningClock_Click itself after setting the box.
    connect(ckbRunningClock, &QCheckBox::clicked, this, [this] { ckbRunningClock_Click(); });

    connect(txtStartDate, &QLineEdit::textChanged, this, [this](const QString& text) {
        // m_times takes the text first, then the hidden txtDate, which lookUpCalls reads as the
        // contact date for the call look-up.
        m_times.StartDateChanged(text);
        txtDate->setText(text);
        blnCallsTyped = true;
    });
    connect(txtStartTime, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_times.StartTimeChanged(text);
        if (!realTime())
            CheckStationFields();
    });
    connect(txtStopTime, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A complete "HH:MM" re-times the grid at once; "0035" waits for its check.
        if (m_times.StopTimeChanged(text)) {
            txtStopDate->setText(m_times.stopDate());
            SpreadRunTimes();
        }
        // The run fields count towards a complete station in CheckStationFields, so an edit here
        // can open or close the entry frame.
        CheckStationFields();
    });
    connect(mvMonthView, &QCalendarWidget::clicked, this, &frmLogEntryMobile::mvMonthView_DateClick);
    connect(mvMonthView, &QCalendarWidget::activated, this, &frmLogEntryMobile::mvMonthView_DateClick);

    connect(m_txtCalls, &QLineEdit::textChanged, this, &frmLogEntryMobile::txtCalls_Changed);
    connect(m_his.operation(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            cmbHisOperation_Changed();
    });
    connect(txtHisRST, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (blnFilling)
            return;
        // Tells validateLeaving that the report was typed and needs checking. The same text is
        // copied to My RST, so a differing report of one's own has to be entered after this field.
        blnHisRSTChanged = true;
        txtMyRST->setText(text);
        CheckEntryFields();
    });
    connect(txtMyRST, &QLineEdit::textChanged, this, [this] { CheckEntryFields(); });
    connect(m_his.state(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        blnHisStateChanged = true;
        // Both clears would fire the handlers of the county boxes, each with its own checks;
        // muting them lets the two checks below run once, on the settled state.
        blnFilling = true;
        m_his.county()->clear();
        m_his.countyLine()->clear();
        blnFilling = false;
        CheckChangeButton();
        CheckEntryFields();
    });
    connect(m_his.county(), &QComboBox::currentTextChanged, this, [this] {
        if (blnFilling)
            return;
        CheckChangeButton();
        CheckEntryFields();
    });
    connect(m_his.countyLine(), &QComboBox::currentTextChanged, this, [this] {
        if (!blnFilling)
            CheckEntryFields();
    });
    // Connected to clicked, so the setChecked(false) calls made for a new call or a cleared entry
    // do not wipe the state and county boxes.
    connect(ckbHomeCounty, &QCheckBox::clicked, this, &frmLogEntryMobile::ckbHomeCounty_Click);
    // Ticking the box sets the operation to M, and that box's handler then shows the state, county
    // and county line fields. Unticking leaves the operation as it is.
    connect(m_ckbBigRig, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !blnFilling)
            selectText(m_his.operation(), QStringLiteral("M"));
    });
    // The table counts rows from 0, while intCurrentRow and intHighlightedRow count from 1 with 0
    // for no row: a click on the top row passes 1.
    connect(msgQSOGrid, &QTableWidget::cellClicked, this, [this](int row, int) { SelectGridRow(row + 1); });
}

// ---- Opening and activation ----

void frmLogEntryMobile::Form_Load()
{
    setHelpMenuCaption(this, HelpCaption);
    intFlashBigRig = 0;
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    clsSettings& prefs = m_session.userSettings();

    // The lists are filled and cleared with the handlers muted; otherwise a half-filled screen
    // would be checked and the change flags would be set with no change by the user.
    blnFilling = true;
    m_mine.state()->addItems(PickLists::States(m_session, true, false, false));
    clearChoice(m_mine.state());
    m_mine.county()->clear();
    m_his.state()->addItems(PickLists::States(m_session, false, false, false));
    clearChoice(m_his.state());
    m_his.fillOperations(QStringLiteral("U"));
    for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine()})
        c->hide();
    m_bandMode.band()->addItems(PickLists::Bands(m_session, false));
    selectText(m_bandMode.band(), prefs.PreferenceBand());
    m_mine.fillOperations(QStringLiteral("M"));
    blnFilling = false;
    fillModes(prefs.PreferenceMode());
    m_bandMode.frequency()->setText(prefs.PreferenceFrequency());
    SetDefaultRSTs();

    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    // Fills the directory's own record, from which the team mate's number and call are read below.
    CountyHunters::GetCallInfo(m_session, directory.own(), m_session.currentCall());
    const clsCountyHunter& own = directory.own();

    ckbTeamMateLog->hide();
    ckbTeamMateSpot->hide();
    ckbRunningClock->setChecked(prefs.RCMMobileOn() == QLatin1String("1"));
    // Setting the box runs no handler, so the click method is called by hand. It accepts a call at
    // this stage because its early return applies only when the screen itself is visible.
    if (ckbRunningClock->isChecked()) {
        ckbRunningClock->setEnabled(true);
        ckbRunningClock_Click();
    } else {
        fraPostLogging->setTitle(QStringLiteral("Post Mobile Logging"));
    }
    txtStartDate->setText(shortDate(m_session.clock().nowLocal().date()));

    // Must be set before SetupQSOGrid, which passes it to the column table. A record without a
    // team mate number leaves it empty.
    strTeamMateCall = own.TeamMateID() > 0 ? own.TeamMateCall() : QString();
    ckbTeamMateLog->setText(QStringLiteral("Log: ") + strTeamMateCall);
    ckbTeamMateSpot->setText(QStringLiteral("Spot: ") + strTeamMateCall);
    // Team logging needs both the option set to Yes and a team mate in the own record. The Spot
    // box needs Real Time Mode on top of that.
    const bool team = prefs.OptionsTeamLogging().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 && own.TeamMateID() > 0;
    ckbTeamMateLog->setVisible(team);
    ckbTeamMateSpot->setVisible(team && realTime());

    SetupQSOGrid();
    UpdatePostButtons(false);
    fraMine->setTitle(own.TeamMateCall().trimmed().isEmpty()
                          ? QStringLiteral(" Station: %1").arg(m_session.currentCall())
                          : QStringLiteral(" Stations: %1 / %2").arg(m_session.currentCall(), own.TeamMateCall()));
    blnEditingRow = false;
    ShowEditButtons(false, false, false, false, false);
    m_colours->WireFocusColors(this);
    // Decides for the first time whether the entry frame or the list of missing fields is shown,
    // once preferences have filled band, mode and frequency.
    CheckStationFields();
    tmrCheckData->start();
}

// Runs whenever the screen comes to the front and must not disturb a run in progress. With rows in
// the grid it rechecks the calls that were unknown and stops; with an empty grid it takes over a
// waiting spot and sets up the run fields again.
void frmLogEntryMobile::Form_Activate()
{
    m_colours->ApplyColor(this);
    setHelpMenuCaption(this, HelpCaption);
    if (!m_keptOffered) {
        // Set before the question is asked, so activating the screen again, for instance when the
        // question closes, does not ask a second time.
        m_keptOffered = true;
        offerKeptRun();
    }
    if (rowsInGrid()) {
        // The directory may have learned a call while another screen was in front; the yellow mark
        // then disappears from its row.
        RecheckNewCalls();
        return;
    }
    SpotHandOver::Spot& spot = LoggingState::of(m_session).spotHandOver().spot;
    if (spot.CopySpots)
        CopySpotToStation();
    else
        setEnabled(true);
    for (QLineEdit* e : {txtStartDate, txtStartTime}) {
        e->setEnabled(!realTime());
        paintLocked(e, realTime());
    }
    if (!realTime())
        ckbTeamMateSpot->hide();
    // Back on a screen whose run fields were emptied (Real Time Mode switched off by Clear Grid
    // or the last row's deletion), the run starts on today's date, as at opening.
    if (!realTime() && txtStartDate->text().trimmed().isEmpty())
        txtStartDate->setText(shortDate(m_session.clock().nowLocal().date()));
    paintLocked(txtStopDate, true);
    CheckStationFields();
    UpdatePostButtons(false);
}

void frmLogEntryMobile::TeamLoggingChanged(bool on)
{
    ckbTeamMateLog->setVisible(on && !strTeamMateCall.isEmpty());
    if (!ckbTeamMateLog->isVisible())
        ckbTeamMateLog->setChecked(false);
}

bool frmLogEntryMobile::teamMateLogShown() const
{
    // Reads isHidden rather than isVisible: a child of a screen that is not on display counts as
    // not visible even when it was never hidden itself.
    return !ckbTeamMateLog->isHidden();
}

// Sets the Tag and lets the colour applier repaint. The stop date is tagged Locked whatever the
// caller passes, as it is derived and not typed. A field that is unlocked while it has the focus
// is not repainted, so it keeps its focus colours.
void frmLogEntryMobile::paintLocked(QWidget* control, bool locked)
{
    control->setProperty("Tag", locked || control == txtStopDate ? QStringLiteral("Locked") : QString());
    if (control != QApplication::focusWidget() || locked)
        m_colours->ControlLostFocus(control);
}

QString frmLogEntryMobile::shortDate(const QDate& date) const
{
    return ShortDateText(date, m_session.commonValues().shortDateFormat);
}

bool frmLogEntryMobile::realTime() const
{
    return ckbRunningClock->isChecked();
}

// ---- Lists ----

// The user's own lists are always spelled in full; the worked station's follow the County Name option.
void frmLogEntryMobile::fillMyCounties()
{
    m_mine.fillCounties(0);
    blnFilling = true;
    m_mine.countyLine()->clear();
    blnFilling = false;
}

void frmLogEntryMobile::fillMyCountyLines()
{
    m_mine.fillCountyLines(0);
}

void frmLogEntryMobile::fillHisCounties()
{
    m_his.fillCounties(m_session.commonValues().countyNameLength);
}

void frmLogEntryMobile::fillHisCountyLines()
{
    m_his.fillCountyLines(m_session.commonValues().countyNameLength);
}

// One flag stands for every county list: all of them are refilled together, each choosing the
// same County IDs again, so no list is left in the old spelling once the flag is cleared.
void frmLogEntryMobile::refillCountyNames()
{
    const auto chosenId = [](const QComboBox* c) { return chosen(c) ? c->currentData() : QVariant(); };
    const auto reselect = [this](QComboBox* c, const QVariant& id) {
        if (!id.isValid())
            return;
        blnFilling = true;
        c->setCurrentIndex(c->findData(id));
        blnFilling = false;
    };
    // The order is fixed: read both IDs, refill the counties, choose the county again, then fill
    // the lines that belong to it. Without a chosen county there is nothing to list lines for, so
    // it stops there.
    const auto refill = [&](QComboBox* county, QComboBox* line, auto fillCounties, auto fillLines) {
        const QVariant countyId = chosenId(county);
        const QVariant lineId = chosenId(line);
        (this->*fillCounties)();
        reselect(county, countyId);
        if (!countyId.isValid())
            return;
        (this->*fillLines)();
        reselect(line, lineId);
    };
    if (!m_mine.state()->currentText().isEmpty())
        refill(m_mine.county(), m_mine.countyLine(), &frmLogEntryMobile::fillMyCounties, &frmLogEntryMobile::fillMyCountyLines);
    if (!m_his.state()->currentText().isEmpty())
        refill(m_his.county(), m_his.countyLine(), &frmLogEntryMobile::fillHisCounties,
               &frmLogEntryMobile::fillHisCountyLines);
    blnCountyAbbreviationChanged = false;
}

void frmLogEntryMobile::fillModes(const QString& select)
{
    m_bandMode.fillModeList(QLatin1String(FormName), select);
    fillSubModes();
}

// A sub mode missing from the new list gives index -1, which leaves the box without a choice. The
// match ignores case.
void frmLogEntryMobile::fillSubModes(const QString& select)
{
    m_bandMode.fillSubModeList();
    m_bandMode.subModes()->setCurrentIndex(m_bandMode.subModes()->findText(select, Qt::MatchFixedString));
}

// The frequency is put by the band and mode group. If that brings another mode with it, the
// callback rebuilds the mode list and the default reports, so that mode, sub modes and RST stay in
// step.
void frmLogEntryMobile::SetDefaultFrequency()
{
    m_bandMode.putFavouriteFrequency([this](const QString& mode) {
        fillModes(mode);
        SetDefaultRSTs();
    });
}

void frmLogEntryMobile::SetDefaultRSTs()
{
    const QString rst = FixedEntryRules::DefaultRST(m_bandMode.mode()->currentText());
    // Saved and put back rather than simply set to false, because a caller may already be filling;
    // clearing the flag here would wake the handlers in the middle of that work.
    const bool filling = blnFilling;
    blnFilling = true; // a default is no typed report
    txtHisRST->setText(rst);
    txtMyRST->setText(rst);
    blnFilling = filling;
}

// ---- Station fields ----

void frmLogEntryMobile::CheckStationFields()
{
    MobileRunRules::StationCheck station;
    station.realTimeMode = realTime();
    station.myState = m_mine.state()->currentText();
    station.myCounty = m_mine.county()->currentText();
    station.band = m_bandMode.band()->currentText();
    station.mode = m_bandMode.mode()->currentText();
    station.frequency = m_bandMode.frequency()->text();
    station.runFieldsComplete = m_times.RunFieldsComplete();
    station.missingRunFields = m_times.MissingRunFields();
    const QStringList missing = MobileRunRules::MissingStationFields(station);
    const bool complete = missing.isEmpty();
    // True when the frame is about to switch: complete while hidden, or incomplete while shown. A
    // complete station with the frame already open gives false and leaves the post buttons alone.
    const bool changed = complete == fraQSOEntry->isHidden();
    fraQSOEntry->setVisible(complete);
    lblEntryNeeds->setText(MobileRunRules::MissingStationFieldsText(missing));
    lblEntryNeeds->setVisible(!complete);
    // A county line is offered once a county has been picked from the list; typed text that
    // matches no entry does not count as chosen.
    m_mine.countyLine()->setVisible(chosen(m_mine.county()));
    // Spot My Location goes with the entry frame while the grid is empty.
    if (changed && !blnPosting)
        UpdatePostButtons(false);
}

// Decides which of To Grid, Post To Log and Spot My Location are offered. An invalid report hides
// the first two. While the edit buttons are up the three are left as they are. Otherwise Post
// needs rows in the grid and an empty call field, and Spot needs an open entry frame and an empty
// grid.
void frmLogEntryMobile::UpdatePostButtons(bool showToGrid)
{
    if (!rowsInGrid())
        LockStationFields(false);
    // Works on copies, because ValidateRST may alter the texts it is given and this check must not
    // change what the user typed.
    QString rst = txtHisRST->text();
    QString mode = m_bandMode.mode()->currentText();
    if (ValidateRST(rst, mode) == 0) {
        cmdButtons[11]->hide();
        cmdButtons[10]->hide();
    } else if (fraMiddle->isHidden()) {
        cmdButtons[11]->setVisible(showToGrid);
        if (!rowsInGrid() || !m_txtCalls->text().isEmpty()) {
            cmdButtons[10]->hide();
        } else {
            // The run is posted with one set of station values, so those fields are locked as soon
            // as posting is offered.
            LockStationFields(true);
            cmdButtons[10]->show();
        }
        const bool spot = !fraQSOEntry->isHidden() && !rowsInGrid();
        cmdButtons[12]->setVisible(spot);
        // The button is shown even when spotting is not allowed at present, but it becomes the
        // default button only when it would work. A click in the other case gets the reason from
        // CheckSpotAllowed(true).
        if (spot && CheckSpotAllowed(false))
            MarkDefaultButton(this, cmdButtons[12]->text(), m_session.userSettings());
        else
            cmdButtons[12]->setDefault(false);
    }
    fraFunction->setVisible(!cmdButtons[10]->isHidden() || !cmdButtons[11]->isHidden() || !cmdButtons[12]->isHidden());
    // The one-second data check offers To Grid again; it runs here at once.
    CheckEntryFields();
}

// Locks or unlocks the named input fields of the station frames. The stop time is left out, so a
// post-run stop time can still be changed while the grid has rows and the times are spread anew.
// In Real Time Mode an unlock reaches just the state, county and county line boxes.
void frmLogEntryMobile::LockStationFields(bool lock)
{
    // Climbs the parent chain, because the fields sit at different depths: some directly in
    // fraMine, the run fields one frame deeper in fraPostLogging.
    const auto inStation = [this](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (p == fraMine || p == fraPostLogging)
                return true;
        return false;
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!inStation(w) || !(name.startsWith(QLatin1String("cmb")) || name.startsWith(QLatin1String("txt"))
                               || name.startsWith(QLatin1String("ckb"))))
            continue;
        if (w == txtStopTime)
            continue;
        if (lock) {
            w->setEnabled(false);
            paintLocked(w, true);
        } else if (!realTime() || w == m_mine.state() || w == m_mine.county() || w == m_mine.countyLine()) {
            // Real-time start fields stay read-only; they are the clock's.
            const bool clockField = realTime() && (w == txtStartDate || w == txtStartTime);
            w->setEnabled(!clockField);
            paintLocked(w, clockField);
        }
    }
    // Unlocking in post-run mode has just enabled this box along with the others; the stop date
    // comes from m_times and must be closed again.
    txtStopDate->setEnabled(false);
    paintLocked(txtStopDate, true);
}

// Serves two callers: UpdatePostButtons asks silently to choose the default button, and the
// button's own click asks with the message shown.
bool frmLogEntryMobile::CheckSpotAllowed(bool showMessage)
{
    const QString refusal = MobileRunRules::SpotRefusal(realTime(), m_services.spotsOn(m_session), rowsInGrid());
    if (refusal.isEmpty())
        return true;
    if (showMessage)
        m_session.prompt().tell(ModuleName, refusal);
    return false;
}

SpotHandOver::Spot frmLogEntryMobile::FillSpotFromStation()
{
    // The spot to post, not the hand-over to the entry screens: it must not come back here.
    SpotHandOver::Spot spot;
    const QString own = CountyHunterDirectory::of(m_session).own().CurrentCall();
    // With the box ticked both calls go into one spot joined by a slash: own call AA and team mate
    // BB give "AA/BB". The tick is taken off below, so the next spot starts without the team mate.
    spot.Calls = ckbTeamMateSpot->isChecked() ? own + QLatin1Char('/') + strTeamMateCall : own;
    spot.State = m_mine.state()->currentText();
    spot.County = m_mine.county()->currentText();
    spot.CountyLine = m_mine.countyLine()->currentText();
    spot.Frequency = m_bandMode.frequency()->text();
    spot.Mode = m_bandMode.mode()->currentText();
    spot.SubMode = m_bandMode.subModes()->currentText();
    // The ID is read when the county was picked from the list; free text leaves 0, which
    // CopySpotToStation treats as no ID.
    spot.CountyID = chosen(m_mine.county()) ? m_mine.county()->currentData().toLongLong() : 0;
    spot.CopySpots = true;
    ckbTeamMateSpot->setChecked(false);
    return spot;
}

// Fills the station from a spot handed over by another screen. The steps follow the dependencies:
// state, its counties, the county, its lines, then mode, sub mode and frequency, with the band
// derived from the frequency at the end.
void frmLogEntryMobile::CopySpotToStation()
{
    SpotHandOver::Spot& spot = LoggingState::of(m_session).spotHandOver().spot;
    blnFilling = true;
    m_mine.state()->clear();
    m_mine.state()->addItems(PickLists::States(m_session, false, false, false));
    selectText(m_mine.state(), spot.State);
    blnFilling = false;
    fillMyCounties();
    blnFilling = true;
    // The ID is tried first because names can be spelled short or in full. When there is no ID, or
    // the list does not hold it, the county is looked up by its name.
    const int county = spot.CountyID > 0 ? m_mine.county()->findData(spot.CountyID) : -1;
    if (county >= 0)
        m_mine.county()->setCurrentIndex(county);
    else
        selectText(m_mine.county(), spot.County);
    blnFilling = false;
    if (!spot.County.isEmpty()) {
        fillMyCountyLines();
        selectText(m_mine.countyLine(), spot.CountyLine);
        m_mine.countyLine()->show();
    }
    fillModes(spot.Mode);
    if (chosen(m_bandMode.mode()))
        fillSubModes(spot.SubMode);
    SetDefaultRSTs();
    ckbTeamMateSpot->setChecked(!ckbTeamMateSpot->isHidden());
    QString frequency = spot.Frequency;
    clsCheckValue(m_session).Frequency(frequency, false);
    m_bandMode.frequency()->setText(frequency);
    SetBandFromFrequency();
    // The spot is shared session state, so taking the mark off here keeps the next activation from
    // copying the same spot over what the user has entered since.
    spot.CopySpots = false;
    CheckStationFields();
    m_txtCalls->setFocus();
}

void frmLogEntryMobile::SetBandFromFrequency()
{
    m_bandMode.selectBandOf(m_bandMode.frequency()->text());
}

// A valid frequency goes back to the box as the checker left it; an invalid one stays as typed for
// the user to correct. The band is chosen from the box in both cases, after any rewrite.
bool frmLogEntryMobile::txtFrequency_Validate()
{
    QString frequency = m_bandMode.frequency()->text();
    const bool valid = clsCheckValue(m_session).Frequency(frequency, true);
    if (valid)
        m_bandMode.frequency()->setText(frequency);
    SetBandFromFrequency();
    return valid;
}

// ---- Real Time Mode and the run fields ----

void frmLogEntryMobile::ckbRunningClock_Click()
{
    if (ckbRunningClock->isHidden() && isVisible())
        return;
    if (realTime()) {
        for (QLineEdit* e : {txtStartDate, txtStartTime}) {
            e->setReadOnly(true);
            e->setEnabled(false);
            // Keeps Tab and clicks from landing in a field the clock rewrites every second.
            e->setFocusPolicy(Qt::NoFocus);
            paintLocked(e, true);
        }
        // A real-time run has no stop time to enter, since each contact is stamped as it goes to
        // the grid.
        for (QWidget* w : {static_cast<QWidget*>(lblStopDate), static_cast<QWidget*>(txtStopDate),
                           static_cast<QWidget*>(lblStopTime), static_cast<QWidget*>(txtStopTime)})
            w->hide();
        lblDate->setText(QStringLiteral("Date:"));
        lblTime->setText(QStringLiteral("Time:"));
        m_times.SetRealTimeMode(true);
        showRunFields();
        tmrRealTime->start();
        ckbTeamMateSpot->setVisible(!strTeamMateCall.isEmpty() || isVisible());
        fraPostLogging->setTitle(QStringLiteral("Real Time Mobile Logging"));
    } else {
        for (QLineEdit* e : {txtStartDate, txtStartTime, txtStopTime}) {
            e->setReadOnly(false);
            e->setEnabled(true);
            e->setFocusPolicy(Qt::StrongFocus);
            paintLocked(e, false);
        }
        m_times.SetRealTimeMode(false);
        showRunFields();
        for (QWidget* w : {static_cast<QWidget*>(lblStopDate), static_cast<QWidget*>(txtStopDate),
                           static_cast<QWidget*>(lblStopTime), static_cast<QWidget*>(txtStopTime)})
            w->show();
        lblDate->setText(QStringLiteral("Start Date:"));
        lblTime->setText(QStringLiteral("Start Time:"));
        tmrRealTime->stop();
        ckbTeamMateSpot->hide();
        ckbTeamMateSpot->setChecked(false);
        fraPostLogging->setTitle(QStringLiteral("Post Mobile Logging"));
        txtStartDate->setFocus();
    }
    // The user goes on where input is due: at the call when the station is complete, otherwise at
    // the state when it is empty and at the county when it is not.
    if (!fraQSOEntry->isHidden()) {
        m_txtCalls->setFocus();
    } else {
        for (QWidget* w : {static_cast<QWidget*>(m_mine.state()), static_cast<QWidget*>(m_mine.county()),
                           static_cast<QWidget*>(m_mine.countyLine()), static_cast<QWidget*>(m_bandMode.band()),
                           static_cast<QWidget*>(m_bandMode.mode()), static_cast<QWidget*>(m_bandMode.frequency())}) {
            w->setEnabled(true);
            paintLocked(w, false);
        }
        mvMonthView->hide();
        (m_mine.state()->currentText().isEmpty() ? static_cast<QWidget*>(m_mine.state()) : m_mine.county())->setFocus();
    }
    CheckStationFields();
}

// The mode is tested again because a tick already due can still arrive around a switch. Posting
// holds the clock still, so the run fields do not change while the rows are being written.
void frmLogEntryMobile::tmrRealTime_Timer()
{
    if (blnPosting || !realTime())
        return;
    m_times.Tick(blnPosting);
    showRunFields();
}

// Copies the times from m_times to the boxes. Methods that change m_times call it afterwards, as
// nothing else brings a corrected or derived value to the screen.
void frmLogEntryMobile::showRunFields()
{
    // The fields' own change handlers hand the same texts back; that changes nothing.
    const auto put = [](QLineEdit* field, const QString& text) {
        if (field->text() != text)
            field->setText(text);
    };
    put(txtStartDate, m_times.startDate());
    put(txtStartTime, m_times.startTime());
    put(txtStopTime, m_times.stopTime());
    put(txtStopDate, m_times.stopDate());
    txtDate->setText(m_times.dateMirror());
}

// Catches changes that reached the entry without a handler running, for instance while blnFilling
// was set. Post To Log is also taken away here when the grid has no rows.
void frmLogEntryMobile::tmrCheckData_Timer()
{
    if (blnPosting)
        return;
    CheckEntryFields();
    if (!rowsInGrid())
        cmdButtons[10]->hide();
}

void frmLogEntryMobile::SetStopDateTime()
{
    m_times.SetStopDateTime();
    showRunFields();
}

// Divides the run's time span over the rows again and redraws their texts. Real-time rows keep the
// moment they were stamped, so the method leaves them alone.
void frmLogEntryMobile::SpreadRunTimes()
{
    if (realTime() || m_grid.isEmpty())
        return;
    m_grid.SpreadRunTimes(m_times);
    for (int i = 0; i < m_grid.rowCount(); ++i)
        showRow(i);
}

void frmLogEntryMobile::placeMonthView()
{
    placeBeside(this, mvMonthView, fraPostLogging);
    mvMonthView->raise();
}

// Serves a mouse click as well as the keyboard or double-click choice. A refused date leaves the
// fields and the open calendar as they were; an accepted one goes to m_times first and reaches the
// boxes through showRunFields.
void frmLogEntryMobile::mvMonthView_DateClick(const QDate& date)
{
    const QString refusal = m_times.CalendarRefusal(date);
    if (!refusal.isEmpty()) {
        m_session.prompt().tell(ModuleName, refusal, Prompt::Icon::Exclamation);
        return;
    }
    m_times.CalendarPicked(date);
    showRunFields();
    CheckStationFields();
}

void frmLogEntryMobile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mvMonthView->isVisible())
        placeMonthView();
}

void frmLogEntryMobile::closeEvent(QCloseEvent* event)
{
    // Rows not yet posted must be dealt with first. If the question is not settled, the event is
    // ignored and the screen stays open with its grid.
    if (!UnpostedQuestions::SettleBeforeClosing(m_session.prompt(), *this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // The log menu takes over after the base class has accepted the close; a refused close must
    // not switch screens.
    if (event->isAccepted() && m_services.showScreen)
        m_services.showScreen(QStringLiteral("frmLogMenu"));
}

// ---- Field events: entering, checking and leaving ----

void frmLogEntryMobile::fieldEntered(QWidget* field)
{
    // The calendar belongs to the start date; every other field puts it away.
    if (field != txtStartDate && field != mvMonthView && !mvMonthView->isAncestorOf(field))
        mvMonthView->hide();
    if (field == txtStartDate && !realTime()) {
        // The calendar offers no day after today. It opens on the run's date when there is a valid
        // one and on today otherwise.
        mvMonthView->setMaximumDate(m_session.clock().todayLocal());
        if (const std::optional<QDate> d = m_times.contactDate())
            mvMonthView->setSelectedDate(*d);
        else
            mvMonthView->setSelectedDate(m_session.clock().nowLocal().date());
        placeMonthView();
        mvMonthView->show();
    } else if (field == txtStartTime && txtStopDate->text().isEmpty()) {
        txtStopDate->setText(txtStartDate->text());
    } else if ((field == m_mine.county() || field == m_his.county()) && blnCountyAbbreviationChanged) {
        refillCountyNames();
    } else if (field == m_his.state()) {
        blnHisStateChanged = false;
    } else if (field == m_mine.state()) {
        blnMyStateChanged = false;
    } else if (field == m_mine.county()) {
        blnMyCountyChanged = false;
    } else if (field == m_txtCalls) {
        // The check for an emptied call runs ten times a second, but just while the user is in
        // this field; fieldLeft stops it.
        tmrCheckCalls->start(100);
    } else if (field == m_ckbBigRig) {
        // A Big Rig box without tab focus counts as inactive: clicking it brings a notice, and the
        // focus moves on to My RST.
        if (!(m_ckbBigRig->focusPolicy() & Qt::TabFocus)) {
            m_session.prompt().tell(ModuleName, FixedEntryRules::InactiveBigRigNotice(m_txtCalls->text()),
                                    Prompt::Icon::Exclamation);
            txtMyRST->setFocus();
        } else {
            intFlashBigRig = -1;
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

// Returns false, after telling the user why, when a field's content may not stand. Fields not
// named here pass unchecked. The side effects of leaving belong in fieldLeft, so this method stays
// a check with at most a corrected value.
bool frmLogEntryMobile::validateLeaving(QWidget* field)
{
    Prompt& prompt = m_session.prompt();
    const auto refuse = [&](const QString& text) {
        prompt.tell(ModuleName, text, Prompt::Icon::Exclamation);
        return false;
    };
    if (field == m_txtCalls) {
        const QString current = m_session.currentCall();
        // Both calls of an entry are compared, so one's own call is refused in the first place as
        // well as after a slash.
        if ((!str1stLogCall.isEmpty() && str1stLogCall.compare(current, Qt::CaseInsensitive) == 0)
            || (!str2ndLogCall.isEmpty() && str2ndLogCall.compare(current, Qt::CaseInsensitive) == 0)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Call - cannot log your own call"));
            return false;
        }
        // The look-up reports a bad call through the text of the name label, which makes the
        // wording of that label part of the logic here and in txtCalls_Changed.
        if (m_lblNames->text().contains(QLatin1String("Invalid"))) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Call"));
            return false;
        }
    } else if (field == txtHisRST && blnHisRSTChanged) {
        QString report = txtHisRST->text();
        QString mode = m_bandMode.mode()->currentText();
        if (ValidateRST(report, mode) == 0)
            return refuse(QStringLiteral("Invalid His RST: '%1'").arg(txtHisRST->text()));
        blnHisRSTChanged = false;
        // ValidateRST can change the mode it is given, for example when a report does not go with
        // the current one. A difference afterwards means the mode list and sub modes must follow.
        if (mode.compare(m_bandMode.mode()->currentText(), Qt::CaseInsensitive) != 0)
            fillModes(mode);
    } else if (field == txtMyRST) {
        QString report = txtMyRST->text();
        QString mode = m_bandMode.mode()->currentText();
        if (ValidateRST(report, mode) == 0)
            return refuse(QStringLiteral("Invalid My RST: '%1'").arg(txtMyRST->text()));
    } else if (field == m_bandMode.frequency()) {
        return txtFrequency_Validate();
    } else if (field == txtStartDate && !realTime() && !txtStartDate->text().trimmed().isEmpty()) {
        // An empty start date only keeps the entry frame away; the screen itself empties it
        // when leaving Real Time Mode and moves on. Picking in the calendar is no leaving.
        QWidget* now = QApplication::focusWidget();
        if (mvMonthView->isVisible() && now && (now == mvMonthView || mvMonthView->isAncestorOf(now)))
            return true;
        QString date = txtStartDate->text();
        const QString refusal = m_times.ValidateStartDate(date);
        if (!refusal.isEmpty())
            return refuse(refusal);
        showRunFields();
    } else if (field == txtStartTime && !realTime()) {
        QString time = txtStartTime->text();
        const QString refusal = m_times.ValidateStartTime(time);
        if (!refusal.isEmpty())
            return refuse(refusal);
        showRunFields();
    } else if (field == txtStopTime) {
        QString time = txtStopTime->text();
        const QString refusal = m_times.ValidateStopTime(time);
        if (!refusal.isEmpty())
            return refuse(refusal);
        showRunFields();
    }
    return true;
}

// Does the work that depends on a finished value: filling the dependent list, putting a default
// frequency and checking again. The changed flags spare a refill, and with it the loss of the
// dependent choice, when the user only tabbed through.
void frmLogEntryMobile::fieldLeft(QWidget* field)
{
    if (field == m_mine.state()) {
        if (!m_mine.state()->currentText().isEmpty() && blnMyStateChanged)
            fillMyCounties();
        blnMyStateChanged = false;
        CheckStationFields();
    } else if (field == m_mine.county()) {
        if (chosen(m_mine.county()) && blnMyCountyChanged)
            fillMyCountyLines();
        blnMyCountyChanged = false;
        CheckStationFields();
    } else if (field == m_bandMode.mode()) {
        CheckStationFields();
        SetDefaultFrequency();
    } else if (field == m_bandMode.band()) {
        SetDefaultFrequency();
        CheckStationFields();
    } else if (field == txtStartDate && !realTime()) {
        CheckStationFields();
        // Reached once the date has been checked on leaving; m_times may adjust related values, so
        // the boxes are refreshed right after it.
        m_times.StartDateLeft();
        showRunFields();
    } else if (field == ckbRunningClock || field == m_bandMode.frequency() || field == m_mine.countyLine() || field == txtStartTime
               || field == txtStopTime) {
        CheckStationFields();
    } else if (field == m_txtCalls) {
        blnCallsTyped = true;
        tmrCheckCalls->stop();
        CheckEntryFields();
    } else if (field == m_his.state()) {
        if (!m_his.state()->currentText().isEmpty() && blnHisStateChanged)
            fillHisCounties();
        blnHisStateChanged = false;
        CheckEntryFields();
    } else if (field == m_his.county()) {
        if (chosen(m_his.county()))
            fillHisCountyLines();
        CheckEntryFields();
    } else if (field == m_his.operation() || field == txtMyRST || field == txtHisRST) {
        CheckEntryFields();
    } else if (field == m_ckbBigRig) {
        intFlashBigRig = -1;
    }
}

// Watches the fields' focus and keys before the fields do. Focus events return false, so the
// widget still handles them itself; a key the screen uses returns true and does not reach the
// field.
bool frmLogEntryMobile::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        fieldEntered(field);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // The check and the follow-up are passed as two separate steps, so that the follow-up can
        // depend on the outcome of the check.
        leaveField(field, event, [this](QWidget* f) { return validateLeaving(f); }, [this](QWidget* f) { fieldLeft(f); });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // The form sees the keys first: Delete, F2 to F8, Escape and Ctrl+Enter are the screen's.
        if ((code == Qt::Key_Delete && !cmdButtons[21]->isHidden()) || (code >= Qt::Key_F2 && code <= Qt::Key_F8)
            || code == Qt::Key_Escape
            || ((code == Qt::Key_Return || code == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier))) {
            keyPressEvent(key);
            return true;
        }
        if (field == m_txtCalls && !key->text().isEmpty()) {
            blnCallsTyped = true;
            const QChar c = key->text().at(0);
            // The first character is a letter or a digit.
            if (m_txtCalls->text().isEmpty() && c.isPrint() && !(c.isLetterOrNumber() && c.unicode() < 128))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the keys the filter passes on and those that reach the screen directly. Button shortcuts
// test whether their button is hidden, so a key cannot start what the screen does not offer.
void frmLogEntryMobile::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete) {
        if (!cmdButtons[21]->isHidden())
            cmdButtons_Click(21);
        return;
    }
    // Tested before the F2 to F8 range, which contains F5; after it, F5 would be taken for a band
    // or mode key.
    if (key == Qt::Key_F5) {
        ToggleCallIDsColumn();
        return;
    }
    if (key >= Qt::Key_F2 && key <= Qt::Key_F8) {
        // Band and mode keys act only before the run's first contact.
        if (!rowsInGrid())
            applyFunctionKey(key);
        return;
    }
    if (key == Qt::Key_Escape) {
        ClearEntry();
        m_txtCalls->setFocus();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & Qt::ControlModifier)) {
        if (!cmdButtons[10]->isHidden())
            cmdButtons_Click(10);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLogEntryMobile::applyFunctionKey(int key)
{
    // Turns the Qt key code into the key's number: F7 lies 6 above F1, and 6 + 1 gives 7. A key
    // without a band or mode leaves the screen unchanged.
    const FixedEntryRules::FunctionKeyChoice choice = FixedEntryRules::FunctionKey(key - Qt::Key_F1 + 1);
    if (choice.band.isEmpty() && choice.mode.isEmpty())
        return;
    if (!choice.band.isEmpty()) {
        blnFilling = true;
        selectText(m_bandMode.band(), choice.band);
        blnFilling = false;
    }
    if (!choice.mode.isEmpty()) {
        fillModes(choice.mode);
        SetDefaultRSTs();
    }
    // Runs after the new band and mode are in place, so the frequency fits them and not the
    // previous choice.
    SetDefaultFrequency();
    CheckStationFields();
}

// ---- Buttons ----

void frmLogEntryMobile::cmdButtons_Click(int index)
{
    mvMonthView->hide();
    switch (index) {
    case 0: m_services.show("frmMainMenu"); break;
    case 1: m_services.show("frmLogMenu"); break;
    case 10: PostToLog(); break;
    case 11:
        AddEntryToGrid();
        SpreadRunTimes();
        break;
    case 12:
        // Asked again on the click, because the button can be visible while spotting is refused;
        // this time the user is told the reason.
        if (!CheckSpotAllowed(true))
            return;
        MarkDefaultButton(this, cmdButtons[12]->text(), m_session.userSettings());
        if (m_services.spotMyLocation)
            m_services.spotMyLocation(FillSpotFromStation());
        else
            ShowNotAvailableMessage(m_session);
        break;
    case 13: ClearGrid(); break;
    case 20:
        // No value means the user chose nothing, and the call stays. A chosen call goes through
        // setText, so the look-up runs as for a typed one.
        if (const std::optional<QString> call = m_services.similarCall(m_session, FormName, m_txtCalls->text()))
            m_txtCalls->setText(*call);
        // The new text may have hidden the edit buttons through txtCalls_Changed; with a row still
        // being edited, Change and Cancel must come back.
        if (blnEditingRow)
            ShowEditButtons(true, false, true, false, true);
        break;
    case 21: DeleteQSO(); break;
    case 22: EditOrChangeRow(); break;
    case 23: InsertEntryAbove(); break;
    case 24: CancelRowEdit(); break;
    default: break;
    }
}

// ---- The entry ----

void frmLogEntryMobile::lookUpCalls()
{
    const std::optional<QDate> date = FixedEntryRules::EntryDate(m_session, txtDate->text());
    CountyHunters::GetCallData(m_session, *this, std::nullopt, date ? date : std::optional<QDate>(QDate(1900, 1, 1)));
    strKeyCall1 = str1stKeyCall;
    strKeyCall2 = str2ndKeyCall;
}

// Follows the call as it is typed: cleans it, looks it up, then updates the edit buttons and the
// home county offer. Loading a row for editing uses the same path by setting the text.
void frmLogEntryMobile::txtCalls_Changed(const QString& text)
{
    if (blnFilling)
        return;
    const QString clean = putCleanCalls(m_txtCalls, text);
    // Posting is for an empty entry; with a call in the field it would leave that contact behind,
    // so the button goes at the first character.
    if (!clean.isEmpty())
        cmdButtons[10]->hide();
    lookUpCalls();
    // Two characters are not yet treated as a call: "K1" ends here and "K1A" goes on. The edit
    // buttons are hidden meanwhile, so that an unfinished call cannot be written to a row.
    if (m_txtCalls->text().size() <= 2 || m_lblNames->text().contains(QLatin1String("No Call"))) {
        ShowEditButtons(false, false, false, false, false);
        return;
    }
    if (blnEditingRow) {
        ShowEditButtons(true, false, true, false, true);
        UpdatePostButtons(false);
    }
    // A home county belongs to the previous call and must not be carried over. The box comes back
    // below if the new call's record has a county and a valid ID.
    ckbHomeCounty->setChecked(false);
    const colCountyHunters::Record record = CountyHunterDirectory::of(m_session).directory().find(strKeyCall1);
    if (record && !record->HomeCounty().trimmed().isEmpty() && record->CallID() > 0) {
        ckbHomeCounty->setText(QStringLiteral("Home County: %1 %2").arg(record->HomeCounty(), record->State()));
        ckbHomeCounty->show();
    } else {
        ckbHomeCounty->hide();
    }
    CheckEntryFields();
}

// Shows the location fields that the operation calls for: M and P have state, county and county
// line, F has no county line, and U has none of them. Other texts, such as a half-typed value,
// leave the fields as they are.
void frmLogEntryMobile::cmbHisOperation_Changed()
{
    const QString op = m_his.operation()->currentText();
    if (isOneOf(op, {"M", "P"})) {
        m_his.state()->show();
        m_his.county()->show();
        m_his.countyLine()->show();
    } else if (isOneOf(op, {"F"})) {
        m_his.state()->show();
        m_his.county()->show();
        m_his.countyLine()->hide();
        blnFilling = true;
        // Big Rig goes with operation M, so a fixed station loses the tick.
        m_ckbBigRig->setChecked(false);
        blnFilling = false;
    } else if (isOneOf(op, {"U"})) {
        // For U the old location is emptied as well as hidden, because a hidden county that stayed
        // chosen would still be read into the row. The muted handlers keep the three clears from
        // running the checks on a half-cleared entry.
        blnFilling = true;
        for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine()}) {
            clearChoice(c);
            c->hide();
        }
        m_his.county()->clear();
        m_his.countyLine()->clear();
        ckbHomeCounty->setChecked(false);
        blnFilling = false;
    }
    CheckChangeButton();
    CheckEntryFields();
}

// Puts the station at its home county or takes that back. The order matters: state, its counties,
// the county, its lines.
void frmLogEntryMobile::ckbHomeCounty_Click(bool checked)
{
    if (checked) {
        const colCountyHunters::Record record = CountyHunterDirectory::of(m_session).directory().find(strKeyCall1);
        if (!record)
            return;
        blnFilling = true;
        m_his.state()->clear();
        m_his.state()->addItems(PickLists::States(m_session, false, false, false));
        selectText(m_his.state(), record->State());
        blnFilling = false;
        fillHisCounties();
        blnFilling = true;
        selectText(m_his.county(), record->HomeCounty());
        blnFilling = false;
        fillHisCountyLines();
        // Set last and with the handlers awake, so that the operation's handler shows the state
        // and county boxes that have just been filled.
        selectText(m_his.operation(), QStringLiteral("F"));
    } else {
        blnFilling = true;
        for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine()})
            clearChoice(c);
        blnFilling = false;
        selectText(m_his.operation(), QStringLiteral("U"));
    }
    CheckEntryFields();
}

// Decides whether the entry can go to the grid, and makes To Grid the default button when it can.
// When it cannot, and the entry is blank with rows waiting, Post To Log takes that role. It runs
// on each change and once a second, so it must have no effect beyond the buttons.
void frmLogEntryMobile::CheckEntryFields()
{
    // Posting has hidden the frames, and the setVisible calls below would bring the button row
    // back in the middle of it.
    if (blnPosting)
        return;
    MobileRunRules::ToGridCheck check;
    check.calls = m_txtCalls->text();
    check.rstHis = txtHisRST->text();
    check.rstMine = txtMyRST->text();
    check.operationHis = m_his.operation()->currentText();
    // A state that was typed but not picked from the list is passed as empty, so it does not count
    // as given.
    check.hisState = chosen(m_his.state()) ? m_his.state()->currentText() : QString();
    check.hisCountyText = m_his.county()->currentText();
    check.hisCountyChosen = chosen(m_his.county());
    check.hisCountyLineText = m_his.countyLine()->currentText();
    check.hisCountyLineChosen = chosen(m_his.countyLine());
    const bool ready = MobileRunRules::ToGridAllowed(check);
    cmdButtons[11]->setVisible(ready);
    if (ready) {
        MarkDefaultButton(this, cmdButtons[11]->text(), m_session.userSettings());
    } else if (isOneOf(check.operationHis, {"U"}) && rowsInGrid() && m_txtCalls->text().isEmpty()) {
        cmdButtons[10]->show();
        MarkDefaultButton(this, cmdButtons[10]->text(), m_session.userSettings());
    }
    // The frame follows its buttons, so an empty "Post" box is not left standing when none of them
    // is offered.
    fraFunction->setVisible(!cmdButtons[10]->isHidden() || !cmdButtons[11]->isHidden() || !cmdButtons[12]->isHidden());
}

// Shows the Change button while a row is edited and the entry is complete. Example: a state with
// no county hides it, while no state at all is accepted. With a row selected but not yet being
// edited, the button stays as long as its caption is Edit.
void frmLogEntryMobile::CheckChangeButton()
{
    QPushButton* change = cmdButtons[22];
    const bool keep = !m_txtCalls->text().isEmpty() && !txtHisRST->text().isEmpty() && !txtMyRST->text().isEmpty()
                      && !m_his.operation()->currentText().isEmpty()
                      && (m_his.state()->currentText().isEmpty() || !m_his.county()->currentText().isEmpty())
                      && !fraMiddle->isHidden() && blnEditingRow;
    QFont font = change->font();
    font.setItalic(keep);
    change->setFont(font);
    change->setVisible(keep || (!fraMiddle->isHidden() && !blnEditingRow && change->text() == QLatin1String("Edit")));
    if (keep)
        MarkDefaultButton(this, change->text(), m_session.userSettings());
}

// The one place that sets the five edit buttons together with their frame. UpdatePostButtons reads
// the frame's state to tell whether a row is being handled, so the two must agree.
void frmLogEntryMobile::ShowEditButtons(bool similar, bool del, bool change, bool insert, bool cancel)
{
    cmdButtons[20]->setVisible(similar);
    cmdButtons[21]->setVisible(del);
    cmdButtons[22]->setVisible(change);
    cmdButtons[23]->setVisible(insert);
    cmdButtons[24]->setVisible(cancel);
    fraMiddle->setVisible(similar || del || change || insert || cancel);
}

// Returns the entry to its blank state and ends an edit: caption, flags, grid and the Go To
// buttons are all put back. The rows in the grid are not touched.
void frmLogEntryMobile::ClearEntry()
{
    blnFilling = true;
    m_ckbBigRig->setChecked(false);
    m_ckbBigRig->hide();
    intFlashBigRig = 0;
    m_txtCalls->clear();
    m_lblNames->clear();
    m_lblInfo->clear();
    str1stLogCall.clear();
    str2ndLogCall.clear();
    str1stKeyCall.clear();
    str2ndKeyCall.clear();
    blnFilling = false;
    // Runs between the two muted parts and sets both reports for the current mode; the changed
    // flag is then cleared, since a default needs no check on leaving.
    SetDefaultRSTs();
    blnHisRSTChanged = false;
    blnFilling = true;
    selectText(m_his.operation(), QStringLiteral("U"));
    clearChoice(m_his.state());
    m_his.county()->clear();
    m_his.countyLine()->clear();
    for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine()})
        c->hide();
    ckbTeamMateLog->setChecked(false);
    ckbTeamMateSpot->setChecked(false);
    ckbHomeCounty->setChecked(false);
    ckbHomeCounty->setText(QString());
    ckbHomeCounty->hide();
    blnFilling = false;
    // While a row is being deleted the table still has its old number of rows, so the repainting
    // is left to showAllRows. The flag serves for one call and is reset here.
    if (!blnDeletingRow)
        RestoreGridColours();
    blnDeletingRow = false;
    blnEditingRow = false;
    cmdButtons[22]->setText(QStringLiteral("Edit"));
    if (!rowsInGrid())
        LockStationFields(false);
    // Undoes what LoadGridRowToEntry has closed during an edit.
    msgQSOGrid->setEnabled(true);
    fraReturn->show();
    CheckEntryFields();
}

// ---- The grid ----

void frmLogEntryMobile::SetupQSOGrid()
{
    msgQSOGrid->clear();
    msgQSOGrid->setRowCount(0);
    msgQSOGrid->setColumnCount(ColumnCount);
    ApplyGridHeader();
}

// Sets captions and widths from the column table and fixes the table's total width to the frame,
// the scroll bar and the visible columns, which leaves no blank strip on the right. Can be called
// again at any time, as it does for F5.
void frmLogEntryMobile::ApplyGridHeader()
{
    QList<MobileRunGrid::ColumnSpec> columns = MobileRunGrid::ColumnTable(strTeamMateCall);
    // The Call IDs column gets 1000 twips when it is switched on; 1000 / 15 gives 66 pixels.
    if (msgQSOGrid->property("CallIdsShown").toBool())
        columns[MobileRunGrid::ColCallIds].width = 1000;
    msgQSOGrid->setColumnCount(ColumnCount);
    int width = 2 * msgQSOGrid->frameWidth() + msgQSOGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c) {
        // The table owns the new item and deletes the one it replaces, so repeated calls leak
        // nothing.
        msgQSOGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(columns[c].caption));
        // The spacer column of 10 twips and the hidden ones take no room on the screen.
        const int w = pixels(columns[c].width);
        msgQSOGrid->setColumnHidden(c, w < 1);
        if (w > 0)
            msgQSOGrid->setColumnWidth(c, w);
        width += w;
    }
    msgQSOGrid->setWordWrap(true);
    msgQSOGrid->setFixedWidth(width);
    msgQSOGrid->show();
}

// The state is kept as a property on the table. Before the first use the property is missing and
// reads as false, so the first press of F5 shows the column.
void frmLogEntryMobile::ToggleCallIDsColumn()
{
    msgQSOGrid->setProperty("CallIdsShown", !msgQSOGrid->property("CallIdsShown").toBool());
    ApplyGridHeader();
}

// Writes one row's texts from m_grid and creates cells that do not exist yet. The table must
// already have that row. Colours are not set here; that is colourRow's part.
void frmLogEntryMobile::showRow(int index)
{
    const QString& format = m_session.commonValues().shortDateFormat;
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem* item = msgQSOGrid->item(index, c);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            msgQSOGrid->setItem(index, c, item);
        }
        item->setText(m_grid.cellText(index, c, format));
    }
}

// Gives a row its normal colours and so also removes the highlight. Indexes outside the grid are
// ignored, which spares the callers a test.
void frmLogEntryMobile::colourRow(int index)
{
    if (index < 0 || index >= m_grid.rowCount())
        return;
    const clsSettings& s = m_session.userSettings();
    const QColor text = ColorApplier::ToQColor(s.InputBoxTextColor());
    const QColor back = ColorApplier::ToQColor(s.InputBoxLockedBackColor());
    for (int c = 0; c < ColumnCount; ++c) {
        if (QTableWidgetItem* item = msgQSOGrid->item(index, c)) {
            item->setForeground(text);
            item->setBackground(back);
        }
    }
    // A call the directory does not know yet shows yellow.
    if (m_grid.row(index).hasUnknownCall()) {
        if (QTableWidgetItem* item = msgQSOGrid->item(index, MobileRunGrid::ColCalls)) {
            item->setBackground(QColor(Qt::yellow));
            item->setForeground(QApplication::palette().color(QPalette::WindowText));
        }
    }
}

// Brings the table in line with m_grid after rows were added, changed or removed. The row count
// has to come first, as showRow can place cells only in rows that exist.
void frmLogEntryMobile::showAllRows()
{
    msgQSOGrid->setRowCount(m_grid.rowCount());
    for (int i = 0; i < m_grid.rowCount(); ++i) {
        showRow(i);
        colourRow(i);
    }
}

// With no row highlighted there is nothing to edit or delete, so the edit buttons go as well.
void frmLogEntryMobile::RestoreGridColours()
{
    for (int i = 0; i < m_grid.rowCount(); ++i)
        colourRow(i);
    intHighlightedRow = 0;
    fraMiddle->hide();
}

// Gathers the entry into one row and leaves the rules to MobileRunRules. The location is nested:
// without a chosen state no county is passed on.
MobileRunRow frmLogEntryMobile::rowFromEntry() const
{
    MobileRunRules::EntryFields e;
    e.calls = m_txtCalls->text();
    e.keyCall1 = strKeyCall1;
    e.keyCall2 = strKeyCall2;
    e.rstHis = txtHisRST->text();
    e.rstMine = txtMyRST->text();
    e.teamMateLogShown = teamMateLogShown();
    e.teamMateLogChecked = ckbTeamMateLog->isChecked();
    e.operationHis = m_his.operation()->currentText();
    e.bigRigChecked = m_ckbBigRig->isChecked();
    e.stationIsBigRig = CountyHunterDirectory::of(m_session).working().IsBigRig();
    if (chosen(m_his.state())) {
        e.hisState = m_his.state()->currentText();
        if (chosen(m_his.county())) {
            e.hisCounty = m_his.county()->currentText();
            e.hisCountyId = m_his.county()->currentData().toLongLong();
        }
        // The box can still hold a choice while the operation keeps it hidden, as with F; a hidden
        // county line must not reach the row.
        if (chosen(m_his.countyLine()) && !m_his.countyLine()->isHidden()) {
            e.hisCountyLine = m_his.countyLine()->currentText();
            e.hisCountyLineId = m_his.countyLine()->currentData().toLongLong();
        }
    }
    return MobileRunRules::RowFromEntry(m_session, e);
}

// Writes the entry at intCurrentRow, either over the row or as a new one before it. The caller
// clears the entry afterwards, since the fields are read here.
void frmLogEntryMobile::WriteEntryToGridRow(bool change)
{
    // From the first row on the mode is fixed, because stamped and spread times must not be mixed
    // in one run.
    ckbRunningClock->setEnabled(false);
    const int index = intCurrentRow - 1;
    if (change) {
        // A changed row keeps its date and time.
        m_grid.ChangeRow(index, rowFromEntry());
    } else {
        m_grid.InsertRow(index, rowFromEntry());
        msgQSOGrid->insertRow(index);
        // A real-time contact gets the present moment. In post-run mode one more row changes the
        // share of each, so the times of the whole run are spread again.
        if (realTime())
            m_grid.StampRow(index, m_times.StampNow());
        else
            m_grid.SpreadRunTimes(m_times);
    }
    showAllRows();
    m_txtCalls->setFocus();
    if (QTableWidgetItem* item = msgQSOGrid->item(index, 0))
        msgQSOGrid->scrollToItem(item);
    fraMiddle->hide();
}

void frmLogEntryMobile::AddEntryToGrid()
{
    // One past the last row makes the insert an append: with 3 rows this is 4, which becomes index
    // 3.
    intCurrentRow = m_grid.rowCount() + 1;
    WriteEntryToGridRow(false);
    ClearEntry();
    UpdatePostButtons(false);
    m_txtCalls->setFocus();
}

void frmLogEntryMobile::InsertEntryAbove()
{
    if (intCurrentRow < 1 || intCurrentRow > m_grid.rowCount())
        return;
    WriteEntryToGridRow(false);
    ClearEntry();
}

// Selects a row counted from 1 and offers Delete, Edit and Cancel for it. A click outside the rows
// or during an edit does nothing more than set intCurrentRow. The entry is cleared first, so a
// half-typed contact is lost when a row is picked.
void frmLogEntryMobile::SelectGridRow(int row)
{
    intCurrentRow = row;
    if (row < 1 || row > m_grid.rowCount() || blnEditingRow)
        return;
    ClearEntry();
    if (intHighlightedRow > 0)
        colourRow(intHighlightedRow - 1);
    // Painted after ClearEntry, which gives the rows their normal colours and would wipe the
    // highlight.
    HighlightGridRow(msgQSOGrid, row, 0, m_session.userSettings());
    intHighlightedRow = row;
    cmdButtons[22]->setText(QStringLiteral("Edit"));
    ShowEditButtons(false, true, true, false, true);
    MarkDefaultButton(this, cmdButtons[22]->text(), m_session.userSettings());
    QFont font = cmdButtons[22]->font();
    font.setItalic(true);
    cmdButtons[22]->setFont(font);
    fraFunction->hide();
}

// One button with two tasks, told apart by its caption: Edit loads the row and turns the caption
// into Change; Change writes it back. ClearEntry sets the caption to Edit again.
void frmLogEntryMobile::EditOrChangeRow()
{
    if (cmdButtons[22]->text() == QLatin1String("Edit")) {
        cmdButtons[22]->setText(QStringLiteral("Change"));
        LoadGridRowToEntry();
        return;
    }
    WriteEntryToGridRow(true);
    ClearEntry();
    UpdatePostButtons(false);
}

// Fills the entry from the selected row, then closes everything that could interfere with the
// edit. The dependent lists are rebuilt in order, as the row stores IDs that must be found in
// them.
void frmLogEntryMobile::LoadGridRowToEntry()
{
    if (intCurrentRow < 1 || intCurrentRow > m_grid.rowCount())
        return;
    const MobileRunRow r = m_grid.row(intCurrentRow - 1);
    blnFilling = true;
    m_his.county()->clear();
    m_his.countyLine()->clear();
    blnFilling = false;
    // Typed in steps, so the look-ups and the team-mate completion run as when typing.
    const int slash = int(r.calls.indexOf(QLatin1Char('/')));
    if (slash < 0) {
        m_txtCalls->setText(r.calls);
    } else {
        // A pair AA/BB is set as "AA", then "AA/", then "AA/BB", which gives the change handler
        // the same three stages as typing.
        m_txtCalls->setText(r.calls.left(slash));
        m_txtCalls->setText(r.calls.left(slash + 1));
        m_txtCalls->setText(r.calls);
    }
    txtHisRST->setText(r.rstHis);
    // Has to follow His RST, whose handler copies its text into this field and would overwrite the
    // row's own value.
    txtMyRST->setText(r.rstMine);
    blnHisRSTChanged = false;
    const bool bigRig = r.bigRig == QLatin1String("Yes");
    blnFilling = true;
    m_ckbBigRig->setChecked(bigRig);
    intFlashBigRig = bigRig || CountyHunterDirectory::of(m_session).working().IsBigRig() ? 1 : 0;
    ckbTeamMateLog->setChecked(r.postsForTeamMate());
    m_his.operation()->clear();
    m_his.fillOperations(r.operationHis);
    blnFilling = false;
    // Called by hand because the operation was set with the handlers muted, and the location boxes
    // still have to be shown or hidden for it.
    cmbHisOperation_Changed();
    // A row without a county ID has no location to load, and the boxes stay as the operation left
    // them.
    if (r.hisCountyId) {
        blnFilling = true;
        m_his.state()->clear();
        m_his.state()->addItems(PickLists::States(m_session, false, false, false));
        selectText(m_his.state(), r.hisState);
        blnFilling = false;
        fillHisCounties();
        blnFilling = true;
        m_his.county()->setCurrentIndex(m_his.county()->findData(*r.hisCountyId));
        blnFilling = false;
        fillHisCountyLines();
        blnFilling = true;
        if (r.hisCountyLineId)
            m_his.countyLine()->setCurrentIndex(m_his.countyLine()->findData(*r.hisCountyLineId));
        blnFilling = false;
        for (QComboBox* c : {m_his.state(), m_his.county(), m_his.countyLine()})
            c->show();
    }
    m_txtCalls->setFocus();
    m_txtCalls->selectAll();
    LockStationFields(true);
    ShowEditButtons(true, false, true, false, true);
    ckbHomeCounty->setVisible(!ckbHomeCounty->text().isEmpty());
    // Set before CheckChangeButton, which shows Change only for an entry in editing. From here on
    // SelectGridRow refuses to change rows, and the disabled table and hidden Go To buttons keep
    // the user at this edit.
    blnEditingRow = true;
    fraReturn->hide();
    msgQSOGrid->setEnabled(false);
    CheckChangeButton();
    CheckEntryFields();
}

void frmLogEntryMobile::CancelRowEdit()
{
    RestoreGridColours();
    ClearEntry();
    UpdatePostButtons(false);
    fraMiddle->hide();
    m_txtCalls->setFocus();
}

void frmLogEntryMobile::backToPostRunLogging()
{
    // An empty grid goes back to post-run logging. Only a switch from Real Time Mode empties
    // the run fields: a post-run run keeps the date and times the user typed for the next one.
    const bool wasRealTime = realTime();
    ckbRunningClock->setChecked(false);
    ckbRunningClock->setEnabled(true);
    // The click method is called by hand, since setChecked sends no clicked. Calling it without a
    // change of mode would move the focus and reset the fields for nothing.
    if (wasRealTime)
        ckbRunningClock_Click();
    CheckStationFields();
    UpdatePostButtons(false);
}

// Removes the selected row. With rows left, the post-run times are spread over the remaining ones;
// removing the last row ends the run and sets the screen back to post-run logging.
void frmLogEntryMobile::DeleteQSO()
{
    if (intCurrentRow < 1 || intCurrentRow > m_grid.rowCount())
        return;
    blnDeletingRow = true;
    intHighlightedRow = 0;
    // With two rows or more at least one remains, so the run and its mode carry on and the station
    // fields stay as they are.
    if (m_grid.rowCount() >= 2) {
        m_grid.DeleteRow(intCurrentRow - 1);
        SpreadRunTimes();
        ClearEntry();
        // Drops the surplus table row that was still there during the redraw above.
        showAllRows();
        m_txtCalls->setFocus();
        fraMiddle->hide();
        UpdatePostButtons(false);
        blnDeletingRow = false;
        return;
    }
    m_grid.Clear();
    msgQSOGrid->setRowCount(0);
    fraMiddle->hide();
    m_txtCalls->setFocus();
    ClearEntry();
    backToPostRunLogging();
}

// Throws the rows away without asking. The question, where one is due, belongs to the caller, as
// when discardUnposted uses this on closing.
void frmLogEntryMobile::ClearGrid()
{
    m_grid.Clear();
    SetupQSOGrid();
    intHighlightedRow = 0;
    fraMiddle->hide();
    m_txtCalls->setFocus();
    ClearEntry();
    backToPostRunLogging();
}

// RecheckNewCalls returns the indexes of the rows to redraw, so the others keep their cells and a
// possible highlight.
void frmLogEntryMobile::RecheckNewCalls()
{
    for (int i : m_grid.RecheckNewCalls(m_session)) {
        showRow(i);
        colourRow(i);
    }
}

// ---- Posting the run ----

bool frmLogEntryMobile::PostToLog(bool askFirst)
{
    // Messages during posting keep the event loop running, so a second click or shortcut could
    // arrive here while the first run is still being written.
    if (blnPosting || m_posting->isPosting())
        return false;
    MobileRunPosting::Station station;
    if (chosen(m_mine.county()))
        station.myCounty = m_mine.county()->currentData().toLongLong();
    // A county line that is not showing does not count, even if its list still has a choice.
    if (chosen(m_mine.countyLine()) && !m_mine.countyLine()->isHidden())
        station.myCountyLine = m_mine.countyLine()->currentData().toLongLong();
    station.myCountyText = m_mine.county()->currentText();
    station.band = m_bandMode.band()->currentText();
    station.mode = m_bandMode.mode()->currentText();
    station.subMode = m_bandMode.subModes()->currentText();
    station.frequency = m_bandMode.frequency()->text();
    station.operationMine = m_mine.operation()->currentText();
    // Without a valid run date the present UTC date is used.
    station.contactDate = m_times.contactDate().value_or(m_session.clock().nowUtc().date());
    station.teamMateCall = strTeamMateCall;

    // The book engine lists the credits of the whole run in one dialog.
    clsBook& books = clsBook::of(m_session);
    frmSavedQSO dialog(&m_session.userSettings(), this);
    // The book engine holds a pointer to this local dialog, so it is taken back right after
    // posting, before the dialog goes out of scope.
    books.setSavedQso(&dialog);
    blnPosting = true;
    const QList<QWidget*> hidden = {fraMiddle, fraFunction, fraQSOEntry, fraReturn, fraMine};
    QList<QWidget*> shownBefore;
    for (QWidget* frame : hidden) {
        // Only frames that were showing are remembered. Showing the whole list afterwards would
        // bring up buttons that had been hidden for a reason.
        if (!frame->isHidden())
            shownBefore.append(frame);
        frame->hide();
    }
    msgQSOGrid->setEnabled(false);
    MobileRunPosting::Result result;
    {
        // The inner block ends the wait cursor before the result is shown and the user has to act
        // again.
        const WaitCursor busy;
        result = m_posting->PostToLog(m_grid, station, askFirst);
    }
    books.setSavedQso(nullptr);
    blnPosting = false;
    for (QWidget* frame : shownBefore)
        frame->show();
    msgQSOGrid->setEnabled(true);

    if (result.outcome == MobileRunPosting::Outcome::Failed) {
        // Every row stays; the one that failed is shown selected.
        showAllRows();
        // failedRow counts from 0 and SelectGridRow from 1: a failure at index 2 selects row 3. A
        // negative value means that no particular row is to blame.
        if (result.failedRow >= 0)
            SelectGridRow(result.failedRow + 1);
        return false;
    }
    // Anything else than Posted, such as a declined question, leaves the run and the fields as
    // they were.
    if (result.outcome != MobileRunPosting::Outcome::Posted)
        return false;
    m_services.showSavedQsoDialog(dialog);
    // Rebuilds the empty table; showAllRows then draws whatever rows m_grid still holds after
    // posting.
    SetupQSOGrid();
    showAllRows();
    m_times.ClearTimes();
    showRunFields();
    ClearEntry();
    // With the run finished the mode may be chosen again, and the station fields open for the next
    // county.
    ckbRunningClock->setEnabled(true);
    LockStationFields(false);
    CheckStationFields();
    UpdatePostButtons(false);
    m_mine.county()->setFocus();
    return true;
}

// ---- Contacts not yet posted ----

QString frmLogEntryMobile::unpostedSummary() const
{
    if (m_grid.isEmpty())
        return {};
    return m_grid.rowCount() == 1 ? QStringLiteral("1 contact in the grid")
                                  : QStringLiteral("%1 contacts in the grid").arg(m_grid.rowCount());
}

QString frmLogEntryMobile::unpostedTitle() const
{
    return ModuleName;
}

// Two conditions, because a true result alone says that posting went through; the contacts are
// settled only when the grid has no rows left.
bool frmLogEntryMobile::postUnposted()
{
    return PostToLog(false) && m_grid.isEmpty();
}

void frmLogEntryMobile::discardUnposted()
{
    ClearGrid();
}

// Stores the run for a later start and returns an error text, empty on success. An empty grid
// stores nothing and reports no error.
QString frmLogEntryMobile::keepUnposted()
{
    if (m_grid.isEmpty())
        return {};
    const QString error = UnpostedStore(m_session, QLatin1String(KeptKind)).keep(keptRun().toJson());
    // The rows are dropped only after the store has reported success; on an error they stay in the
    // grid and can still be posted.
    if (error.isEmpty()) {
        m_grid.Clear();
        msgQSOGrid->setRowCount(0);
    }
    return error;
}

// Saves names as shown on the screen instead of list positions, so restoreKeptRun can find them
// again in freshly filled lists.
MobileRunKept frmLogEntryMobile::keptRun() const
{
    MobileRunKept run;
    run.myState = m_mine.state()->currentText();
    run.myCounty = m_mine.county()->currentText();
    run.myCountyLine = m_mine.countyLine()->currentText();
    run.band = m_bandMode.band()->currentText();
    run.mode = m_bandMode.mode()->currentText();
    run.subMode = m_bandMode.subModes()->currentText();
    run.frequency = m_bandMode.frequency()->text();
    run.myOperation = m_mine.operation()->currentText();
    run.realTimeMode = realTime();
    // Run times are kept for post-run logging only. In Real Time Mode they come from the clock
    // again, and the rows carry their own stamps.
    if (!run.realTimeMode) {
        run.startDate = m_times.contactDate();
        run.startTime = m_times.startTime();
        run.stopTime = m_times.stopTime();
    }
    run.rows = m_grid.rows();
    return run;
}

void frmLogEntryMobile::offerKeptRun()
{
    // Contacts already in the grid stay; the kept run waits for a start with an empty grid.
    if (rowsInGrid())
        return;
    // The first callback parses the kept run into this variable and the second one uses it. Both
    // hold a reference to it, so they must run before this method returns, and the restore only
    // after a successful parse.
    std::optional<MobileRunKept> run;
    UnpostedQuestions::OfferKept(
        m_session.prompt(), UnpostedStore(m_session, QLatin1String(KeptKind)), ModuleName,
        [&run](const QJsonObject& kept) {
            run = MobileRunKept::fromJson(kept);
            return run ? run->summary() : QString();
        },
        [this, &run] { restoreKeptRun(*run); });
}

// Rebuilds the screen from a kept run in the order the lists depend on each other: state,
// counties, county, lines, then mode and sub mode. Rows come last, when station and mode are
// settled.
void frmLogEntryMobile::restoreKeptRun(const MobileRunKept& run)
{
    blnFilling = true;
    selectText(m_mine.state(), run.myState);
    blnFilling = false;
    fillMyCounties();
    blnFilling = true;
    selectText(m_mine.county(), run.myCounty);
    blnFilling = false;
    fillMyCountyLines();
    blnFilling = true;
    selectText(m_mine.countyLine(), run.myCountyLine);
    selectText(m_bandMode.band(), run.band);
    selectText(m_mine.operation(), run.myOperation);
    blnFilling = false;
    fillModes(run.mode);
    // After fillModes, which refills the sub modes and leaves none chosen.
    fillSubModes(run.subMode);
    SetDefaultRSTs();
    // Set after the band and mode, so the kept frequency is the one that stands.
    m_bandMode.frequency()->setText(run.frequency);
    if (run.realTimeMode != realTime()) {
        // The box is set first because the click method reads it, and setChecked does not call
        // that method by itself.
        ckbRunningClock->setChecked(run.realTimeMode);
        ckbRunningClock_Click();
    }
    if (!run.realTimeMode) {
        QString date = run.startDate ? shortDate(*run.startDate) : QString();
        QString start = run.startTime;
        QString stop = run.stopTime;
        // The checks used for typed values also hand them to m_times, so the restored run has the
        // same state as one entered by hand. They take modifiable texts, hence the local copies.
        m_times.ValidateStartDate(date);
        m_times.ValidateStartTime(start);
        m_times.ValidateStopTime(stop);
        showRunFields();
    }
    for (const MobileRunRow& row : run.rows)
        m_grid.AddRow(row);
    showAllRows();
    // The grid has rows again, so the mode is fixed as it is after a first contact.
    ckbRunningClock->setEnabled(false);
    CheckStationFields();
    // With rows present and no call typed, this offers Post To Log and locks the station fields.
    UpdatePostButtons(false);
    // The run goes on with the next call.
    m_txtCalls->setFocus();
}
