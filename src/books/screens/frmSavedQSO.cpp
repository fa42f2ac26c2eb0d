// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/frmSavedQSO.h"
#include "core/screens/ColorApplier.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Builds a confirmation dialog that lists the lines of text handed to it. Lines pile up through
// addLine until clearLines empties the list; showing or closing the dialog does not clear it, so a
// caller that wants only the lines of a new run must clear it first. The constructor makes every
// child widget, so the other methods use the pointers without a null test. OK ends the dialog
// through accept, which hides it and keeps the lines.
frmSavedQSO::frmSavedQSO(clsSettings* settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSavedQSO"));
    setWindowTitle(QStringLiteral("Saved QSO Confirmation"));
    resize(531, 380);

    QFont bold = font();
    bold.setBold(true);

    m_label = new QLabel(QStringLiteral("The following QSO(s) and Book(s) were updated:"), this);
    m_label->setObjectName(QStringLiteral("lblList"));
    m_label->setFont(bold);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstSaved"));
    m_list->setFont(bold);
    // With sorting off, the lines keep the order in which they were added.
    m_list->setSortingEnabled(false);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdButtons"));
    QFont okFont(QStringLiteral("Arial"), 9);
    okFont.setBold(true);
    okFont.setItalic(true);
    m_ok->setFont(okFont);
    // As the default button, OK is also pressed by Enter from elsewhere in the dialog.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Done last, when all the child widgets exist; without settings the dialog keeps its default
    // colours.
    if (settings) {
        auto* colours = new ColorApplier(*settings, this);
        colours->ApplyColor(this);
    }
}

int frmSavedQSO::lineCount() const
{
    return m_list->count();
}

void frmSavedQSO::addLine(const QString& line)
{
    m_list->addItem(line);
}

void frmSavedQSO::clearLines()
{
    m_list->clear();
}

void frmSavedQSO::centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // In an area 1920 by 1040 starting at 0, 0, the initial size of 531 by 380 goes to 694, 330,
    // the half pixel being dropped.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

QStringList frmSavedQSO::lines() const
{
    QStringList all;
    for (int i = 0; i < m_list->count(); ++i)
        all << m_list->item(i)->text();
    return all;
}
