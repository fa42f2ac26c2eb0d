// SPDX-License-Identifier: GPL-3.0-or-later
// The spots screen's remote spot database source: reads on a worker thread, the remote grid and
// its need marks.
#include "spots/screens/frmViewEditSpots.h"

#include "core/Session.h"
#include "platform/SoundPlayer.h"
#include "spots/ClusterClient.h"
#include "spots/ClusterTraceFile.h"
#include "spots/RemoteSpotLink.h"
#include "spots/WebSpotGrid.h"
#include "spots/colSpots.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "spots/RemoteSpotPoll.h"
#include "spots/RemoteSpotSettings.h"
#include "spots/SpotPostRules.h"
#include "spots/SpotPages.h"
#include "spots/SpotRowParser.h"
#include "core/clsCheckValue.h"
#include "core/screens/clsPopulateCombo.h"
#include "platform/Prompt.h"
#include "platform/Clock.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotSound.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "widgets/ScreenSwitching.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// There are 1440 twips to the inch, so at 96 pixels per inch one pixel is 15 twips. The division
// is done in whole numbers: 1400 twips give 93 pixels.
constexpr int TwipsPerPixel = 15;

// One column of the remote grid. A width of 0 does not mean narrow: SetupRemoteSpotGrid hides such
// a column but keeps its place in the numbering.
struct RemoteColumn
{
    QString title;
    int widthTwips;
};

} // namespace

// Enters the remote source. The cluster is started in either case, then the settings decide: a
// usable reader account leads to the first read, a cluster address without one leaves the grid to
// the cluster. With neither set, ReadRemoteSpots still runs, and its settings check tells the user
// what is missing.
void frmViewEditSpots::StartRemoteSpotSession()
{
    m_fraFunction->hide();
    m_tmrRefresh->stop();
    SpotsState::of(m_session).setSpotSiteName({});
    m_remotePoll->startSession();
    m_lbxCannotParseCounty->hide();
    m_lbxIndicatesNeed->hide();
    m_lblTimeToNextSpotRefresh->hide();
    m_lblHighlight->clear();
    m_tmrCheckPostData->start(1000);
    // Set before startCluster, because clusterSpotsReceived looks at this flag to decide whether
    // cluster spots go to the grid or to the status bar.
    m_remoteDatabaseInUse = RemoteSpotSettings::reader(m_session.settings()).usable();
    startCluster();
    if (!m_remoteDatabaseInUse && RemoteSpotSettings::cluster(m_session.settings()).isSet()) {
        // Only the cluster: its spots fill the grid.
        ShowSourceButtons(false, false, false, true);
        m_fraFunction->show();
        return;
    }
    ReadRemoteSpots();
}

// Shows a line of text, either for two seconds or until something replaces or hides it. The
// lasting kind must stop the timer, or a countdown left over from an earlier short message would
// hide it too soon.
void frmViewEditSpots::showMessage(const QString& text, bool forTwoSeconds)
{
    m_lblMessage->setText(text);
    m_lblMessage->show();
    if (forTwoSeconds)
        m_tmrMessage->start(2000);
    else
        m_tmrMessage->stop();
}

void frmViewEditSpots::tmrMessage_Timer()
{
    // A QTimer repeats unless told otherwise, so it is stopped here to fire once for each short
    // message.
    m_tmrMessage->stop();
    m_lblMessage->hide();
}

// Starts one read and returns at once; the rows or the error are dealt with in remoteReadFinished.
// Callers need not check whether the link is free.
void frmViewEditSpots::ReadRemoteSpots()
{
    // A read still under way: this tick is skipped, the next read comes when it ends.
    if (m_remoteLink->busy())
        return;
    ShowSourceButtons(false, false, true, true);
    // Looked up again for each read, so an account completed or changed in the settings counts
    // from the next read on.
    const RemoteSpotSettings::ServerAccount account = RemoteSpotSettings::reader(m_session.settings());
    if (!account.usable()) {
        // Nothing is sent without a complete set of settings; the session stays stopped.
        showMessage(RemoteSpotSettings::missingText(account), false);
        ShowSourceButtons(true, false, false, true);
        m_fraFunction->show();
        m_fraReturn->show();
        return;
    }
    // Both button frames stay hidden while the read runs. remoteReadFinished shows them again
    // whether the read worked or not.
    m_fraReturn->hide();
    m_fraFunction->hide();
    m_remoteLink->read(account);
}

