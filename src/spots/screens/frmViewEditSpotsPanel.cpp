// SPDX-License-Identifier: GPL-3.0-or-later
// The spots screen's Edit Spot panel: the row click that opens it, its field handlers, the copy
// to the fixed-station screen, the remote-row hand-over and the two needs grids. The rules and
// the grids' contents are widget-free (EditSpotRules, SpotNeedsGrids); this wires them to the
// controls.
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/ScreenLookups.h"
#include "core/screens/clsPopulateCombo.h"
#include "directory/AwardTests.h"
#include "directory/CallResolution.h"
#include "logging/FixedEntryRules.h"
#include "qso/LoggingState.h"
#include "needs/NeedsGridHighlight.h"
#include "needs/clsNeedsAtAGlance.h"
#include "needs/screens/NeedsAtAGlanceTable.h"
#include "needs/screens/NeedsGridView.h"
#include "needs/screens/frmStateBookNeededCounties.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "core/TestTrace.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenSwitching.h"
#include "spots/EditSpotRules.h"
#include "spots/SpotNeedsGrids.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/screens/frmViewEditSpots.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// A combo counts as chosen only when its text is one of its entries.
bool chosen(const QComboBox* c)
{
    // An editable combo can keep its index while other text is typed over it, so the index alone
    // could point at an entry that is no longer shown. The handlers here read an entry's ID
    // through currentData() only after this test has passed; an empty list has index -1 and fails
    // it.
    return c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText();
}

// Timers and handlers of this same screen can run inside this call, so state they depend on, such
// as copyingToLog, has to be set before it.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

} // namespace

