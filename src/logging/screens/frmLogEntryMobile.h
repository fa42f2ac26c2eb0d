// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/UnpostedWork.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunKept.h"
#include "logging/MobileRunTimes.h"
#include "logging/screens/BandModeFields.h"
#include "logging/screens/EntryCallDisplay.h"
#include "logging/screens/EntryScreenServices.h"
#include "logging/screens/StationFields.h"
#include "qso/SpotHandOver.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <memory>
#include <utility>

class QCalendarWidget;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QTimer;
class ColorApplier;
class Session;
class MobileRunPosting;

// The mobile-run entry screen: the station and run fields are set once, each contact of the run
// goes into the grid as one row, and Post To Log stores the whole grid. The screen wires its
// widgets to the widget-free run logic (MobileRun*), which owns the row data, the time spreading
// and the posting.
class frmLogEntryMobile : public QWidget, public EntryCallDisplay, public UnpostedWork
{
    Q_OBJECT
    // Read every second by the main window's clock to drive the Big Rig box.
    Q_PROPERTY(int intFlashBigRig READ flashBigRig)

public:
    static constexpr const char* FormName = "frmLogEntryMobile";
    static constexpr int ColumnCount = MobileRunGrid::ColumnCount;
    // The name a run kept not yet posted is filed under, beside the log.
    static constexpr const char* KeptKind = MobileRunKept::StoreName;

    struct Services : EntryScreenServices
    {
        // Hands the user's own location to the spots screen as the spot to post and shows it;
        // without it the user is told the feature is not there yet.
        std::function<void(const SpotHandOver::Spot& spot)> spotMyLocation;
    };

    frmLogEntryMobile(Session& session, Services services, QWidget* parent = nullptr);
    ~frmLogEntryMobile() override;

    void Form_Load();
    void Form_Activate();

    // Station fields (opening, locking, spots).
    void CheckStationFields();
    void UpdatePostButtons(bool showToGrid = false);
    void LockStationFields(bool lock);
    void SetDefaultRSTs();
    bool CheckSpotAllowed(bool showMessage);
    void cmdButtons_Click(int index);
    bool txtFrequency_Validate();
    void ckbRunningClock_Click();
    void tmrRealTime_Timer();
    void tmrCheckData_Timer();
    void SetStopDateTime();
    void SpreadRunTimes();
    // The entry and the grid.
    void CheckEntryFields();
    void CheckChangeButton();
    void ClearEntry();
    void AddEntryToGrid();
    void InsertEntryAbove();
    void EditOrChangeRow();
    void CancelRowEdit();
    void DeleteQSO();
    void ClearGrid();
    void RecheckNewCalls();
    void ToggleCallIDsColumn();
    void SelectGridRow(int row); // row as the user sees it: 1 is the first contact
    // askFirst: the posting's own question comes first (the button); false when the user has
    // already said to post. True when the run was posted.
    bool PostToLog(bool askFirst = true);

    // The grid's contacts not yet posted (the entry being typed is not one of them).
    QString unpostedSummary() const override;
    QString unpostedTitle() const override;
    bool postUnposted() override;
    void discardUnposted() override;
    QString keepUnposted() override;
    void setCountyAbbreviationChanged() { blnCountyAbbreviationChanged = true; }
    // The main window's Team Logging item changed: the team-mate log box follows it.
    void TeamLoggingChanged(bool on);

    const MobileRunGrid& grid() const { return m_grid; }
    const MobileRunTimes& runTimes() const { return m_times; }
    int flashBigRig() const { return intFlashBigRig; }

