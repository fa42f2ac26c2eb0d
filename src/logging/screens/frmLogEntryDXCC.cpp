// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/frmLogEntryDXCC.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/CallResolution.h"
#include "directory/clsCountyHunter.h"
#include "logging/DxccEntryRules.h"
#include "logging/FixedEntryRules.h"
#include "logging/screens/EntryScreenFields.h"
#include "qso/LoggingState.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenHeader.h"
#include "widgets/UCThinking.h"
#include "platform/StoredDayText.h"

#include <QApplication>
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
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace EntryScreenFields;

namespace {

// Runs the window that logs a contact together with its DXCC entity. The constructor builds and
// connects the widgets, Form_Load fills lists and defaults, and Form_Activate refreshes what
// depends on the user's own call. Typing a call looks up possible entities; choosing one sets
// m_selectedCountryId, which PostToLog puts in the contact. CheckForData, run by a timer and by
// several handlers, shows the post button when the entry may be posted, and PostToLog relies on
// that. eventFilter passes focus changes and keys to the field checks, while blnFilling and
// blnClearing tell handlers that a change was not typed.
const QString ModuleName = QStringLiteral("Log Entry - DXCC");
const QString HelpCaption = QStringLiteral("This Screen - Log Entry - DXCC");
const QString CountUnfilled = QStringLiteral("Total Count");

// Builds a grid that cannot be edited and selects whole rows. Its "Tag" property is the same mark
// paintLocked puts on locked controls.
QTableWidget* grid(const char* name)
{
    auto* g = named(new QTableWidget, name);
    g->setProperty("Tag", QStringLiteral("Locked"));
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The texts keep the record's field order, so an index from fieldIndex also finds the cell in this
// list.
QStringList rowOf(const RecordSet& rs, int row)
{
    QStringList cells;
    for (const QVariant& v : rs.row(row))
        cells << v.toString();
    return cells;
}

} // namespace

// m_mine and m_bandMode get blnFilling by reference, so their fills and this screen's handlers
// share one flag. buildLayout must come before wireFields, which connects the widgets it creates
// and walks through the child widgets. The lists are still empty after this; Form_Load fills them.
frmLogEntryDXCC::frmLogEntryDXCC(Session& session, Services services, QWidget* parent)
    : QWidget(parent), m_session(session), m_services(std::move(services)), m_dxcc(session), m_http(std::make_unique<HttpClient>()),
      m_mine(session, blnFilling, QStringLiteral("cmbMy")), m_bandMode(session, blnFilling)
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(ModuleName);
    m_colours = new ColorApplier(m_session.userSettings(), this);
    buildLayout();
    wireFields();
}

// HttpClient is a complete type here, which deleting the one held by m_http needs.
frmLogEntryDXCC::~frmLogEntryDXCC() = default;

// Files the buttons in cmdButtons under their index and sends their clicks to cmdButtons_Click, so
// a new index here needs a case there.
QGroupBox* frmLogEntryDXCC::buttonRow(const char* name, const QString& title, std::initializer_list<std::pair<int, QString>> captions)
{
    return indexedButtonRow(this, cmdButtons, name, title, captions, &frmLogEntryDXCC::cmdButtons_Click);
}

