// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/UnpostedWork.h"
#include "logging/FixedEntryKept.h"
#include "logging/FixedEntryRules.h"
#include "logging/RunCountdown.h"
#include "logging/screens/BandModeFields.h"
#include "logging/screens/EntryCallDisplay.h"
#include "logging/screens/EntryScreenServices.h"
#include "logging/screens/StationFields.h"
#include "qso/SpotHandOver.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QCalendarWidget;
class QGroupBox;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class ColorApplier;
class RecentQsoGrid;
class Session;
class NeedsAtAGlanceTable;
class NeedsGrid;
class NeedsGridHighlight;

// The fixed-station entry screen: one contact at a time, the user's station above, the worked
// station below. The field rules live in FixedEntryRules; this class wires them to the widgets.
class frmLogEntryFixed : public QWidget, public EntryCallDisplay, public UnpostedWork
{
    Q_OBJECT
    // Read every second by the main window's clock to drive the Big Rig box.
    Q_PROPERTY(int intFlashBigRig READ flashBigRig)

public:
    static constexpr const char* FormName = "frmLogEntryFixed";
    // The name an entry kept not yet posted is filed under, beside the log.
    static constexpr const char* KeptKind = FixedEntryKept::StoreName;

    struct Services : EntryScreenServices
    {
        // The main window's "Independent Cities " pop-up menu; its items call
        // IndependentCityChosen.
        std::function<QMenu*()> independentCitiesMenu;
        // Enables or disables the main window's "County Name" option.
        std::function<void(bool enabled)> enableCountyNameOption;
        // Sends the entry as a spot of the worked mobile; without it the user is told the
        // feature is not there yet.
        std::function<void(const FixedEntryRules::SpotFromEntry& spot)> spotThisMobile;
    };

    frmLogEntryFixed(Session& session, Services services, QWidget* parent = nullptr);
    ~frmLogEntryFixed() override;

    void Form_Load();
    void Form_Activate();

    void CheckForData();
    void ClearFields();
    void AdvanceFocus();
    void SetDefaultRST();
    void SetMyStationByOperation();
    // Selects my county line of a home on a county line (by the other county's name).
    void selectMyHomeCountyLine(const QString& county);
    // The frequency check; false and KeepFocus true when the value is refused.
    bool txtFrequency_Validate(bool& KeepFocus);
    void PositionNeedGrids(bool blnShowTeammateGrid = false);
    void ShowNeedsGrids();
    void cmdButtons_Click(int index);
    // One tick of the silent-key timer.
    void tmrTest_Timer();
    // Asks about silent-key stations among the current calls; false when a No cleared the entry.
    bool CheckSilentKeys();

    // His county chosen (also run by the main window's independent-city menu).
    void cmbHisCounty_Click();
    // An item of the independent-city menu: his county lists the city's counties.
    void IndependentCityChosen(qint64 cityId);
    // True when a spot may be sent; with showMessage the reason why not is shown.
    bool CheckSpotAllowed(bool showMessage);
    // Set by the main window's County Name option: the county lists are refilled in the new
    // spelling by the next data check.
    void setCountyAbbreviationChanged();
    // One run of the data check (the data-check timer's tick).
    void tmrCheckForData_Timer();

