// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-station screen's needs grids and Needs at a Glance: when they are built, which
// highlight each field change asks for, what a click on a grid opens. The grid contents, the
// highlighting and the band-by-mode table are the needs engine's (src/needs); this only drives
// them and shows the result.
#include "books/AwardBookState.h"
#include "books/AwardWindows.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsGrid.h"
#include "needs/NeedsGridBuilder.h"
#include "needs/NeedsGridHighlight.h"
#include "needs/NeedsState.h"
#include "needs/StateNeedList.h"
#include "needs/clsNeedsAtAGlance.h"
#include "needs/screens/NeedsAtAGlanceTable.h"
#include "needs/screens/NeedsGridView.h"
#include "needs/screens/frmStateBookNeededCounties.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A county combo counts as chosen only when its text is one of its entries.
qint64 chosenCountyId(const QComboBox* c)
{
    // An editable combo keeps its current index while the user types, so the index alone can point
    // at a county the text no longer names. Text that differs from the selected entry, or no
    // selection at all, gives 0, and callers take 0 as no county chosen.
    if (c->currentIndex() < 0 || c->itemText(c->currentIndex()) != c->currentText())
        return 0;
    return c->currentData().toLongLong();
}

// Two lines, as the padded caption wraps on the button.
constexpr int MaxNeedsGridHeight = 230;
// Each caption names what the next press of button 13 does, so it has to be changed together with
// the visibility of the frames.
const QString ShowGlance = QStringLiteral("Show\n'Needs At A Glance'");
const QString HideGlance = QStringLiteral("Hide\n'Needs At A Glance'");

} // namespace