void frmLogEntryDXCC::buildLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    ScreenHeader header = MakeScreenHeader(this, ModuleName, m_session.currentCall());
    fraFKeys = named(new QGroupBox, "fraFKeys");
    auto* keys = new QGridLayout(fraFKeys);
    keys->setContentsMargins(6, 2, 6, 2);
    keys->setVerticalSpacing(0);
    addFunctionKeyLabels(keys, QStringLiteral("F7 - > SSB "));
    // Stays hidden until Form_Activate shows it.
    fraFKeys->hide();
    header.layout->addStretch();
    header.layout->addWidget(fraFKeys);
    top->addWidget(header.frame);

    fraDisplay = named(new QWidget, "fraDisplay");
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(4);
    top->addWidget(fraDisplay, 1);

    // My station, band, mode, frequency, date and time.
    fraMine = named(new QGroupBox(QStringLiteral("My Station(s)")), "fraMine");
    auto* mine = new QGridLayout(fraMine);
    mine->setVerticalSpacing(2);
    m_mine.state()->setMinimumContentsLength(3);
    m_mine.county()->setMinimumContentsLength(12);
    m_mine.countyLine()->setMinimumContentsLength(12);
    lblSubModes = named(new QLabel(QStringLiteral("Sub Mode:")), "lblSubModes");
    addCaptionedFields(mine, {{QStringLiteral("Operation"), m_mine.operation()},
                              {QStringLiteral("State"), m_mine.state()},
                              {QStringLiteral("County && County Line"), m_mine.county()},
                              {QString(), m_mine.countyLine()},
                              {QStringLiteral("Mode:"), m_bandMode.mode()},
                              {QStringLiteral("Sub Mode:"), m_bandMode.subModes()},
                              {QStringLiteral("Band:"), m_bandMode.band()},
                              {QStringLiteral("Frequency:"), m_bandMode.frequency()}});
    // The sub mode's caption is the label the screen shows and hides with its list.
    if (QLayoutItem* caption = mine->itemAtPosition(0, 5); caption && caption->widget()) {
        // Column 5 of row 0 is the caption of the sixth field in the list above, counted from 0.
        // Moving Sub Mode within that list means changing this position too.
        QWidget* old = caption->widget();
        delete mine->replaceWidget(old, lblSubModes); // the layout's item for the old label is ours to free
        delete old;
    }
    mine->setColumnStretch(2, 3);
    mine->setColumnStretch(3, 3);
    ckbRealTimeClock = named(new QCheckBox(QStringLiteral("Real Time Mode")), "ckbRealTimeClock");
    fraPostLogging = named(new QGroupBox(QStringLiteral("Post Fixed Logging")), "fraPostLogging");
    auto* post = new QHBoxLayout(fraPostLogging);
    post->setContentsMargins(6, 2, 6, 2);
    txtDate = named(new QLineEdit, "txtDate");
    txtTime = named(new QLineEdit, "txtTime");
    txtDate->setFixedWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    txtTime->setFixedWidth(txtTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    auto* fraQRP = named(new QGroupBox(QStringLiteral("QRP")), "fraQRP");
    auto* qrp = new QHBoxLayout(fraQRP);
    qrp->setContentsMargins(6, 0, 6, 0);
    lblQRPStatus = named(new QLabel(QStringLiteral("No")), "lblQRPStatus");
    qrp->addWidget(lblQRPStatus);
    post->addWidget(named(new QLabel(QStringLiteral("Date:")), "lblDate"));
    post->addWidget(txtDate);
    post->addWidget(named(new QLabel(QStringLiteral("Time:")), "lblTime"));
    post->addWidget(txtTime);
    post->addWidget(fraQRP);
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(ckbRealTimeClock);
    clockRow->addWidget(fraPostLogging);
    clockRow->addStretch();
    // Row 2 lies below the captions in row 0 and the fields in row 1, and spans the eight field
    // columns.
    mine->addLayout(clockRow, 2, 0, 1, 8);
    display->addWidget(fraMine);

    // The contact and its DXCC entity.
    fraQSOEntry = named(new QGroupBox(QStringLiteral("QSO DXCC Entry")), "fraQSOEntry");
    auto* entry = new QVBoxLayout(fraQSOEntry);
    entry->setSpacing(4);
    txtCalls = named(new QLineEdit, "txtCalls");
    txtCalls->setMaxLength(15);
    txtMyRST = named(new QLineEdit, "txtMyRST");
    txtHisRST = named(new QLineEdit, "txtHisRST");
    for (QLineEdit* rst : {txtMyRST, txtHisRST})
        rst->setFixedWidth(rst->fontMetrics().horizontalAdvance(QStringLiteral("5999")) + 16);
    auto* callRow = new QHBoxLayout;
    callRow->addWidget(named(new QLabel(QStringLiteral("Call:")), "lblCalls"));
    callRow->addWidget(txtCalls, 2);
    callRow->addSpacing(12);
    callRow->addWidget(named(new QLabel(QStringLiteral("My RST:")), "lblMyRST"));
    callRow->addWidget(txtMyRST);
    callRow->addWidget(named(new QLabel(QStringLiteral("His RST:")), "lblHisRST"));
    callRow->addWidget(txtHisRST);
    callRow->addStretch(3);
    entry->addLayout(callRow);
    UCProcess = named(new UCThinking, "UCProcess");
    UCProcess->hide();
    entry->addWidget(UCProcess, 0, Qt::AlignHCenter);

    fraHisCountry = named(new QGroupBox, "fraHisCountry");
    fraHisCountry->setFlat(true);
    auto* his = new QGridLayout(fraHisCountry);
    his->setContentsMargins(0, 0, 0, 0);
    his->setVerticalSpacing(2);
    cmbCountries = combo("cmbCountries");
    cmbCountries->setMinimumContentsLength(24);
    lstPossibleCountries = named(new QListWidget, "lstPossibleCountries");
    lstPossibleCountries->setMinimumWidth(lstPossibleCountries->fontMetrics().horizontalAdvance(QStringLiteral("K,W,N,AA-AK United States of")));
    lbxNote = named(new QLabel, "lbxNote");
    lbxNote->setWordWrap(true);
    lbxNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbxNote->setFrameShape(QFrame::StyledPanel);
    lbxNote->setMinimumWidth(200);
    // The lists show a few entities; the grids below get the room.
    const int listHeight = lstPossibleCountries->fontMetrics().height() * 7;
    lstPossibleCountries->setMaximumHeight(listHeight);
    lbxNote->setMaximumHeight(listHeight);
    lblSelectedCountry = named(new QLabel(QStringLiteral("Selected Country")), "lblSelectedCountry");
    txtSelectedCountry = named(new QLineEdit, "txtSelectedCountry");
    txtSelectedCountry->setReadOnly(true);
    txtSelectedCountry->setFocusPolicy(Qt::NoFocus);
    txtSelectedCountry->setProperty("Tag", QStringLiteral("Locked"));

    fraDXCCStatus = named(new QGroupBox(QStringLiteral("DXCC Info")), "fraDXCCStatus");
    auto* counts = new QGridLayout(fraDXCCStatus);
    counts->setVerticalSpacing(1);
    const std::pair<const char*, const char*> countLabels[] = {{" Total:", "txtDXCCTotalCount"},
                                                                {"Need:", "txtDXCCNeedCount"},
                                                                {"Confirmed:", "txtDXCCConfirmedCount"},
                                                                {" Not Returned", "txtDXCCNotReturnedCount"},
                                                                {"Not Sent:", "txtDXCCNotSentCount"}};
    int r = 0;
    for (const auto& [caption, name] : countLabels) {
        auto* value = named(new QLabel(CountUnfilled), name);
        // RefreshDXCCCounts finds the labels by these names. A name that differs there gives a
        // null pointer, because QHash::value returns a default for an unknown key.
        m_counts.insert(QLatin1String(name), value);
        counts->addWidget(new QLabel(QLatin1String(caption)), r, 0);
        counts->addWidget(value, r, 1);
        ++r;
    }

    his->addWidget(named(new QLabel(QStringLiteral("List of Countries")), "lblCountries"), 0, 0);
    his->addWidget(cmbCountries, 1, 0);
    his->addWidget(lblSelectedCountry, 0, 1);
    his->addWidget(txtSelectedCountry, 1, 1);
    his->addWidget(named(new QLabel(QStringLiteral("Possible Countries")), "lblPossibleCountries"), 2, 0);
    his->addWidget(lstPossibleCountries, 3, 0);
    his->addWidget(lbxNote, 3, 1);
    his->addWidget(fraDXCCStatus, 0, 2, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    his->setColumnStretch(0, 2);
    his->setColumnStretch(1, 3);
    MSHFlexGridQSOs = grid("MSHFlexGridQSOs");
    MSHFlexGridQSOStatus = grid("MSHFlexGridQSOStatus");
    auto* grids = new QHBoxLayout;
    grids->addWidget(MSHFlexGridQSOs, 3);
    grids->addWidget(MSHFlexGridQSOStatus, 2);
    his->addLayout(grids, 4, 0, 1, 3);
    his->setRowStretch(4, 1);
    entry->addWidget(fraHisCountry, 3);

    fraCluster = named(new QGroupBox(QStringLiteral("Cluster")), "fraCluster");
    auto* cluster = new QVBoxLayout(fraCluster);
    cluster->setContentsMargins(4, 2, 4, 2);
    MSHFlexGridCuster = grid("MSHFlexGridCuster");
    // This grid has its columns from the start, while the two contact grids get theirs from
    // fillGrid when there is something to show.
    MSHFlexGridCuster->setColumnCount(int(DxSpotRow::titles().size()));
    MSHFlexGridCuster->setHorizontalHeaderLabels(DxSpotRow::titles());
    cluster->addWidget(MSHFlexGridCuster);
    entry->addWidget(fraCluster, 2);
    display->addWidget(fraQSOEntry, 1);

    lblGridInfo = named(new QLabel(QStringLiteral("To see additional info on State Needs or Completed Stars/Modes, place mouse over the grid")),
                        "lblGridInfo");
    lblGridInfo->setAlignment(Qt::AlignCenter);
    lblGridInfo->hide();
    display->addWidget(lblGridInfo);

    auto* buttons = new QHBoxLayout;
    fraFunction = buttonRow("fraFunction", QStringLiteral("QSO"),
                            {{10, QStringLiteral("&Post To Log")},
                             {11, QStringLiteral("Clear Fields")},
                             {12, QStringLiteral("Update DXCC List")},
                             {13, QStringLiteral("View Cluster")}});
    fraMiddle = buttonRow("fraMiddle", QStringLiteral("Show"), {{20, QStringLiteral("Contacts")}, {21, QStringLiteral("QSL Status")}});
    fraReturn = buttonRow("fraReturn", QStringLiteral("Go To"),
                          {{0, QStringLiteral("Main Menu")}, {1, QStringLiteral("Log Menu")}, {2, QStringLiteral("View/Edit - Spots")}});
    cmdButtons[10]->setToolTip(QStringLiteral("Press to Post to Log"));
    for (int i : {11, 12, 13, 20, 21})
        cmdButtons[i]->setToolTip(QStringLiteral("Press to Clear QSO Entry Fields"));
    buttons->addWidget(fraFunction);
    buttons->addStretch();
    buttons->addWidget(fraMiddle);
    buttons->addStretch();
    buttons->addWidget(fraReturn);
    top->addLayout(buttons);

    tmrCheckForData = named(new QTimer(this), "tmrCheckForData");
    // The intervals are set here but no timer runs yet. Form_Load starts the data check and the
    // call tick, and ckbRealTimeClock_Click the clock.
    tmrCheckForData->setInterval(250);
    tmrRealTimeClock = named(new QTimer(this), "tmrRealTimeClock");
    tmrRealTimeClock->setInterval(1000);
    tmrGetCallInfoAndCheckNeeds = named(new QTimer(this), "tmrGetCallInfoAndCheckNeeds");
    tmrGetCallInfoAndCheckNeeds->setInterval(1000);
}

void frmLogEntryDXCC::wireFields()
{
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine(), m_mine.operation(), m_bandMode.band(), m_bandMode.mode(),
                         cmbCountries})
        typeAhead->attach(c);
    // Runs after all widgets are built, so eventFilter sees the focus and keys of each one that
    // can take the focus. The date and time boxes are still focusable now, so they keep the filter
    // when real time later takes their focus policy away.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    connect(tmrCheckForData, &QTimer::timeout, this, &frmLogEntryDXCC::CheckForData);
    connect(tmrRealTimeClock, &QTimer::timeout, this, &frmLogEntryDXCC::tmrRealTimeClock_Timer);
    connect(tmrGetCallInfoAndCheckNeeds, &QTimer::timeout, this, [this] {
        // The screen shows no directory data of the call: the tick only clears the wish.
        tmrGetCallInfoAndCheckNeeds->stop();
        blnWantCallInfo = false;
    });
    connect(ckbRealTimeClock, &QCheckBox::clicked, this, &frmLogEntryDXCC::ckbRealTimeClock_Click);
    connect(UCProcess, &UCThinking::finished, this, [this] {
        UCProcess->hide();
        // Brings back the frames UpdateDXCCList hid for the download.
        for (QWidget* w : {static_cast<QWidget*>(fraReturn), static_cast<QWidget*>(fraFunction), static_cast<QWidget*>(fraMiddle),
                           static_cast<QWidget*>(fraHisCountry)})
            w->show();
    });

    connect(txtCalls, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = putCleanCalls(txtCalls, text);
        // putCleanCalls changes the box quietly, so when characters were taken out the lookup is
        // run here on the clean text.
        if (clean != text)
            txtCalls_Change(clean);
    });
    // This signal also comes when ClearFields empties the box, which is how the chosen entity and
    // the contact grids are reset there.
    connect(txtCalls, &QLineEdit::textChanged, this, &frmLogEntryDXCC::txtCalls_Change);
    connect(lstPossibleCountries, &QListWidget::itemClicked, this, &frmLogEntryDXCC::lstPossibleCountries_Click);
    connect(cmbCountries, &QComboBox::activated, this, &frmLogEntryDXCC::cmbCountries_Click);
    connect(cmbCountries, &QComboBox::currentTextChanged, this, [this] {
        // Typing in the list chooses as it goes. The focus test keeps out changes made by code
        // while the user is in another field.
        if (!blnFilling && cmbCountries->hasFocus())
            cmbCountries_Click();
    });
    connect(txtMyRST, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (blnClearing)
            return;
        // textEdited comes from the user's typing and not from setText, so a default report does
        // not set this flag. It makes validateLeaving check the report, and his report follows
        // each keystroke of mine.
        blnMyRSTChanged = true;
        txtHisRST->setText(text);
    });

    connect(m_mine.operation(), &QComboBox::currentTextChanged, this, [this] {
        // Form_Load fills the operations with blnFilling raised, so the station is not set halfway
        // through loading; it makes this call itself once the lists are ready.
        if (!blnFilling && !blnClearing)
            SetMyStationByOperation();
    });
    connect(m_mine.state(), &QComboBox::currentTextChanged, this, [this] {
        // The change is only noted here. fieldLeft refills the counties once the state is left, so
        // they are not read again for each letter typed.
        if (!blnFilling && !blnClearing)
            blnMyStateChanged = true;
    });
    // activated comes from a choice by the user, not from setCurrentIndex, so code that sets the
    // county must refill the county lines itself, as fillMyCounties does.
    connect(m_mine.county(), &QComboBox::activated, this, [this] { m_mine.fillCountyLines(0); });
    connect(m_bandMode.band(), &QComboBox::activated, this, [this] {
        SetDefaultFrequency();
        SetDefaultRST();
    });
    connect(m_bandMode.mode(), &QComboBox::activated, this, [this] {
        if (blnFilling)
            return;
        // The default report depends on the mode, so it is set again after each mode choice.
        SetDefaultRST();
        m_bandMode.fillSubModeList();
    });
}