    bool blnCountyAbbreviationChanged = false;
    // --- Needs grids and Needs at a Glance ---
    // Builds both needs grids for the chosen his county (and shows them).
    void BuildCountyNeedsGrids();
    // Adds the needs of the chosen his county line to the grids.
    void AddCountyLineNeeds();
    // Button 13: shows or hides the Needs at a Glance frames.
    void ToggleNeedsAtAGlance(int index);
    // The contents of the user's and the team mate's needs grids, as last built.
    const NeedsGrid& myNeedsGrid() const { return *m_myNeeds; }
    const NeedsGrid& teamMateNeedsGrid() const { return *m_teamMateNeeds; }
    // --- Post To Log, the recent-QSOs grid, the clock, the run timer and spots ---
    // Post To Log (button 10): stores the entry's QSOs, shows the saved-QSO dialog and clears
    // the entry; a refused report, a No or a failure keeps the entry.
    void PostToLog();
    // The log screen changed or is deleting a QSO: its row of the recent-QSOs grid follows.
    void RecentRowsChangeQSO(qint64 qsoId);
    void RecentRowsDeleteQSO(qint64 qsoId);
    RecentQsoGrid& recentQsos() { return *m_recent; }
    // "Reset": the 10-minute run count-down starts from "10:00".
    void StartRunTimer();
    // One tick of the count-down and of the Running Clock Mode clock.
    void tmrRunTime_Timer();
    void tmrRealTime_Timer();
    // Fills the entry from the spot the spots screen handed over (when it is marked).
    void CopySpotToScreen();

    // The entry while a call is typed in it.
    QString unpostedSummary() const override;
    QString unpostedTitle() const override;
    bool postUnposted() override;
    void discardUnposted() override;
    QString keepUnposted() override;

