// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/frmRecalculatedBooks.h"
#include "core/screens/ColorApplier.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Shows the progress of a book recalculation in a modeless window and lets the user stop it.
// startRun clears the list and the cancel flag of the run before; the caller then adds lines and
// sets the label and the caption. The caption doubles as the state: a click counts as a cancel
// only while the button reads as this constant, so the caller has to change the caption when the
// run ends.
const QString CancelCaption = QStringLiteral("Cancel");
}

frmRecalculatedBooks::frmRecalculatedBooks(clsSettings* settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRecalculatedBooks"));
    setWindowTitle(QStringLiteral("Recalculated Books Log"));
    setModal(false);
    resize(460, 420);

    QFont bold = font();
    bold.setBold(true);

    m_label = new QLabel(QStringLiteral("The following Book(s) were recalculated:"), this);
    m_label->setObjectName(QStringLiteral("lblList"));
    m_label->setFont(bold);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstRecalculated"));
    // Lines stay in the order in which they were added, and lines() returns them in that order.
    m_list->setSortingEnabled(false);

    m_button = new QPushButton(QStringLiteral("OK"), this);
    m_button->setObjectName(QStringLiteral("cmdButtons"));
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, &frmRecalculatedBooks::buttonClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Without settings the window keeps its default colours.
    if (settings) {
        auto* colours = new ColorApplier(*settings, this);
        colours->ApplyColor(this);
    }
}

void frmRecalculatedBooks::startRun()
{
    m_cancel = false;
    show();
    centre();
    m_button->setText(CancelCaption);
    // A cursor set on the button itself wins over one the button would inherit from the dialog.
    m_button->setCursor(Qt::ArrowCursor);
    m_list->clear();
}

void frmRecalculatedBooks::addLine(const QString& line)
{
    m_list->addItem(line);
    m_list->scrollToBottom();
}

void frmRecalculatedBooks::setLabel(const QString& text)
{
    m_label->setText(text);
}

void frmRecalculatedBooks::setButtonCaption(const QString& text)
{
    m_button->setText(text);
}

QStringList frmRecalculatedBooks::lines() const
{
    QStringList all;
    for (int i = 0; i < m_list->count(); ++i)
        all << m_list->item(i)->text();
    return all;
}

void frmRecalculatedBooks::buttonClicked()
{
    // While the run goes on the button stops it; the run itself says that it was cancelled.
    if (m_button->text() == CancelCaption)
        m_cancel = true;
    // Hiding keeps the object and its flag, which the run reads through cancelRequested; nothing
    // here interrupts the run directly.
    hide();
}

void frmRecalculatedBooks::centre()
{
    // A window with no screen of its own falls back to the primary one, and with none at all it
    // stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's own origin is added because it need not be 0. In an area 1920 wide starting at 0,
    // a window 460 wide goes to x = 730.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
