// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UCThinking;
class ColorApplier;
class clsADIF;
class clsTooltips;
class MainWindowHost;
struct ImportCounters;

// The ADIF import screen: collects the import's settings, asks its confirmations, picks the
// file and runs the import with its progress panel and problem counters.
class frmImportADIF : public QWidget
{
    Q_OBJECT

public:
    explicit frmImportADIF(MainWindowHost& main, QWidget* parent = nullptr);
    ~frmImportADIF() override;

    void Form_Load();
    void Form_Activate();
    void optImportType_Click(int index);
    void StartADIFImport();
    // A state chosen or typed: the county list empties until the state is left.
    void cmbMYState_Change();
    // Leaving the state with a new one chosen fills its counties, none selected.
    void cmbMYState_LostFocus();

    // Phase 2: shows the call fixer modally; tests put their own in.
    void setSlashCallFixer(std::function<void()> fixer) { m_fixer = std::move(fixer); }

    QRadioButton* optImportType(int index) const { return m_optImportType[index]; }
    QPushButton* cmdButtons(int index) const;
    UCThinking* ucADIF() const { return m_ucADIF; }
    QComboBox* cmbMYState() const { return m_cmbMYState; }
    QComboBox* cmbMyCounty() const { return m_cmbMyCounty; }
    QLineEdit* txtBoxes(int index) const { return m_txtBoxes[index - 40]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void updateAdifFrame();
    void showCounters(const ImportCounters& counters);
    void fillFrequencies();
    void finished();

    MainWindowHost& m_main;
    ColorApplier* m_colours = nullptr;
    std::unique_ptr<clsTooltips> m_newImportTip;
    std::unique_ptr<clsTooltips> m_appendImportTip;
    std::array<QRadioButton*, 2> m_optImportType{};
    std::array<QRadioButton*, 4> m_optMyOperation{};
    QCheckBox* m_ckbUseCommentField = nullptr;
    QCheckBox* m_ckbFrequencies = nullptr;
    QComboBox* m_cmbMYState = nullptr;
    QComboBox* m_cmbMyCounty = nullptr;
    std::array<std::array<QLineEdit*, 3>, 14> m_frequencies{};
    std::array<QLineEdit*, 10> m_txtBoxes{};
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdFixData = nullptr;
    QPushButton* m_cmdMainMenu = nullptr;
    QGroupBox* m_fraADIF = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QWidget* m_fraOptions = nullptr;
    QGroupBox* m_fraProblems = nullptr;
    UCThinking* m_ucADIF = nullptr;
    std::function<void()> m_fixer;
    bool m_newImport = false;
    bool m_inTypeClick = false;
    bool m_stateChanged = false;
};