// Takes the outcome of a read. Success with a new spot rebuilds the grid, success without one
// leaves the grid as it is, and a failure only shows its error. All three meet in the common end,
// which brings the buttons back, arms the timer and sends a post that had to wait.
void frmViewEditSpots::remoteReadFinished(const RemoteSpotDatabase::ReadResult& result)
{
    SpotsState& state = SpotsState::of(m_session);
    if (!result.ok) {
        // The message stays until a read succeeds; polling goes on.
        showMessage(result.error, false);
    } else {
        // An error from an earlier read is cleared now that one has succeeded. The "No new spot !"
        // text is left alone, since its own two-second timer takes it away.
        if (m_lblMessage->text() != QLatin1String("No new spot !"))
            m_lblMessage->hide();
        // The callback is optional; when it is not set, the poll is told that there is no team
        // logging.
        const bool teamLogging = m_services.teamLogging && m_services.teamLogging();
        const RemoteSpotPoll::Outcome outcome = m_remotePoll->take(m_session, result.rows, teamLogging);
        if (!outcome.newSpot) {
            showMessage(QStringLiteral("No new spot !"), true);
        } else {
            // Has to come before the rows are added: it empties the table and sets the columns
            // that the cell positions below rely on.
            SetupRemoteSpotGrid();
            m_msgSpotGrid->setRowCount(int(outcome.rows.size()));
            clsSpot& spot = state.objRemoteSpot();
            for (int row = 0; row < outcome.rows.size(); ++row) {
                const RemoteSpotPoll::GridRow& g = outcome.rows.at(row);
                for (int col = 0; col < g.cells.size(); ++col) {
                    // The table takes ownership of the item in setItem and deletes it when the
                    // grid is cleared, so nothing here frees it.
                    auto* item = new QTableWidgetItem(g.cells.at(col));
                    // Columns 3 and 9 are "County State" and "Spotter", which are left-aligned;
                    // the others are centred.
                    item->setTextAlignment(col == 3 || col == 9 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                    m_msgSpotGrid->setItem(row, col, item);
                }
                // Column 4 is the need column of the current call and column 5 that of the team
                // mate, so one row can carry both marks.
                if (g.userNeeds)
                    highlightCell(row, 4);
                if (g.teamMateNeeds)
                    highlightCell(row, 5);
            }
            if (!outcome.rows.isEmpty()) {
                // The rows come with the newest first, so row 0 supplies the values for the shared
                // remote spot. Cell 10 is the "Spot ID" column; a negative number from it is
                // stored as 0.
                const RemoteSpotPoll::GridRow& newest = outcome.rows.first();
                spot.setSpotID(QString::number(std::max<qint64>(0, RemoteSpotRows::spotNumber(newest.cells.at(10)))));
                spot.setCountyID(newest.countyId);
                spot.setCountyLineID(newest.countyLineId);
                spot.setBand(newest.band);
            }
            // SetupRemoteSpotGrid measured an empty table. Measuring again with the cells in place
            // lets long texts widen their columns.
            sizeRemoteGrid();
            // The grid stays disabled under an open post panel.
            m_msgSpotGrid->setEnabled(m_fraPostASpot->isHidden());
            m_msgSpotGrid->show();
            m_fraDisplay->setTitle(QStringLiteral("Click Any Row To Copy Spot To 'Log Entry - Fixed'"));
            if (outcome.playSound && m_services.soundPlayer)
                SpotSound::PlaySpotSound(m_session, *m_services.soundPlayer, spotMenus(), SpotSound::New, {}, false);
            state.setRemoteSpotSession(true);
        }
    }
    m_fraFunction->show();
    m_fraReturn->show();
    ShowSourceButtons(false, false, true, true);
    // Armed when a read ends, not when it starts, so the 15 seconds are a pause between reads
    // however long one takes. A failed read arms it as well.
    m_tmrZELOR->start(15000);
    if (m_pendingPost) {
        // A copy, because the reset destroys the stored row. It is emptied before sending so that
        // the read following the post does not send the same spot again.
        const RemoteSpotDatabase::PostRow row = *m_pendingPost;
        m_pendingPost.reset();
        sendPost(row);
    }
}

// Rebuilds the empty grid. The order of the columns is fixed by its users: remoteReadFinished
// fills the cells by position and refers to columns 3, 4, 5, 9 and 10 by number.
void frmViewEditSpots::SetupRemoteSpotGrid()
{
    m_msgSpotGrid->clear();
    m_msgSpotGrid->setRowCount(0);
    const QString teamMate = m_session.teamMateCall();
    // Columns that do not apply get width 0 instead of being left out, so the numbers of those
    // after them do not shift. This concerns the team mate's need when there is no team mate, and
    // the IP address outside test mode.
    const QList<RemoteColumn> columns{
        {QStringLiteral("Date"), 1000},
        {QStringLiteral("Time"), 800},
        {QStringLiteral("Call(s)"), 1400},
        {QStringLiteral("County State"), 3300},
        {m_session.currentCall() + QStringLiteral(" Need"), 900},
        {teamMate.isEmpty() ? QString() : teamMate + QStringLiteral(" Need"), teamMate.isEmpty() ? 0 : 900},
        {QStringLiteral("Frequency"), 1000},
        {QStringLiteral("Mode"), 1000},
        {QStringLiteral("Sub Mode"), 1000},
        {QStringLiteral("Spotter"), 1000},
        {QStringLiteral("Spot ID"), 600},
        {QStringLiteral("IP Address"), m_session.testMode() ? 1100 : 0},
    };
    // The column count must be set first, since Qt applies header labels only to columns that
    // exist.
    m_msgSpotGrid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const RemoteColumn& c : columns)
        titles << c.title;
    m_msgSpotGrid->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i) {
        // Called with false as well as true, so a column hidden earlier comes back, for instance
        // once a team mate has been entered.
        m_msgSpotGrid->setColumnHidden(i, columns[i].widthTwips == 0);
        // The width is kept on the table as a property named after the column, such as "twips3".
        // sizeRemoteGrid can then run again later without the list above.
        m_msgSpotGrid->setProperty(QStringLiteral("twips%1").arg(i).toLatin1(), columns[i].widthTwips);
    }
    sizeRemoteGrid();
    // The grid takes the height there is; 25 rows scroll within it.
    m_msgSpotGrid->setMaximumHeight(QWIDGETSIZE_MAX);
    m_lbxCannotParseCounty->hide();
    m_lbxIndicatesNeed->hide();
}

