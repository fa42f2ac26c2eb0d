#pragma once
#include "platform/Prompt.h"

class QWidget;

// The prompt shown to a person: QMessageBox, QInputDialog and QFileDialog, each over the window
// that is active when it is asked (a box already open, else the active window), else over parent.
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

    // The room an input box keeps beside its title for the title bar's icon and buttons, in
    // lines of its font's height.
    static constexpr int TitleBarRoom = 8;

    // The window a box opens over now.
    QWidget* owner() const;

private:
    QWidget* m_parent;
};
