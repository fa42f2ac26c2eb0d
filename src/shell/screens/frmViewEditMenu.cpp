// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmViewEditMenu.h"
#include "core/Session.h"
#include "shell/screens/frmMain.h"


frmViewEditMenu::frmViewEditMenu(frmMain& main, QWidget* parent)
    : MenuScreenBase(main, MenuActions::ViewEditMenuForm, parent)
{
    Form_Load();
}

void frmViewEditMenu::Form_Load()
{
    setButtonTable(MenuActions::ViewEditMenuButtons());
    addButtonGrid(fraDisplay(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 2);
    setHelpCaption();
}

void frmViewEditMenu::cmdButtons_Click(int index)
{
    const MenuActions::Button* entry = MenuActions::Find(buttonTable(), index);
    if (!entry)
        return;
    bool opened = false;
    {
        Hourglass hourglass;
        opened = act(*entry);
    }
    // The menu leaves once the next screen is up; when nothing opened the user stays on it.
    if (opened)
        unload();
}
