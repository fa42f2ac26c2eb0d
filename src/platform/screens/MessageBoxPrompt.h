// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Prompt.h"

#include <QPointer>
#include <QWidget>

// The prompt shown to a person: QMessageBox, QInputDialog and QFileDialog, each over the window
// that is active when it is asked (a box already open, else the active window, else the window
// that asked last while it is on show), else over parent. A notice too long for the screen
// shows its lines in a scrolling box.
class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer) override;
    void tell(const QString& title, const QString& text, Icon icon = Icon::None) override;
    std::optional<QString> inputText(const QString& title, const QString& label, const QString& defaultText = {}) override;
    QString chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist = true) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

    // The room a box keeps beside its title for the title bar's icon and buttons, in lines of
    // its font's height.
    static constexpr int TitleBarRoom = 8;

    // The window a box opens over now.
    QWidget* owner() const;

    // The share of the screen's height, in percent, that a notice's text may take before its
    // lines go into a scrolling box.
    static constexpr int TallestTextShare = 60;
    static bool tooTallForTheScreen(const QString& text, const QWidget* over);

private:
    static void tellInScrollingBox(const QString& title, const QString& text, Icon icon, QWidget* over);

    QWidget* m_parent;
    mutable QPointer<QWidget> m_lastOwner;
};