// The panel's widgets and the spot grid must already exist, because this only creates the helpers
// and timers and connects them.
void frmViewEditSpots::wireEditSpotPanel()
{
    // The handlers connected below use m_needGrids without a null check, so it is created before
    // the first connection.
    m_needGrids = std::make_unique<SpotNeedsGrids>(m_session);
    m_trace = std::make_unique<TestTrace>(m_session);
    m_tmrCheckDataCountyHunter = new QTimer(this);
    m_tmrCheckDataCountyHunter->setObjectName(QStringLiteral("tmrCheckDataCountyHunter"));
    // msgSpotGrid_Click starts this timer with start(1000), which replaces the 500 ms set here.
    m_tmrCheckDataCountyHunter->setInterval(500);
    connect(m_tmrCheckDataCountyHunter, &QTimer::timeout, this, &frmViewEditSpots::tmrCheckDataCountyHunter_Timer);
    m_tmrGetCallInfoAndCheckNeeds = new QTimer(this);
    m_tmrGetCallInfoAndCheckNeeds->setObjectName(QStringLiteral("tmrGetCallInfoAndCheckNeeds"));
    // As a single shot, each new start puts the pass off again, so a burst of field changes ends
    // in one highlighting pass.
    m_tmrGetCallInfoAndCheckNeeds->setSingleShot(true);
    connect(m_tmrGetCallInfoAndCheckNeeds, &QTimer::timeout, this, &frmViewEditSpots::tmrGetCallInfoAndCheckNeeds_Timer);

    // Table rows count from 0 and the click handlers from 1, so a click on the top row arrives as
    // 1. The two needs grids below follow the same rule.
    connect(m_msgSpotGrid, &QTableWidget::cellClicked, this, [this](int row, int) { msgSpotGrid_Click(row + 1); });
    connect(m_panel.msgMyNeedsGrid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { msgMyNeedsGrid_Click(row + 1, column); });
    connect(m_panel.msgTeamMateNeedsGrid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { msgTeamMateNeedsGrid_Click(row + 1, column); });

    auto* typeAhead = new ComboAutoComplete(m_session, this);
    for (QComboBox* c : {m_panel.cmbHisState, m_panel.cmbHisCounty, m_panel.cmbHisCountyLine, m_panel.cmbBand, m_panel.cmbMode,
                         m_panel.cmbOperationHis})
        typeAhead->attach(c);

    // The list handlers stay out of a row parse, which fills every list itself.
    const auto parsing = [this] { return m_blnParseRowInProcess; };

    // textEdited comes from typing and not from setText, so writing the normalised text back does
    // not enter this handler again. It does raise textChanged, so txtCalls_Change sees the
    // corrected text.
    connect(m_panel.txtCalls, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString calls = EditSpotRules::NormaliseCalls(typed);
        if (calls != typed) {
            // setText puts the cursor at the end; the old position is restored so that typing in
            // the middle of the text can go on.
            const int cursor = m_panel.txtCalls->cursorPosition();
            m_panel.txtCalls->setText(calls);
            m_panel.txtCalls->setCursorPosition(cursor);
        }
        // The length is that of the normalised text: three characters leave the highlighting as it
        // is, the fourth starts it. Shorter text is still looked at when the focus leaves the box.
        if (calls.size() > 3)
            HighlightNeedsByCalls(callsUnknown());
    });
    connect(m_panel.txtCalls, &QLineEdit::textChanged, this, [this] { txtCalls_Change(); });

    // Only a note is taken here. The county list is refilled in focusMoved when the focus leaves
    // the state box, not at each typed letter.
    connect(m_panel.cmbHisState, &QComboBox::currentTextChanged, this, [this, parsing] {
        if (!parsing())
            m_blnStateChanged = true;
    });
    connect(m_panel.cmbHisCounty, &QComboBox::currentTextChanged, this, [this, parsing] {
        if (parsing())
            return;
        m_blnCountyChanged = true;
        // The county-line entries belong to the county chosen before. Half-typed text keeps them,
        // since no other county has been chosen yet.
        if (chosen(m_panel.cmbHisCounty))
            m_panel.cmbHisCountyLine->clear();
        // While the typed text matches no entry, this call only hides the needs grids; they are
        // rebuilt once a county is chosen.
        PositionNeedGrids(false);
    });
    // activated fires on the user's own choice and stays silent while code fills or clears the
    // list.
    connect(m_panel.cmbHisCountyLine, &QComboBox::activated, this, [this, parsing] {
        if (!parsing() && !m_panel.cmbHisCountyLine->currentText().isEmpty())
            PositionNeedGrids(false);
        showCountyLineNeedsAtAGlance();
    });
    connect(m_panel.cmbOperationHis, &QComboBox::currentTextChanged, this, [this, parsing](const QString& text) {
        if (parsing())
            return;
        // The operation is stored in the session's shared web spot as well, so that code reading
        // the spot instead of the panel sees the user's change.
        SpotsState::of(m_session).objWebSpot().setOperationHis(text);
        HighlightNeedsByCalls(false);
    });
    // Because activated ignores changes made by code, a band that focusMoved sets from a typed
    // frequency does not come back here and put a default frequency over it.
    connect(m_panel.cmbBand, &QComboBox::activated, this, [this, parsing] {
        if (parsing())
            return;
        if (countyShown())
            PositionNeedGrids(false);
        SetDefaultFrequency(m_session, m_panel.cmbBand, m_panel.cmbMode, m_panel.txtFrequency);
    });
    connect(m_panel.cmbMode, &QComboBox::currentTextChanged, this, [this, parsing] {
        if (!parsing() && countyShown())
            PositionNeedGrids(false);
    });
    // The signal covers the whole application, so focusMoved is also called with other screens'
    // widgets and with null. It reacts only to the panel's own fields.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &frmViewEditSpots::focusMoved);
}