void frmViewEditSpots::sizeRemoteGrid()
{
    // Each column as wide as its twips ask, or as its title and cells need when that is more.
    QHeaderView* header = m_msgSpotGrid->horizontalHeader();
    // Starts with the frame on both sides and room for the vertical scroll bar, so the bar does
    // not take space from the columns when it appears.
    int width = 2 * m_msgSpotGrid->frameWidth() + m_msgSpotGrid->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < m_msgSpotGrid->columnCount(); ++i) {
        if (m_msgSpotGrid->isColumnHidden(i))
            continue;
        // "County State" asks for 3300 twips, which is 220 pixels. If its longest cell needs 250,
        // the column becomes 250 wide.
        const int twips = m_msgSpotGrid->property(QStringLiteral("twips%1").arg(i).toLatin1()).toInt();
        // The cast is needed to compile: sizeHintForColumn is public in QAbstractItemView but
        // protected in QTableView. The call is virtual, so the table's own version still runs.
        const int wanted = std::max({twips / TwipsPerPixel, header->sectionSizeHint(i),
                                     static_cast<QAbstractItemView*>(m_msgSpotGrid)->sizeHintForColumn(i)});
        m_msgSpotGrid->setColumnWidth(i, wanted);
        width += wanted;
    }
    m_msgSpotGrid->setFixedWidth(width);
}