// Form_Load, Form_Activate, the call lookup, ShowContacts and UpdateDXCCList ask this before they
// read the DXCC tables. For another call they skip that work.
bool frmLogEntryDXCC::maintainer() const
{
    return DxccEntryRules::IsMaintainer(m_session.currentCall());
}

bool frmLogEntryDXCC::realTime() const
{
    return ckbRealTimeClock->isChecked();
}

void frmLogEntryDXCC::Form_Load()
{
    WaitCursor wait;
    setHelpMenuCaption(this, HelpCaption);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    clsSettings& prefs = m_session.userSettings();

    // Filling the lists changes their current text. The flag keeps the operation and state
    // handlers from taking that for a choice by the user.
    blnFilling = true;
    if (maintainer()) {
        try {
            for (const PickItem& item : PickLists::Countries(m_session))
                cmbCountries->addItem(item.text, item.data);
        } catch (const std::exception&) {
            // Without the DXCC tables the list stays empty.
        }
        // Adding to an empty combo selects its first entry; without this the screen would open
        // with a country in the box.
        cmbCountries->setCurrentIndex(-1);
    }
    m_bandMode.band()->addItems(PickLists::Bands(m_session, false));
    selectText(m_bandMode.band(), prefs.PreferenceBand());
    m_mine.state()->addItems(PickLists::States(m_session, true, false, false));
    // The setting is cut to its first letter, so "Fixed" would select "F". An empty setting also
    // gives "F".
    const QString ownOperation = prefs.MyOperation().isEmpty() ? QStringLiteral("F") : prefs.MyOperation().left(1);
    m_mine.fillOperations(ownOperation);
    blnFilling = false;
    // Comes before the report defaults below, which are derived from the mode selected here.
    fillModes(prefs.PreferenceMode());
    m_bandMode.subModes()->hide();
    lblSubModes->hide();
    m_bandMode.frequency()->setText(prefs.PreferenceFrequency().isEmpty() ? QStringLiteral("14.336") : prefs.PreferenceFrequency());
    // ClearFields puts these three values back, so they start as the defaults just filled in.
    strLastBand = m_bandMode.band()->currentText();
    strLastMode = m_bandMode.mode()->currentText();
    strLastFrequency = m_bandMode.frequency()->text();
    SetDefaultRST();
    txtDate->setText(ShortDateText(m_session.clock().nowUtc().date(), m_session.commonValues().shortDateFormat));
    SetMyStationByOperation();

    // Any stored value other than "0", an empty one included, starts the screen in real time.
    ckbRealTimeClock->setChecked(prefs.RCMFixedOn() != QLatin1String("0"));
    // setChecked emits no clicked signal, so the handler is called by hand to lock the boxes and
    // start the clock.
    ckbRealTimeClock_Click();

    // For any other call the DXCC part stays empty and its counts unfilled.
    MSHFlexGridQSOs->hide();
    MSHFlexGridQSOStatus->hide();
    lbxNote->clear();
    fraCluster->hide();
    m_colours->WireFocusColors(this);
    // Starting with a number also replaces the interval set in buildLayout, so each later start()
    // without one keeps the 50 or 250 milliseconds chosen here.
    tmrCheckForData->start(maintainer() ? 50 : 250);
    tmrGetCallInfoAndCheckNeeds->start();
}