    bool blnCountyAbbreviationChanged = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void wireFields();
    QGroupBox* buttonRow(const char* name, const QString& title, std::initializer_list<std::pair<int, QString>> captions);
    void fillMyCounties();
    void fillMyCountyLines();
    void fillHisCounties();
    void fillHisCountyLines();
    void refillCountyNames();
    void fillModes(const QString& select);
    void fillSubModes(const QString& select = {});
    void SetDefaultFrequency();
    void SetBandFromFrequency();
    void applyFunctionKey(int key);
    void lookUpCalls();
    void txtCalls_Changed(const QString& text);
    void cmbHisOperation_Changed();
    void ckbHomeCounty_Click(bool checked);
    bool validateLeaving(QWidget* field);
    void fieldEntered(QWidget* field);
    void fieldLeft(QWidget* field);
    void ShowEditButtons(bool similar, bool del, bool change, bool insert, bool cancel);
    void WriteEntryToGridRow(bool change);
    void LoadGridRowToEntry();
    void showRow(int index);
    void colourRow(int index);
    void showAllRows();
    void backToPostRunLogging();
    void RestoreGridColours();
    void ApplyGridHeader();
    void SetupQSOGrid();
    void placeMonthView();
    void mvMonthView_DateClick(const QDate& date);
    void paintLocked(QWidget* control, bool locked);
    SpotHandOver::Spot FillSpotFromStation();
    void CopySpotToStation();
    // A run kept not yet posted at the last end of the program is offered once, at the first activation.
    void offerKeptRun();
    MobileRunKept keptRun() const;
    void restoreKeptRun(const MobileRunKept& run);
    // Shows the run fields as the run times hold them.
    void showRunFields();
    MobileRunRow rowFromEntry() const;
    bool realTime() const;
    bool rowsInGrid() const { return !m_grid.isEmpty(); }
    bool teamMateLogShown() const;
    QString shortDate(const QDate& date) const;

    Session& m_session;
    Services m_services;
    MobileRunGrid m_grid;
    MobileRunTimes m_times;
    std::unique_ptr<MobileRunPosting> m_posting;
    // My state, county and county line with band, mode and frequency; the worked station's.
    StationFields m_mine;
    BandModeFields m_bandMode;
    StationFields m_his;

    QWidget* fraHeader = nullptr;
    QGroupBox* fraFKeys = nullptr;
    QWidget* fraDisplay = nullptr;
    QGroupBox* fraMine = nullptr;
    QCheckBox* ckbRunningClock = nullptr;
    QGroupBox* fraPostLogging = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblStopTime = nullptr;
    QLabel* lblStopDate = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtStartTime = nullptr;
    QLineEdit* txtStopTime = nullptr;
    QLineEdit* txtStopDate = nullptr;
    QLineEdit* txtDate = nullptr;
    QCalendarWidget* mvMonthView = nullptr;
    QCheckBox* ckbTeamMateLog = nullptr;
    QCheckBox* ckbTeamMateSpot = nullptr;
    QGroupBox* fraQSOEntry = nullptr;
    QLabel* lblEntryNeeds = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QGroupBox* fraHisCounty = nullptr;
    QCheckBox* ckbHomeCounty = nullptr;
    QTableWidget* msgQSOGrid = nullptr;
    QGroupBox* fraFunction = nullptr;
    QGroupBox* fraMiddle = nullptr;
    QGroupBox* fraReturn = nullptr;
    QHash<int, QPushButton*> cmdButtons;
    QTimer* tmrCheckCalls = nullptr;
    QTimer* tmrCheckData = nullptr;
    QTimer* tmrRealTime = nullptr;
    ColorApplier* m_colours = nullptr;

    QString strTeamMateCall;
    QString strKeyCall1;
    QString strKeyCall2;
    int intCurrentRow = 0;
    int intHighlightedRow = 0;
    bool blnPosting = false;
    bool blnCallsTyped = false;
    bool blnHisRSTChanged = false;
    bool blnMyStateChanged = false;
    bool blnMyCountyChanged = false;
    bool blnHisStateChanged = false;
    bool blnEditingRow = false;
    bool blnDeletingRow = false;
    bool blnFilling = false;
    bool blnLoading = false;
    bool m_keptOffered = false;
};
