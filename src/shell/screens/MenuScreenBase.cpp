// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/MenuScreenBase.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "widgets/ScreenSwitching.h"
#include "shell/screens/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char* const ArrayProperty = "ControlArray";
const char* const IndexProperty = "Index";
const char* const UnloadedProperty = "Unloaded";
} // namespace

MenuScreenBase::Hourglass::Hourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

MenuScreenBase::Hourglass::~Hourglass()
{
    QApplication::restoreOverrideCursor();
}

MenuScreenBase::MenuScreenBase(frmMain& main, const QString& formName, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_formName(formName)
    , m_colours(new ColorApplier(main.session().userSettings(), this))
    , m_fraHeader(new QFrame(this))
    , m_lblScreenName(new QLabel(m_fraHeader))
    , m_lblCall(new QLabel(m_fraHeader))
    , m_fraDisplay(new QFrame(this))
{
    const MenuActions::MenuInfo info = MenuActions::InfoOf(formName);
    setObjectName(formName);
    setWindowTitle(info.screenName);

    m_fraHeader->setObjectName(QStringLiteral("fraHeader"));
    m_lblScreenName->setObjectName(QStringLiteral("lblScreenName"));
    m_lblScreenName->setText(info.screenName);
    m_lblCall->setObjectName(QStringLiteral("lblCall"));
    QFont big = m_lblScreenName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_lblScreenName->setFont(big);
    m_lblCall->setFont(big);
    auto* header = new QVBoxLayout(m_fraHeader);
    header->addWidget(m_lblScreenName, 0, Qt::AlignHCenter);
    header->addWidget(m_lblCall, 0, Qt::AlignHCenter);

    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));
    // The display keeps its place while a screen hides it (the log menu does while a button
    // acts), so the header stays at the top instead of moving into the freed space.
    QSizePolicy keepPlace = m_fraDisplay->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_fraDisplay->setSizePolicy(keepPlace);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_fraHeader, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_fraDisplay, 1);

    // Coming back to a menu through the Window menu or by closing the screen above it.
    connect(main.mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget() == this && !IsActivationSuppressed(this) && !property(UnloadedProperty).toBool())
            Form_Activate();
    });
}

Session& MenuScreenBase::session() const
{
    return m_main.session();
}

QPushButton* MenuScreenBase::button(int index) const
{
    return findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index));
}

QPushButton* MenuScreenBase::addButton(QWidget* parent, const MenuActions::Button& entry, const QString& arrayName)
{
    auto* b = new QPushButton(entry.caption, parent);
    b->setObjectName(arrayName + QLatin1Char('_') + QString::number(entry.index));
    b->setProperty(ArrayProperty, arrayName);
    b->setProperty(IndexProperty, entry.index);
    b->setToolTip(entry.toolTip);
    b->setEnabled(entry.enabled);
    b->setAutoDefault(false);
    // A button without a caption leads nowhere useful: it stays in the array but is not shown.
    b->setVisible(!entry.caption.isEmpty());
    b->installEventFilter(this);
    // The pressed button is the default one at once, also when it opens nothing (a notice).
    connect(b, &QPushButton::clicked, this, [this, b] {
        m_pressed = b;
        markDefault(b);
    });
    return b;
}

QGridLayout* MenuScreenBase::addButtonGrid(QWidget* parent, const QList<int>& indexes, int columns)
{
    auto* grid = new QGridLayout;
    int slot = 0;
    for (const int index : indexes) {
        const MenuActions::Button* entry = MenuActions::Find(m_table, index);
        if (!entry)
            continue;
        QPushButton* b = addButton(parent, *entry);
        b->setMinimumSize(MenuButtonMinimumWidth, MenuButtonMinimumHeight);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        // Hidden buttons take no slot, so the shown ones stay packed in their order.
        if (b->isHidden())
            continue;
        grid->addWidget(b, slot / columns, slot % columns);
        ++slot;
    }
    // The buttons keep their size and stand together at the top centre of the display.
    auto* outer = new QVBoxLayout(parent);
    outer->addLayout(grid);
    outer->setAlignment(grid, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    equalizeButtonWidths();
    return grid;
}

void MenuScreenBase::equalizeButtonWidths()
{
    QList<QPushButton*> buttons;
    int width = 0;
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (!b->property(ArrayProperty).isValid())
            continue;
        buttons << b;
        width = std::max({width, b->sizeHint().width(), b->minimumWidth()});
    }
    for (QPushButton* b : buttons)
        b->setFixedWidth(width);
}

void MenuScreenBase::Form_Activate()
{
    setHelpCaption();
    applyColours();
    enableButtons();
    focusDefault(1);
}

void MenuScreenBase::setHelpCaption()
{
    if (auto* item = m_main.findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        item->setText(MenuActions::InfoOf(m_formName).helpCaption);
}

void MenuScreenBase::applyColours()
{
    m_colours->ApplyColor(this);
}

void MenuScreenBase::enableButtons()
{
    EnableCommandButtons(this, true);
    // A button the table keeps disabled stays so.
    for (const MenuActions::Button& entry : m_table)
        if (!entry.enabled)
            if (QPushButton* b = button(entry.index))
                b->setEnabled(false);
}

void MenuScreenBase::usableAgain()
{
    enableButtons();
    // Disabling moved the focus away; the button the user pressed keeps the default marker.
    if (m_pressed && m_pressed->isVisibleTo(this) && m_pressed->isEnabled()) {
        markDefault(m_pressed);
        m_pressed->setFocus();
    }
}

void MenuScreenBase::enableButtons(bool enabled)
{
    if (enabled)
        enableButtons();
    else
        EnableCommandButtons(this, false);
}

void MenuScreenBase::markDefault(QPushButton* b)
{
    if (!b || b->text().isEmpty())
        return;
    MarkDefaultButton(this, b->text(), session().userSettings());
}

void MenuScreenBase::focusDefault(int index)
{
    QPushButton* b = button(index);
    if (!b)
        return;
    markDefault(b);
    b->setFocus();
}

bool MenuScreenBase::act(const MenuActions::Button& entry)
{
    using MenuActions::Kind;
    switch (entry.kind) {
    case Kind::OpenScreen:
        return m_main.openScreenOrNotice(entry.formName, entry.role);
    case Kind::NotAvailable:
        ShowNotAvailableMessage(session());
        return false;
    case Kind::Quit:
        return m_main.QuitLogger();
    case Kind::UpdateMaster:
    case Kind::Nothing:
        return false;
    }
    return false;
}

void MenuScreenBase::unload()
{
    UnloadScreenAfterOpening(this);
}

void MenuScreenBase::buttonGotFocus(const QString&, int, QPushButton* b)
{
    markDefault(b);
}

bool MenuScreenBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->property(ArrayProperty).isValid())
            buttonGotFocus(b->property(ArrayProperty).toString(), b->property(IndexProperty).toInt(), b);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuScreenBase::closeEvent(QCloseEvent* event)
{
    setProperty(UnloadedProperty, true);
    // While the program shuts down every screen closes; none may open another then.
    if (!m_main.isQuitting())
        Form_Unload();
    event->accept();
}