void frmLogEntryDXCC::Form_Activate()
{
    // Colours are applied on each activation, and the locked look of the country box is painted
    // again further down.
    m_colours->ApplyColor(this);
    setHelpMenuCaption(this, HelpCaption);
    for (QPushButton* b : std::as_const(cmdButtons))
        b->setEnabled(true);
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    // Called before own is read below, because the frame's title takes the team mate's call from
    // that record.
    CountyHunters::GetCallInfo(m_session, directory.own(), m_session.currentCall());
    const clsCountyHunter& own = directory.own();
    fraMine->setTitle(own.TeamMateCall().trimmed().isEmpty()
                          ? QStringLiteral(" Station: %1").arg(m_session.currentCall())
                          : QStringLiteral(" Stations: %1 / %2").arg(m_session.currentCall(), own.TeamMateCall()));
    fraPostLogging->show();
    // Without the clock the time has to be typed again after each activation; the date is kept.
    if (!realTime())
        txtTime->clear();
    fraDisplay->show();
    if (maintainer())
        RefreshDXCCCounts();
    fraFKeys->show();
    paintLocked(txtSelectedCountry, true);
    fraCluster->show();
    tmrCheckForData->start();
    CheckForData();
}

// Reads the five counts one after another into the labels buildLayout made. When one fails the
// user is told, the labels already set keep their new values and the rest their old ones.
void frmLogEntryDXCC::RefreshDXCCCounts()
{
    try {
        m_counts.value(QStringLiteral("txtDXCCTotalCount"))->setText(QString::number(m_dxcc.GetTotalEntities()));
        m_counts.value(QStringLiteral("txtDXCCNeedCount"))->setText(QString::number(m_dxcc.GetTotalNeeds()));
        m_counts.value(QStringLiteral("txtDXCCConfirmedCount"))->setText(QString::number(m_dxcc.GetTotalConfirmed()));
        m_counts.value(QStringLiteral("txtDXCCNotReturnedCount"))->setText(QString::number(m_dxcc.GetNotReturned()));
        m_counts.value(QStringLiteral("txtDXCCNotSentCount"))->setText(QString::number(m_dxcc.GetNotSent()));
    } catch (const std::exception& e) {
        m_session.prompt().tell(ModuleName, QStringLiteral("The DXCC counts could not be read:\n%1").arg(QString::fromUtf8(e.what())),
                                Prompt::Icon::Exclamation);
    }
}

// Sets the mark first and then has the control painted as one without the focus. A control that is
// unlocked while it has the focus gets just the mark, so its focus colour stays until it is left.
void frmLogEntryDXCC::paintLocked(QWidget* control, bool locked)
{
    control->setProperty("Tag", locked ? QStringLiteral("Locked") : QString());
    if (control != QApplication::focusWidget() || locked)
        m_colours->ControlLostFocus(control);
}

// The sub modes belong to the selected mode, so they are filled after it.
void frmLogEntryDXCC::fillModes(const QString& select)
{
    m_bandMode.fillModeList(QLatin1String(FormName), select);
    m_bandMode.fillSubModeList();
}

// The order matters: the county lines are read for the county the first call selects. Without a
// name in select no county is chosen and the county lines stay empty. The 0 asks for full names.
void frmLogEntryDXCC::fillMyCounties(const QString& select)
{
    m_mine.fillCounties(0, select);
    m_mine.fillCountyLines(0);
}

void frmLogEntryDXCC::SetDefaultRST()
{
    const QString rst = FixedEntryRules::DefaultRST(m_bandMode.mode()->currentText());
    // The earlier value is put back at the end instead of false, so a call made while the screen
    // is being cleared does not end that state early.
    const bool clearing = blnClearing;
    blnClearing = true; // a default is no typed report
    txtMyRST->setText(rst);
    txtHisRST->setText(rst);
    blnClearing = clearing;
}

