// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmPrintMenu.h"
#include "core/Session.h"
#include "shell/screens/frmMain.h"


frmPrintMenu::frmPrintMenu(frmMain& main, QWidget* parent)
    : MenuScreenBase(main, MenuActions::PrintMenuForm, parent)
{
    Form_Load();
}

void frmPrintMenu::Form_Load()
{
    setButtonTable(MenuActions::PrintMenuButtons());
    addButtonGrid(fraDisplay(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 2);
    setHelpCaption();
}

void frmPrintMenu::cmdButtons_Click(int index)
{
    const MenuActions::Button* entry = MenuActions::Find(buttonTable(), index);
    if (!entry)
        return;
    // No second click while a screen opens; the menu is usable again when nothing opened
    // (and when it becomes the active screen again).
    enableButtons(false);
    const bool opened = act(*entry);
    if (!opened)
        usableAgain();
}

void frmPrintMenu::Form_Unload()
{
    mainWindow().openScreenOrNotice(MenuActions::MainMenuForm);
}
