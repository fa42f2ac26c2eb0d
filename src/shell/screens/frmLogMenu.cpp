// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmLogMenu.h"
#include "core/Session.h"
#include "shell/screens/frmMain.h"

#include <QPushButton>

// Fills a menu screen with the log buttons for the current call and test mode, and runs the chosen
// button's action. The menu is hidden before the action starts and comes back only when nothing
// was opened. Focus on a button past the last usable index is sent back to button 1.
frmLogMenu::frmLogMenu(frmMain& main, QWidget* parent)
    : MenuScreenBase(main, MenuActions::LogMenuForm, parent)
{
    Form_Load();
}

void frmLogMenu::Form_Load()
{
    setButtonTable(MenuActions::LogMenuButtons(session().currentCall(), session().testMode()));
    // Two columns of the twelve buttons, "Main Menu" last.
    addButtonGrid(fraDisplay(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 2);
    setHelpCaption();
}

void frmLogMenu::buttonGotFocus(const QString& arrayName, int index, QPushButton* b)
{
    // Only the buttons that lead somewhere keep the focus.
    if (index > MenuActions::LogMenuLastFocusableIndex(session().currentCall())) {
        focusDefault(1);
        return;
    }
    MenuScreenBase::buttonGotFocus(arrayName, index, b);
}

void frmLogMenu::cmdButtons_Click(int index)
{
    const MenuActions::Button* entry = MenuActions::Find(buttonTable(), index);
    if (!entry)
        return;
    bool opened = false;
    {
        // The inner block ends the hourglass before the menu is shown again.
        Hourglass hourglass;
        fraDisplay()->hide();
        opened = act(*entry);
    }
    if (!opened)
        showMenuAgain();
}

void frmLogMenu::showMenuAgain()
{
    fraDisplay()->show();
    usableAgain();
}