// Does the work of entering and leaving a field in one place: "now" resets the change notes, "old"
// selects the follow-up for the field just left. A row parse and a hidden panel are ignored,
// because focus then moves without the user having edited anything.
void frmViewEditSpots::focusMoved(QWidget* old, QWidget* now)
{
    if (m_blnParseRowInProcess || m_fraQSO->isHidden())
        return;
    // Clearing the note on entry makes it cover one visit only, so passing through the state box
    // without a change keeps the county list and the county already chosen.
    if (now == m_panel.cmbHisState)
        m_blnStateChanged = false;
    if (now == m_panel.cmbHisCounty)
        m_blnCountyChanged = false;

    if (old == m_panel.txtCalls) {
        if (!SpotsState::of(m_session).copyingToLog())
            HighlightNeedsByCalls(callsUnknown());
    } else if (old == m_panel.cmbHisState) {
        // A new state offers its own counties, none chosen yet.
        if (m_blnStateChanged && chosen(m_panel.cmbHisState)) {
            clsPopulateCombo fill(m_session);
            QString none;
            fill.County(m_panel.cmbHisCounty, m_panel.cmbHisState->currentText(), none);
            // The list now holds a state's counties, so CopySpotToFixedEntry must no longer treat
            // its entries as an independent city's.
            m_blnCityCountyList = false;
            // Leaves the user to choose, as the first county would otherwise stand there as if it
            // had been picked.
            m_panel.cmbHisCounty->setCurrentIndex(-1);
            m_panel.cmbHisCountyLine->clear();
        }
    } else if (old == m_panel.cmbHisCounty) {
        // The county-line box comes back only for a county that was changed during this visit, is
        // one of the entries and is not "None".
        m_panel.cmbHisCountyLine->hide();
        if (m_blnCountyChanged && chosen(m_panel.cmbHisCounty)
            && m_panel.cmbHisCounty->currentText().compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
            clsPopulateCombo fill(m_session);
            QString none;
            fill.CountyLine(m_panel.cmbHisCountyLine, m_panel.cmbHisCounty->currentData().toLongLong(), none);
            // With no entry chosen, PositionNeedGrids passes 0 as the line's county ID, which
            // stands for no county line.
            m_panel.cmbHisCountyLine->setCurrentIndex(-1);
            m_panel.cmbHisCountyLine->show();
        }
        if (countyShown())
            PositionNeedGrids(false);
    } else if (old == m_panel.cmbHisCountyLine) {
        if (!m_panel.cmbHisCountyLine->currentText().isEmpty())
            PositionNeedGrids(false);
        // Both frames are hidden first; the call that follows brings back only the county line's
        // frame, and only if one of its entries is chosen.
        m_panel.fraNeedsAtAGlanceCounty->hide();
        m_panel.fraNeedsAtAGlanceCountyLine->hide();
        showCountyLineNeedsAtAGlance();
    } else if (old == m_panel.txtFrequency) {
        // SetBandFromFrequency works on a copy, and the text in the box is not written back.
        QString frequency = m_panel.txtFrequency->text();
        SetBandFromFrequency(frequency, m_panel.cmbBand);
    }
}

// Returns without touching the frame when no county line is chosen; a caller that wants the old
// table gone has to hide it first.
void frmViewEditSpots::showCountyLineNeedsAtAGlance()
{
    QComboBox* line = m_panel.cmbHisCountyLine;
    if (!chosen(line))
        return;
    m_panel.tblNeedsAtAGlanceCountyLine->draw(clsNeedsAtAGlance(m_session).GetBandVSMode(line->currentData().toLongLong()));
    m_panel.fraNeedsAtAGlanceCountyLine->setTitle(line->currentText());
    m_panel.fraNeedsAtAGlanceCountyLine->show();
}

// Runs for text set by code as well as typed text, hence the checks for a copy to the log or a row
// parse under way. The call data is looked up first, since the highlighting input below is taken
// from m_panel.calls.
void frmViewEditSpots::txtCalls_Change()
{
    SpotsState& state = SpotsState::of(m_session);
    if (state.copyingToLog() || m_blnParseRowInProcess || m_panel.txtCalls->text().isEmpty())
        return;
    // A date that cannot be read becomes 1 January 1900 here, whereas HighlightNeedsByCalls falls
    // back on today's UTC date.
    CountyHunters::GetCallData(m_session, m_panel.calls, std::nullopt, panelDate().value_or(QDate(1900, 1, 1)));
    if (!chosen(m_panel.cmbHisCounty))
        return;
    if (callsUnknown()) {
        // A hidden grid is also the sign on which tmrCheckDataCountyHunter_Timer builds the grids
        // again, provided the required fields are filled.
        m_panel.msgMyNeedsGrid->hide();
    } else if (teamMateWanted()) {
        m_needGrids->HighlightByCallTeamMate(callHighlightInput());
        redrawNeedsGrids();
    }
}

// Judges by the names label, not by the calls box: an empty label, or one containing "No Call" or
// "New Callx" in any letter case, counts as unknown. Callers pass the result on as the request to
// clear the grid's highlighting by calls.
bool frmViewEditSpots::callsUnknown() const
{
    const QString names = m_panel.lblSpotNames->text();
    return names.isEmpty() || names.contains(QLatin1String("No Call"), Qt::CaseInsensitive)
        || names.contains(QLatin1String("New Callx"), Qt::CaseInsensitive);
}

// Weaker than chosen(): half-typed text or "None" also counts. PositionNeedGrids makes the
// stricter test itself.
bool frmViewEditSpots::countyShown() const
{
    return !m_panel.cmbHisCounty->currentText().isEmpty();
}