void frmLogEntryDXCC::SetDefaultFrequency()
{
    // The favourite frequency can bring a mode with it. The callback selects that mode first, so
    // that SetDefaultRST reads the new one.
    m_bandMode.putFavouriteFrequency([this](const QString& mode) {
        fillModes(mode);
        SetDefaultRST();
    });
}

// Fills in and locks my station when the operation calls for it and the home has a county and a
// state that is in the list. Otherwise the three lists are opened for choosing and keep what they
// show.
void frmLogEntryDXCC::SetMyStationByOperation()
{
    const bool locked = FixedEntryRules::LocksMyStation(m_mine.operation()->currentText());
    const FixedEntryRules::HomeStation home = FixedEntryRules::HomeStationFor(m_session);
    // A home the screen cannot fill in leaves my station open to choose.
    const bool known = locked && !home.county.isEmpty() && m_mine.state()->findText(home.state, Qt::MatchFixedString) >= 0;
    for (QComboBox* c : {m_mine.state(), m_mine.county(), m_mine.countyLine()}) {
        c->setEnabled(!known);
        paintLocked(c, known);
    }
    if (!known)
        return;
    // Without the flag the state's handler would set blnMyStateChanged, and leaving the state
    // field would then refill the counties with none chosen.
    blnFilling = true;
    selectText(m_mine.state(), home.state);
    blnFilling = false;
    // Runs after the state is selected, because the counties are read for the state shown.
    fillMyCounties(home.county);
    // Comes last, since fillMyCounties empties the county lines and leaves none chosen.
    if (!home.countyLine.isEmpty())
        selectText(m_mine.countyLine(), home.countyLine);
}

// ---- The call and its entity ----

void frmLogEntryDXCC::txtCalls_Change(const QString& text)
{
    MSHFlexGridQSOs->hide();
    MSHFlexGridQSOStatus->hide();
    txtSelectedCountry->clear();
    // The entity belongs to the call typed before. If the id were kept, PostToLog would file the
    // new call under it.
    m_selectedCountryId = 0;
    if (!maintainer())
        return;
    bool contacts = false;
    try {
        // The list found for the earlier text is passed in and replaced by the result. If either
        // lookup throws, contacts stays false and ShowContacts is not run.
        m_possible = m_dxcc.GetByPrefix(text, m_possible);
        contacts = m_dxcc.HasDXCCContacts(text);
    } catch (const std::exception&) {
        // Without the DXCC tables nothing is found.
    }
    showPossibleCountries();
    if (contacts)
        ShowContacts();
}

void frmLogEntryDXCC::showPossibleCountries()
{
    QStringList texts;
    for (const DxccListItem& item : std::as_const(m_possible))
        texts << item.text();
    QStringList shown;
    for (int i = 0; i < lstPossibleCountries->count(); ++i)
        shown << lstPossibleCountries->item(i)->text();
    // An unchanged list is left alone, so another letter that finds the same entities does not
    // lose the marked row or the scroll position.
    if (shown == texts)
        return;
    lstPossibleCountries->clear();
    for (const DxccListItem& item : std::as_const(m_possible)) {
        auto* row = new QListWidgetItem(item.text(), lstPossibleCountries);
        // The id travels with the row, and lstPossibleCountries_Click reads it back from there, so
        // the shown text need not be unique.
        row->setData(Qt::UserRole, item.countryId);
    }
}

void frmLogEntryDXCC::lstPossibleCountries_Click()
{
    QListWidgetItem* item = lstPossibleCountries->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // The name follows the first blank: "K,W,N,AA-AK United States of" gives "United States of". A
    // text without a blank gives an empty name, though its id is still taken.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    txtSelectedCountry->setText(blank >= 0 ? text.mid(blank + 1) : QString());
    m_selectedCountryId = item->data(Qt::UserRole).toLongLong();
    ShowEntityNote();
}

void frmLogEntryDXCC::cmbCountries_Click()
{
    txtSelectedCountry->setText(cmbCountries->currentText());
    // Typed text that is not an entry of the list gives 0, the same value as no entity chosen, so
    // an id left from an earlier choice is not kept beside other text.
    m_selectedCountryId = chosen(cmbCountries) ? cmbCountries->currentData().toLongLong() : 0;
}

void frmLogEntryDXCC::ShowEntityNote()
{
    // Hidden before anything is looked up, so that each early return leaves the box without the
    // previous entity's note.
    lbxNote->hide();
    lbxNote->clear();
    QListWidgetItem* item = lstPossibleCountries->currentItem();
    if (!item)
        return;
    // The note number is read from the text of the row, so an entity whose text carries none shows
    // no note.
    const std::optional<int> number = clsDXCC::NoteNumberOf(item->text());
    if (!number)
        return;
    const QString note = m_dxcc.GetNote(*number);
    if (note.isEmpty())
        return;
    lbxNote->setText(note);
    lbxNote->show();
}

// Replaces the whole content of a grid, headings included. Cells beyond the titles are dropped,
// and a short row leaves its last cells empty. The grid takes ownership of the items. The column
// widths are fitted last, when the texts are in place.
void frmLogEntryDXCC::fillGrid(QTableWidget* grid, const QStringList& titles, const QList<QStringList>& rows)
{
    grid->clear();
    grid->setColumnCount(int(titles.size()));
    grid->setHorizontalHeaderLabels(titles);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < titles.size(); ++c) {
            auto* cell = new QTableWidgetItem(rows.at(r).at(c));
            cell->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, cell);
        }
    grid->resizeColumnsToContents();
}