// Must run once, after the layout has created the tables, labels, frames, buttons and timers used
// here. The grids and the highlighter are made before the connections because the handlers
// dereference them without a null check.
void frmLogEntryFixed::wireNeedsGrids()
{
    NeedsEngine& engine = NeedsState::of(m_session).engine();
    m_myNeeds = std::make_unique<NeedsGrid>(QLatin1String(NeedsGrid::UsersGridName));
    m_teamMateNeeds = std::make_unique<NeedsGrid>(QLatin1String(NeedsGrid::TeamMatesGridName));
    m_needsHighlight = std::make_unique<NeedsGridHighlight>(m_session, engine);
    for (QTableWidget* table : {msgMyNeedsGrid, msgTeamMateNeedsGrid}) {
        NeedsGridView::prepare(*table);
        // The title row and at least two books; the grid scrolls through more rather than
        // growing the screen past its window.
        table->setMinimumHeight(table->horizontalHeader()->minimumHeight() + 2 * table->verticalHeader()->defaultSectionSize()
                                + 2 * table->frameWidth());
        table->setMaximumHeight(MaxNeedsGridHeight);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The table is captured by value, so one handler serves both grids and can tell from the
        // pointer whose grid was clicked.
        connect(table, &QTableWidget::cellClicked, this, [this, table](int row, int column) { needsGridClicked(table, row, column); });
    }
    for (QLabel* note : {txtNoNeedsNote, txtNoNeedsNoteTM}) {
        QFont bold = note->font();
        bold.setBold(true);
        note->setFont(bold);
        note->setAlignment(Qt::AlignCenter);
        note->setFrameShape(QFrame::Box);
    }

    // The tables are made without a parent. Adding each one to its frame's layout hands it to that
    // frame, which then deletes it, so the plain pointers must not be deleted here.
    m_glanceCounty = new NeedsAtAGlanceTable(QStringLiteral("County"));
    m_glanceCountyLine = new NeedsAtAGlanceTable(QStringLiteral("CountyLine"));
    (new QVBoxLayout(fraNeedsAtAGlanceCounty))->addWidget(m_glanceCounty);
    (new QVBoxLayout(fraNeedsAtAGlanceCountyLine))->addWidget(m_glanceCountyLine);
    // The tables float over the header, which is as tall as they are, so they cover nothing
    // below it.
    for (QGroupBox* frame : {fraNeedsAtAGlanceCounty, fraNeedsAtAGlanceCountyLine}) {
        frame->layout()->setContentsMargins(4, 0, 4, 2);
        // The size hint is read only after the table and margins are in place. Taking the larger
        // value on each pass leaves the header fit for the taller of the two frames.
        fraHeader->setMinimumHeight(qMax(fraHeader->minimumHeight(), frame->sizeHint().height()));
    }
    cmdButtons[13]->setText(ShowGlance);
    // The button stays hidden until his county is left with a listed county in it; needsFieldLeft
    // shows it then.
    cmdButtons[13]->hide();

    // Every highlight is redone when the call-info timer fires after a build.
    connect(tmrGetCallInfoAndCheckNeeds, &QTimer::timeout, this, [this] {
        // The timer can fire without a grid build behind it, and then there is nothing to redo.
        // The flag is cleared before the checks run, so a request made while they run is kept for
        // the next tick.
        if (!blnWantNeedsCheck)
            return;
        blnWantNeedsCheck = false;
        runNeedsChecks();
    });

    // True while the program itself is filling, clearing or activating the entry, when a highlight
    // per changed field would be wasted work on a half-filled entry. The lambda is copied into the
    // handlers but reads the flags through this, so it sees their values at the time of the
    // signal.
    const auto quiet = [this] { return blnFilling || blnClearing || blnActivating; };
    connect(m_bandMode.band(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        HighlightNeedsNthTime();
        if (!m_txtCalls->text().isEmpty())
            HighlightNeedsByCall(false);
        HighlightNeedsByBand();
    });
    connect(m_bandMode.mode(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        HighlightNeedsNthTime();
        HighlightNeedsByMode();
        if (!m_txtCalls->text().isEmpty())
            HighlightNeedsByCall(false);
    });
    connect(m_mine.operation(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        if (!m_txtCalls->text().isEmpty())
            HighlightNeedsByCall(false);
        HighlightNeedsByOperation();
    });
    connect(m_his.operation(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        HighlightNeedsByOperation();
        if (!m_txtCalls->text().isEmpty())
            HighlightNeedsByCall(false);
    });
    connect(m_txtDate, &QLineEdit::textChanged, this, [this, quiet] {
        if (quiet())
            return;
        // A half-typed date reaches this branch on each keystroke, and only the Nth-time highlight
        // follows it. The call highlight waits for a full date and a visible grid; the visibility
        // test matters because HighlightNeedsByCall has none of its own.
        if (!entryDate()) {
            HighlightNeedsNthTime();
        } else if (msgMyNeedsGrid->isVisible()) {
            HighlightNeedsNthTime();
            HighlightNeedsByCall(false);
        }
    });
    connect(m_txtCalls, &QLineEdit::textChanged, this, [this] {
        // Call highlights belong to the call that was there before, so each edit removes them;
        // they return when the field is left. Only clearing is exempt here, so a call put in by
        // the program while filling the entry also drops the old ones.
        if (blnClearing || !m_myNeeds->hasRecords())
            return;
        m_needsHighlight->UnHighLightRows(*m_myNeeds, QStringLiteral("Call"));
        if (teamMateGridWanted())
            m_needsHighlight->UnHighLightRows(*m_teamMateNeeds, QStringLiteral("Call"));
        redrawNeedsGrids();
    });
    // The signal clicked comes from the user and not from setChecked, so ticking the box in code
    // does not start a highlight. The new state is passed on explicitly; other callers leave it
    // unset.
    connect(m_ckbBigRig, &QCheckBox::clicked, this, [this](bool on) { HighlightNeedsByCall(false, on); });
    connect(m_his.county(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        // What is on show belongs to the former county, so it is hidden at the first change of
        // text. The rebuild waits until the field is left, which avoids building for each letter
        // typed, and the flag stays set until that build has run.
        blnHisCountyChanged = true;
        msgMyNeedsGrid->hide();
        msgTeamMateNeedsGrid->hide();
        txtNoNeedsNote->hide();
        txtNoNeedsNoteTM->hide();
        fraNeedsAtAGlanceCounty->hide();
        fraNeedsAtAGlanceCountyLine->hide();
    });
    connect(m_his.countyLine(), &QComboBox::currentTextChanged, this, [this, quiet] {
        if (quiet())
            return;
        // Unlike his county, the county line is handled at once on a change, and again when the
        // field is left. AddCountyLineNeeds therefore has to stand being run twice for the same
        // line.
        AddCountyLineNeeds();
        if (chosenCountyId(m_his.countyLine()) > 0)
            drawNeedsAtAGlance(true);
    });
}

