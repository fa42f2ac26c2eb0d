// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class ColorApplier;
class MainWindowHost;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The View/Edit Import Problems screen: the counts of the ten problem types, the problem data of
// the chosen type, the QSOs of a chosen group, QSOs or directory entries to compare with, and the
// change panel whose OK, Keep and Delete Record run the fixes. What it shows and checks comes
// from ImportProblems, what it writes from ImportProblemFixes.
class frmViewEditImportProblems : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditImportProblems";

    explicit frmViewEditImportProblems(MainWindowHost& main, QWidget* parent = nullptr);
    ~frmViewEditImportProblems() override;

    void Form_Load();
    void Form_Activate();

    void optProblem_Click(int index);
    void cmdButtons_Click(int index);
    void cmdChange_Click(int index);
    void cmdMakeChange_Click(int index);
    // Clicks on the grids: row 0 is the title row (a sort), data rows from 1.
    void msgFlexGridProblemList_Click(int row, int column);
    void msgFlexGridProblemQSO_Click(int row, int column);
    void msgFlexGridQSOData_Click(int row, int column);

    void ShowProblemCounts();
    void ShowProblemList();
    void ShowProblemQSOs();
    void ShowOtherLoggedData(ImportProblems::Kind kind);
    void ShowSoundsLikeCalls(const QString& call);
    void SuggestDigitZero(const QString& call);
    void ShowChangePanel(const QString& value);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Frames
    {
        bool problems = false, qsoLog = false, makeChange = false, logProblems = false, middle = false, function = false, ret = false;
    };
    void buildScreen();
    void ShowProblemFrames(const Frames& frames);
    void ShowViewButtons(const std::array<bool, 6>& shown, int defaultIndex);
    void ShowChangeButtons(bool change, bool keep, bool deleteRecord);
    void ShowPanelButtons(bool ok, bool help, bool cancel, int defaultIndex);
    void fillGrid(QTableWidget* grid, const ImportProblems::Layout& layout, const QList<QStringList>& rows, bool leftCounties);
    void checkInput();
    void checkLists();
    void fillCounties(const QString& county);
    void afterFix(const QString& message);
    ImportProblemFixes::Selection selection() const;
    void showHelp();

    MainWindowHost& m_main;
    ImportProblems m_problems;
    ColorApplier* m_colours;

    int m_type = 0;
    std::array<QString, ImportProblems::TypeCount> m_data;
    QString m_selectedCall;
    int m_groupCount = 0;
    ImportProblems::SelectedQso m_selected;
    bool m_otherFilled = false;
    bool m_soundsLike = false;
    QString m_panelValue;
    bool m_filling = false;
    std::array<int, 3> m_sort{};

    QGroupBox* m_fraProblems = nullptr;
    QGroupBox* m_fraQSOLog = nullptr;
    QGroupBox* m_fraLogProblems = nullptr;
    QGroupBox* m_fraMakeChange = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    std::array<QRadioButton*, ImportProblems::TypeCount> m_optProblem{};
    QTableWidget* m_problemList = nullptr;
    QTableWidget* m_problemQso = nullptr;
    QTableWidget* m_qsoData = nullptr;
    QLabel* m_lblQSOLogData = nullptr;
    std::array<QPushButton*, 6> m_view{};
    QPushButton* m_cmdChange = nullptr;
    QPushButton* m_cmdKeep = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QLineEdit* m_txtMisc = nullptr;
    QComboBox* m_cmbState = nullptr;
    QComboBox* m_cmbCounty = nullptr;
    QComboBox* m_cmbBand = nullptr;
    QComboBox* m_cmbMode = nullptr;
    QLabel* m_lblNewCall = nullptr;
    QLabel* m_lblState = nullptr;
    QLabel* m_lblCounty = nullptr;
    std::array<QPushButton*, 3> m_cmdMakeChange{};
};