    // The date of txtDate, when it is one.
    std::optional<QDate> entryDate() const;
    int flashBigRig() const { return intFlashBigRig; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The entry filled from a spot's station and call (a handed-over spot, or a kept entry).
    void putSpotInEntry(const SpotHandOver::Spot& spot);
    // An entry kept not yet posted at the last end of the program is offered at the first activation.
    void offerKeptEntry();
    void restoreKeptEntry(const FixedEntryKept& entry);
    void buildLayout();
    QPushButton* addButton(int index, const QString& caption);
    QGroupBox* buttonRow(const char* name, const QString& title, std::initializer_list<std::pair<int, QString>> captions,
                         int perRow = 0);
    void fillMyCounties(const QString& selectCounty);
    // The main window's County Name choice: 3, 4 or 5 letters of abbreviation, or 0.
    int countyNameLength() const;
    void fillMyCountyLines();
    void fillHisCounties();
    void fillHisCountyLines();
    void fillModes(const QString& select);
    void fillSubModes();
    void putFavouriteFrequency();
    void lookUpCalls();
    // The checks run when a field is left; false keeps the focus in it.
    bool validateLeaving(QWidget* field);
    void fieldLeft(QWidget* field);
    void txtCalls_Edited(const QString& text);
    void cmbHisOperation_Changed(const QString& text);
    void ckbBigRig_Toggled(bool on);
    void applyRunningClock();
    void showRecentQsos();

    // Month view, independent cities, colours, Big Rig, county names, Similar Calls, spots.
    void setUpEntryAids();
    void placeMonthView();
    void showMonthView(bool show);
    void mvMonthView_DateClicked(const QDate& date);
    void putMonthViewDate(const QDate& date, bool moveFocus);
    void mvMonthView_Left();
    void txtDate_ShowInMonthView();
    void fraQSOEntry_MouseDown(Qt::MouseButton button, const QPoint& at);
    void paintLocked(QWidget* control, bool locked);
    void colourTeamBox();
    bool ckbBigRig_Entered();
    void ckbBigRig_Left();
    void refillCountyNames();
    void refillMyCountyNames();
    void cmdSimilarCalls_Click();
    void cmdSpotThisMobile_Click();
    // Needs grids and Needs at a Glance.
    void wireNeedsGrids();
    void needsFieldLeft(QWidget* field);
    void StartCallInfoTimer();
    bool teamMateGridWanted() const;
    void redrawNeedsGrids();
    void HighlightNeedsByCall(bool ClearGridByCalls, std::optional<bool> ActiveBigRig = std::nullopt);
    void HighlightNeedsByBand();
    void HighlightNeedsByMode();
    void HighlightNeedsByOperation();
    void HighlightNeedsNthTime();
    void HighlightNeedsQRP();
    void runNeedsChecks();
    void ShowNeedsGridBalloon(QTableWidget* table, NeedsGrid& grid);
    void needsGridClicked(QTableWidget* table, int row, int column);
    void drawNeedsAtAGlance(bool countyLine);
    void placeGlanceFrames();

    Session& m_session;
    Services m_services;
    // My state, county and county line; the worked station's; band, mode and frequency.
    StationFields m_mine;
    StationFields m_his;
    BandModeFields m_bandMode;

    QGroupBox* fraHeader = nullptr;
    QLabel* lblScreenName = nullptr;
    QLabel* lblCall = nullptr;
    QGroupBox* fraFKeys = nullptr;
    QWidget* fraDisplay = nullptr;
    QGroupBox* fraMine = nullptr;
    QCheckBox* ckbRunningClock = nullptr;
    QGroupBox* fraPostLogging = nullptr;
    QLineEdit* m_txtDate = nullptr;
    QLineEdit* m_txtTime = nullptr;
    QGroupBox* fraQRP = nullptr;
    QLabel* lblQRPStatus = nullptr;
    QGroupBox* fraQSOEntry = nullptr;
    QGroupBox* fraHisCounty = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QCheckBox* ckbOM = nullptr;
    QCheckBox* ckbTeamMate = nullptr;
    QLabel* lblPolarisGemini = nullptr;
    QLabel* lblPolarisGeminiTM = nullptr;
    QGroupBox* fraTimer = nullptr;
    QLineEdit* txtRemainingTime = nullptr;
    QGroupBox* fraFunction = nullptr;
    QGroupBox* fraMiddle = nullptr;
    QGroupBox* fraReturn = nullptr;
    QLabel* lblGridInfo = nullptr;
    QTableWidget* msgMyNeedsGrid = nullptr;
    QTableWidget* msgTeamMateNeedsGrid = nullptr;
    QLabel* txtNoNeedsNote = nullptr;
    QLabel* txtNoNeedsNoteTM = nullptr;
    QTableWidget* msgQSOGrid = nullptr;
    QGroupBox* fraNeedsAtAGlanceCounty = nullptr;
    QGroupBox* fraNeedsAtAGlanceCountyLine = nullptr;
    QCalendarWidget* mvMonthView = nullptr;
    QLabel* txtTest = nullptr;
    QTimer* tmrTest = nullptr;
    QTimer* tmrCheckForData = nullptr;
    QTimer* tmrGetCallInfoAndCheckNeeds = nullptr;
    QHash<int, QPushButton*> cmdButtons;
    ColorApplier* m_colours = nullptr;
    std::unique_ptr<NeedsGrid> m_myNeeds;
    std::unique_ptr<NeedsGrid> m_teamMateNeeds;
    std::unique_ptr<NeedsGridHighlight> m_needsHighlight;
    NeedsAtAGlanceTable* m_glanceCounty = nullptr;
    NeedsAtAGlanceTable* m_glanceCountyLine = nullptr;
    bool blnWantNeedsCheck = false;
    bool blnHisCountyChanged = false;
    QTimer* tmrRealTime = nullptr;
    QTimer* tmrRunTime = nullptr;
    RunCountdown m_runCountdown;
    std::unique_ptr<RecentQsoGrid> m_recent;

    QWidget* ctlLastFocus = nullptr;
    QString strLastBand;
    QString strLastMode;
    QString strLastFrequency;
    QString strLastHisOperation;
    QString strTeamMateCall;
    QString strLastCheckedCalls;
    QString m_lastAskedKey1;
    QString m_lastAskedKey2;
    bool blnClearing = false;
    bool blnPosting = false;
    bool blnFilling = false;
    bool blnActivating = false;
    bool m_keptOffered = false;
    bool blnMyRSTChanged = false;
    bool blnSKCheckBusy = false;
    // The message about a home that cannot be filled in is shown once per screen.
    bool blnHomeNotSetTold = false;
    bool blnWantCallInfo = false;
    bool blnCallResolved = false;
    bool blnIndependentCity = false;
    // The application-wide focus watch, cut first when the screen is destroyed.
    QMetaObject::Connection m_focusWatch;
};