// Needs both a team mate's call and Team Logging switched on; a service that was not supplied
// counts as off.
bool frmViewEditSpots::teamMateWanted() const
{
    return !m_session.teamMateCall().isEmpty() && m_services.teamLogging && m_services.teamLogging();
}

// Empty when the date text gives no date. Each caller decides what that means, and some pass the
// empty value on.
std::optional<QDate> frmViewEditSpots::panelDate() const
{
    return FixedEntryRules::EntryDate(m_session, m_panel.txtDate->text());
}

// Takes one snapshot of the panel for the highlighting by calls. The key and log calls come from
// m_panel.calls, so they are those of the last lookup and not necessarily the text now in the box.
CallHighlightInput frmViewEditSpots::callHighlightInput() const
{
    CallHighlightInput input;
    input.formName = QLatin1String(FormName);
    input.logDate = panelDate();
    input.band = m_panel.cmbBand->currentText();
    input.mode = m_panel.cmbMode->currentText();
    input.key1 = m_panel.calls.str1stKeyCall;
    input.log1 = m_panel.calls.str1stLogCall;
    input.key2 = m_panel.calls.str2ndKeyCall;
    input.log2 = m_panel.calls.str2ndLogCall;
    // An ID of 0 means that no county of the list is chosen.
    input.hisCountyId = chosen(m_panel.cmbHisCounty) ? m_panel.cmbHisCounty->currentData().toLongLong() : 0;
    input.hisOperation = m_panel.cmbOperationHis->currentText();
    return input;
}

// ---- Row click, panel, copy and the remote hand-over

void frmViewEditSpots::msgSpotGrid_Click(int intRow)
{
    // Rows past the end are refused as well, so the cell reads that follow stay inside the grid.
    if (intRow < 1 || intRow > m_msgSpotGrid->rowCount())
        return;
    // Kept counting from 1, because CopySpotToFixedEntry needs the row again after the grid has
    // been hidden.
    m_intClickedRow = intRow;
    // Filling the panel's lists raises the same signals as the user's edits. The flag makes those
    // handlers stand aside, and it has to be cleared on both ways out of this function.
    m_blnParseRowInProcess = true;
    // Stopped so that the field check cannot judge a half-filled panel. The remote branch leaves
    // it stopped, as no panel opens there.
    m_tmrCheckDataCountyHunter->stop();
    m_fraFunction->hide();
    m_fraReturn->hide();
    hideNeedsGrids();

    // A remote row skips the panel: its cells are read into the copy spot first, and only then is
    // it handed over to the entry screen.
    if (SpotsState::of(m_session).blnRemoteSpotSession()) {
        TakeRemoteSpotRow(intRow);
        m_msgSpotGrid->hide();
        HandOverRemoteSpot();
        m_blnParseRowInProcess = false;
        return;
    }
    ParseSpotRow(intRow);
    ShowEditSpotPanel();
    m_fraMiddle->show();

    // Focus and message wait for a visible screen; otherwise the message stays pending for a later
    // click.
    if (isVisible()) {
        EditSpotRules::FieldTexts f;
        f.calls = m_panel.txtCalls->text();
        f.state = m_panel.cmbHisState->currentText();
        f.county = m_panel.cmbHisCounty->currentText();
        f.countyLine = m_panel.cmbHisCountyLine->currentText();
        // Lets the rule tell an empty county-line box from one that is not on the panel, which
        // could not take the focus.
        f.countyLineShown = !m_panel.cmbHisCountyLine->isHidden();
        f.band = m_panel.cmbBand->currentText();
        f.frequency = m_panel.txtFrequency->text();
        f.mode = m_panel.cmbMode->currentText();
        f.operationHis = m_panel.cmbOperationHis->currentText();
        const QHash<EditSpotRules::Field, QWidget*> fields{
            {EditSpotRules::Field::Calls, m_panel.txtCalls},       {EditSpotRules::Field::State, m_panel.cmbHisState},
            {EditSpotRules::Field::County, m_panel.cmbHisCounty},   {EditSpotRules::Field::CountyLine, m_panel.cmbHisCountyLine},
            {EditSpotRules::Field::Band, m_panel.cmbBand},          {EditSpotRules::Field::Frequency, m_panel.txtFrequency},
            {EditSpotRules::Field::Mode, m_panel.cmbMode},          {EditSpotRules::Field::OperationHis, m_panel.cmbOperationHis}};
        // A field without an entry in the table gives null, so the focus stays where it is.
        if (QWidget* first = fields.value(EditSpotRules::FirstEmptyField(f)))
            first->setFocus();
        if (!m_strPendingMessage.isEmpty()) {
            // The message is copied and cleared before the prompt opens, so that nothing running
            // meanwhile can show it a second time.
            const QString message = m_strPendingMessage;
            m_strPendingMessage.clear();
            m_session.prompt().tell(m_session.appTitle(), message, Prompt::Icon::Exclamation);
        }
    }
    MarkDefaultButton(this, cmdButtons(32)->text(), m_session.userSettings());
    // Cleared only after the focus has been set, so focusMoved has ignored that move too.
    m_blnParseRowInProcess = false;
    // The first check comes after one second. It finds the needs grid still hidden and, if the
    // required fields are filled, builds the grids.
    m_tmrCheckDataCountyHunter->start(1000);
    letEventsRun();
}