void frmLogEntryDXCC::ShowContacts()
{
    const QString call = txtCalls->text();
    // A call under three characters is not searched. The contacts button and PostToLog also come
    // through here, so the test is made in this method and not by its callers.
    if (call.size() < 3 || !maintainer())
        return;
    try {
        RecordSet contacts = m_dxcc.ContactsOf(call);
        // Returns without touching the grids; txtCalls_Change hid them when the call was typed.
        if (contacts.recordCount() == 0)
            return;
        QList<QStringList> rows;
        const int dateColumn = contacts.fieldIndex(QStringLiteral("Log Date"));
        for (int r = 0; r < contacts.recordCount(); ++r) {
            QStringList cells = rowOf(contacts, r);
            // A text that reads as a day is shown in the user's short format, and any other text
            // stays as stored.
            const QDate date = StoredDayText::dayOf(cells.value(dateColumn));
            if (date.isValid())
                cells[dateColumn] = ShortDateText(date, m_session.commonValues().shortDateFormat);
            rows << cells;
        }
        fillGrid(MSHFlexGridQSOs, contacts.fieldNames(), rows);
        MSHFlexGridQSOs->show();

        // Card status is read for the contact in the first row only, not for each contact listed.
        const qint64 firstQso = contacts.row(0).value(contacts.fieldIndex(QStringLiteral("QSO ID"))).toLongLong();
        RecordSet cards = m_dxcc.CardStatusOf(firstQso);
        if (cards.recordCount() == 0)
            return;
        QList<QStringList> cardRows;
        for (int r = 0; r < cards.recordCount(); ++r) {
            QStringList cells = rowOf(cards, r);
            for (const char* field : {"Date Sent", "Date Returned"}) {
                // fieldIndex may find no such column, so the index is tested before the cell is
                // written.
                const int c = cards.fieldIndex(QLatin1String(field));
                const QDate date = StoredDayText::dayOf(cells.value(c));
                if (c >= 0 && date.isValid())
                    cells[c] = ShortDateText(date, m_session.commonValues().shortDateFormat);
            }
            cardRows << cells;
        }
        const int entity = cards.fieldIndex(QStringLiteral("Entity"));
        // Shows the entity of the earlier contact in the country list. The flag keeps
        // cmbCountries_Click from running, so m_selectedCountryId does not change and the new
        // contact gets no entity by itself.
        blnFilling = true;
        selectText(cmbCountries, cards.row(0).value(entity).toString());
        blnFilling = false;
        fillGrid(MSHFlexGridQSOStatus, cards.fieldNames(), cardRows);
        MSHFlexGridQSOStatus->show();
    } catch (const std::exception& e) {
        m_session.prompt().tell(ModuleName, QStringLiteral("The DXCC contacts of %1 could not be read:\n%2").arg(call, QString::fromUtf8(e.what())),
                                Prompt::Icon::Exclamation);
    }
}

// ---- The data check, clearing and the clock ----

void frmLogEntryDXCC::CheckForData()
{
    // Gathers the entry as plain values, so the posting rule works without the widgets. The
    // snapshot is built anew on each run, because many fields have no change handler of their own.
    DxccEntryRules::Snapshot e;
    e.selectedCountry = txtSelectedCountry->text();
    e.band = m_bandMode.band()->currentText();
    e.mode = m_bandMode.mode()->currentText();
    e.hisRst = txtHisRST->text();
    e.myRst = txtMyRST->text();
    e.calls = txtCalls->text();
    e.frequency = m_bandMode.frequency()->text();
    e.date = txtDate->text();
    e.time = txtTime->text();
    e.realTime = realTime();
    const bool allowed = DxccEntryRules::PostAllowed(m_session, e);
    // The button's visibility is the record of whether posting is allowed: PostToLog and the Enter
    // key in eventFilter read it back with isHidden().
    cmdButtons[10]->setVisible(allowed);
    cmdButtons[10]->setDefault(allowed);
}

// Makes the screen ready for the next contact: the call and entity go, mode, band and frequency
// return to the values last remembered, and both reports to the default of that mode. My station,
// the date and the time stay.
void frmLogEntryDXCC::ClearFields()
{
    // Keeps a handler that runs during the clearing from starting it a second time.
    if (blnClearing)
        return;
    blnClearing = true;
    blnFilling = true;
    // Emptying the box runs txtCalls_Change, which also drops the chosen entity and hides both
    // contact grids.
    txtCalls->clear();
    blnFilling = false;
    // The mode comes back before the reports are set, because their default is read from it.
    fillModes(strLastMode);
    selectText(m_bandMode.band(), strLastBand);
    m_bandMode.frequency()->setText(strLastFrequency);
    const QString rst = FixedEntryRules::DefaultRST(m_bandMode.mode()->currentText());
    txtMyRST->setText(rst);
    txtHisRST->setText(rst);
    blnMyRSTChanged = false;
    blnClearing = false;
    // Brings the post button in line with the emptied entry at once instead of at the next timer
    // tick.
    CheckForData();
}

void frmLogEntryDXCC::ckbRealTimeClock_Click()
{
    const bool on = realTime();
    for (QLineEdit* e : {txtDate, txtTime}) {
        e->setReadOnly(on);
        e->setEnabled(!on);
        // With the clock running the boxes are passed over by Tab and by clicks, and are painted
        // as locked.
        e->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
        paintLocked(e, on);
    }
    if (on) {
        // The timer's first tick comes after a second, so the boxes are filled once by hand.
        tmrRealTimeClock_Timer();
        tmrRealTimeClock->start();
        fraPostLogging->setTitle(QStringLiteral("Real Time Fixed Logging"));
    } else {
        // The clock's last time is removed so it is not posted as a typed one; the date stays as a
        // start for the next entry.
        txtTime->clear();
        tmrRealTimeClock->stop();
        fraPostLogging->setTitle(QStringLiteral("Post Fixed Logging"));
    }
    CheckForData();
}

