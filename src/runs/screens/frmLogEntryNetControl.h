// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/UnpostedWork.h"
#include "logging/screens/EntryCallDisplay.h"
#include "logging/screens/EntryScreenServices.h"
#include "logging/screens/BandModeFields.h"
#include "logging/screens/StationFields.h"
#include "runs/NetControlList.h"
#include "runs/NetRunTimer.h"
#include "runs/NetTimeKeeper.h"
#include "runs/colNetControlRuns.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class ColorApplier;
class Session;

// The net-control screen: the operator keeps the list of mobiles of a net, starts and stops
// their runs, times each run and the day's net-control time, logs his own contact with the
// running mobile and looks at the stored runs of a date, call, county or state. The list, the
// runs, the net time and the logging are widget-free logic (runs/Net*, clsNetControlRun); the
// screen shows them and passes the clicks on.
class frmLogEntryNetControl : public QWidget, public EntryCallDisplay, public UnpostedWork
{
    Q_OBJECT
    Q_PROPERTY(int intFlashBigRig READ flashBigRig)

public:
    static constexpr const char* FormName = "frmLogEntryNetControl";
    static constexpr int ColumnCount = 11;

    struct Services : EntryScreenServices
    {
    };

    frmLogEntryNetControl(Session& session, Services services, QWidget* parent = nullptr);
    ~frmLogEntryNetControl() override;

    // Whether the current log holds the net-control tables; the screen opens only on such a log.
    static bool LogHoldsNetControl(Session& session);
    // What the user is told on any other log.
    static QString NotANetControlLogText();

    void Form_Load();
    void Form_Activate();

    void cmdButtons_Click(int index);
    void cmdViewBy_Click(int index);
    void tmrRealTime_Timer();
    void tmrRunTime_Timer();
    void tmrNetControlTime_Timer();
    void ckbRunningClock_Click();
    void SelectMobile(int position);
    void ClearRunEntry();
    void RefreshNetButtons();

    // A run under way is not yet stored: Stop stores it. Ending without questions (a signal)
    // stops it at that moment and stores it, as Stop would.
    QString unpostedSummary() const override;
    QString unpostedTitle() const override;
    bool postUnposted() override;
    void discardUnposted() override;
    QString keepUnposted() override;

    const NetControlList& mobiles() const { return m_list; }
    const QList<NetControlMobile>& history() const { return m_history; }
    int runRow() const { return intRunRow; }
    int flashBigRig() const { return intFlashBigRig; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void wireFields();
    QGroupBox* buttonRow(const char* name, const QString& title, std::initializer_list<std::pair<int, QString>> captions,
                         int perRow = 0);
    void setUpGrid(QTableWidget* grid, bool history);
    // The position of the mobile whose run is under way; 0 when none is.
    int runningPosition() const;
    void showList();
    void showHistory();
    void showRuns(const colNetControlRuns& runs, const QString& title);
    void fillRow(QTableWidget* grid, int row, const NetControlMobile& m, const QString& number);
    void highlightRow(int position);

    void txtCalls_Changed();
    void AddMobileRun();
    void StartMobileRun();
    void StopMobileRun();
    void LogRunningMobile();
    void PostNetSpot();
    void EnableRunFields(bool on);
    void EnableReportFields(bool on);
    void ResetRunTimer();
    void StartNet();
    void StartNetTimer();
    void StopNet();
    void SelectNetTimeMethod(int index);
    void ShowNetTime(const QDate& date, bool today);
    void showNetTimeLabel(bool today);

    void ShowTodaysRuns();
    void ShowRunViewRequest(int view);
    void CloseRunViewRequest();
    void CancelRunView();
    void refreshViewRequestButtons();

    bool validateLeaving(QWidget* field);
    void fieldLeft(QWidget* field);
    void paintLocked(QWidget* control, bool locked);
    NetControlMobile mobileFromEntry() const;
    std::optional<QDate> entryDate() const;
    std::optional<QTime> entryTime(const QLineEdit* box) const;
    QString shortDate(const QDate& date) const;
    bool realTime() const;
    bool netTimeByCountdown() const;
    bool callsEnabled() const;

    Session& m_session;
    Services m_services;
    NetControlList m_list;
    QList<NetControlMobile> m_history;
    NetRunTimer m_runTimer;
    NetTimeKeeper m_netTime;
    StationFields m_mine;
    BandModeFields m_bandMode;
    StationFields m_his;
    ColorApplier* m_colours = nullptr;

    QWidget* fraHeader = nullptr;
    QLabel* lblNetControlTime = nullptr;
    QLabel* lbl10MinuteTimer = nullptr;
    QLabel* lblTALLOWINChat = nullptr;
    QGroupBox* fraTimeSelection = nullptr;
    QRadioButton* optNetTime[2] = {};
    QPushButton* cmxNetControlTimer[2] = {};
    QGroupBox* fraMine = nullptr;
    QCheckBox* ckbRunningClock = nullptr;
    QGroupBox* fraPostLogging = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtStartTime = nullptr;
    QLineEdit* txtStopTime = nullptr;
    QLabel* lblStop = nullptr;
    QGroupBox* fraQSOEntry = nullptr;
    QGroupBox* fraHisCounty = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QGroupBox* fraTimer = nullptr;
    QComboBox* cmbRunTime = nullptr;
    QPushButton* cmdReset = nullptr;
    QLabel* lbxRemainingTime = nullptr;
    QWidget* fraDisplay = nullptr;
    QLabel* lblGridType = nullptr;
    QTableWidget* msgMobileRunGrid = nullptr;
    QTableWidget* msgMobileHistoryGrid = nullptr;
    QCalendarWidget* mvMonthView = nullptr;
    QGroupBox* fraViewRequest = nullptr;
    QLabel* lblViewByDate = nullptr;
    QLineEdit* txtViewByDate = nullptr;
    QLabel* lblViewByCall = nullptr;
    QLineEdit* txtViewByCall = nullptr;
    QLabel* lblViewByState = nullptr;
    QComboBox* cmbViewByState = nullptr;
    QLabel* lblViewByCounty = nullptr;
    QComboBox* cmbViewByCounty = nullptr;
    QHash<int, QPushButton*> cmdViewBy;
    QGroupBox* fraFunction = nullptr;
    QGroupBox* fraMiddle = nullptr;
    QGroupBox* fraReturn = nullptr;
    QHash<int, QPushButton*> cmdButtons;
    QTimer* tmrRealTime = nullptr;
    QTimer* tmrRunTime = nullptr;
    QTimer* tmrNetControlTime = nullptr;

    int intRunRow = 0;
    int intHighlightedRow = 0;
    int intViewRequest = 0;
    bool blnNotInList = true;
    bool blnLogged = false;
    bool blnFilling = false;
    bool blnHisStateChanged = false;
    bool blnHisCountyChanged = false;
    QString strLastDate;
};