// Leaves both needs grids and their notes hidden, so a caller that wants them must show them
// afterwards.
void frmViewEditSpots::ShowEditSpotPanel()
{
    // The layout puts the panel where the spot grid stands and the buttons centred under it.
    m_fraQSO->show();
    m_msgSpotGrid->hide();
    hideNeedsGrids();
}

void frmViewEditSpots::CopySpotToFixedEntry()
{
    SpotsState& state = SpotsState::of(m_session);
    // Set before any events run: from here on txtCalls_Change and PositionNeedGrids return at
    // once, so hiding the panel cannot start new needs work. The flag is still set when this
    // function ends.
    state.setCopyingToLog(true);
    LoggingState::of(m_session).spotHandOver().spotCopy = true;
    letEventsRun();
    m_fraQSO->hide();
    m_fraDisplay->hide();
    m_tmrCheckDataCountyHunter->stop();

    EditSpotRules::PanelValues v;
    // The spot's ID is read from column 11 of the hidden grid; clicked row 3 is table row 2. A
    // missing cell leaves the ID empty.
    if (const QTableWidgetItem* id = m_msgSpotGrid->item(m_intClickedRow - 1, 11))
        v.spotId = id->text();
    v.calls = m_panel.txtCalls->text();
    v.state = m_panel.cmbHisState->currentText();
    v.countyItem = m_panel.cmbHisCounty->currentText();
    v.countyChosen = chosen(m_panel.cmbHisCounty);
    // Typed text that matches no entry goes over as text with ID 0, never with the ID of an entry
    // chosen earlier.
    v.countyId = v.countyChosen ? m_panel.cmbHisCounty->currentData().toLongLong() : 0;
    // Only the city's own list names its counties with their state; a county chosen from a
    // state's list after a city spot must not be cut.
    v.independentCity = state.objWebSpot().IndependentCityID() >= 1 && m_blnCityCountyList;
    v.countyLine = m_panel.cmbHisCountyLine->currentText();
    v.band = m_panel.cmbBand->currentText();
    v.mode = m_panel.cmbMode->currentText();
    v.subModeShown = !m_panel.cmbSubMode->isHidden();
    v.subMode = m_panel.cmbSubMode->currentText();
    v.frequency = m_panel.txtFrequency->text();
    v.operationHis = m_panel.cmbOperationHis->currentText();
    // The shared copy spot is filled first, because the entry screen's record on the next line is
    // made from it. Both must be ready before showScreen, as the entry screen may read them when
    // it opens.
    EditSpotRules::FillCopySpot(state.objCopySpot(), v);
    LoggingState::of(m_session).spotHandOver().spot = EditSpotRules::ForEntryScreen(state.objCopySpot());
    letEventsRun();

    // Only a web run uses this countdown: it starts again from the full refresh time with a tick
    // each second. A remote session is read by its own timer.
    if (!state.blnRemoteSpotSession()) {
        m_tmrRefresh->start(1000);
        m_countdown = m_session.userSettings().SpotRefreshTime();
    }
    // The spots screen stays open behind the entry screen, its run counting down.
    if (m_services.showScreen)
        m_services.showScreen(QStringLiteral("frmLogEntryFixed"));
}