// Called with the field the user has just left. Fields not tested for here need no work on the
// needs grids.
void frmLogEntryFixed::needsFieldLeft(QWidget* field)
{
    if (field == m_txtCalls || field == m_txtDate) {
        HighlightNeedsByCall(false);
    } else if (field == m_his.county()) {
        // The build has to come first: the highlights below return early while the user's grid has
        // no records, and the QRP one also while it is hidden.
        BuildCountyNeedsGrids();
        if (chosenCountyId(m_his.county()) > 0) {
            drawNeedsAtAGlance(false);
            // The button offers the tables once there is a county to show them for.
            cmdButtons[13]->setText(HideGlance);
            cmdButtons[13]->show();
        } else {
            fraNeedsAtAGlanceCounty->hide();
            cmdButtons[13]->hide();
        }
        HighlightNeedsByCall(false);
        // The QRP highlight is asked for here because runNeedsChecks, which the timer starts
        // later, does not include it.
        HighlightNeedsQRP();
        ShowNeedsGridBalloon(msgMyNeedsGrid, *m_myNeeds);
        if (msgTeamMateNeedsGrid->isVisible())
            ShowNeedsGridBalloon(msgTeamMateNeedsGrid, *m_teamMateNeeds);
    } else if (field == m_his.countyLine()) {
        AddCountyLineNeeds();
        if (chosenCountyId(m_his.countyLine()) > 0)
            drawNeedsAtAGlance(true);
        else
            fraNeedsAtAGlanceCountyLine->hide();
        HighlightNeedsQRP();
        HighlightNeedsByCall(false);
    }
}

// Needs both a team mate's call and team logging switched on. BuildCountyNeedsGrids asks only for
// the call, so the team mate's grid can hold rows while this is false.
bool frmLogEntryFixed::teamMateGridWanted() const
{
    return !strTeamMateCall.isEmpty() && m_services.teamLoggingOn();
}

void frmLogEntryFixed::StartCallInfoTimer()
{
    // Starting a running QTimer begins its wait again, so builds in quick succession share one
    // round of checks. A county built at 0 ms and a county line added at 300 ms give a single
    // timeout at about 800 ms.
    tmrGetCallInfoAndCheckNeeds->start(500);
}

// The highlighters change the NeedsGrid objects and not the tables, so a change becomes visible
// only after this has been called. Both tables are redrawn each time, also when only one grid
// changed.
void frmLogEntryFixed::redrawNeedsGrids()
{
    const clsSettings& settings = m_session.userSettings();
    NeedsGridView::show(*msgMyNeedsGrid, *m_myNeeds, settings);
    NeedsGridView::show(*msgTeamMateNeedsGrid, *m_teamMateNeeds, settings);
    // Each grid no taller than its rows (up to a limit): the recent contacts below get the rest.
    for (QTableWidget* table : {msgMyNeedsGrid, msgTeamMateNeedsGrid}) {
        const int title = qMax(table->horizontalHeader()->minimumHeight(), table->horizontalHeader()->sizeHint().height());
        const int rows = table->rowCount() * table->verticalHeader()->defaultSectionSize();
        // With a 24 pixel title, 30 pixel rows and a 1 pixel frame, three rows give 24 + 90 + 2 =
        // 116, while ten give 326 and are held to 230, where the scroll bar takes over. The
        // minimum set in wireNeedsGrids must stay at or below 230, as qBound needs its lower bound
        // not to exceed the upper one.
        table->setMaximumHeight(qBound(table->minimumHeight(), title + rows + 2 * table->frameWidth(), MaxNeedsGridHeight));
    }
}

