// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/screens/MessageBoxPrompt.h"
#include "support/ScriptedPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Shows each ask and tell of a scripted prompt also as a real QMessageBox over the active
// window, as the program does, and closes each box once it is the active window (its OK or
// default button clicked) and the window under it made active again. What a modal box does to
// the focus then happens as for the user.
class RealMessageBoxes
{
public:
    explicit RealMessageBoxes(ScriptedPrompt& scripted)
        : m_scripted(scripted)
    {
        scripted.showAlsoWith(&m_boxes);
        m_closer.setInterval(10);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow())
                return;
            QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            auto* box = qobject_cast<QMessageBox*>(dialog);
            m_closed << (box ? box->text() : dialog->windowTitle());
            QAbstractButton* button = box ? (box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->escapeButton())
                                          : nullptr;
            if (button)
                button->click();
            else
                dialog->reject();
            // The desktop gives the window the box was over the focus back; offscreen nothing does.
            if (owner)
                owner->activateWindow();
        });
        m_closer.start();
    }
    ~RealMessageBoxes() { m_scripted.showAlsoWith(nullptr); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    // The texts of the boxes closed so far, in order.
    const QStringList& closed() const { return m_closed; }

private:
    ScriptedPrompt& m_scripted;
    MessageBoxPrompt m_boxes;
    QTimer m_closer;
    QStringList m_closed;
};