void frmViewEditSpots::TakeRemoteSpotRow(int intRow)
{
    QStringList row;
    // A missing cell still adds an empty text, so that each list position keeps matching its
    // column.
    for (int col = 0; col < m_msgSpotGrid->columnCount(); ++col) {
        const QTableWidgetItem* item = m_msgSpotGrid->item(intRow - 1, col);
        row << (item ? item->text() : QString());
    }
    EditSpotRules::TakeRemoteSpotRow(SpotsState::of(m_session).objCopySpot(), row);
}

// Expects TakeRemoteSpotRow to have filled the copy spot already. Unlike CopySpotToFixedEntry it
// hides this screen at the end.
void frmViewEditSpots::HandOverRemoteSpot()
{
    SpotsState& state = SpotsState::of(m_session);
    state.setCopyingToLog(true);
    LoggingState::of(m_session).spotHandOver().spotCopy = true;
    letEventsRun();
    // Both marks are set before ForEntryScreen makes its record from the copy spot, since the
    // record is not made again afterwards.
    state.objCopySpot().setSpotPosted(false);
    state.objCopySpot().setCopySpots(true);
    LoggingState::of(m_session).spotHandOver().spot = EditSpotRules::ForEntryScreen(state.objCopySpot());
    if (m_services.showScreen)
        m_services.showScreen(QStringLiteral("frmLogEntryFixed"));
    hide();
}

// ---- Needs grids

void frmViewEditSpots::hideNeedsGrids()
{
    for (QWidget* w : {static_cast<QWidget*>(m_panel.msgMyNeedsGrid), static_cast<QWidget*>(m_panel.msgTeamMateNeedsGrid),
                       static_cast<QWidget*>(m_panel.txtNoNeedsNote), static_cast<QWidget*>(m_panel.txtNoNeedsNoteTM)})
        w->hide();
}

void frmViewEditSpots::redrawNeedsGrids()
{
    const clsSettings& settings = m_session.userSettings();
    NeedsGridView::show(*m_panel.msgMyNeedsGrid, m_needGrids->mine(), settings);
    NeedsGridView::show(*m_panel.msgTeamMateNeedsGrid, m_needGrids->mates(), settings);
    // As tall as the title and rows, so no empty room is left below a grid that scrolls.
    for (QTableWidget* grid : {m_panel.msgMyNeedsGrid, m_panel.msgTeamMateNeedsGrid}) {
        const QHeaderView* title = grid->horizontalHeader();
        // Two frame widths, the title and the sum of the row heights. With a frame of 1, a title
        // of 25 and ten rows of 20 this gives 2 + 25 + 200 = 227. The grid's minimum height wins
        // when it is larger, as with few or no rows.
        const int needed = 2 * grid->frameWidth() + std::max(title->sizeHint().height(), title->minimumHeight()) + grid->verticalHeader()->length();
        grid->setMaximumHeight(std::max(needed, grid->minimumHeight()));
    }
}

// The argument is not used. Whether the team mate's grid shows depends on the county line and the
// Team Logging setting.
void frmViewEditSpots::PositionNeedGrids(bool)
{
    if (SpotsState::of(m_session).copyingToLog())
        return;
    // Hiding comes before the county test, so that text matching no county does not leave the
    // former county's grids on the screen.
    hideNeedsGrids();
    if (!chosen(m_panel.cmbHisCounty) || !isVisible())
        return;

    SpotNeedsGrids::Place place;
    place.state = m_panel.cmbHisState->currentText();
    place.countyId = m_panel.cmbHisCounty->currentData().toLongLong();
    place.lineCountyId = chosen(m_panel.cmbHisCountyLine) ? m_panel.cmbHisCountyLine->currentData().toLongLong() : 0;
    place.myCall = m_session.currentCall();
    place.mateCall = m_session.teamMateCall();
    place.teamLogging = m_services.teamLogging && m_services.teamLogging();
    m_panel.lblTest->setText(QStringLiteral("From cluster\nA %1\nB %2")
                                 .arg(SpotsState::of(m_session).objWebSpot().County(), m_panel.cmbHisCounty->currentText()));
    // The order matters: the records are rebuilt, ShowEditSpotPanel hides the grids, the new rows
    // are drawn, and only then is the user's grid shown.
    m_needGrids->Rebuild(place);
    ShowEditSpotPanel();
    redrawNeedsGrids();
    m_panel.msgMyNeedsGrid->show();
    // The team mate's grid waits for ShowNeedsGridsOrNotes, unless a county line was added to it.
    m_panel.msgTeamMateNeedsGrid->setVisible(place.lineCountyId > 0 && m_needGrids->teamMateWanted());
    // The highlighting follows half a second later in tmrGetCallInfoAndCheckNeeds_Timer, so the
    // rebuilt rows can appear first.
    StartCallInfoTimer();
}