// ---- Post A Spot

void frmViewEditSpots::wirePostPanel()
{
    // textEdited reports only what the user types. With textChanged, the setText in
    // txtPostCalls_Edited would call that method again.
    connect(m_post.txtPostCalls, &QLineEdit::textEdited, this, &frmViewEditSpots::txtPostCalls_Edited);
    connect(m_post.txtPostCalls, &QLineEdit::editingFinished, this, [this] { txtPostCalls_Validate(); });
    connect(m_post.txtPostFrequency, &QLineEdit::editingFinished, this, [this] { txtPostFrequency_Validate(); });
    // State, county and county line depend on each other in that order, and a change clears the
    // boxes after it. With no state chosen, both county boxes stay empty.
    connect(m_post.cmbPostState, &QComboBox::currentIndexChanged, this, [this] {
        clsPopulateCombo fill(m_session);
        m_post.cmbPostCounty->clear();
        m_post.cmbPostCountyLine->clear();
        const QString state = m_post.cmbPostState->currentText();
        if (state.isEmpty())
            return;
        QString county;
        fill.County(m_post.cmbPostCounty, state, county);
        const bool outside = state == QLatin1String("DX") || state == QLatin1String("XX");
        // A state's county is the user's choice; "DX" and "XX" have only the one.
        if (!outside)
            m_post.cmbPostCounty->setCurrentIndex(-1);
        // "DX" and "XX" have no county line to choose. Hiding the box also makes postFields report
        // it as empty.
        m_post.cmbPostCountyLine->setVisible(!outside);
    });
    connect(m_post.cmbPostCounty, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_post.cmbPostCountyLine->clear();
        if (index < 0)
            return;
        clsPopulateCombo fill(m_session);
        QString line;
        fill.CountyLine(m_post.cmbPostCountyLine, m_post.cmbPostCounty->currentData().toLongLong(), line);
        // Filling a combo box can select its first entry, so the choice is taken back: a county
        // line is posted only if the user picks one.
        m_post.cmbPostCountyLine->setCurrentIndex(-1);
    });
    connect(m_post.cmbPostModes, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_post.cmbPostSubModes->clear();
        m_post.cmbPostSubModes->hide();
        m_post.lblPostSubModes->hide();
        if (index < 0)
            return;
        clsPopulateCombo fill(m_session);
        fill.LoadModesSub(this, m_post.cmbPostSubModes, m_post.cmbPostModes->currentData().toLongLong(), {},
                          ModeLists::of(m_session).subModes.colSubModes().listItems());
        // The sub mode is chosen, not taken from the list's first entry.
        m_post.cmbPostSubModes->setCurrentIndex(-1);
        // The label and box are shown only for modes that have sub modes.
        m_post.lblPostSubModes->setVisible(m_post.cmbPostSubModes->count() > 0);
        m_post.cmbPostSubModes->setVisible(m_post.cmbPostSubModes->count() > 0);
    });
    connect(m_post.cmdPostClear, &QPushButton::clicked, this, &frmViewEditSpots::ResetPostPanel);
    // Cancelling leaves the entries in place; OpenPostPanel clears them the next time. The grid
    // must be enabled again here because opening the panel disabled it.
    connect(m_post.cmdCancelPost, &QPushButton::clicked, this, [this] {
        m_fraPostASpot->hide();
        m_msgSpotGrid->setEnabled(true);
    });
    connect(m_post.cmdPoatSpot, &QPushButton::clicked, this, &frmViewEditSpots::PostSpotZELOR);
}

void frmViewEditSpots::OpenPostPanel()
{
    ResetPostPanel();
    m_msgSpotGrid->setEnabled(false);
    m_fraPostASpot->show();
    m_post.cmbPostState->setFocus();
}