// Writes the current UTC date and time into the two boxes. PostToLog calls it too, to bring them
// up to date just before the contact is taken from the screen.
void frmLogEntryDXCC::tmrRealTimeClock_Timer()
{
    const QDateTime now = m_session.clock().nowUtc();
    txtDate->setText(ShortDateText(now.date(), m_session.commonValues().shortDateFormat));
    txtTime->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

bool frmLogEntryDXCC::txtFrequency_Validate()
{
    // The check works on a copy, which goes back into the box when it is accepted, and the band is
    // then selected to match. For a refused value the box keeps what was typed, and the false
    // result makes leaveField hold the focus.
    QString frequency = m_bandMode.frequency()->text();
    const bool valid = clsCheckValue(m_session).Frequency(frequency, true);
    if (valid) {
        m_bandMode.frequency()->setText(frequency);
        m_bandMode.selectBandOf(frequency);
    }
    return valid;
}

// ---- Buttons ----

void frmLogEntryDXCC::cmdButtons_Click(int index)
{
    // The numbers are those given to the buttons in buildLayout. Without a showScreen callback the
    // three Go To buttons open nothing.
    switch (index) {
    case 0:
        if (m_services.showScreen)
            m_services.showScreen(QStringLiteral("frmMainMenu"));
        break;
    case 1:
        if (m_services.showScreen)
            m_services.showScreen(QStringLiteral("frmLogMenu"));
        break;
    case 2:
        // The flag lives in the session's hand-over record, so it is reset before the spots screen
        // opens and no earlier value is carried over.
        LoggingState::of(m_session).spotHandOver().spot.CopySpots = false;
        if (m_services.showScreen)
            m_services.showScreen(QStringLiteral("frmViewEditSpots"));
        break;
    case 10:
        PostToLog();
        break;
    case 11:
        ClearFields();
        // The focus moves after the clearing, ready for the next call to be typed.
        txtCalls->setFocus();
        break;
    case 12:
        UpdateDXCCList();
        break;
    case 13:
        ViewCluster();
        break;
    case 20:
        ShowContacts();
        break;
    case 21:
        ShowNotAvailableMessage(m_session);
        break;
    default:
        break;
    }
}

void frmLogEntryDXCC::UpdateDXCCList()
{
    if (!maintainer())
        return;
    // Takes the buttons and the country part off the screen during the download. They return
    // through the finished handler in wireFields or, when that did not run, through the block
    // further down.
    for (QWidget* w : {static_cast<QWidget*>(fraReturn), static_cast<QWidget*>(fraFunction), static_cast<QWidget*>(fraMiddle),
                       static_cast<QWidget*>(fraHisCountry)})
        w->hide();
    UCProcess->show();
    bool stored = false;
    {
        // The braces end the wait cursor before the screen is put back.
        WaitCursor wait;
        clsDXCC list(m_session);
        stored = list.DownloadCountries(*m_http, *UCProcess);
    }
    if (!UCProcess->isHidden()) {
        // A run that ended before it started its panel (no server set) raised no finished event.
        UCProcess->hide();
        for (QWidget* w : {static_cast<QWidget*>(fraReturn), static_cast<QWidget*>(fraFunction), static_cast<QWidget*>(fraMiddle),
                           static_cast<QWidget*>(fraHisCountry)})
            w->show();
    }
    // When nothing was stored, the lists and the chosen entity stay as they were.
    if (!stored)
        return;
    // The counts keep their values until the screen is activated again.
    blnFilling = true;
    cmbCountries->clear();
    for (const PickItem& item : PickLists::Countries(m_session))
        cmbCountries->addItem(item.text, item.data);
    cmbCountries->setCurrentIndex(-1);
    blnFilling = false;
    // The ids in these rows were read before the download, so the rows and the chosen id are
    // dropped together; the next change of the call looks them up again.
    m_possible.clear();
    lstPossibleCountries->clear();
    txtSelectedCountry->clear();
    m_selectedCountryId = 0;
}

void frmLogEntryDXCC::ViewCluster()
{
    if (!m_services.viewCluster) {
        ShowNotAvailableMessage(m_session);
        return;
    }
    // Stays without a value when the callback returns none. The loop below then runs over an empty
    // list, and the grid shows its titles with no rows.
    std::optional<QList<DxSpotRow>> rows;
    {
        WaitCursor wait;
        rows = m_services.viewCluster(*m_http);
    }
    QList<QStringList> cells;
    for (const DxSpotRow& row : rows.value_or(QList<DxSpotRow>()))
        cells << row.cells();
    fillGrid(MSHFlexGridCuster, DxSpotRow::titles(), cells);
    fraCluster->show();
}

void frmLogEntryDXCC::PostToLog()
{
    // Applies CheckForData's last decision however the call came about, by a click or by the Enter
    // key.
    if (cmdButtons[10]->isHidden())
        return;
    DxccEntryRules::Contact c;
    c.call = txtCalls->text();
    // This is 0 when the country was typed without matching an entry of the list, or when none was
    // chosen.
    c.entityId = m_selectedCountryId;
    c.frequency = m_bandMode.frequency()->text();
    c.mode = m_bandMode.mode()->currentText();
    c.band = m_bandMode.band()->currentText();
    c.myRst = txtMyRST->text();
    c.hisRst = txtHisRST->text();
    const QString refusal = DxccEntryRules::RstRefusal(c);
    if (!refusal.isEmpty()) {
        m_session.prompt().tell(ModuleName, refusal, Prompt::Icon::Exclamation);
        // The field to return to is picked by the opening words of the refusal, so a change of
        // that wording in RstRefusal must be made here too.
        QLineEdit* field = refusal.startsWith(QLatin1String("Invalid my")) ? txtMyRST : txtHisRST;
        field->setFocus();
        field->selectAll();
        return;
    }
    // Must come before the two lines that read the boxes, so the contact carries the moment of
    // posting and not that of the last tick.
    if (realTime())
        tmrRealTimeClock_Timer();
    c.date = txtDate->text();
    c.time = txtTime->text();
    try {
        WaitCursor wait;
        DxccEntryRules::PostDXCCQSO(m_session, c);
    } catch (const std::exception& e) {
        m_session.prompt().tell(ModuleName, QStringLiteral("The contact with %1 was not logged:\n%2").arg(c.call, QString::fromUtf8(e.what())),
                                Prompt::Icon::Exclamation);
    }
    // These run after a failed posting as well. The call is still in its box, which ShowContacts
    // needs, because posting does not clear the entry.
    ShowContacts();
    RefreshDXCCCounts();
}

// ---- Keys and fields ----

bool frmLogEntryDXCC::validateLeaving(QWidget* field)
{
    // Each branch tells the user why a value is refused and returns false, on which leaveField
    // keeps the focus. A field without a branch is accepted.
    Prompt& prompt = m_session.prompt();
    if (field == txtCalls) {
        const QString refusal = FixedEntryRules::CallRefusal(txtCalls->text(), m_session.currentCall(), QString());
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal);
            return false;
        }
    } else if (field == txtMyRST && blnMyRSTChanged) {
        // My report is checked only after typing, so a default does not raise a message. The check
        // gets copies of report and mode, and the result 0 means refused.
        QString report = txtMyRST->text();
        QString mode = m_bandMode.mode()->currentText();
        if (ValidateRST(report, mode) == 0) {
            prompt.tell(ModuleName, QStringLiteral("Invalid My RST: '%1' for '%2'").arg(txtMyRST->text(), m_bandMode.mode()->currentText()),
                        Prompt::Icon::Exclamation);
            return false;
        }
        // The check may hand back another mode than the one shown; the mode list then follows the
        // report.
        if (mode.compare(m_bandMode.mode()->currentText(), Qt::CaseInsensitive) != 0)
            selectText(m_bandMode.mode(), mode);
        // The accepted report is not checked again until the user types in the box.
        blnMyRSTChanged = false;
    } else if (field == txtHisRST) {
        const QString refusal = FixedEntryRules::HisRstRefusal(txtHisRST->text());
        if (!refusal.isEmpty()) {
            prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
            return false;
        }
    } else if (field == txtDate && !txtDate->text().trimmed().isEmpty()) {
        // An empty date is not refused here. An accepted one is written back as ValidateDate left
        // it.
        QString date = txtDate->text();
        if (!ValidateDate(m_session, date)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Start Date: '%1'").arg(txtDate->text()), Prompt::Icon::Exclamation);
            return false;
        }
        txtDate->setText(date);
    } else if (field == txtTime && txtTime->isEnabled() && !txtTime->text().trimmed().isEmpty()) {
        // Reached only while the box is enabled, so the time written by the running clock is not
        // checked.
        QString time = txtTime->text();
        if (!ValidateTime(time)) {
            prompt.tell(ModuleName, QStringLiteral("Invalid Time: '%1'").arg(txtTime->text()), Prompt::Icon::Exclamation);
            return false;
        }
        txtTime->setText(time);
    } else if (field == m_bandMode.frequency()) {
        return txtFrequency_Validate();
    }
    return true;
}