// Starting a running timer begins its 500 ms again, so several rebuilds in quick succession share
// one pass.
void frmViewEditSpots::StartCallInfoTimer()
{
    m_tmrGetCallInfoAndCheckNeeds->start(500);
}

void frmViewEditSpots::ShowNeedsGridsOrNotes()
{
    const QString where = EditSpotRules::NoNeedsNote(m_panel.cmbHisCounty->currentText(), m_panel.cmbHisState->currentText());
    const QString locked = QStringLiteral("QLabel { background-color: %1; }")
                               .arg(ColorApplier::ToQColor(m_session.userSettings().InputBoxLockedBackColor()).name());
    // The grid is shown even without rows, and the note then says that nothing is needed. Keeping
    // the grid visible also stops tmrCheckDataCountyHunter_Timer from rebuilding it at every tick.
    const auto showOne = [&](QTableWidget* grid, QLabel* note, bool users) {
        grid->show();
        const bool empty = grid->rowCount() == 0;
        note->setText(where);
        note->setStyleSheet(locked);
        note->setVisible(empty);
        if (!empty)
            SetNeedsGridToolTip(grid, users);
    };
    showOne(m_panel.msgMyNeedsGrid, m_panel.txtNoNeedsNote, true);
    // Without a team mate's call, the grid and note are hidden. With a call but Team Logging off,
    // they are left as they stand.
    if (m_session.teamMateCall().isEmpty()) {
        m_panel.msgTeamMateNeedsGrid->hide();
        m_panel.txtNoNeedsNoteTM->hide();
        return;
    }
    if (!teamMateWanted())
        return;
    showOne(m_panel.msgTeamMateNeedsGrid, m_panel.txtNoNeedsNoteTM, false);
}

