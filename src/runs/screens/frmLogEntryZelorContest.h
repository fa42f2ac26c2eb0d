// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/UnpostedWork.h"
#include "logging/MobileRunTimes.h"
#include "logging/screens/BandModeFields.h"
#include "logging/screens/EntryCallDisplay.h"
#include "logging/screens/EntryScreenServices.h"
#include "logging/screens/StationFields.h"
#include "runs/ContestGridKept.h"
#include "runs/ContestPosting.h"
#include "runs/clsContestCounty.h"
#include "runs/clsLogGrid.h"

#include <QHash>
#include <QWidget>
#include <optional>

class ColorApplier;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class ContestGridModel;
class QTimer;
class Session;

// The club county contest screen: contacts are entered here in running-clock or post-run mode
// and To Log stores them as ordinary QSOs marked as contest QSOs. It shows the contest standing
// of the year (Contacts, Counties, Total Points), the worked counties of the station's state and
// a grid of the year's contest contacts, to which entry rows can be added, inserted, changed and
// deleted without touching the log. Counting, the grid rows and the posting are widget-free
// (clsContestCounty, clsLogGrid, ContestPosting); the screen shows them and passes the clicks on.
class frmLogEntryZelorContest : public QWidget, public EntryCallDisplay, public UnpostedWork
{
    Q_OBJECT
    Q_PROPERTY(int intFlashBigRig READ flashBigRig)

public:
    static constexpr const char* FormName = "frmLogEntryZelorContest";
    // The name the grid's contacts kept not yet posted are filed under, beside the log.
    static constexpr const char* KeptKind = ContestGridKept::StoreName;

    struct Services : EntryScreenServices
    {
    };

    frmLogEntryZelorContest(Session& session, Services services, QWidget* parent = nullptr);
    ~frmLogEntryZelorContest() override;

    void Form_Load();
    void Form_Activate();

    void cmdButtons_Click(int index);
    void tmrRealTime_Timer();
    void ckbRunningClock_Click();
    void ClearQSOEntry();
    void PostToLog();
    // A click on a grid row (0 for the first row under the header).
    void msgQSOGrid_Click(int row);
    // F3: shows or hides the grid's ID columns.
    void ShowFullGrid();

    // The grid's entry rows: contacts put there by To Grid and not yet posted.
    QString unpostedSummary() const override;
    QString unpostedTitle() const override;
    // Each row goes to the log as To Log posts an entry, oldest first: with the row's own time
    // when it has one, else with the run fields' date and time as they stand.
    bool postUnposted() override;
    void discardUnposted() override;
    QString keepUnposted() override;

    const clsContestCounty& contest() const { return m_contest; }
    const clsLogGrid& grid() const { return m_grid; }
    int contestYear() const { return m_contestYear; }
    int flashBigRig() const { return intFlashBigRig; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void wireFields();
    QList<int> entryRows() const;
    ContestPosting::Entry postingEntryOf(const clsLogGrid::Row& row) const;
    // The grid's contacts kept at the last end of the program are offered at the first activation.
    void offerKeptRows();

    void CheckStationEntry();
    void ShowPostButtons();
    void ShowChangeButton();
    void SetDefaultRSTs();
    void SetDefaultFrequency();
    void ShowContestStatus(const QString& state);
    void showStatusNumbers();
    void LockStationFields(bool lock);
    void UpdateStopDateTime();
    void showGrid();
    void placeCountyList();

    void txtCalls_Changed();
    void cmbHisOperation_Changed(bool chosenFromList);
    void ckbHomeCounty_Click();
    void cmbMode_Changed();

    void MoveEntryToGrid();
    void AddQSOToGrid();
    void ChangeGridRow();
    void LoadGridRowForEdit();
    void InsertGridRowAbove();
    void DeleteGridRow();
    void CancelGridEdit();
    void ClearGridHighlight();
    void ShowRowEditButtons(bool similar, bool del, bool change, bool insert, bool cancel);
    void SimilarCalls();

    bool validateLeaving(QWidget* field);
    void fieldLeft(QWidget* field);
    void paintLocked(QWidget* control, bool locked);
    void markDefault(QPushButton* button);
    clsLogGrid::Entry entryFromFields() const;
    ContestPosting::Entry postingEntry() const;
    bool runningClock() const;

    Session& m_session;
    Services m_services;
    StationFields m_mine;
    BandModeFields m_bandMode;
    StationFields m_his;
    MobileRunTimes m_times;
    clsContestCounty m_contest;
    clsLogGrid m_grid;
    ColorApplier* m_colours = nullptr;
    int m_contestYear = 0;

    QLabel* lblScreenName = nullptr;
    QLabel* lblCall = nullptr;
    QGroupBox* fraStatus = nullptr;
    QLabel* lblContestContacts = nullptr;
    QLabel* lblContestCounties = nullptr;
    QLabel* lblContestTotalPoints = nullptr;
    QWidget* fraDisplay = nullptr;
    QListWidget* lstCounties = nullptr;
    QTableView* msgQSOGrid = nullptr;
    ContestGridModel* m_gridModel = nullptr;
    QGroupBox* fraMine = nullptr;
    QGroupBox* fraOperation = nullptr;
    QRadioButton* optOperation[2] = {};
    QGroupBox* fraPostLogging = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblStopDate = nullptr;
    QLabel* lblStopTime = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtStartTime = nullptr;
    QLineEdit* txtStopDate = nullptr;
    QLineEdit* txtStopTime = nullptr;
    QCheckBox* ckbRunningClock = nullptr;
    QGroupBox* fraQSOEntry = nullptr;
    QGroupBox* fraHisCounty = nullptr;
    QCheckBox* ckbHomeCounty = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QCheckBox* ckbTeamMate = nullptr;
    QLineEdit* txtDate = nullptr;
    QGroupBox* fraFunction = nullptr;
    QGroupBox* fraMiddle = nullptr;
    QGroupBox* fraReturn = nullptr;
    QHash<int, QPushButton*> cmdButtons;
    QTimer* tmrRealTime = nullptr;
    QTimer* tmrCheckData = nullptr;

    QString m_teamMateCall;
    // The grid's change count when its table was last filled, and whether a row of the table
    // has been drawn highlighted since: a table filled from the grid as it stands and not
    // highlighted is not filled again.
    std::optional<quint64> m_gridShownAt;
    bool m_gridHighlighted = false;
    bool blnFilling = false;
    bool blnMyStateChanged = false;
    bool blnHisStateChanged = false;
    bool blnListRefresh = false;
    bool blnRowEdit = false;
    bool blnPosting = false;
    bool m_keptOffered = false;
    int intSelectedRow = -1;
    int intPreviousRow = -1;
    QString m_listState;

public:
    // Written by the main window when the county-name option changes: the next focus on a county
    // box refills its list.
    bool blnCountyAbbreviationChanged = false;
};
