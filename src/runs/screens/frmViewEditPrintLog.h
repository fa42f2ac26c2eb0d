// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/LogEditFields.h"
#include "runs/LogViews.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
struct ExportResult;
class LogGridModel;
class LogQsoEditFrame;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class PrinterDevice;
class Session;
class UCThinking;

// The View/Edit/Print Log screen: the user picks a view of the log (today, a date, a call, a
// state, a county, a date range, the last 90 days or the year so far), sees it in the QSO grid,
// selects rows, prints the view or, in the export roles, exports the grid or the whole log.
// Its role comes from its opener through the shared state.
class frmViewEditPrintLog : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditPrintLog";

    struct Services
    {
        // Shows another screen by its form name (the menus, the fixed-station screen).
        std::function<void(const QString& formName)> showScreen;
        // Shows the printed log of [Temp - Log]; by default the report preview.
        std::function<void()> viewLog;
        // The printer Test Mode draws its log views on; by default the paper printer, which
        // asks for the printer first.
        std::function<std::unique_ptr<PrinterDevice>()> makePrinter;
    };

    frmViewEditPrintLog(Session& session, std::shared_ptr<LogScreenShared> shared, Services services, QWidget* parent = nullptr);
    ~frmViewEditPrintLog() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    // Unloads without opening a menu (an opener replacing this copy).
    void unloadQuietly() { unload({}); }

    // The request frame's fields, for the opener and the tests.
    QLineEdit* txtCallView() const { return m_txtCallView; }
    QLineEdit* txtDateView() const { return m_txtDateView; }
    QLineEdit* txtFromDateView() const { return m_txtFromDateView; }
    QLineEdit* txtToDateView() const { return m_txtToDateView; }
    QComboBox* cmbStateView() const { return m_cmbStateView; }
    QComboBox* cmbCountyView() const { return m_cmbCountyView; }
    QComboBox* cmbFilterBand() const { return m_cmbFilterBand; }
    QComboBox* cmbFilterMode() const { return m_cmbFilterMode; }
    QRadioButton* optMyCounty() const { return m_optCounty[1]; }
    QCalendarWidget* mvMonthView() const { return m_mvMonthView; }
    QPushButton* button(int index) const { return m_buttons.value(index); }
    LogGridModel& gridModel() const { return *m_model; }
    QTableView* msgQSOGrid() const { return m_grid; }

    // A day picked on the calendar: a future day is refused with "Invalid Date: '<day>'".
    void mvMonthView_Click(const QDate& day);
    // Leaving the To date: checks it against the From date; false when it is refused.
    bool txtToDateView_Validate();
    // A click on a grid row (1 for the first QSO), or on column's header for row 0.
    void msgQSOGrid_Click(int gridRow, int column = 0, Qt::KeyboardModifiers modifiers = {});

    // Editing and deleting the selected QSOs.
    LogQsoEditFrame* editFrame() const { return m_edit; }
    void LoadQSOForEdit();
    void ChangeQSOs();
    void DeleteSelectedQSOs();
    // Moves the one-QSO edit to the row below (+1) or above (-1); nothing past either end.
    void stepQso(int direction);
    QLabel* lblLoadingNeedStatus() const { return m_lblLoadingNeedStatus; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The Delete key deletes the selected QSOs while "Delete" is offered.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QPushButton* commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip = {});
    void markDefault(QPushButton* button);
    void fillFilters();
    void setUpReturnButtons();
    void showLogViewRequest(int kind);
    void checkViewRequest();
    void showMonthView(int target);
    void runRequest();
    void runView(const LogViewRequest& request);
    void showFrames(bool goTo, bool function);
    void updateButtons();
    void setUpGridColumns();
    void printLog();
    // Test Mode: the view drawn straight on the printer instead of shown.
    void printView(const LogViewRequest& request);
    void exportGrid();
    void writeTextFile();
    void exportWholeLog();
    void exportDone(const ExportResult& result, const QString& databaseFile);
    void unload(const QString& opens);
    qint64 qsoIdOfRow(int gridRow) const;
    void updateEditButtons();
    void closeEdit();
    void reloadGrid();

    Session& m_session;
    std::shared_ptr<LogScreenShared> m_shared;
    Services m_services;
    ColorApplier* m_colours;
    LogGridModel* m_model;
    QString m_unloadOpens;
    bool m_unloadChosen = false;
    int m_viewKind = 0;
    int m_calendarTarget = 0;
    bool m_calendarArmed = false;
    bool m_toDateReported = false;
    bool m_busy = false;

    QLabel* m_lblScreenName = nullptr;
    QWidget* m_fraDisplay = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraEnterViewRequest = nullptr;
    QGroupBox* m_fraFilter = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraQSO = nullptr;
    QWidget* m_fraGrid = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_lblRecordCount = nullptr;
    QLabel* m_lbxRename = nullptr;
    QLabel* m_lblGridCount = nullptr;
    QCheckBox* m_ckbShowHidden = nullptr;
    QHash<int, QLabel*> m_labels;
    QLineEdit* m_txtCallView = nullptr;
    QLineEdit* m_txtDateView = nullptr;
    QLineEdit* m_txtFromDateView = nullptr;
    QLineEdit* m_txtToDateView = nullptr;
    QLabel* m_lblEnterState = nullptr;
    QLabel* m_lblEnterCounty = nullptr;
    QComboBox* m_cmbStateView = nullptr;
    QComboBox* m_cmbCountyView = nullptr;
    QRadioButton* m_optCounty[2] = {nullptr, nullptr};
    QComboBox* m_cmbFilterBand = nullptr;
    QComboBox* m_cmbFilterMode = nullptr;
    QCalendarWidget* m_mvMonthView = nullptr;
    QHash<int, QPushButton*> m_buttons;
    UCThinking* m_progress = nullptr;
    LogQsoEditFrame* m_edit = nullptr;
    QLabel* m_lblLoadingNeedStatus = nullptr;
    LogEditFields::Values m_snapshot;
    bool m_editOpen = false;
    bool m_deleting = false;
    bool m_stepping = false;
    int m_editRow = 0;
};
