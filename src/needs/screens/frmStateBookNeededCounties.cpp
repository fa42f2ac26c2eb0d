// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/frmStateBookNeededCounties.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Builds a modal, fixed-size dialog around one sorted list and a Hide button. A caller fills it
// with setRows and places it with centre; setRows replaces the rows before, so one dialog can
// serve several clicks.
frmStateBookNeededCounties::frmStateBookNeededCounties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmStateBookNeededCounties"));
    setWindowTitle(QStringLiteral("State Book Need Counties"));
    setModal(true);

    lstNeededStateCounties = new QListWidget(this);
    lstNeededStateCounties->setObjectName(QStringLiteral("lstNeededStateCounties"));
    // With sorting on, the list places each added row by its text, so rows() returns them in
    // sorted order and not in the order given to setRows.
    lstNeededStateCounties->setSortingEnabled(true);
    QFont bold = lstNeededStateCounties->font();
    bold.setBold(true);
    lstNeededStateCounties->setFont(bold);
    QPalette yellow = lstNeededStateCounties->palette();
    // Item views paint their background in the Base colour, so that role is changed here and not
    // Window.
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    lstNeededStateCounties->setPalette(yellow);
    lstNeededStateCounties->setFixedWidth(280);
    lstNeededStateCounties->setMinimumHeight(520);

    cmdHide = new QPushButton(QStringLiteral("Hide"), this);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    QFont buttonFont = cmdHide->font();
    buttonFont.setBold(true);
    buttonFont.setPointSizeF(buttonFont.pointSizeF() * 1.2);
    cmdHide->setFont(buttonFont);
    cmdHide->setDefault(true);
    cmdHide->setAutoDefault(true);
    cmdHide->setMinimumWidth(70);
    // accept() hides the dialog without deleting it.
    connect(cmdHide, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* list = new QHBoxLayout;
    list->addStretch();
    list->addWidget(lstNeededStateCounties);
    list->addStretch();
    layout->addLayout(list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHide);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(515, 640);
    // Fixes the size that resize has just set, 515 by 640, so centre can rely on it.
    setFixedSize(size());
}

void frmStateBookNeededCounties::setRows(const QStringList& rows)
{
    lstNeededStateCounties->clear();
    lstNeededStateCounties->addItems(rows);
}

QStringList frmStateBookNeededCounties::rows() const
{
    QStringList rows;
    for (int i = 0; i < lstNeededStateCounties->count(); ++i)
        rows << lstNeededStateCounties->item(i)->text();
    return rows;
}

void frmStateBookNeededCounties::centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Half of the room left over goes to each side: on a free area of 1920 by 1040 at (0, 0) the
    // window lands at x = 1405 / 2 = 702 and y = 400 / 2 = 200. Adding area.x() and area.y() keeps
    // it on its own screen when that one does not start at 0.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
