#pragma once
#include "directory/CallDisplay.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunTimes.h"
#include "qso/SpotHandOver.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class ColorApplier;
class Session;
class MobileRunPosting;
class frmSavedQSO;

// The mobile-run entry screen: the station and run fields are set once, each contact of the run
// goes into the grid as one row, and Post To Log stores the whole grid. The screen wires its
// widgets to the widget-free run logic (MobileRun*), which owns the row data, the time spreading
// and the posting.
class frmLogEntryMobile : public QWidget, public CallDisplay
{
    Q_OBJECT
    // Read every second by the main window's clock to drive the Big Rig box.
    Q_PROPERTY(int intFlashBigRig READ flashBigRig)

public:
    static constexpr const char* FormName = "frmLogEntryMobile";
    static constexpr int ColumnCount = MobileRunGrid::ColumnCount;

    struct Services
    {
        // Shows another screen by its form name (the menus, the spots screen).
        std::function<void(const QString& formName)> showScreen;
        // Shows the saved-QSO dialog of a posting and waits for its OK (modal by default).
        std::function<void(frmSavedQSO& dialog)> showSavedQso;
        // The main window's Team Logging item "Yes".
        std::function<bool()> teamLogging;
        // The new-call screen for calls similar to the entry; the call chosen there, or nothing.
        // Without it the user is told the feature is not there yet.
        std::function<std::optional<QString>(const QString& callerForm, const QString& calls)> similarCalls;
        // True while the spots screen is logged on to its cluster.
        std::function<bool()> spotsLoggedOn;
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
    void PostToLog();
    void setCountyAbbreviationChanged() { blnCountyAbbreviationChanged = true; }
    // The main window's Team Logging item changed: the team-mate log box follows it.
    void TeamLoggingChanged(bool on);

    const MobileRunGrid& grid() const { return m_grid; }
    const MobileRunTimes& runTimes() const { return m_times; }
    int flashBigRig() const { return intFlashBigRig; }

    // CallDisplay
    QString txtCalls() const override;
    void setTxtCalls(const QString& text, int selectionStart, int selectionLength) override;
    QString lblNames() const override;
    void setLblNames(const QString& text) override;
    QString lblInfo() const override;
    void setLblInfo(const QString& text) override;
    void setCkbBigRigVisible(bool visible) override;

    bool blnCountyAbbreviationChanged = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void wireFields();
    QPushButton* addButton(int index, const QString& caption);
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
    void keepFocus(QWidget* field);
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
    void setHelpMenuItem();
    SpotHandOver::Spot FillSpotFromStation();
    void CopySpotToStation();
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

    QWidget* fraHeader = nullptr;
    QGroupBox* fraFKeys = nullptr;
    QWidget* fraDisplay = nullptr;
    QGroupBox* fraMine = nullptr;
    QComboBox* cmbMyState = nullptr;
    QComboBox* cmbMyCounty = nullptr;
    QComboBox* cmbMyCountyLine = nullptr;
    QComboBox* cmbBand = nullptr;
    QComboBox* cmbMode = nullptr;
    QComboBox* cmbSubModes = nullptr;
    QLineEdit* txtFrequency = nullptr;
    QComboBox* cmbMyOperation = nullptr;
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
    QLineEdit* m_txtCalls = nullptr;
    QLabel* m_lblNames = nullptr;
    QLabel* m_lblInfo = nullptr;
    QComboBox* cmbHisOperation = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QGroupBox* fraHisCounty = nullptr;
    QComboBox* cmbHisState = nullptr;
    QComboBox* cmbHisCounty = nullptr;
    QComboBox* cmbHisCountyLine = nullptr;
    QCheckBox* ckbHomeCounty = nullptr;
    QCheckBox* ckbBigRig = nullptr;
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
};