// Rebuilds both grids from nothing for the county now in the box. An empty box leaves everything
// as it is, without even placing the grids again.
void frmLogEntryFixed::BuildCountyNeedsGrids()
{
    if (m_his.county()->currentText().isEmpty())
        return;
    const qint64 countyId = chosenCountyId(m_his.county());
    // Typed text with no entry selected skips the build but still goes on to the placing and
    // showing below.
    if (countyId != 0 || m_his.county()->currentIndex() >= 0) {
        msgMyNeedsGrid->hide();
        msgTeamMateNeedsGrid->hide();
        NeedsEngine& engine = NeedsState::of(m_session).engine();
        // The engine belongs to the session and not to this screen, so it is told whose needs are
        // meant before the builder uses it.
        engine.setMyCall(m_session.currentCall());
        engine.setCallTM(strTeamMateCall);
        NeedsGridBuilder builder(m_session, engine);
        builder.CreateGridHeaders(*m_myNeeds, m_his.state()->currentText(), m_session.currentCall());
        builder.PopulateGrid(*m_myNeeds, QString::number(countyId), m_session.currentCall(), false);
        // The reset is done with or without a team mate, so that the grid does not keep the rows
        // of an earlier county once the team mate's call is gone.
        m_teamMateNeeds->reset(strTeamMateCall, m_his.state()->currentText());
        if (!strTeamMateCall.isEmpty()) {
            builder.CreateGridHeaders(*m_teamMateNeeds, m_his.state()->currentText(), strTeamMateCall);
            builder.PopulateGrid(*m_teamMateNeeds, QString::number(countyId), strTeamMateCall, false);
        }
        redrawNeedsGrids();
        blnHisCountyChanged = false;
        // The rows are new and carry no highlights yet. The flag and the timer together bring
        // them: the timer's handler does nothing unless the flag is set.
        blnWantNeedsCheck = true;
        StartCallInfoTimer();
    }
    PositionNeedGrids();
    if (!blnActivating)
        ShowNeedsGrids();
}

// Adds to the rows that BuildCountyNeedsGrids made, so it does nothing until the user's grid has
// records.
void frmLogEntryFixed::AddCountyLineNeeds()
{
    if (m_his.countyLine()->currentText().isEmpty() || !m_myNeeds->hasRecords())
        return;
    const qint64 lineId = chosenCountyId(m_his.countyLine());
    // Text that names no listed county line normally ends here. If his county has changed since
    // the last build, the method goes on, skips the filling and only places and shows the grids.
    if (!blnHisCountyChanged && lineId <= 0)
        return;
    if (lineId > 0) {
        NeedsEngine& engine = NeedsState::of(m_session).engine();
        NeedsGridBuilder builder(m_session, engine);
        // A new county line replaces the one shown before.
        NeedsGridBuilder::RemoveCountyLineRows(*m_myNeeds);
        // The earlier county line rows have to be gone by now. The same line comes through here on
        // the change and again on leaving the field, and its rows would otherwise appear twice.
        builder.PopulateGrid(*m_myNeeds, QString::number(lineId), m_session.currentCall(), true);
        if (teamMateGridWanted()) {
            NeedsGridBuilder::RemoveCountyLineRows(*m_teamMateNeeds);
            builder.PopulateGrid(*m_teamMateNeeds, QString::number(lineId), strTeamMateCall, true);
        }
        redrawNeedsGrids();
        blnWantNeedsCheck = true;
        StartCallInfoTimer();
    }
    PositionNeedGrids();
    if (!blnActivating)
        ShowNeedsGrids();
}

// --- Highlights: each acts on the user's grid, then, under team logging, on the team mate's ---

