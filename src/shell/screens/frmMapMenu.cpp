// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmMapMenu.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Prompt.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Six columns keep the fifty states within the width of a small screen.
constexpr int StateColumns = 6;
} // namespace

frmMapMenu::frmMapMenu(frmMain& main, QWidget* parent)
    : MenuScreenBase(main, MenuActions::MapMenuForm, parent)
{
    Form_Load();
}

void frmMapMenu::Form_Load()
{
    auto* display = new QVBoxLayout(fraDisplay());

    // "USA" on a row of its own above the fifty states.
    const QStringList states = MenuActions::MapStateCaptions();
    auto* stateGrid = new QGridLayout;
    for (int i = 0; i < int(states.size()); ++i) {
        QPushButton* b = addButton(fraDisplay(), MenuActions::Button{i, states[i], {}, MenuActions::Kind::Nothing, {}, {}, true},
                                   QStringLiteral("cmdState"));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdState_Click(i); });
        if (i == 0)
            stateGrid->addWidget(b, 0, 0, 1, StateColumns, Qt::AlignHCenter);
        else
            stateGrid->addWidget(b, 1 + (i - 1) / StateColumns, (i - 1) % StateColumns);
    }
    display->addLayout(stateGrid);
    display->setAlignment(stateGrid, Qt::AlignHCenter | Qt::AlignTop);
    display->addStretch(1);

    auto* fraReturn = new QGroupBox(QStringLiteral("Return To"), fraDisplay());
    fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* returnRow = new QHBoxLayout(fraReturn);
    setButtonTable(MenuActions::MapReturnButtons());
    for (const MenuActions::Button& entry : buttonTable()) {
        QPushButton* b = addButton(fraReturn, entry);
        const int index = entry.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        returnRow->addWidget(b);
    }
    display->addWidget(fraReturn, 0, Qt::AlignRight);
    equalizeButtonWidths();
    setHelpCaption();
}

void frmMapMenu::Form_Activate()
{
    setHelpCaption();
    applyColours();
}

void frmMapMenu::buttonGotFocus(const QString&, int, QPushButton* focused)
{
    // The focused button is the default one, without the default colour of the other menus.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setDefault(b == focused);
}

void frmMapMenu::cmdButtons_Click(int index)
{
    if (const MenuActions::Button* entry = MenuActions::Find(buttonTable(), index))
        act(*entry);
}

void frmMapMenu::cmdState_Click(int index)
{
    // Whether the map program is there is asked at each click: it may be installed or removed
    // while the menu is open.
    const QString mapFolder = session().userSettings().MapProgramFolder();
    switch (m_launcher.Launch(mapFolder, session().logPath(), index)) {
    case MapLauncher::Result::Started:
        break;
    case MapLauncher::Result::NotAvailable:
        ShowNotAvailableMessage(session());
        break;
    case MapLauncher::Result::StartFailed:
        session().prompt().tell(session().appTitle(),
                                QStringLiteral("The map program could not be started:\n") + MapLauncher::ProgramPath(mapFolder),
                                Prompt::Icon::Exclamation);
        break;
    }
}

void frmMapMenu::Form_Unload()
{
    mainWindow().openScreenOrNotice(MenuActions::MainMenuForm);
}