// Runs after validateLeaving has accepted the value, so what is remembered here has passed its
// check. These values are what ClearFields later restores.
void frmLogEntryDXCC::fieldLeft(QWidget* field)
{
    if (field == txtCalls) {
        if (txtCalls->text().isEmpty())
            return;
        // Set for a call of three characters or more; the timer connected in wireFields clears it
        // again.
        blnWantCallInfo = txtCalls->text().size() > 2;
        CheckForData();
    } else if (field == m_mine.state() && blnMyStateChanged) {
        // The counties are refilled only after a real change of state, because the refill leaves
        // no county chosen.
        blnMyStateChanged = false;
        fillMyCounties();
    } else if (field == m_bandMode.band()) {
        strLastBand = m_bandMode.band()->currentText();
    } else if (field == m_bandMode.frequency()) {
        strLastFrequency = m_bandMode.frequency()->text();
    } else if (field == m_bandMode.mode()) {
        m_bandMode.subModes()->show();
        lblSubModes->show();
        // The sub modes follow the mode just left. SetDefaultFrequency comes after, as it may
        // refill both lists with another mode.
        m_bandMode.fillSubModeList();
        SetDefaultFrequency();
    }
    tmrCheckForData->start();
}

bool frmLogEntryDXCC::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (field == m_bandMode.band() || field == m_bandMode.frequency()) {
            // Both are remembered on entering either field, because an accepted frequency also
            // selects its band and a chosen band sets its frequency.
            strLastBand = m_bandMode.band()->currentText();
            strLastFrequency = m_bandMode.frequency()->text();
        } else if (field == m_bandMode.mode())
            strLastMode = m_bandMode.mode()->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        // Returning false lets the widget handle its own focus event as well.
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        leaveField(field, event, [this](QWidget* f) { return validateLeaving(f); }, [this](QWidget* f) { fieldLeft(f); });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if ((code >= Qt::Key_F2 && code <= Qt::Key_F8) || code == Qt::Key_Escape) {
            // Handled by the screen before the focused widget sees the key, so a combo or a box
            // cannot use it up.
            keyPressEvent(key);
            return true;
        }
        const QString text = key->text();
        if (text == QLatin1String("+")) {
            // "+" moves on along the entry.
            QWidget* next = field == txtCalls               ? static_cast<QWidget*>(txtMyRST)
                            : field == txtMyRST             ? static_cast<QWidget*>(txtHisRST)
                            : field == m_bandMode.mode()    ? static_cast<QWidget*>(m_bandMode.band())
                            : field == m_bandMode.band()    ? static_cast<QWidget*>(m_bandMode.frequency())
                                                            : nullptr;
            if (next)
                next->setFocus();
            // A plus sign is swallowed in each field, even where there is no next one, so it never
            // ends up as typed text.
            return true;
        }
        if (field == txtCalls && !text.isEmpty() && txtCalls->text().isEmpty()) {
            // Applies to the first character only: in an empty box "/" is refused and "W"
            // accepted, while after "W" a "/" gets through. Letters outside ASCII are refused too.
            // Backspace and other control keys are not printable and pass.
            const QChar c = text.at(0);
            if (c.isPrint() && !(c.isLetterOrNumber() && c.unicode() < 128))
                return true; // a call starts with a letter or a digit
        }
        if ((field == txtMyRST || field == txtHisRST) && !text.isEmpty() && text.at(0).isPrint()) {
            auto* box = static_cast<QLineEdit*>(field);
            // In a box holding "5" an "A" is refused, but with the whole text selected it is
            // accepted, because it replaces the text and becomes the first character again.
            if (!box->text().isEmpty() && !box->hasSelectedText() && !text.at(0).isDigit())
                return true; // after the first key only digits
        }
        if (field == txtDate && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && text != QLatin1String("/"))
            return true;
        if (field == txtTime && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && text != QLatin1String(":"))
            return true;
        if (field == m_bandMode.frequency() && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()
            && text != QLatin1String("."))
            return true;
        // The post button itself is left out so that its own handling of Enter stays in charge. On
        // other buttons Enter posts as well when posting is allowed.
        if ((code == Qt::Key_Return || code == Qt::Key_Enter) && field != cmdButtons.value(10)) {
            // Enter presses the default button, Post To Log, when it is offered.
            if (!cmdButtons[10]->isHidden()) {
                // Returning true afterwards keeps the key from also pressing the focused button or
                // reaching the window.
                cmdButtons_Click(10);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogEntryDXCC::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Escape starts the entry over and puts the cursor back in the call box.
        ClearFields();
        txtCalls->setFocus();
        return;
    }
    if (key >= Qt::Key_F2 && key <= Qt::Key_F8) {
        // Turns the key code into its number: F7 gives Key_F7 - Key_F1 + 1 = 7. The choice may
        // name a band, a mode or both, and a key with neither changes nothing.
        const FixedEntryRules::FunctionKeyChoice choice = FixedEntryRules::FunctionKey(key - Qt::Key_F1 + 1);
        if (choice.band.isEmpty() && choice.mode.isEmpty())
            return;
        if (!choice.band.isEmpty())
            selectText(m_bandMode.band(), choice.band);
        if (!choice.mode.isEmpty()) {
            // The reports are reset after the mode is selected, since their default depends on it.
            fillModes(choice.mode);
            SetDefaultRST();
        }
        // Comes after band and mode are both set, so that the favourite frequency is looked up for
        // the new choice.
        SetDefaultFrequency();
        CheckForData();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLogEntryDXCC::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first, so isAccepted below tells whether the window really
    // closes.
    QWidget::closeEvent(event);
    // A closed window needs no more checks; Form_Activate starts this timer again when the screen
    // comes back.
    tmrCheckForData->stop();
    tmrRealTimeClock->stop();
    if (event->isAccepted() && m_services.showScreen)
        m_services.showScreen(QStringLiteral("frmLogMenu"));
}
