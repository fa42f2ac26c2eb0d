// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/KwikLogImport.h"
#include "transfer/KwikLogWizard.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class ColorApplier;
class MainWindowHost;
class UCThinking;

// The KwikLog import wizard: leads through its pages (KwikLogWizard), then runs the conversion
// (KwikLogImport) with its progress panel and problem counters. While the run lasts it is the
// only window of the program.
class frmImportKwikLog : public QWidget
{
    Q_OBJECT

public:
    explicit frmImportKwikLog(MainWindowHost& main, QWidget* parent = nullptr);
    ~frmImportKwikLog() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    void ExpandStepDescription();
    void ReduceStepDescription();

    // Where the step description pages are (the program's help folder, "kwiklog").
    void setDescriptionFolder(const QString& folder) { m_descriptionFolder = folder; }
    // What ends the program after a run that replaced the log; tests put their own in.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    QPushButton* cmdButtons(int index) const;
    QCheckBox* ckbAutoFix(int index) const { return m_ckbAutoFix[size_t(index)]; }
    QLineEdit* txtBoxes(int index) const;
    UCThinking* UCProcess() const { return m_ucProcess; }
    QTextBrowser* rtbStepDescription() const { return m_rtbStepDescription; }
    const KwikLogWizard& wizard() const { return m_wizard; }
    bool committed() const { return m_committed; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void showDescription(const QString& step);
    void showStep();
    void refreshLists();
    void runConversion();
    void showCounters(const KwikLogImport::Counters& counters);

    MainWindowHost& m_main;
    KwikLogWizard m_wizard;
    ColorApplier* m_colours = nullptr;
    std::function<void()> m_endProgram;
    QString m_descriptionFolder;
    qint64 m_homeCountyId = 0;
    bool m_committed = false;

    QTextBrowser* m_rtbStepDescription = nullptr;
    QGroupBox* m_fraStepDescription = nullptr;
    QWidget* m_sideColumn = nullptr;
    QGroupBox* m_fraAutoFix = nullptr;
    std::array<QCheckBox*, 5> m_ckbAutoFix{};
    QGroupBox* m_fraFiles = nullptr;
    QGroupBox* m_fraConverted = nullptr;
    QGroupBox* m_fraProblems = nullptr;
    QListWidget* m_filQsoFiles = nullptr;
    QListWidget* m_filStateFiles = nullptr;
    QListWidget* m_lstStates = nullptr;
    QListWidget* m_lstConvertedQso = nullptr;
    QListWidget* m_lstConvertedStates = nullptr;
    std::array<QLineEdit*, 10> m_txtBoxes{};
    std::array<QLabel*, 10> m_lblBoxes{};
    QPushButton* m_cmdProceed = nullptr;
    QPushButton* m_cmdRefresh = nullptr;
    QPushButton* m_cmdExpand = nullptr;
    QPushButton* m_cmdMainMenu = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    UCThinking* m_ucProcess = nullptr;
};
