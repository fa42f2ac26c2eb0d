// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/screens/MenuScreenBase.h"

// The view/edit menu: books, the directory, the log, cards, settings and spots. It leaves once
// the chosen screen is up.
class frmViewEditMenu : public MenuScreenBase
{
    Q_OBJECT

public:
    explicit frmViewEditMenu(frmMain& main, QWidget* parent = nullptr);

    void cmdButtons_Click(int index) override;

private:
    void Form_Load();
};