void frmViewEditSpots::ResetPostPanel()
{
    clsPopulateCombo fill(m_session);
    {
        // Without the blocker, refilling the list would run the state handler, which loads
        // counties for an entry nobody chose. What that handler would have reset is done by hand
        // below. The modes list is treated the same way.
        QSignalBlocker quiet(m_post.cmbPostState);
        fill.State(m_post.cmbPostState, {}, false, false, false);
        m_post.cmbPostState->setCurrentIndex(-1);
    }
    m_post.cmbPostCounty->clear();
    m_post.cmbPostCountyLine->clear();
    m_post.cmbPostCountyLine->show();
    m_post.txtPostCalls->clear();
    m_post.lblNamesx->clear();
    m_post.txtPostFrequency->clear();
    {
        QSignalBlocker quiet(m_post.cmbPostModes);
        fill.LoadModes(this, m_post.cmbPostModes, {}, ModeLists::of(m_session).modes.colModes().listItems());
        m_post.cmbPostModes->setCurrentIndex(-1);
    }
    m_post.cmbPostSubModes->clear();
    m_post.cmbPostSubModes->hide();
    m_post.lblPostSubModes->hide();
    // tmrCheckPostData_Timer shows the button again once the fields are complete.
    m_post.cmdPoatSpot->hide();
}

// Runs on each edit: puts the text through the typing rules, tells the user if something was
// refused, and looks up the names for the calls that remain.
void frmViewEditSpots::txtPostCalls_Edited(const QString& typed)
{
    QString refusal;
    const QString calls = SpotPostRules::TypeCalls(typed, &refusal);
    if (calls != m_post.txtPostCalls->text()) {
        // Worked out before setText, which moves the cursor to the end. If six typed characters
        // are cut to five with the cursor at 6, it goes to 6 - (6 - 5) = 5. The max below keeps it
        // from going negative.
        const int cursor = m_post.txtPostCalls->cursorPosition() - int(typed.size() - calls.size());
        m_post.txtPostCalls->setText(calls);
        m_post.txtPostCalls->setCursorPosition(std::max(0, cursor));
    }
    if (!refusal.isEmpty())
        m_session.prompt().tell(m_session.appTitle(), refusal);
    const auto names = SpotRowParser::ShowSpotNamesAndStars(m_session, calls, m_session.clock().nowUtc().toUTC().date());
    if (names)
        m_post.lblNamesx->setText(names->names);
}

// Returns true when the calls may stand. A hidden panel passes, so leaving the field by closing
// the panel brings no complaint.
bool frmViewEditSpots::txtPostCalls_Validate()
{
    if (m_validatingPost || m_fraPostASpot->isHidden())
        return true;
    const QString refusal = SpotPostRules::CallsLengthRefusal(m_post.txtPostCalls->text());
    if (refusal.isEmpty())
        return true;
    // The message and the focus change can make a field lose focus, and Qt then reports
    // editingFinished again. The flag, shared with the frequency check, lets those nested calls
    // pass so that the user gets one message.
    m_validatingPost = true;
    m_session.prompt().tell(m_session.appTitle(), refusal);
    m_post.txtPostCalls->setFocus();
    m_validatingPost = false;
    return false;
}

bool frmViewEditSpots::txtPostFrequency_Validate()
{
    // An empty box is accepted here, so the user can move through the panel in any order;
    // PostSpotZELOR asks PostReady before anything is sent.
    if (m_validatingPost || m_fraPostASpot->isHidden() || m_post.txtPostFrequency->text().trimmed().isEmpty())
        return true;
    // The box keeps the text as typed; the check works on a copy.
    QString frequency = m_post.txtPostFrequency->text();
    m_validatingPost = true;
    const bool ok = clsCheckValue(m_session).Frequency(frequency, true);
    if (!ok)
        m_post.txtPostFrequency->setFocus();
    m_validatingPost = false;
    return ok;
}

namespace {

// Collects the panel's entries for the posting rules. Boxes that are hidden count as empty,
// whatever they still hold.
SpotPostRules::Fields postFields(const PostSpotPanel& p)
{
    SpotPostRules::Fields f;
    f.calls = p.txtPostCalls->text();
    f.state = p.cmbPostState->currentText();
    f.county = p.cmbPostCounty->currentText();
    // isHidden asks about the box itself. isVisible would also be false whenever the whole panel
    // is closed.
    f.countyLine = p.cmbPostCountyLine->isHidden() ? QString() : p.cmbPostCountyLine->currentText();
    f.frequency = p.txtPostFrequency->text();
    f.mode = p.cmbPostModes->currentText();
    f.subMode = p.cmbPostSubModes->isHidden() ? QString() : p.cmbPostSubModes->currentText();
    f.subModeCount = p.cmbPostSubModes->isHidden() ? 0 : p.cmbPostSubModes->count();
    return f;
}

} // namespace

