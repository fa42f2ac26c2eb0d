// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/MapLauncher.h"
#include "shell/screens/MenuScreenBase.h"

// The map menu: one button for the whole country and one per state, each starting the separate
// map program on the current log; its "Return To" buttons lead back to the main menu and the
// entry screens. Closing it brings the main menu back.
class frmMapMenu : public MenuScreenBase
{
    Q_OBJECT

public:
    explicit frmMapMenu(frmMain& main, QWidget* parent = nullptr);

    void Form_Activate() override;
    void cmdButtons_Click(int index) override;
    void cmdState_Click(int index);

    // Tests start a fake program.
    void setMapLauncher(const MapLauncher& launcher) { m_launcher = launcher; }

protected:
    void buttonGotFocus(const QString& arrayName, int index, QPushButton* button) override;
    void Form_Unload() override;

private:
    void Form_Load();

    MapLauncher m_launcher;
};
