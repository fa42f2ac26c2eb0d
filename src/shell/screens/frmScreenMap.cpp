// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmScreenMap.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "shell/ScreenMapTree.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/clsTooltips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Shows the program's screens as a tree and opens the one the user picks. Form_Load builds the
// tree from ScreenMapTree::Nodes() and stores each node's key in its item under KeyRole. A mouse
// click and the Enter key both read that key back and pass it to tvwScreenLayout_NodeClick, where
// ScreenMapTree::ClickOn decides whether to do nothing, show a notice or open a screen through the
// main window. The separate button leads to the main menu, and nothing is opened from here while
// the program is quitting.
constexpr int KeyRole = Qt::UserRole;
const QString MainMenu = QStringLiteral("frmMainMenu");

// Maps a node's image to one of the style's standard icons. None leaves the switch and returns an
// empty icon, so such an item shows no picture.
QIcon imageOf(ScreenMapTree::Image image)
{
    QStyle* style = QApplication::style();
    switch (image) {
    case ScreenMapTree::Image::Log:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case ScreenMapTree::Image::Print:
        return style->standardIcon(QStyle::SP_FileIcon);
    case ScreenMapTree::Image::ViewEdit:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case ScreenMapTree::Image::Map:
        return style->standardIcon(QStyle::SP_DirIcon);
    case ScreenMapTree::Image::None:
        break;
    }
    return {};
}

} // namespace

frmScreenMap::frmScreenMap(MainWindowHost& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_colours(new ColorApplier(main.session().userSettings(), this))
    , m_treeTip(std::make_unique<clsTooltips>())
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Screen Map"));
    Form_Load();
}

// Defined here, where clsTooltips is a complete type. The header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
frmScreenMap::~frmScreenMap() = default;

void frmScreenMap::Form_Load()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("Screen Map"), m_main.session().currentCall()).frame;

    auto* fraDisplay = new QFrame(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    auto* fraInstructions = new QFrame(fraDisplay);
    fraInstructions->setObjectName(QStringLiteral("fraInstructions"));
    auto* instructions = new QVBoxLayout(fraInstructions);
    instructions->setContentsMargins(0, 0, 0, 0);
    int labelIndex = 0;
    for (const QString& text : {QStringLiteral("Click on '+' to expand Menu"), QStringLiteral(" Click on \"-\" to colapse Menu"),
                                QStringLiteral("Click on Screen Name to View")}) {
        auto* label = new QLabel(text, fraInstructions);
        label->setObjectName(QStringLiteral("lblInstructions_%1").arg(labelIndex++));
        instructions->addWidget(label, 0, Qt::AlignHCenter);
    }

    m_tvwScreenLayout = new QTreeWidget(fraDisplay);
    m_tvwScreenLayout->setObjectName(QStringLiteral("tvwScreenLayout"));
    m_tvwScreenLayout->setHeaderHidden(true);
    m_tvwScreenLayout->setColumnCount(1);
    m_tvwScreenLayout->setRootIsDecorated(true);
    m_tvwScreenLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHash<QString, QTreeWidgetItem*> byKey;
    // A parent has to come before its children in Nodes(). A key that is not in byKey yet gives
    // null, and the item then becomes a top-level one. If a key occurred twice, later children
    // would go under the newer item.
    for (const ScreenMapTree::Node& node : ScreenMapTree::Nodes()) {
        QTreeWidgetItem* parentItem = byKey.value(node.parentKey);
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tvwScreenLayout);
        item->setText(0, node.text);
        item->setData(0, KeyRole, node.key);
        item->setIcon(0, imageOf(node.image));
        byKey.insert(node.key, item);
    }
    // A second pass, so that each item already has its children when it is expanded or folded. The
    // lookup relies on the first loop having entered the same keys in byKey.
    for (const ScreenMapTree::Node& node : ScreenMapTree::Nodes())
        byKey.value(node.key)->setExpanded(node.expanded);
    // Wide enough for the longest name; the tree scrolls when the states are unfolded.
    m_tvwScreenLayout->setMinimumWidth(m_tvwScreenLayout->fontMetrics().horizontalAdvance(QStringLiteral("County Hunters: Misc")) * 2 + 80);
    // Equal minimum and maximum fix the width. If the sample name measures 120 pixels, both are
    // 120 * 2 + 80 = 320.
    m_tvwScreenLayout->setMaximumWidth(m_tvwScreenLayout->minimumWidth());
    connect(m_tvwScreenLayout, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tvwScreenLayout_NodeClick(item->data(0, KeyRole).toString()); });
    // Enter on a node does what a click does (a double click is already two clicks).
    m_tvwScreenLayout->installEventFilter(this);
    m_treeTip->CreateBalloon(m_tvwScreenLayout,
                             QStringLiteral("Check on '+' to expand list\nCheck on '-' to colaspe list\nChick on item to bring up screen"),
                             QStringLiteral("Vurida screen map"), clsTooltips::InformationIcon);

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    m_cmdMainMenu = new QPushButton(QStringLiteral("Main Menu"), m_fraReturn);
    m_cmdMainMenu->setObjectName(QStringLiteral("cmdButtons_1"));
    m_cmdMainMenu->installEventFilter(this);
    // The number matches the object name cmdButtons_1 and is the only index cmdButtons_Click acts
    // on.
    connect(m_cmdMainMenu, &QPushButton::clicked, this, [this] { cmdButtons_Click(1); });
    ret->addWidget(m_cmdMainMenu);

    // The instructions centred just above the tree, the tree centred below them down to a
    // little above "Go To", which sits at the bottom right.
    auto* display = new QVBoxLayout(fraDisplay);
    display->addWidget(fraInstructions, 0, Qt::AlignHCenter);
    display->addWidget(m_tvwScreenLayout, 1, Qt::AlignHCenter);
    display->addSpacing(6);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);

    m_main.setHelpCaption(QStringLiteral("This Screen - Screen Map"));
}