void frmViewEditSpots::SetNeedsGridToolTip(QTableWidget* grid, bool users)
{
    if (grid->isHidden())
        return;
    const auto [title, text] = SpotNeedsGrids::ToolTip(users ? m_needGrids->mine() : m_needGrids->mates());
    // The text is escaped before its line breaks become tags; the other way round, the tags
    // themselves would be escaped and shown as text.
    grid->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

void frmViewEditSpots::tmrCheckDataCountyHunter_Timer()
{
    if (m_blnParseRowInProcess)
        return;
    // The county line is left out of this set, as the copy button does not wait for it.
    EditSpotRules::FieldTexts f;
    f.calls = m_panel.txtCalls->text();
    f.state = m_panel.cmbHisState->currentText();
    f.county = m_panel.cmbHisCounty->currentText();
    f.band = m_panel.cmbBand->currentText();
    f.mode = m_panel.cmbMode->currentText();
    f.frequency = m_panel.txtFrequency->text();
    f.operationHis = m_panel.cmbOperationHis->currentText();
    if (!m_fraQSO->isHidden() && EditSpotRules::RequiredFieldsFilled(f)) {
        cmdButtons(32)->show();
        m_panel.lblGridNote->show();
        m_panel.lblNeedsInfo->hide();
        // The hidden grid serves as the sign that the grids are due. Once it shows, later ticks
        // leave the grids alone and keep their highlighting.
        if (m_panel.msgMyNeedsGrid->isHidden()) {
            PositionNeedGrids(false);
            ShowNeedsGridsOrNotes();
        }
    } else {
        cmdButtons(32)->hide();
        hideNeedsGrids();
        m_panel.lblGridNote->hide();
        m_panel.lblNeedsInfo->show();
    }
    // Blanks the countdown and highlight texts during a web run when the panel is open or button
    // 17 is hidden, but only while button 10 shows. The refresh timer itself runs on.
    if (m_blnRefreshInProgress && (!m_fraQSO->isHidden() || cmdButtons(17)->isHidden()) && !cmdButtons(10)->isHidden()) {
        m_lblTimeToNextSpotRefresh->clear();
        m_lblHighlight->clear();
    }
}

void frmViewEditSpots::tmrGetCallInfoAndCheckNeeds_Timer()
{
    HighlightNeedsByCalls(callsUnknown());
    HighlightNeedsByBand();
    HighlightNeedsByMode();
    HighlightNeedsByNthTime();
    HighlightNeedsByOperation();
    // The timer has already ended when it was the one that called. When called directly, this
    // cancels a pass still waiting, which would only repeat the work.
    m_tmrGetCallInfoAndCheckNeeds->stop();
}

void frmViewEditSpots::HighlightNeedsByCalls(bool ClearGridByCalls)
{
    if (!m_needGrids->mine().hasRecords())
        return;
    // Without a readable panel date, today's UTC date is used for the notices. The highlighting
    // input below carries the panel's own date, which may be empty.
    const QDate date = panelDate().value_or(m_session.clock().nowUtc().date());
    try {
        // An exception from the first call skips the second as well.
        CountyHunters::ShowPolarisOrGemini(m_session, m_panel.calls, 1001, date);
        CountyHunters::ShowPolarisOrGemini(m_session, m_panel.calls, 1002, date);
    } catch (const std::exception&) {
        // The Polaris and Gemini notice is a hint; the highlighting goes on without it.
    }
    m_panel.lblPolarisGemini->setText(QStringLiteral("Polaris - 1 Star - ") + m_session.currentCall());
    m_panel.lblPolarisGeminiTM->setText(QStringLiteral("Gemini - 2 Stars - ") + m_session.currentCall());
    // During a web refresh the records are highlighted even while the grid is hidden, so that a
    // spot's needs can be worked out without opening the panel.
    if (m_blnRefreshInProgress || !m_panel.msgMyNeedsGrid->isHidden()) {
        m_needGrids->HighlightByCall(ClearGridByCalls, callHighlightInput());
        redrawNeedsGrids();
    }
}

void frmViewEditSpots::HighlightNeedsByBand()
{
    if (!m_blnRefreshInProgress && m_panel.msgMyNeedsGrid->isHidden())
        return;
    m_needGrids->HighlightBand(m_panel.cmbBand->currentText());
    redrawNeedsGrids();
}

void frmViewEditSpots::HighlightNeedsByMode()
{
    if (m_panel.msgMyNeedsGrid->isHidden())
        return;
    m_needGrids->HighlightMode(m_panel.cmbMode->currentText(), panelDate());
    redrawNeedsGrids();
}

void frmViewEditSpots::HighlightNeedsByNthTime()
{
    if (!m_blnRefreshInProgress && m_panel.msgMyNeedsGrid->isHidden())
        return;
    // Band, mode and date go in together, so a change to one of them calls for this pass again.
    m_needGrids->HighlightNthTime(m_panel.cmbBand->currentText(), m_panel.cmbMode->currentText(), panelDate());
    redrawNeedsGrids();
}

void frmViewEditSpots::HighlightNeedsByOperation()
{
    if (!m_blnRefreshInProgress && m_panel.msgMyNeedsGrid->isHidden())
        return;
    m_needGrids->HighlightOperation(m_panel.cmbOperationHis->currentText());
    redrawNeedsGrids();
}

void frmViewEditSpots::showNeedList(bool users, int row, int column)
{
    // A click with nothing to list gives no value, and no window opens.
    const std::optional<SpotNeedsGrids::NeedList> list = m_needGrids->Click(users, row, column);
    if (!list)
        return;
    frmStateBookNeededCounties window(this);
    window.setWindowTitle(list->caption);
    window.setRows(list->rows);
    window.centre();
    // exec() returns only when the user closes the window, so callers go on after that.
    window.exec();
}

void frmViewEditSpots::msgMyNeedsGrid_Click(int row, int column)
{
    showNeedList(true, row, column);
}

void frmViewEditSpots::msgTeamMateNeedsGrid_Click(int row, int column)
{
    showNeedList(false, row, column);
    // Runs once the list window is closed and puts the focus on the copy button, if the required
    // fields have brought it up.
    if (!cmdButtons(32)->isHidden())
        cmdButtons(32)->setFocus();
}

void frmViewEditSpots::PrintClass(bool blnFirst, const QString& strSubroutine)
{
    if (!m_session.testMode())
        return;
    const QStringList lines = m_needGrids->PrintClassLines();
    // Only the first line can start a new trace and carry the subroutine's name. Of three lines,
    // the second and third go out with false and an empty name; with no lines nothing is written.
    for (int i = 0; i < lines.size(); ++i)
        m_trace->WriteTestTrace(i == 0 && blnFirst, i == 0 ? strSubroutine : QString(), lines[i]);
}