void frmLogEntryFixed::HighlightNeedsByCall(bool ClearGridByCalls, std::optional<bool> ActiveBigRig)
{
    // Unlike the other highlights this one does not ask whether the grid is visible, so callers
    // that care must test it themselves.
    if (!m_myNeeds->hasRecords() || m_txtCalls->text().isEmpty())
        return;
    const std::optional<QDate> date = entryDate();
    // Both notices are hidden first, so that one shown for the previous call does not stay when
    // the new call has none or the lookup fails.
    lblPolarisGemini->hide();
    lblPolarisGeminiTM->hide();
    // The stations' keys are brought up to date first, so the rules see what is typed now.
    lookUpCalls();
    try {
        // Without a valid date the notice is worked out for today in UTC. The highlight input
        // below still gets the empty date, so the rules can tell that none was entered.
        const QDate on = date.value_or(m_session.clock().nowUtc().date());
        CountyHunters::ShowPolarisOrGemini(m_session, *this, 1001, on);
        CountyHunters::ShowPolarisOrGemini(m_session, *this, 1002, on);
    } catch (const std::exception&) {
        // The Polaris and Gemini notice is a hint; the highlighting goes on without it.
    }
    CallHighlightInput input;
    input.formName = QLatin1String(FormName);
    input.logDate = date;
    input.band = m_bandMode.band()->currentText();
    input.mode = m_bandMode.mode()->currentText();
    input.key1 = str1stKeyCall;
    input.log1 = str1stLogCall;
    input.key2 = str2ndKeyCall;
    input.log2 = str2ndLogCall;
    // Either id is 0 when the box holds no listed county.
    input.myCountyId = chosenCountyId(m_mine.county());
    input.hisCountyId = chosenCountyId(m_his.county());
    input.hisOperation = m_his.operation()->currentText();
    // Set only when the Big Rig box was just clicked; otherwise it stays empty.
    input.bigRig = ActiveBigRig;
    m_needsHighlight->HighlightByCall(*m_myNeeds, ClearGridByCalls, input);
    if (teamMateGridWanted())
        m_needsHighlight->HighlightByCall(*m_teamMateNeeds, ClearGridByCalls, input);
    redrawNeedsGrids();
}

// Leaves at once while the grid is hidden, as it is between a change of his county and the
// rebuild. Nothing is lost by that, because the timer runs all these checks again after the build.
void frmLogEntryFixed::HighlightNeedsByBand()
{
    if (!m_myNeeds->hasRecords() || !msgMyNeedsGrid->isVisible())
        return;
    m_needsHighlight->HighlightBand(*m_myNeeds, m_bandMode.band()->currentText());
    if (teamMateGridWanted())
        m_needsHighlight->HighlightBand(*m_teamMateNeeds, m_bandMode.band()->currentText());
    redrawNeedsGrids();
}

void frmLogEntryFixed::HighlightNeedsByMode()
{
    if (!m_myNeeds->hasRecords() || !msgMyNeedsGrid->isVisible())
        return;
    // The mode highlight depends on the date as well, and gets an empty one while txtDate holds no
    // valid date.
    m_needsHighlight->HighlightMode(*m_myNeeds, m_bandMode.mode()->currentText(), entryDate());
    if (teamMateGridWanted())
        m_needsHighlight->HighlightMode(*m_teamMateNeeds, m_bandMode.mode()->currentText(), entryDate());
    redrawNeedsGrids();
}

// Takes both stations' operations together, which is why a change in either operation box leads
// here.
void frmLogEntryFixed::HighlightNeedsByOperation()
{
    if (!m_myNeeds->hasRecords() || !msgMyNeedsGrid->isVisible())
        return;
    const std::optional<QString> mine = isVisible() ? std::optional<QString>(m_mine.operation()->currentText()) : std::nullopt;
    m_needsHighlight->HighlightByOperation(*m_myNeeds, m_his.operation()->currentText(), mine);
    if (teamMateGridWanted())
        m_needsHighlight->HighlightByOperation(*m_teamMateNeeds, m_his.operation()->currentText(), mine);
    redrawNeedsGrids();
}