// Walks the whole tree, folded branches included, and returns the first item with that key. The
// cost grows with the number of items, as byKey exists only while Form_Load runs.
QTreeWidgetItem* frmScreenMap::node(const QString& key) const
{
    for (QTreeWidgetItemIterator it(m_tvwScreenLayout); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

void frmScreenMap::Form_Activate()
{
    // While activation is suppressed, both the colours and the help caption stay as they are.
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    m_main.setHelpCaption(QStringLiteral("This Screen - Screen Map"));
}

void frmScreenMap::tvwScreenLayout_NodeClick(const QString& key)
{
    const ScreenMapTree::Click click = ScreenMapTree::ClickOn(key);
    switch (click.kind) {
    case ScreenMapTree::Click::Kind::Nothing:
        return;
    case ScreenMapTree::Click::Kind::NotAvailable:
        ShowNotAvailableMessage(m_main.session());
        return;
    case ScreenMapTree::Click::Kind::Open:
        // Past this check the map closes only if the screen really opened and the click asks for
        // it. The order of the two conditions matters: the open is attempted whatever closesMap
        // says, and a failed open leaves the map in place.
        if (m_main.isQuitting())
            return;
        // The screen map stays behind the screen it opened, except after the log screen of
        // the View/Edit group.
        if (m_main.openScreenOrNotice(click.formName) && click.closesMap)
            UnloadScreen(this);
        return;
    }
}

void frmScreenMap::cmdButtons_Click(int index)
{
    if (index == 1 && !m_main.isQuitting())
        m_main.openScreenOrNotice(MainMenu);
}

void frmScreenMap::closeEvent(QCloseEvent* event)
{
    // Marks the widget as unloaded through a dynamic property before the close is accepted. The
    // close is accepted unconditionally, so this screen cannot hold it up.
    setProperty("Unloaded", true);
    event->accept();
}

// Form_Load installs this filter on the tree and on the main menu button. The focus event is only
// observed and goes on to the button, whereas a handled Enter key is consumed.
bool frmScreenMap::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn && watched == m_cmdMainMenu)
        MarkDefaultButton(this, m_cmdMainMenu->text(), m_main.session().userSettings());
    if (event->type() == QEvent::KeyPress && watched == m_tvwScreenLayout) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without a current item there is no key to look up, so the key press goes on to the tree
        // as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tvwScreenLayout->currentItem()) {
            tvwScreenLayout_NodeClick(m_tvwScreenLayout->currentItem()->data(0, KeyRole).toString());
            // Returning true keeps the tree from handling the same key press as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
