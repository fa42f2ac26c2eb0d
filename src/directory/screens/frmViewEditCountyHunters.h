// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CountyHunterEditor.h"
#include "directory/CountyHunterScreen.h"

#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
class ComboAutoComplete;
class HttpClient;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class RecordListModel;
class QTimer;
class QToolButton;
class Session;
class UrlOpener;

// "View/Edit County Hunters": finds stations of the directory by call, state, home county or
// city, or lists them all; shows a station with its previous calls, awards and the call-sign
// site's data; steps through the rows found; and adds, changes and deletes calls.
class frmViewEditCountyHunters : public QWidget, public CountyHunterScreen
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditCountyHunters";

    // What the View by buttons and the request frame look for.
    enum SearchMode { ModeCall = 1, ModeAllCalls = 2, ModeState = 3, ModeHomeCounty = 4, ModeCity = 5, ModeAddNewCall = 6 };

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
        // Shows the screen's help page at the part of a help context (700 Call ... 760 New Calls).
        std::function<void(int helpContext)> showHelp;
        // Opens the new-call screen on the calls added without a name, and waits for it.
        std::function<void()> showNewCalls;
        // Opens the mailto links of the Email button.
        std::shared_ptr<UrlOpener> urlOpener;
    };

    frmViewEditCountyHunters(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditCountyHunters() override;

    // Tool tips and the first frames.
    void Form_Load();
    // Colours, the Help menu's entry, and the start state: Go To and View by.
    void Form_Activate();

    void cmdButtons_Click(int index);
    // A click on the calls grid: row 0 is the title row, rows 1 on the stations.
    void msgMSFlexGridCalls_Click(int row, int column);
    // The up-down control: up to the row above, down to the row below.
    void updCall_Change(bool up);
    // F3: hides the Call ID column, or shows it 800 twips wide.
    void ToggleCallIDColumn();

    int searchMode() const { return m_mode; }
    int helpContext() const { return m_helpContext; }
    qint64 shownCallId() const { return m_shownCallId; }

    // The shared directory routines' view of the screen.
    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    void setVisible(Field field, bool visible) override;
    void setChecked(Field field, bool checked) override;
    void setBackColour(Field field, quint32 colour) override;
    void setTag(Field field, const QString& tag) override;
    void fillStates(const QString& selected) override;
    void fillCounties(const QString& state, const QString& selected) override;
    void setWaitingForWeb(bool waiting) override;
    using QWidget::setVisible;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frames a state of the screen shows.
    struct Frames
    {
        bool goTo = false;
        bool viewBy = false;
        bool request = false;
        bool calls = false;
        bool callEdit = false;
        bool call = false;
    };

    void buildScreen();
    QGroupBox* buildCallEdit();
    QPushButton* makeButton(int index, const QString& caption, QWidget* parent);
    void SetFrameVisibility(const Frames& frames);
    void setHelpCaption();

    // The request frame.
    void SetRequestMode(int mode);
    void SetRequestButtons(bool ok, bool cancel, bool help);
    void txtCallSQL_Change();
    void stateSQLChosen();
    void stateSQLLeft();
    void countyOrCitySQLChosen(QComboBox* box);
    void RunRequest();

    // The calls grid.
    void ClearCallsGrid();
    // The columns the calls grid shows (ClearCallsGrid hides the others).
    std::vector<int> shownColumns() const;
    void PopulateCallsGrid(CountyHunterEditor::Listing listing, int count);
    void sizeCallsGrid();
    void selectGridRow(int tableRow);
    void pickGridRow(int tableRow, bool tellOldCall);
    void ListAllCalls();

    // A station on show.
    void ShowCallEntry();
    void ShowPreviousCalls();
    void InitAwardsGrid();
    void ShowAwards();
    void ToggleAwardsAndWebData();
    void CheckWebData();
    void SendEmail();

    // Editing.
    void CallChanged();
    void showChangeButtons(bool shown);
    bool ConfirmPendingChange();
    void AddNewCall(const QString& call);
    bool SaveCountyHunter();
    void DeleteSelectedCall();
    void ExitCallEdit();
    CountyHunterEditor::Fields shownFields() const;
    void backToStart();

    void tickWebCountdown();

    Session& m_session;
    Services m_services;
    CountyHunterEditor m_editor;
    ColorApplier* m_colours;
    ComboAutoComplete* m_autoComplete;
    HttpClient* m_web;

    int m_mode = ModeCall;
    int m_helpContext = 700;
    qint64 m_shownCallId = -1;
    bool m_stateChanged = false;
    int m_sortState = 0;
    // The table row of the call on show when it was picked from the grid; -1 for a typed call.
    int m_pickedRow = -1;
    int m_lastClickedRow = -1;
    int m_lastClickedColumn = -1;
    // Filling the fields: nothing counts as a change.
    bool m_loading = false;
    bool m_waitingForWeb = false;
    // The call added through the add form.
    bool m_adding = false;

    QWidget* m_fraDisplay = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraEnterSQLRequest = nullptr;
    QLabel* m_lblLabels[4] = {}; // 51 to 54
    QLineEdit* m_txtCallSQL = nullptr;
    QComboBox* m_cmbStateSQL = nullptr;
    QComboBox* m_cmbCountySQL = nullptr;
    QComboBox* m_cmbCitySQL = nullptr;
    QWidget* m_fraCalls = nullptr;
    QTableView* m_grid = nullptr;
    RecordListModel* m_rows = nullptr;
    QLineEdit* m_txtNumberOfRecords = nullptr;
    QGroupBox* m_fraCallInfo = nullptr;
    QLabel* m_txtCall = nullptr;
    QLabel* m_txtCallID = nullptr;
    QLabel* m_txtStars = nullptr;
    QLabel* m_lblStars = nullptr;
    QLabel* m_txtSKDate = nullptr;
    QLabel* m_lblSKDate = nullptr;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtMiddleInitial = nullptr;
    QLineEdit* m_txtLastName = nullptr;
    QLineEdit* m_txtAddress = nullptr;
    QLineEdit* m_txtCity = nullptr;
    QComboBox* m_cmbState = nullptr;
    QLineEdit* m_txtZipCode = nullptr;
    QComboBox* m_cmbHomeCounty = nullptr;
    QLabel* m_lblDistrict = nullptr;
    QLineEdit* m_txtCountry = nullptr;
    QLineEdit* m_txtPhoneNumber = nullptr;
    QLineEdit* m_txtPhoneNumberCell = nullptr;
    QLineEdit* m_txtPhoneNumberWork = nullptr;
    QLineEdit* m_txtEmailAddress = nullptr;
    QLabel* m_txtZELORNumber = nullptr;
    QLabel* m_txtZELORExpirationDate = nullptr;
    QCheckBox* m_ckbYL = nullptr;
    QCheckBox* m_ckbBigRig = nullptr;
    QGroupBox* m_fraQRZData = nullptr;
    QPlainTextEdit* m_txtQRZ = nullptr;
    QGroupBox* m_fraAwards = nullptr;
    QTableWidget* m_awardsGrid = nullptr;
    QGroupBox* m_fraPreviousCalls = nullptr;
    QListWidget* m_lstPreviousCalls = nullptr;
    QWidget* m_fraScroll = nullptr;
    QToolButton* m_updUp = nullptr;
    QToolButton* m_updDown = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QLabel* m_lblCheckQRZ = nullptr;
    QLabel* m_lblNames = nullptr;
    QLabel* m_lblInfo = nullptr;
    QTimer* m_tmrCheckDataCountyHunter = nullptr;
    QPushButton* m_cmdButtons[91] = {};
};