void frmViewEditSpots::tmrCheckPostData_Timer()
{
    const bool ready = SpotPostRules::PostReady(postFields(m_post));
    m_post.cmdPoatSpot->setVisible(ready);
    // The default button is changed only while the panel is open, so a closed panel does not take
    // that role from another button.
    if (ready && !m_fraPostASpot->isHidden())
        MarkDefaultButton(this, QStringLiteral("Post"), m_session.userSettings());
}

void frmViewEditSpots::PostSpotZELOR()
{
    const SpotPostRules::Fields fields = postFields(m_post);
    // The fields are checked again because the button's visibility dates from the last timer tick.
    // The checks stop at the first failure, so bad calls and a bad frequency do not bring two
    // messages at once.
    if (!SpotPostRules::PostReady(fields) || !txtPostCalls_Validate() || !txtPostFrequency_Validate())
        return;
    const RemoteSpotDatabase::PostRow row = SpotPostRules::BuildPostRow(fields, m_session.currentCall(), SpotPostRules::LocalIpAddress(),
                                                                        m_session.clock().nowUtc());
    // The link does one job at a time. During a read the row waits in m_pendingPost, which holds a
    // single row, and remoteReadFinished sends it.
    if (m_remoteLink->busy())
        m_pendingPost = row;
    else
        sendPost(row);
}

// Posting uses its own account settings, so reading can work while posting is refused for missing
// settings.
void frmViewEditSpots::sendPost(const RemoteSpotDatabase::PostRow& row)
{
    const RemoteSpotSettings::ServerAccount account = RemoteSpotSettings::poster(m_session.settings());
    if (!account.usable()) {
        showMessage(RemoteSpotSettings::missingText(account), false);
        return;
    }
    // Stays disabled until remotePostFinished, so a second click cannot post the same spot twice.
    m_post.cmdPoatSpot->setEnabled(false);
    m_remoteLink->post(account, row);
}

void frmViewEditSpots::remotePostFinished(const RemoteSpotDatabase::PostResult& result)
{
    m_post.cmdPoatSpot->setEnabled(true);
    if (!result.ok) {
        // The panel stays open for another try.
        showMessage(result.error, false);
        return;
    }
    m_fraPostASpot->hide();
    m_msgSpotGrid->setEnabled(true);
    // Reads at once instead of waiting for the timer, so the new spot can appear in the grid
    // without delay.
    ReadRemoteSpots();
}

// ---- The DX cluster

void frmViewEditSpots::wireCluster()
{
    m_cluster = new ClusterClient(this);
    m_cluster->setObjectName(QStringLiteral("wsWinsock"));
    // Passed as a function, not a value, so a connection that runs past midnight UTC gets the new
    // date.
    m_cluster->setToday([this] { return m_session.clock().nowUtc().toUTC().date(); });
    connect(m_cluster, &ClusterClient::loggedOnChanged, this, [this](bool on) {
        // The entry screens may send spot lines while this is set, the net-control screen through
        // the sender.
        LoggingState::of(m_session).spotHandOver().loggedOn = on;
        SpotsState& state = SpotsState::of(m_session);
        // On log-off the sender is withdrawn only if it is this client; one set from elsewhere
        // stays.
        if (on)
            state.setSpotLineSender(m_cluster);
        else if (state.spotLineSender() == m_cluster)
            state.setSpotLineSender(nullptr);
    });
    connect(m_cluster, &ClusterClient::spotsReceived, this, &frmViewEditSpots::clusterSpotsReceived);
    connect(m_cluster, &ClusterClient::usersListed, this, [this](const QStringList& calls) {
        lblUsers()->setText(QStringLiteral("Users\n") + calls.join(QLatin1Char('\n')));
        m_Picture1->show();
    });
    connect(m_cluster, &ClusterClient::spotConfirmed, this,
            [this](const QString& message) { m_session.prompt().tell(m_session.appTitle(), message); });
    connect(m_cluster, &ClusterClient::sessionEnded, this, [this](const QString& message) {
        m_Picture1->hide();
        // An empty text means there is nothing to report, and a message already on the screen is
        // left there.
        if (!message.isEmpty())
            showMessage(message, false);
    });
    connect(m_cluster, &ClusterClient::traced, this, &frmViewEditSpots::traceCluster);
}

