// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/screens/MenuScreenBase.h"

// The log entry menu: the fixed-station and mobile-run entry screens, contest and net control
// logging in Test Mode, and DXCC logging for the call that keeps it. It stays loaded under the
// screen it opens.
class frmLogMenu : public MenuScreenBase
{
    Q_OBJECT

public:
    explicit frmLogMenu(frmMain& main, QWidget* parent = nullptr);

    void cmdButtons_Click(int index) override;

protected:
    void buttonGotFocus(const QString& arrayName, int index, QPushButton* button) override;

private:
    void Form_Load();
    // After a button that opened nothing: the menu usable again.
    void showMenuAgain();
};
