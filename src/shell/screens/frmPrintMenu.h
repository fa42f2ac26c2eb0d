// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/screens/MenuScreenBase.h"

// The print menu: books, the log, cards and needs. Closing it brings the main menu back.
class frmPrintMenu : public MenuScreenBase
{
    Q_OBJECT

public:
    explicit frmPrintMenu(frmMain& main, QWidget* parent = nullptr);

    void cmdButtons_Click(int index) override;

protected:
    void Form_Unload() override;

private:
    void Form_Load();
};