QLabel* frmViewEditSpots::lblUsers() const
{
    // Found by object name, so the label must exist inside m_Picture1 under that name before a
    // user list arrives.
    return m_Picture1->findChild<QLabel*>(QStringLiteral("lblUsers"));
}

// Does nothing without an address or when already connected. The collected spots are cleared only
// for a new connection, so coming back to a running one keeps them.
void frmViewEditSpots::startCluster()
{
    const RemoteSpotSettings::ClusterAddress address = RemoteSpotSettings::cluster(m_session.settings());
    if (!address.isSet() || m_cluster->connected())
        return;
    m_clusterSpots.clear();
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    // The call from the user's own directory entry comes first; the session's call is used when
    // that entry has none.
    const QString call = own.CurrentCall().isEmpty() ? m_session.currentCall() : own.CurrentCall();
    m_cluster->connectTo(address.host, address.port, call, own.FirstName());
}

bool frmViewEditSpots::askClusterUsers()
{
    return m_cluster->askUsers();
}

void frmViewEditSpots::traceCluster(const QString& text)
{
    // The trace is written in test mode only, to one file per call in the data folder.
    if (!m_session.testMode())
        return;
    ClusterTraceFile(QDir(m_session.dataFolder()).filePath(QStringLiteral("Cluster Log - ") + m_session.currentCall() + QStringLiteral(".txt")))
        .append(text);
}

// A history answer replaces the collected spots, while live spots go in front of them. The list
// therefore runs from newest to oldest.
void frmViewEditSpots::clusterSpotsReceived(const QList<ClusterSpot>& spots, bool history)
{
    if (history)
        m_clusterSpots = spots;
    else
        m_clusterSpots = spots + m_clusterSpots;
    // With the newest in front, removing from the end drops the oldest.
    while (m_clusterSpots.size() > ClusterClient::HistoryCount)
        m_clusterSpots.removeLast();

    // Numbered as they came: the oldest 1, the newest on top with the highest number.
    const std::shared_ptr<colSpots> list = SpotPages::ClusterSpotList(m_clusterSpots, ModeLists::of(m_session).modes.colModes().listItems());
    // The list counts from 1, so Item(1) is the newest spot. It is asked for only when the list is
    // not empty.
    if (m_remoteDatabaseInUse) {
        // The grid shows the remote spot database; the newest cluster spot goes to the status bar.
        if (list->Count() > 0 && m_services.setStatus)
            m_services.setStatus(WebSpotGrid::statusLine(*list->Item(1), m_session.commonValues().shortDateFormat));
        return;
    }
    SpotsState& state = SpotsState::of(m_session);
    // Stored before the fill starts, so a fill already running finds the new list there.
    state.setColWebSpots(list);
    if (!FillWebSpotGrid())
        return; // the fill under way takes this list
    HighlightWebSpotNeeds();
    m_fraDisplay->setTitle(QStringLiteral("Click Any Row To Parse Spot"));
}

// Returns false without a message when not logged on. Otherwise the user is shown the calls,
// county and frequency first, and the result is that of handing the spot to the cluster client.
bool frmViewEditSpots::SendClusterSpot(const ClusterSpotPost& post)
{
    if (!m_cluster->loggedOn())
        return false;
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Posting ") + post.calls.trimmed() + QStringLiteral("\r\nIn ")
                                                      + ClusterLines::CountyPart(post) + QStringLiteral("\r\nOn ")
                                                      + ClusterLines::FrequencyPart(post.frequency));
    return m_cluster->sendSpot(post);
}
