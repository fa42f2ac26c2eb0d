// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/ClusterLines.h"
#include "spots/RemoteSpotDatabase.h"
#include "spots/SpotRowParser.h"
#include "spots/screens/EditSpotPanel.h"
#include "spots/screens/PostSpotPanel.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ColorApplier;
class HttpClient;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class ClusterClient;
class RemoteSpotLink;
class RemoteSpotPoll;
class Session;
class SpotNeedsGrids;
struct CallHighlightInput;
class SoundPlayer;
class SpotOptionMenus;
class SpotPages;
class TestTrace;
class UrlOpener;

// "View/Edit Spots": the web spot run. A site button reads that spotting page into the spot
// grid, puts the newest spot on the main window's status bar and counts down to the next
// refresh; the run goes on while other screens are in front, until "Cancel Logon", a failed
// refresh or the screen's unload ends it.
class frmViewEditSpots : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditSpots";

    struct Services
    {
        // Shows another screen by its form name.
        std::function<void(const QString& formName)> showScreen;
        // Panel 1 of the main window's status bar.
        std::function<void(const QString& text)> setStatus;
        // The caption of the main window's "This Screen" help item.
        std::function<void(const QString& caption)> setHelpCaption;
        // True while the program ends.
        std::function<bool()> quitting;
        // Opens the DX-cluster page in the desktop's browser.
        std::shared_ptr<UrlOpener> urlOpener;
        // Whether the main window's Team Logging is "Yes".
        std::function<bool()> teamLogging;
        // Plays the alert sounds; none plays nothing.
        std::shared_ptr<SoundPlayer> soundPlayer;
        // The main window's Spots menus (highlight, sounds, bands, modes, Team Logging).
        std::function<const SpotOptionMenus*()> spotMenus;
    };

    // A highlighted cell of the spot grid carries true in this role (and the selection colours).
    static constexpr int HighlightedRole = Qt::UserRole + 1;

    frmViewEditSpots(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditSpots() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    // One tick of the refresh countdown (every second while a web run counts down).
    void tmrRefresh_Timer();
    // Stops the refresh timer and any page read or pause under way (the program is ending).
    void StopRun();

    void ShowSourceButtons(bool sites, bool refresh, bool add, bool cancel);
    void StartWebSpotSession();
    void RefreshWebSpots();
    void CancelSpotSession();
    // Fills the grid from the web spot list; false when a fill was under way, which then fills
    // again with this list when it ends.
    bool FillWebSpotGrid();
    // Rows put in between two chances for the screen to answer.
    static constexpr int FillSliceRows = 250;
    void SetupWebSpotGrid();

    // The need check's parse of one spot row (1 is the newest): a plain result, the county cell
    // marked and the first row's failure sounded once per newest spot.
    SpotRowParser::RowResult ParseSpotRowForHighlight(int intRowToParse);
    // The highlight parse's county step: the city ID for the working spot, and for a failure
    // the marked cell and the first row's sound.
    void ParseCountySpot(int intRowToParse, const SpotRowParser::CountyResult& county);
    // After a grid fill: highlights the recent spots that the user or the team mate needs and
    // sounds the alert for a needed new newest spot.
    void HighlightWebSpotNeeds();
    // Whether the cell (grid row from 1, column) is highlighted as needed.
    bool isCellHighlighted(int intRow, int column) const;
    // The click parse of one spot row into the Edit Spot panel.
    void ParseSpotRow(int intRowToParse);
    // The click parse's county step: the panel's state, county and county-line lists, the
    // failure marks and the county's Needs at a Glance.
    SpotRowParser::CountyResult ParseCounty(int intRowToParse);
    const EditSpotPanel& editSpotPanel() const { return m_panel; }

    // ---- The Edit Spot panel and its needs grids
    // A click on a spot row (1 is the first under the header; 0, the header, does nothing):
    // parses it into the panel, or hands a remote row straight to the fixed-station screen.
    void msgSpotGrid_Click(int intRow);
    void ShowEditSpotPanel();
    // Fills the hand-over record from the panel and switches to the fixed-station screen.
    void CopySpotToFixedEntry();
    void TakeRemoteSpotRow(int intRow);
    void HandOverRemoteSpot();
    // Rebuilds both needs grids for the panel's county and county line.
    void PositionNeedGrids(bool blnShowTeammateGrid = false);
    void StartCallInfoTimer();
    void ShowNeedsGridsOrNotes();
    void HighlightNeedsByCalls(bool ClearGridByCalls);
    void HighlightNeedsByBand();
    void HighlightNeedsByMode();
    void HighlightNeedsByNthTime();
    void HighlightNeedsByOperation();
    // Watches the required fields: the copy button and the grids come and go with them.
    void tmrCheckDataCountyHunter_Timer();
    void tmrGetCallInfoAndCheckNeeds_Timer();
    // Clicks on a data row (1 and up) of the needs grids.
    void msgMyNeedsGrid_Click(int row, int column);
    void msgTeamMateNeedsGrid_Click(int row, int column);
    // Test Mode trace of the user's needs-grid row records.
    void PrintClass(bool blnFirst, const QString& strSubroutine);
    QTimer* tmrCheckDataCountyHunter() const { return m_tmrCheckDataCountyHunter; }
    QTimer* tmrGetCallInfoAndCheckNeeds() const { return m_tmrGetCallInfoAndCheckNeeds; }
    SpotNeedsGrids& needsGrids() const { return *m_needGrids; }
    QGroupBox* fraMiddle() const { return m_fraMiddle; }
    QGroupBox* fraQSO() const { return m_fraQSO; }
    // The independent-city note a row click shows; empty when none.
    QString pendingMessage() const { return m_strPendingMessage; }

    // "County" marks the row's place cell, "Frequency" its frequency cell, red with the message
    // label; any other kind does nothing.
    void MarkSpotCellInvalid(const QString& kind, int intRowToParse);
    // The player behind the "Cannot Parse" sound; none plays nothing.
    void setSpotAlert(std::shared_ptr<SpotRowParser::SpotAlert> alert) { m_spotAlert = std::move(alert); }
    // The spot filter's band name of the last parsed row; empty when its frequency lies in none.
    QString strSpotBandName() const { return m_strSpotBandName; }
    QLabel* lbxCannotParseCounty() const { return m_lbxCannotParseCounty; }

    SpotPages& pages() const { return *m_pages; }
    QPushButton* cmdButtons(int index) const;
    QTableWidget* msgSpotGrid() const { return m_msgSpotGrid; }
    QLabel* lblTimeToNextSpotRefresh() const { return m_lblTimeToNextSpotRefresh; }
    QTimer* tmrRefresh() const { return m_tmrRefresh; }
    int countdown() const { return m_countdown; }
    QDateTime newestSpotTime() const { return m_newestSpotTime; }
    bool refreshInProgress() const { return m_blnRefreshInProgress; }

    // ---- The remote spot database (Test Mode)
    // Source button "ZELOR": a new remote session whose first read always refills the grid.
    void StartRemoteSpotSession();
    // One read on the worker thread; a read still running makes this tick do nothing. A newer
    // spot refills the grid, none shows "No new spot !" for 2 s, a failure names the server in
    // the message line; each read arms the next one 15 s on.
    void ReadRemoteSpots();
    void SetupRemoteSpotGrid();
    void tmrZELOR_Timer() { ReadRemoteSpots(); }
    void tmrMessage_Timer();
    QTimer* tmrZELOR() const { return m_tmrZELOR; }
    QTimer* tmrMessage() const { return m_tmrMessage; }
    QLabel* lblMessage() const { return m_lblMessage; }
    RemoteSpotLink& remoteLink() const { return *m_remoteLink; }
    const RemoteSpotPoll& remotePoll() const { return *m_remotePoll; }
    // "Add a Spot": the Post A Spot panel over the grid.
    void OpenPostPanel();
    void ResetPostPanel();
    // The calls box after a typed text (refusals told), its length check on leaving it, and the
    // frequency check on leaving its box; a refused text keeps the focus in its box.
    void txtPostCalls_Edited(const QString& typed);
    bool txtPostCalls_Validate();
    bool txtPostFrequency_Validate();
    // Shows "Post" only while the required fields hold text.
    void tmrCheckPostData_Timer();
    // Posts the panel's spot with the posting account, then closes the panel and reads again;
    // a failure stays in the message line with the panel open.
    void PostSpotZELOR();
    const PostSpotPanel& postPanel() const { return m_post; }
    QGroupBox* fraPostASpot() const { return m_fraPostASpot; }
    QTimer* tmrCheckPostData() const { return m_tmrCheckPostData; }

    // ---- The DX cluster, started with the remote session when its host and port are set
    ClusterClient& cluster() const { return *m_cluster; }
    // Sends the spot line while the cluster is logged on (telling the user what is posted);
    // false when it is not.
    bool SendClusterSpot(const ClusterSpotPost& post);
    // The cluster's spots as they came, newest first (at most 20).
    int clusterSpotCount() const { return int(m_clusterSpots.size()); }
    QLabel* lblUsers() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillWebSpotGridOnce();
    void buildLayout();
    QPushButton* addButton(int index, const QString& caption);
    void hideFourFrames();
    void sizeGrid();
    void setCountdownLabel(const QString& text);
    void highlightCell(int tableRow, int column);
    void makeCurrentCell(int tableRow, int column);
    // The county's Needs at a Glance in the panel's county frame; hidden without a county.
    void showCountyNeedsAtAGlance(const SpotRowParser::CountyResult& county, const QString& state);
    void showCountyLineNeedsAtAGlance();
    const SpotOptionMenus& spotMenus() const;
    void toggleEditSpotPanel();
    // The panel's handlers and timers (the panel's own file).
    void wireEditSpotPanel();
    void focusMoved(QWidget* old, QWidget* now);
    void txtCalls_Change();
    bool callsUnknown() const;
    bool countyShown() const;
    bool teamMateWanted() const;
    std::optional<QDate> panelDate() const;
    CallHighlightInput callHighlightInput() const;
    void redrawNeedsGrids();
    void hideNeedsGrids();
    void showNeedList(bool users, int row, int column);
    void SetNeedsGridToolTip(QTableWidget* grid, bool users);
    void toggleUsersPanel();
    void remoteReadFinished(const RemoteSpotDatabase::ReadResult& result);
    void showMessage(const QString& text, bool forTwoSeconds);
    void sizeRemoteGrid();
    void wirePostPanel();
    void remotePostFinished(const RemoteSpotDatabase::PostResult& result);
    void sendPost(const RemoteSpotDatabase::PostRow& row);
    void wireCluster();
    void startCluster();
    void clusterSpotsReceived(const QList<ClusterSpot>& spots, bool history);
    void traceCluster(const QString& text);
    bool askClusterUsers();

    Session& m_session;
    Services m_services;
    ColorApplier* m_colours = nullptr;
    HttpClient* m_Inet = nullptr;
    std::unique_ptr<SpotPages> m_pages;
    QTimer* m_tmrRefresh = nullptr;

    QGroupBox* m_fraHeader = nullptr;
    QLabel* m_lblCall = nullptr;
    QGroupBox* m_fraDisplay = nullptr;
    QLabel* m_lblTimeToNextSpotRefresh = nullptr;
    QLabel* m_lblHighlight = nullptr;
    QLabel* m_lbxIndicatesNeed = nullptr;
    QLabel* m_lbxCannotParseCounty = nullptr;
    QLabel* m_lblMessage = nullptr;
    QTableWidget* m_msgSpotGrid = nullptr;
    QGroupBox* m_fraQSO = nullptr;
    QGroupBox* m_fraPostASpot = nullptr;
    QWidget* m_Picture1 = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QList<QPushButton*> m_buttons;

    std::shared_ptr<SpotRowParser::SpotAlert> m_spotAlert;
    // Used while no main window hands its menus over: every filter open.
    std::unique_ptr<SpotOptionMenus> m_defaultMenus;
    // The highlight pass draws Needs at a Glance once, for the last row it parsed.
    bool m_deferNeedsAtAGlance = false;
    // The county list holds the counties of an independent city ("Fairfax VA"), not a state's.
    bool m_blnCityCountyList = false;
    SpotRowParser::CannotParseSound m_cannotParseSound;
    QString m_strSpotBandName;
    QString m_strPendingMessage;
    EditSpotPanel m_panel;
    QTimer* m_tmrCheckDataCountyHunter = nullptr;
    QTimer* m_tmrGetCallInfoAndCheckNeeds = nullptr;
    std::unique_ptr<SpotNeedsGrids> m_needGrids;
    std::unique_ptr<TestTrace> m_trace;
    bool m_blnStateChanged = false;
    bool m_blnCountyChanged = false;
    int m_intClickedRow = 0;
    int m_countdown = 0;
    QDateTime m_newestSpotTime;
    QDateTime m_previousNewestSpotTime;
    bool m_blnRefreshInProgress = false;
    bool m_blnCancelled = false;
    bool m_blnParseRowInProcess = false;
    // A refresh is running (it waits on the page with the event loop running): no second one,
    // and a close asked for meanwhile waits until it has unwound.
    bool m_refreshing = false;
    bool m_fillingGrid = false;
    bool m_refillPending = false;
    bool m_closeRequested = false;
    RemoteSpotLink* m_remoteLink = nullptr;
    std::unique_ptr<RemoteSpotPoll> m_remotePoll;
    QTimer* m_tmrZELOR = nullptr;
    QTimer* m_tmrMessage = nullptr;
    QTimer* m_tmrCheckPostData = nullptr;
    PostSpotPanel m_post;
    // A post asked for while a read ran goes once the read is done.
    std::optional<RemoteSpotDatabase::PostRow> m_pendingPost;
    bool m_validatingPost = false;
    ClusterClient* m_cluster = nullptr;
    QList<ClusterSpot> m_clusterSpots;
    // The remote spot database fills the grid; cluster spots then go to the status bar only.
    bool m_remoteDatabaseInUse = false;
    // The application-wide focus watch, cut first when the screen is destroyed.
    QMetaObject::Connection m_focusWatch;
};
