// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmMainMenu.h"
#include "core/Session.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "shell/screens/frmMain.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Builds the main menu from header labels, a button grid and a progress area that stays hidden
// until needed, and carries out the button clicks. The constructor creates the widgets before it
// calls Form_Load, because the grid is placed inside m_picWorld. A click reaches cmdButtons_Click,
// which looks the index up in the button table and either runs the master rebuild or passes the
// entry to act(). Form_Activate restores the normal view and works out the master notice from the
// two stored dates.
frmMainMenu::frmMainMenu(frmMain& main, QWidget* parent)
    : MenuScreenBase(main, MenuActions::MainMenuForm, parent)
    , m_lblProgramName(new QLabel(QStringLiteral("ZELOR Vurida"), fraHeader()))
    , m_lblAwardTracker(new QLabel(QStringLiteral("And Award Tracker"), fraHeader()))
    , m_picWorld(new QFrame(fraDisplay()))
    , m_lblMasterMessage(new QLabel(fraDisplay()))
    , m_lblNewVersion(new QLabel(fraDisplay()))
    , m_lstTablesUpdated(new QListWidget(fraDisplay()))
    , m_UCUpdateTables(new UCThinking(fraDisplay()))
{
    m_lblProgramName->setObjectName(QStringLiteral("lblProgramName"));
    m_lblAwardTracker->setObjectName(QStringLiteral("lblAwardTracker"));
    QFont big = lblScreenName()->font();
    m_lblProgramName->setFont(big);
    // The cast gives null when the header has no box layout, and the labels are then not placed by
    // any layout. Positions 0 and 1 put them ahead of whatever the header already holds.
    if (auto* header = qobject_cast<QBoxLayout*>(fraHeader()->layout())) {
        header->insertWidget(0, m_lblProgramName, 0, Qt::AlignHCenter);
        header->insertWidget(1, m_lblAwardTracker, 0, Qt::AlignHCenter);
    }

    m_picWorld->setObjectName(QStringLiteral("picWorld"));
    m_lblMasterMessage->setObjectName(QStringLiteral("lblMasterMessage"));
    m_lblMasterMessage->setAlignment(Qt::AlignCenter);
    QPalette yellow = m_lblMasterMessage->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    m_lblMasterMessage->setPalette(yellow);
    m_lblMasterMessage->hide();
    m_lblNewVersion->setObjectName(QStringLiteral("lblNewVersion"));
    m_lblNewVersion->setAlignment(Qt::AlignCenter);
    m_lstTablesUpdated->setObjectName(QStringLiteral("lstTablesUpdated"));
    m_lstTablesUpdated->hide();
    m_UCUpdateTables->setObjectName(QStringLiteral("UCUpdateTables"));
    m_UCUpdateTables->hide();

    auto* display = new QVBoxLayout(fraDisplay());
    display->addWidget(m_lblNewVersion, 0, Qt::AlignHCenter);
    display->addWidget(m_lblMasterMessage, 0, Qt::AlignHCenter);
    display->addWidget(m_picWorld, 0, Qt::AlignHCenter);
    display->addWidget(m_lstTablesUpdated, 0, Qt::AlignHCenter);
    display->addSpacing(4); // the progress panel sits just below the list
    display->addWidget(m_UCUpdateTables, 0, Qt::AlignHCenter);
    display->addStretch(1);

    Form_Load();
}

void frmMainMenu::Form_Load()
{
    // Form_Load runs only from the constructor, so the buttons follow the call that was current
    // when the menu was built.
    setButtonTable(MenuActions::MainMenuButtons(session().currentCall()));
    // Two columns of large buttons, the quit button last.
    addButtonGrid(m_picWorld, {1, 2, 3, 4, 5, 6, 7, 0}, 2);
    setHelpCaption();
}

void frmMainMenu::Form_Activate()
{
    MenuScreenBase::Form_Activate();
    m_lstTablesUpdated->hide();
    m_UCUpdateTables->hide();
    m_picWorld->show();
    if (const std::optional<QString> message = MenuActions::MasterMessage(m_localMaster, m_latestMaster)) {
        m_lblMasterMessage->setText(*message);
        m_lblMasterMessage->show();
    } else {
        m_lblMasterMessage->hide();
    }
}

void frmMainMenu::setMasterVersions(const QDate& localMaster, const QDate& latestMaster)
{
    // Only stores the dates. The notice is worked out in Form_Activate, so new dates show at the
    // next activation.
    m_localMaster = localMaster;
    m_latestMaster = latestMaster;
}

void frmMainMenu::cmdButtons_Click(int index)
{
    const MenuActions::Button* entry = MenuActions::Find(buttonTable(), index);
    if (!entry)
        return;
    // Handled ahead of act(), so a rebuild neither goes through act() nor unloads the menu.
    if (entry->kind == MenuActions::Kind::UpdateMaster) {
        updateMaster();
        return;
    }
    // The menu leaves once the next screen is up; a screen that is not there yet leaves the
    // user on the menu rather than on an empty window.
    if (act(*entry) && entry->kind == MenuActions::Kind::OpenScreen)
        unload();
}

void frmMainMenu::updateMaster()
{
    // Calling an empty std::function throws, so this check comes before anything on the screen is
    // changed.
    if (!m_masterRebuild) {
        ShowNotAvailableMessage(session());
        return;
    }
    Hourglass hourglass;
    m_lstTablesUpdated->clear();
    m_lstTablesUpdated->show();
    m_picWorld->hide();
    m_UCUpdateTables->setThinkingCaption(QStringLiteral("Updating Tables"));
    m_UCUpdateTables->show();

    // The buttons come back whatever the rebuild ends with.
    struct Restore {
        // The destructor runs on a normal return and also when an exception passes through. As a
        // plain pointer, menu requires the form to outlive the rebuild call.
        frmMainMenu* menu;
        ~Restore()
        {
            menu->m_lstTablesUpdated->hide();
            menu->m_UCUpdateTables->hide();
            menu->m_picWorld->show();
        }
    } restore{this};
    m_masterRebuild(m_lstTablesUpdated, m_UCUpdateTables);
}