void frmLogEntryFixed::HighlightNeedsNthTime()
{
    if (!m_myNeeds->hasRecords() || !msgMyNeedsGrid->isVisible())
        return;
    const QString band = m_bandMode.band()->currentText();
    const QString mode = m_bandMode.mode()->currentText();
    AwardBookState& books = AwardBookState::of(m_session);
    // The date counts only where the current star book's filter takes the band and mode.
    const auto dateFor = [&](bool teamMate) -> std::optional<QDate> {
        QString book = (teamMate ? books.teamMateSeriesBooks() : books.currentSeriesBooks()).usaCa.awardName;
        const bool fits = teamMate ? MatchesTeamMateBookFilter(m_session, band, mode, book) : MatchesBookFilter(m_session, band, mode, book);
        // There are three outcomes: a fitting filter with a valid date gives that date, a fitting
        // filter without one gives an empty value, and a filter that does not fit gives 1 January
        // 1900. The last is a real date, so the highlighter can tell it from no date entered.
        return fits ? entryDate() : std::optional<QDate>(QDate(1900, 1, 1));
    };
    m_needsHighlight->HighLightNthTime(*m_myNeeds, band, mode, dateFor(false));
    if (!strTeamMateCall.isEmpty())
        m_needsHighlight->HighLightNthTime(*m_teamMateNeeds, band, mode, dateFor(true));
    redrawNeedsGrids();
}

void frmLogEntryFixed::HighlightNeedsQRP()
{
    if (!m_myNeeds->hasRecords() || !msgMyNeedsGrid->isVisible())
        return;
    // The state is read from the label's text, so the label has to be up to date before this is
    // called, and rewording it changes what the highlighter receives.
    m_needsHighlight->HighlightQRP(*m_myNeeds, lblQRPStatus->text());
    if (teamMateGridWanted())
        m_needsHighlight->HighlightQRP(*m_teamMateNeeds, lblQRPStatus->text());
    redrawNeedsGrids();
}

// The call highlight goes first because it also looks up the typed calls. The other four return
// early if the user's grid is hidden when the timer fires.
void frmLogEntryFixed::runNeedsChecks()
{
    HighlightNeedsByCall(false);
    HighlightNeedsByBand();
    HighlightNeedsByMode();
    HighlightNeedsByOperation();
    HighlightNeedsNthTime();
}

