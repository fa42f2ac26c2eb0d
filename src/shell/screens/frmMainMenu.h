// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/screens/MenuScreenBase.h"

#include <QDate>
#include <functional>

class QLabel;
class QListWidget;
class UCThinking;

// The main menu the user lands on after sign-in: large buttons to the log, map, print and
// view/edit menus and the Tools screen, the maintainer's master rebuild for his calls, the
// notice of a newer master, and the way out of the program.
class frmMainMenu : public MenuScreenBase
{
    Q_OBJECT

public:
    // Rebuilds the master, listing each table in tablesUpdated and reporting through progress.
    using MasterRebuild = std::function<void(QListWidget* tablesUpdated, UCThinking* progress)>;

    explicit frmMainMenu(frmMain& main, QWidget* parent = nullptr);

    void Form_Activate() override;
    void cmdButtons_Click(int index) override;

    // The maintainer's rebuild behind "Update Master" (the shell gives it; without one the
    // maintainer is told it is not there yet).
    void setMasterRebuild(MasterRebuild rebuild) { m_masterRebuild = std::move(rebuild); }
    // The local master's version date and the latest one the web version check found.
    void setMasterVersions(const QDate& localMaster, const QDate& latestMaster);

private:
    void Form_Load();
    void updateMaster();

    QLabel* m_lblProgramName;
    QLabel* m_lblAwardTracker;
    QWidget* m_picWorld;
    QLabel* m_lblMasterMessage;
    QLabel* m_lblNewVersion;
    QListWidget* m_lstTablesUpdated;
    UCThinking* m_UCUpdateTables;
    MasterRebuild m_masterRebuild;
    QDate m_localMaster;
    QDate m_latestMaster;
};