// Composes the tooltip afresh from the books now in the grid, so it has to follow the build. A
// grid with one '5 Mode' book and no 'Star XX' gets the title 'Viewing remaining needs or
// completed modes' and two lines of text.
void frmLogEntryFixed::ShowNeedsGridBalloon(QTableWidget* table, NeedsGrid& grid)
{
    if (!table->isVisible() || !grid.hasRecords())
        return;
    QString text = QStringLiteral("To view remaining Needed Counties, click on the cell in the State Needs column");
    QString title = QStringLiteral("Viewing remaining needs");
    for (const auto& record : grid.records()) {
        if (record->Book.contains(QLatin1String("5 Mode"), Qt::CaseInsensitive)) {
            text += QStringLiteral("\nTo view completed Modes, click on the '5 Mode' book");
            title += QStringLiteral(" or ") + QStringLiteral("completed modes");
        }
        if (record->Book.contains(QLatin1String("Star XX"), Qt::CaseInsensitive)) {
            text += QStringLiteral("\nTo view completed Stars, click on the 'Star XX' book");
            title += QStringLiteral(" or ") + QStringLiteral("completed Stars");
        }
    }
    // The text is escaped before its line breaks become tags; the other way round the tags would
    // be escaped too and show as plain text. Both values go in through one arg call, so a percent
    // sign in the title cannot be taken for a placeholder.
    table->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

void frmLogEntryFixed::needsGridClicked(QTableWidget* table, int tableRow, int column)
{
    NeedsGrid& grid = table == msgMyNeedsGrid ? *m_myNeeds : *m_teamMateNeeds;
    // Row 0 of the NeedsGrid holds the titles, which the table shows in its header instead, so the
    // two count one apart. With a grid rowCount of 4, table rows 0 to 2 stand for grid rows 1 to
    // 3.
    const int row = tableRow + 1;
    if (row < 1 || row >= grid.rowCount())
        return;
    // The lists must be for the station whose grid was clicked, so the call is chosen by the same
    // test as the grid.
    const QString call = table == msgMyNeedsGrid ? m_session.currentCall() : strTeamMateCall;
    const QString book = grid.text(row, NeedsGrid::ColBook);
    StateNeedList lists(m_session, NeedsState::of(m_session).engine());
    frmStateBookNeededCounties window(this);
    if (column == NeedsGrid::ColStateNeeds) {
        // The county cell begins with the two-letter state, so a cell starting with TX asks for
        // the needs of TX.
        const QString state = grid.text(row, NeedsGrid::ColCounty).left(2);
        window.setWindowTitle(StateNeedList::StateCaption(state, book));
        window.setRows(lists.PopulateListBox(book, state, call));
    } else if (column == NeedsGrid::ColBook && book.contains(QLatin1String("5 Mode"), Qt::CaseInsensitive)) {
        window.setWindowTitle(StateNeedList::FiveModeCaption(call));
        window.setRows(lists.PopulateCompleted5ModeModes(grid.text(row, NeedsGrid::ColCountyId).toLongLong(), call));
    } else if (column == NeedsGrid::ColBook && table == msgMyNeedsGrid && book.contains(QLatin1String("Star XX"), Qt::CaseInsensitive)) {
        // This list opens from the user's own grid only, hence the session's call in the caption.
        window.setWindowTitle(StateNeedList::StarXXCaption(m_session.currentCall()));
        window.setRows(lists.PopulateCompletedStarsStarXX(grid.text(row, NeedsGrid::ColCountyId).toLongLong(), call));
    } else {
        // A click on any other cell ends here, before the window has been shown.
        return;
    }
    window.centre();
    window.exec();
    // exec returns once the window is closed, and the cursor then goes back to the entry field in
    // use before the click. The pointer is null if no field has been recorded yet.
    if (ctlLastFocus)
        ctlLastFocus->setFocus();
}

// --- Needs at a Glance ---

void frmLogEntryFixed::drawNeedsAtAGlance(bool countyLine)
{
    QComboBox* county = countyLine ? m_his.countyLine() : m_his.county();
    QGroupBox* frame = countyLine ? fraNeedsAtAGlanceCountyLine : fraNeedsAtAGlanceCounty;
    const qint64 countyId = chosenCountyId(county);
    // Without a listed county the frame is hidden, so it cannot go on showing the table of the
    // county before.
    if (countyId <= 0) {
        frame->hide();
        return;
    }
    clsNeedsAtAGlance glance(m_session);
    (countyLine ? m_glanceCountyLine : m_glanceCounty)->draw(glance.GetBandVSMode(countyId));
    // A county line's text is used as it stands, while a county gets its state in front, as in
    // 'TX, Travis'.
    frame->setTitle(countyLine ? county->currentText() : m_his.state()->currentText() + QStringLiteral(", ") + county->currentText());
    frame->show();
    placeGlanceFrames();
}

// The county frame alone decides which way the button goes: if it is visible both frames are
// closed, otherwise each is drawn again for what is chosen now.
void frmLogEntryFixed::ToggleNeedsAtAGlance(int index)
{
    // With no county there is nothing to offer, so the button goes away as well. The method still
    // continues, and a county frame left open is closed below.
    if (m_his.county()->currentText().isEmpty()) {
        cmdButtons[index]->hide();
        fraNeedsAtAGlanceCountyLine->hide();
    }
    if (fraNeedsAtAGlanceCounty->isVisible()) {
        fraNeedsAtAGlanceCounty->hide();
        fraNeedsAtAGlanceCountyLine->hide();
        cmdButtons[index]->setText(ShowGlance);
        return;
    }
    if (chosenCountyId(m_his.county()) > 0) {
        drawNeedsAtAGlance(false);
        // Has to follow the drawing, which sets a title of its own with the state first.
        fraNeedsAtAGlanceCounty->setTitle(m_his.county()->currentText() + QStringLiteral(", ") + m_his.state()->currentText());
    }
    if (chosenCountyId(m_his.countyLine()) > 0)
        drawNeedsAtAGlance(true);
    else
        fraNeedsAtAGlanceCountyLine->hide();
    cmdButtons[index]->setText(HideGlance);
}
